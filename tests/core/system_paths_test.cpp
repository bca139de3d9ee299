// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system_paths.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/paths.h"
#include "test_support.h"

// The program keeps paths as UTF-8 texts; these tests hold on Linux and, under wine, on
// Windows, whose file functions take UTF-16.

namespace vdx {
namespace {

// Checks that paths held as UTF-8 text survive the way to the file system and back. The tests
// create folders and files in a temporary folder through FileSystemPath, then read the names back
// with PathText or the contents with the program's own file functions. Covered are letters outside
// ASCII, paths longer than 260 characters, the long form of Windows paths and names that differ in
// case. Where the system decides the result, a test is skipped or its expectation follows the
// system's own answer.
const std::string Umlauts = "Messungen_Stahl_\xC3\xBC_\xC3\x84";  // Messungen_Stahl_ü_Ä

// The order of a directory listing is not specified, so the result can be compared directly just
// for folders with a single entry, as the tests here do.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(FileSystemPath(folder))) {
        names.push_back(PathText(entry.path().filename()));
    }
    return names;
}

TEST(SystemPaths, NonAsciiNamesReachTheFileSystemAsTheyAre) {
    test::TempFolder temp;
    const std::string folder = JoinPath(PathText(temp.path()), Umlauts);
    ASSERT_TRUE(std::filesystem::create_directory(FileSystemPath(folder)));
    EXPECT_EQ(NamesIn(PathText(temp.path())), std::vector<std::string>{Umlauts});
    EXPECT_EQ(PathText(FileSystemPath(folder)), folder);

    // A hexadecimal escape runs on through any hexadecimal digits behind it. The letter after \xA4
    // is an h, which ends it; a letter from a to f would have to go into a separate literal.
    const std::string file = JoinPath(folder, "st\xC3\xA4hl.A00");
    ASSERT_TRUE(WriteWholeFile(file, "six by").complete);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"st\xC3\xA4hl.A00"});
    WholeRead read = ReadWholeFile(file);
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.bytes, "six by");
}

TEST(SystemPaths, AFolderPathBeyond260CharactersIsReadAndWritten) {
    test::TempFolder temp;
    std::string folder = PathText(temp.path());
    // Each round adds 40 characters and a separator, so the path passes 300 while every single
    // name stays short. The folders are made one by one because create_directory does not create
    // missing parents.
    while (folder.size() < 300) {
        folder = JoinPath(folder, "a_folder_name_of_forty_characters_______");
        // Taking the error code keeps a refusal from throwing. From 260 characters on it skips the
        // test, and below that length it is a real failure, caught by the assertion.
        std::error_code error;
        if (!std::filesystem::create_directory(FileSystemPath(folder), error) &&
            folder.size() >= 260) {
            GTEST_SKIP() << "this Windows has its long paths switched off";
        }
        ASSERT_FALSE(error) << folder;
    }
    const std::string file = JoinPath(folder, "steel.A00");
    WholeWrite written = WriteWholeFile(file, std::string(6200, 'x'));
    EXPECT_TRUE(written.complete);
    std::array<std::uint8_t, 6200> buffer{};
    // The size of the buffer is the size expected of the file, so sizeMatches shows that the 6200
    // bytes were written in full.
    PrefixRead read = ReadFilePrefix(file, buffer, FileOrigin::FoundByName);
    EXPECT_TRUE(read.opened);
    EXPECT_TRUE(read.sizeMatches);
    EXPECT_EQ(buffer[6199], 'x');
}

TEST(SystemPaths, TheLongFormIsKeptAsGiven) {
    // Resolved as another form, "m." would become "m", and a volume without a drive letter a
    // folder of the current one.
    if (NativePathStyle != PathStyle::Windows) GTEST_SKIP() << "a form of Windows paths only";
    for (const char* path : {"\\\\?\\C:\\data\\m.\\steel.A00", "\\\\?\\UNC\\server\\share\\x",
                             "\\\\?\\Volume{0c1d2e3f-0000-0000-0000-000000000001}\\out"}) {
        EXPECT_EQ(PathText(FileSystemPath(path)), path);
        std::error_code error;
        EXPECT_EQ(PathText(AbsolutePath(path, error)), path);
        EXPECT_FALSE(error) << path;
    }
}

TEST(SystemPaths, ANameInOtherLettersIsFoundWhereTheSystemIgnoresCase) {
    test::TempFolder temp;
    const std::string folder = PathText(temp.path());
    test::WriteBytes(temp / "steel.a00", std::string(6200, '\0'));
    test::WriteBytes(temp / "st\xC3\xA4hl.a00", std::string(6200, '\0'));  // stähl.a00
    std::array<std::uint8_t, 6200> buffer{};
    // Found directly where names ignore case, through the folder's listing elsewhere, which
    // gives the name read; letters beyond ASCII fold as on Windows.
    InputFinder finder;
    const PrefixRead read = finder.ReadPrefix(folder, "STEEL.A00", buffer, FileOrigin::FoundByName);
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.foundName, FileNamesIgnoreCase() ? "" : "steel.a00");
    const PrefixRead umlaut =
        finder.ReadPrefix(folder, "ST\xC3\x84HL.A00", buffer, FileOrigin::FoundByName);
    EXPECT_TRUE(umlaut.opened);
    EXPECT_EQ(umlaut.foundName, FileNamesIgnoreCase() ? "" : "st\xC3\xA4hl.a00");
    EXPECT_EQ(ReadFilePrefix(JoinPath(folder, "STEEL.A00"), buffer, FileOrigin::FoundByName).opened,
              FileNamesIgnoreCase());
}

TEST(CaseFoldedName, FoldsEveryLetterAsAFileSystemThatIgnoresCaseDoes) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"steel.A00", "STEEL.a00", true},
        {"St\xC3\xA4hl", "ST\xC3\x84HL", true},  // Stähl, STÄHL
        {"\xC3\x9C"
         "ber",
         "\xC3\xBC"
         "ber",
         true},                                          // Über, über
        {"\xCE\xB1\xCE\xB2", "\xCE\x91\xCE\x92", true},  // αβ, ΑΒ
        {"Stahl", "St\xC3\xA4hl", false},                // an umlaut is another letter
        {"steel.A00", "steel.A01", false},
        {"bad\xFF", "BAD\xFF", true},  // not UTF-8: the rest still folds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CaseFoldedName(c.a) == CaseFoldedName(c.b), c.same) << c.a << " " << c.b;
    }
}

}  // namespace
}  // namespace vdx
