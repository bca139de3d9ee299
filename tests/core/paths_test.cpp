// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/paths.h"

// Both styles are checked on every system: the rules are text alone.

namespace vdx {
namespace {

// Checks how paths are taken apart, trimmed, joined and compared for a common folder. Each test
// runs a table through one loop and prints the input with a failure, so that the failing row can
// be found. The style travels with each row because the same text can mean different things: a
// backslash separates folders in Windows style but belongs to the name in Posix style. The tests
// need no files on disk.
constexpr PathStyle Posix = PathStyle::Posix;
constexpr PathStyle Windows = PathStyle::Windows;

// The last dot of the whole path counts, even one in a folder's name. "/data/run.1/steel" is cut
// into "/data/run" and "1/steel", which gives the base "run" and the extension "1/steel". Without
// a dot the extension is the entire path.
TEST(Paths, BaseNameAndExtension) {
    struct Case {
        PathStyle style;
        const char* path;
        const char* base;
        const char* extension;
        // What is left of the extension after its last separator or drive: "1/steel" becomes
        // "steel", and "C:steel" becomes "steel" too. Unlike the plain extension, it holds no
        // folder part in these rows.
        const char* outputExtension;
        const char* fileName;
    } cases[] = {
        {Posix, "/data/steel.A05", "steel", "A05", "A05", "steel.A05"},
        {Posix, "/data/steel", "steel", "/data/steel", "steel", "steel"},
        {Posix, "steel.b12", "steel", "b12", "b12", "steel.b12"},
        {Posix, "/data/run.1/steel", "run", "1/steel", "steel", "steel"},
        {Posix, "/data/a.b.c", "a.b", "c", "c", "a.b.c"},
        {Posix, "/steel.A00", "steel", "A00", "A00", "steel.A00"},
        {Posix, "/data/.hidden", "", "hidden", "hidden", ".hidden"},
        // A backslash is part of a name on POSIX systems.
        {Posix, "/data/a\\steel.A00", "a\\steel", "A00", "A00", "a\\steel.A00"},
        {Windows, "C:\\data\\steel.A05", "steel", "A05", "A05", "steel.A05"},
        {Windows, "C:/data/steel.A05", "steel", "A05", "A05", "steel.A05"},
        {Windows, "C:\\data/mixed\\steel.A05", "steel", "A05", "A05", "steel.A05"},
        {Windows, "C:\\data\\steel", "steel", "C:\\data\\steel", "steel", "steel"},
        {Windows, "C:\\data\\run.1\\steel", "run", "1\\steel", "steel", "steel"},
        {Windows, "C:steel.A00", "steel", "A00", "A00", "steel.A00"},
        {Windows, "C:steel", "steel", "C:steel", "steel", "steel"},
        {Windows, "\\\\server\\share\\vork\\steel.A00", "steel", "A00", "A00", "steel.A00"},
        {Windows, "\\\\?\\C:\\data\\steel.A00", "steel", "A00", "A00", "steel.A00"},
        {Windows, "C:\\Messungen\\Stahl_\xC3\xBC\\st\xC3\xA4hl.A00", "st\xC3\xA4hl", "A00", "A00",
         "st\xC3\xA4hl.A00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BaseNameOf(c.path, c.style), c.base) << c.path;
        // ExtensionOf takes no style because it looks for the dot alone, so its result may still
        // contain separators.
        EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
        EXPECT_EQ(OutputExtensionOf(c.path, c.style), c.outputExtension) << c.path;
        EXPECT_EQ(FileNameOf(c.path, c.style), c.fileName) << c.path;
    }
}

// The separator before the name is dropped unless it belongs to a root: "C:\\data\\steel.A00"
// gives "C:\\data", but "C:\\steel.A00" keeps "C:\\". The difference matters, since "C:" alone
// means the current folder of that drive. A name without any folder gives an empty string.
TEST(Paths, FolderOfKeepsRootsAndDrives) {
    struct Case {
        PathStyle style;
        const char* path;
        const char* folder;
    } cases[] = {
        {Posix, "/data/steel.A00", "/data"},
        {Posix, "/steel.A00", "/"},
        {Posix, "steel.A00", ""},
        {Posix, "C:\\data\\steel.A00", ""},
        {Windows, "C:\\data\\steel.A00", "C:\\data"},
        {Windows, "C:/data/steel.A00", "C:/data"},
        {Windows, "C:\\steel.A00", "C:\\"},
        {Windows, "C:/steel.A00", "C:/"},
        {Windows, "C:steel.A00", "C:"},
        {Windows, "\\steel.A00", "\\"},
        {Windows, "steel.A00", ""},
        {Windows, "\\\\server\\share\\vork\\steel.A00", "\\\\server\\share\\vork"},
        {Windows, "\\\\server\\share\\steel.A00", "\\\\server\\share"},
        {Windows, "\\\\?\\C:\\steel.A00", "\\\\?\\C:\\"},
        {Windows, "\\\\?\\C:\\data\\steel.A00", "\\\\?\\C:\\data"},
        {Windows, "\\\\?\\UNC\\server\\share\\steel.A00", "\\\\?\\UNC\\server\\share"},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderOf(c.path, c.style), c.folder) << c.path;
}

// Several trailing separators go at once, yet a root keeps one: "//" becomes "/". Cutting "C:\\"
// down to "C:" would name another folder. In Posix style "C:\\" is an ordinary name that ends in a
// backslash and stays as it is.
TEST(Paths, TrailingSeparatorsGoExceptAtARoot) {
    struct Case {
        PathStyle style;
        const char* folder;
        const char* kept;
    } cases[] = {
        {Posix, "/data/out/", "/data/out"},
        {Posix, "/data/out//", "/data/out"},
        {Posix, "/", "/"},
        {Posix, "//", "/"},
        {Posix, "C:\\", "C:\\"},
        {Windows, "C:\\data\\out\\", "C:\\data\\out"},
        {Windows, "C:\\data\\out/", "C:\\data\\out"},
        {Windows, "C:\\", "C:\\"},
        {Windows, "C:\\\\", "C:\\"},
        {Windows, "C:/", "C:/"},
        {Windows, "C:", "C:"},
        {Windows, "\\", "\\"},
        {Windows, "\\\\server\\share\\", "\\\\server\\share"},
        {Windows, "\\\\?\\C:\\", "\\\\?\\C:\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutTrailingSeparator(c.folder, c.style), c.kept) << c.folder;
    }
}

// No separator is added after an empty folder, after one that already ends in a separator, or
// after a bare drive. "C:" must give "C:x.gda", because "C:\\x.gda" would lie in the root instead.
// This fits FolderOf, which returns "C:" for such a path.
TEST(Paths, JoinPutsTheSeparatorWhereNoneIs) {
    struct Case {
        PathStyle style;
        const char* folder;
        const char* joined;
    } cases[] = {
        {Posix, "/", "/x.gda"},
        {Posix, "/out", "/out/x.gda"},
        {Posix, "", "x.gda"},
        {Windows, "C:\\out", "C:\\out\\x.gda"},
        {Windows, "C:/out/", "C:/out/x.gda"},
        {Windows, "C:\\", "C:\\x.gda"},
        {Windows, "C:", "C:x.gda"},
        {Windows, "\\\\server\\share", "\\\\server\\share\\x.gda"},
        {Windows, "", "x.gda"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinPath(c.folder, "x.gda", c.style), c.joined) << c.folder;
    }
}

// Folders are compared by whole names, not by characters: "/d/ab/x" and "/d/a/y" share the text
// "/d/a", but their common folder is "/d". Paths with nothing in common, such as those on two
// drives, give an empty string. Letter case separates folders in Posix style only.
TEST(Paths, CommonFolderOfSeveralFiles) {
    struct Case {
        PathStyle style;
        std::string first, second;
        const char* common;
    } cases[] = {
        {Posix, "/d/run1a.dat", "/d/run1b.dat", "/d"},
        {Posix, "/d/ab/x", "/d/a/y", "/d"},
        {Posix, "/x/a", "/y/b", "/"},
        {Posix, "a/x", "b/y", ""},
        {Posix, "/D/a", "/d/b", "/"},
        {Windows, "C:\\d\\run1a.dat", "C:\\d\\run1b.dat", "C:\\d"},
        {Windows, "C:\\d\\ab\\x", "C:\\d\\a\\y", "C:\\d"},
        {Windows, "C:\\x\\a", "C:\\y\\b", "C:\\"},
        // The file system ignores case and takes either separator: one folder, as first named.
        {Windows, "C:\\Data\\a", "c:/data/b", "C:\\Data"},
        {Windows, "C:\\x\\a", "D:\\x\\b", ""},
        {Windows, "C:a", "C:b", "C:"},
        {Windows, "\\\\server\\share\\a\\x", "\\\\server\\share\\b\\y", "\\\\server\\share"},
    };
    for (const auto& c : cases) {
        // CommonFolderOf takes a pointer and a count, so the two strings are put side by side in
        // an array first.
        std::string paths[] = {c.first, c.second};
        EXPECT_EQ(CommonFolderOf(paths, 2, c.style), c.common) << c.first << " " << c.second;
    }
}

}  // namespace
}  // namespace vdx
