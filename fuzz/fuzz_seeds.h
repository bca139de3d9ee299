// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Seed inputs of the fuzz targets, made by the project's demo-data generators: real-looking
// instrument files plus a few hand-made variants at the edges each reader knows about.

namespace vdx::fuzz {

struct Seed {
    std::string name;
    std::string bytes;
};

struct TargetSeeds {
    std::string_view target;  // a name of FuzzTargets
    std::vector<Seed> seeds;
};

// The seeds of every target. The command-line seeds name files that this writes into
// `fixtureFolder` (which must exist), so that their paths pass the parsers' existence checks.
std::vector<TargetSeeds> AllSeeds(const std::filesystem::path& fixtureFolder);

}  // namespace vdx::fuzz
