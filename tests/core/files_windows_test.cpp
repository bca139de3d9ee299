// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/files.h"
#include "test_support.h"
#include "windows_test_files.h"

// The file access of Windows on real files (under wine in the Windows build's tests): a hard
// link and a file that another program holds open under an output name, devices and pipes
// found by name refused, a pipe the user names read to its end, and the folder lock of a
// folder however it is spelt.

namespace vdx {
namespace {

namespace fs = std::filesystem;
using test::EntryNames;
using test::TempFolder;

TEST(WindowsFiles, AHardLinkIsReplacedWithoutWritingThroughIt) {
    TempFolder folder, elsewhere;
    test::WriteBytes(elsewhere / "linked.gda", "another file's data");
    fs::create_hard_link(elsewhere / "linked.gda", folder / "b.gda");
    EXPECT_TRUE(WriteWholeFile((folder / "b.gda").string(), "converted").complete);
    EXPECT_EQ(test::ReadBytes(folder / "b.gda"), "converted");
    EXPECT_EQ(test::ReadBytes(elsewhere / "linked.gda"), "another file's data");
}

TEST(WindowsFiles, AFileHeldOpenWithoutSharingKeepsItsContent) {
    // An editor that holds the earlier script open: the new one cannot be put in place, and
    // the earlier one stays as it was.
    TempFolder folder;
    const fs::path path = folder / "steel_MAUD_script.cif";
    test::WriteBytes(path, "earlier");
    WholeWrite write;
    {
        const test::HeldFile held(path, true);
        ASSERT_TRUE(held.Holds());
        write = WriteWholeFile(path.string(), "the new content");
    }
    EXPECT_FALSE(write.complete);
    EXPECT_EQ(test::ReadBytes(path), "earlier");
    EXPECT_EQ(EntryNames(folder.path()), std::vector<std::string>{"steel_MAUD_script.cif"});
}

TEST(WindowsFiles, APipeTheUserNamesIsReadToItsEnd) {
    std::string text;
    while (text.size() < 100000) text += " 1500 $07 ";
    test::ServedPipe pipe("\\\\.\\pipe\\veldranox-test-monitors", text);
    const WholeRead read = ReadWholeFile(pipe.path());
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.bytes, text);
}

TEST(WindowsFiles, DevicesFoundByNameAreNotRead) {
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_FALSE(ReadFilePrefix("NUL", buffer, FileOrigin::FoundByName).opened);
    EXPECT_TRUE(ReadFilePrefix("NUL", buffer, FileOrigin::NamedByUser).opened);
    TempFolder folder;
    EXPECT_FALSE(ReadFilePrefix(folder.str(), buffer, FileOrigin::NamedByUser).opened)
        << "a folder is no file";
}

TEST(WindowsFiles, TheFolderLockHoldsTheFolderHoweverItIsSpelt) {
    TempFolder folder;
    FolderLock first(folder.str());
    EXPECT_FALSE(first.InUse());
    EXPECT_TRUE(FolderLock(UpperAscii(folder.str()) + "\\.\\").InUse());
    EXPECT_TRUE(EntryNames(folder.path()).empty());
}

TEST(WindowsFiles, AFolderThatAnotherUsersRunHoldsIsInUse) {
    // Another user's run holds the folder's mutex with a security that gives this user no
    // access to it (here: none to anybody), so that opening it is denied.
    TempFolder folder;
    const HANDLE opened = CreateFileW(folder.path().c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(opened, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION identity{};
    ASSERT_TRUE(GetFileInformationByHandle(opened, &identity));
    CloseHandle(opened);
    wchar_t name[80];
    swprintf(name, std::size(name), L"Global\\veldranox-folder-%08lx-%08lx%08lx",
             identity.dwVolumeSerialNumber, identity.nFileIndexHigh, identity.nFileIndexLow);
    SECURITY_DESCRIPTOR security{};
    ASSERT_TRUE(InitializeSecurityDescriptor(&security, SECURITY_DESCRIPTOR_REVISION));
    ACL nobody{};
    ASSERT_TRUE(InitializeAcl(&nobody, sizeof nobody, ACL_REVISION));
    ASSERT_TRUE(SetSecurityDescriptorDacl(&security, TRUE, &nobody, FALSE));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &security, FALSE};
    const HANDLE otherUsersRun = CreateMutexW(&attributes, FALSE, name);
    ASSERT_NE(otherUsersRun, nullptr);
    EXPECT_TRUE(FolderLock(folder.str()).InUse());
    CloseHandle(otherUsersRun);
    EXPECT_FALSE(FolderLock(folder.str()).InUse());
}

TEST(WindowsFiles, AFileHeldWithoutSharingIsToldFromAMissingOne) {
    TempFolder folder;
    test::WriteBytes(folder / "steel.A00", "counts");
    std::array<std::uint8_t, 6> buffer{};
    const test::HeldFile held(folder / "steel.A00", false);
    ASSERT_TRUE(held.Holds());
    const PrefixRead read =
        ReadFilePrefix((folder / "steel.A00").string(), buffer, FileOrigin::FoundByName);
    EXPECT_FALSE(read.opened);
    EXPECT_FALSE(read.openFailure.empty()) << "the system's words for a sharing violation";
    EXPECT_EQ(ReadFilePrefix((folder / "steel.A01").string(), buffer, FileOrigin::FoundByName)
                  .openFailure,
              "");
}

}  // namespace
}  // namespace vdx
