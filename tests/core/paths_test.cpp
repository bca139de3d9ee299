#include <gtest/gtest.h>

#include <string>

#include "core/paths.h"

namespace vdx {
namespace {

TEST(Paths, BaseNameAndExtension) {
    struct Case {
        const char* path;
        const char* base;
        const char* extension;
        const char* outputExtension;
    } cases[] = {
        {"/data/steel.A05", "steel", "A05", "A05"},
        {"/data/steel", "steel", "/data/steel", "steel"},
        {"steel.b12", "steel", "b12", "b12"},
        {"/data/run.1/steel", "run", "1/steel", "steel"},
        {"/data/a.b.c", "a.b", "c", "c"},
        {"/steel.A00", "steel", "A00", "A00"},
        {"/data/.hidden", "", "hidden", "hidden"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BaseNameOf(c.path), c.base) << c.path;
        EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
        EXPECT_EQ(OutputExtensionOf(c.path), c.outputExtension) << c.path;
    }
}

TEST(Paths, FoldersKeepTheRootAndDropTrailingSeparators) {
    EXPECT_EQ(FolderOf("/data/steel.A00"), "/data");
    EXPECT_EQ(FolderOf("/steel.A00"), "/");
    EXPECT_EQ(FolderOf("steel.A00"), "");
    EXPECT_EQ(WithoutTrailingSeparator("/data/out/"), "/data/out");
    EXPECT_EQ(WithoutTrailingSeparator("/"), "/");
    EXPECT_EQ(JoinPath("/", "x.gda"), "/x.gda");
    EXPECT_EQ(JoinPath("/out", "x.gda"), "/out/x.gda");
    EXPECT_EQ(JoinPath("", "x.gda"), "x.gda");
}

TEST(Paths, CommonFolderOfSeveralFiles) {
    std::string same[] = {"/d/run1a.dat", "/d/run1b.dat"};
    EXPECT_EQ(CommonFolderOf(same, 2), "/d");
    std::string nested[] = {"/d/ab/x", "/d/a/y"};
    EXPECT_EQ(CommonFolderOf(nested, 2), "/d");
    std::string apart[] = {"/x/a", "/y/b"};
    EXPECT_EQ(CommonFolderOf(apart, 2), "/");
}

}  // namespace
}  // namespace vdx
