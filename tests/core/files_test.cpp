// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/files.h"
#include "test_support.h"

// The file access that every reader and writer goes through, on real files, on every system:
// output files that appear only whole, begun beside their names or in a thread's own folder, a
// folder under an output name left alone, and the folder lock. files_posix_test.cpp and
// files_windows_test.cpp hold what each system adds.

namespace vdx {
namespace {

namespace fs = std::filesystem;
using test::EntryNames;
using test::TempFolder;

TEST(OutputFile, TheFinalNameKeepsWhatItHadUntilTheFileIsWhole) {
    TempFolder folder;
    const fs::path path = folder / "steel_A00.gda";
    test::WriteBytes(path, "earlier");
    {
        OutputFile file;
        ASSERT_TRUE(file.Create(path.string()));
        EXPECT_EQ(file.Write("the new "), 8u);
        EXPECT_EQ(test::ReadBytes(path), "earlier");
        EXPECT_EQ(EntryNames(folder.path()).size(), 2u) << "a temporary file beside it";
        EXPECT_EQ(file.Write("content"), 7u);
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(test::ReadBytes(path), "the new content");
    EXPECT_EQ(EntryNames(folder.path()), std::vector<std::string>{"steel_A00.gda"});

    // Given up, or ended without closing (a run left by an exception): nothing changes.
    {
        OutputFile discarded;
        ASSERT_TRUE(discarded.Create(path.string()));
        discarded.Write("lost");
        discarded.Discard();
        OutputFile abandoned;
        ASSERT_TRUE(abandoned.Create(path.string()));
        abandoned.Write("lost too");
    }
    EXPECT_EQ(test::ReadBytes(path), "the new content");
    EXPECT_EQ(EntryNames(folder.path()), std::vector<std::string>{"steel_A00.gda"});
}

TEST(OutputFile, AFolderUnderTheNameIsLeftAloneAndTheFileIsNotPutInPlace) {
    TempFolder folder;
    fs::create_directory(folder / "steel_A00.gda");
    test::WriteBytes(folder / "steel_A00.gda" / "notes.txt", "the user's");
    OutputFile file;
    ASSERT_TRUE(file.Create((folder / "steel_A00.gda").string()));
    EXPECT_EQ(file.Write("converted"), 9u);
    EXPECT_FALSE(file.Close());
    EXPECT_TRUE(file.FolderInTheWay());
    EXPECT_FALSE(WriteWholeFile((folder / "steel_A00.gda").string(), "x").complete);
    EXPECT_EQ(test::ReadBytes(folder / "steel_A00.gda" / "notes.txt"), "the user's");
    EXPECT_EQ(EntryNames(folder.path()), std::vector<std::string>{"steel_A00.gda"});
    EXPECT_EQ(EntryNames(folder / "steel_A00.gda"), std::vector<std::string>{"notes.txt"});
}

TEST(OutputFile, AMovedFileKeepsItsPlaceAndWhyItFailed) {
    TempFolder folder;
    const fs::path path = folder / "steel_A00.gda";
    OutputFile begun;
    ASSERT_TRUE(begun.Create(path.string()));
    begun.Write("moved ");
    OutputFile taken(std::move(begun));
    taken.Write("whole");
    EXPECT_TRUE(taken.Close());
    EXPECT_EQ(test::ReadBytes(path), "moved whole");

    // A file that could not be begun (its folder is missing) keeps the system's reason through
    // a move construction and a move assignment.
    OutputFile failed;
    EXPECT_FALSE(failed.Create((folder / "missing" / "steel_A01.gda").string()));
    const std::string reason = failed.SystemFailure();
    ASSERT_FALSE(reason.empty());
    OutputFile constructed(std::move(failed));
    EXPECT_EQ(constructed.SystemFailure(), reason);
    OutputFile assigned;
    assigned = std::move(constructed);
    EXPECT_EQ(assigned.SystemFailure(), reason);
    EXPECT_FALSE(assigned.IsOpen());
    EXPECT_EQ(EntryNames(folder.path()), std::vector<std::string>{"steel_A00.gda"});
}

// The one entry of `folder` that begins with the program's temporary prefix, or "".
std::string TemporaryEntryOf(const fs::path& folder) {
    for (const std::string& name : EntryNames(folder)) {
        if (name.rfind(".veldranox-", 0) == 0) return name;
    }
    return {};
}

TEST(OwnTemporaryFolders, EachThreadBeginsItsFilesInAFolderOfItsOwnThatGoesWithIt) {
    TempFolder folder;
    const fs::path first = folder / "steel_A00.gda", second = folder / "steel_A01.gda";
    test::WriteBytes(first, "earlier");
    fs::create_directory(folder / "steel_A02.gda");
    {
        const OwnTemporaryFolders own;
        OutputFile file;
        ASSERT_TRUE(file.Create(first.string()));
        file.Write("first");
        // Beside the final names only the thread's folder, which holds the file begun.
        const std::string ownFolder = TemporaryEntryOf(folder.path());
        ASSERT_FALSE(ownFolder.empty());
        EXPECT_EQ(EntryNames(folder.path()).size(), 3u);
        EXPECT_EQ(EntryNames(folder / ownFolder).size(), 1u);
        EXPECT_EQ(test::ReadBytes(first), "earlier");

        // Another thread has a folder of its own, gone when its object goes.
        std::thread other([&] {
            const OwnTemporaryFolders theirs;
            OutputFile file;
            ASSERT_TRUE(file.Create(second.string()));
            file.Write("second");
            EXPECT_EQ(EntryNames(folder.path()).size(), 4u);
            EXPECT_TRUE(file.Close());
        });
        other.join();
        EXPECT_TRUE(file.Close());

        // A folder under the name is still told apart; an object made while another lives on
        // the thread changes nothing, and its end takes no folder away.
        {
            const OwnTemporaryFolders nested;
            OutputFile blocked;
            ASSERT_TRUE(blocked.Create((folder / "steel_A02.gda").string()));
            blocked.Write("converted");
            EXPECT_FALSE(blocked.Close());
            EXPECT_TRUE(blocked.FolderInTheWay());
        }
        EXPECT_EQ(TemporaryEntryOf(folder.path()), ownFolder);
        EXPECT_TRUE(EntryNames(folder / ownFolder).empty());
    }
    EXPECT_EQ(test::ReadBytes(first), "first");
    EXPECT_EQ(test::ReadBytes(second), "second");
    EXPECT_EQ(EntryNames(folder.path()),
              (std::vector<std::string>{"steel_A00.gda", "steel_A01.gda", "steel_A02.gda"}));
    EXPECT_TRUE(EntryNames(folder / "steel_A02.gda").empty());
}

TEST(FolderLock, HeldByOneRunAtATimeWithoutALockFile) {
    TempFolder folder;
    {
        FolderLock first(folder.str());
        EXPECT_FALSE(first.InUse());
        FolderLock second(folder.str());
        EXPECT_TRUE(second.InUse());
        EXPECT_TRUE(EntryNames(folder.path()).empty());
    }
    FolderLock again(folder.str());
    EXPECT_FALSE(again.InUse()) << "released with the run";
    // A folder that cannot be locked is not in use: the run goes on and meets its faults.
    EXPECT_FALSE(FolderLock((folder / "missing").string()).InUse());
    EXPECT_EQ(FolderInUseMessage("/data/out"),
              "The output folder /data/out is in use by another run of VELDRANOX. Please wait "
              "until that run has ended, or choose another output folder!");
}

TEST(FileIdentity, TellsTheSameFileOrFolderHoweverItIsSpelt) {
    TempFolder folder;
    fs::create_directory(folder / "sample");
    test::WriteBytes(folder / "sample" / "steel.A00", "raw");
    test::WriteBytes(folder / "sample" / "steel.A01", "raw");
    const auto sample = platform::IdentityOf((folder / "sample").string());
    ASSERT_TRUE(sample);
    EXPECT_EQ(platform::IdentityOf((folder / "sample" / "." / ".." / "sample").string()), sample);
    EXPECT_EQ(platform::IdentityOf((folder / "sample" / "").string()), sample);
    const auto spectrum = platform::IdentityOf((folder / "sample" / "steel.A00").string());
    ASSERT_TRUE(spectrum);
    EXPECT_NE(spectrum, sample);
    EXPECT_NE(platform::IdentityOf((folder / "sample" / "steel.A01").string()), spectrum)
        << "the same bytes in another file";
    EXPECT_EQ(platform::IdentityOf((folder / "sample" / "missing").string()), std::nullopt);
    // "" is the current folder, as everywhere in the program.
    EXPECT_EQ(platform::IdentityOf(""), platform::IdentityOf(PathText(fs::current_path())));
}

}  // namespace
}  // namespace vdx
