// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_entries.h"
#include "fuzz_seeds.h"
#include "test_support.h"

namespace vdx {
namespace {

namespace fs = std::filesystem;

// Replays stored inputs through the fuzz targets as ordinary tests. One test walks the folder of
// kept findings, where the name of each subfolder selects the target; the other takes the
// generated seeds of each target. Both hand the bytes to the target's entry, and a std::exception
// thrown there becomes a test failure naming target and input.
const fuzz::FuzzTarget* TargetNamed(std::string_view name) {
    for (const fuzz::FuzzTarget& target : fuzz::FuzzTargets) {
        // The loop runs over references, so the address is that of the table's own element and
        // stays valid after the return.
        if (target.name == name) return &target;
    }
    return nullptr;
}

// Runs one input through its target's entry; a finding becomes a test failure naming it.
void ExpectNoFinding(const fuzz::FuzzTarget& target, std::string_view what,
                     const std::string& bytes) {
    // ADD_FAILURE does not end the test, so one bad input does not keep the later ones from
    // running. Only exceptions derived from std::exception are turned into a message here.
    try {
        // The length goes along with the pointer, so inputs may hold null bytes.
        target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    } catch (const std::exception& error) {
        ADD_FAILURE() << target.name << " on " << what << ": " << error.what();
    }
}

TEST(FuzzRegressions, EveryKeptFindingPassesItsTarget) {
    const fs::path root = VELDRANOX_FUZZ_REGRESSIONS;
    // Must hold before the loop, as directory_iterator throws on a path it cannot open.
    ASSERT_TRUE(fs::is_directory(root)) << root;
    for (const fs::directory_entry& folder : fs::directory_iterator(root)) {
        const std::string name = folder.path().filename().string();
        const fuzz::FuzzTarget* target = TargetNamed(name);
        // An unknown folder name is a failure and not skipped silently; otherwise renaming a
        // target would quietly drop its kept findings.
        if (target == nullptr) {
            ADD_FAILURE() << "fuzz/regressions/" << name << " names no fuzz target";
            continue;
        }
        for (const fs::directory_entry& file : fs::directory_iterator(folder.path())) {
            ExpectNoFinding(*target, file.path().filename().string(), test::ReadBytes(file.path()));
        }
    }
}

TEST(FuzzRegressions, EveryTargetHasSeedsAndTheyPassIt) {
    // Declared first so that the folder outlives the seeds made with its path and the entries run
    // on them.
    test::TempFolder fixtures;
    const std::vector<fuzz::TargetSeeds> all = fuzz::AllSeeds(fixtures.path());
    for (const fuzz::FuzzTarget& target : fuzz::FuzzTargets) {
        auto seeded = std::find_if(all.begin(), all.end(), [&](const fuzz::TargetSeeds& seeds) {
            return seeds.target == target.name;
        });
        // Ends the test, because the iterator is dereferenced next.
        ASSERT_NE(seeded, all.end()) << target.name << " has no seeds";
        // An empty list would make the loop below pass without running anything.
        EXPECT_FALSE(seeded->seeds.empty()) << target.name;
        for (const fuzz::Seed& seed : seeded->seeds) ExpectNoFinding(target, seed.name, seed.bytes);
    }
}

}  // namespace
}  // namespace vdx
