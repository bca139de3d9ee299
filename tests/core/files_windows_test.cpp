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
    const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const WholeWrite write = WriteWholeFile(path.string(), "the new content");
    CloseHandle(held);
    EXPECT_FALSE(write.complete);
    EXPECT_EQ(test::ReadBytes(path), "earlier");
    EXPECT_EQ(EntryNames(folder.path()), std::vector<std::string>{"steel_MAUD_script.cif"});
}

// A named pipe whose server writes `bytes` from another thread, as a program piping into the
// converter does.
class ServedPipe {
  public:
    ServedPipe(const std::string& name, std::string bytes) : name_(name) {
        const std::wstring wide(name.begin(), name.end());
        server_ = CreateNamedPipeW(wide.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                   1, 4096, 4096, 0, nullptr);
        EXPECT_NE(server_, INVALID_HANDLE_VALUE);
        writer_ = std::thread([this, bytes = std::move(bytes)] {
            ConnectNamedPipe(server_, nullptr);
            // In pieces, so that the reader must wait for every part.
            for (std::size_t done = 0; done < bytes.size();) {
                DWORD put = 0;
                const auto piece =
                    static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1000));
                if (!WriteFile(server_, bytes.data() + done, piece, &put, nullptr)) break;
                done += put;
            }
            FlushFileBuffers(server_);
            DisconnectNamedPipe(server_);
        });
    }
    ~ServedPipe() {
        writer_.join();
        CloseHandle(server_);
    }
    const std::string& path() const { return name_; }

  private:
    std::string name_;
    HANDLE server_ = INVALID_HANDLE_VALUE;
    std::thread writer_;
};

TEST(WindowsFiles, APipeTheUserNamesIsReadToItsEnd) {
    std::string text;
    while (text.size() < 100000) text += " 1500 $07 ";
    ServedPipe pipe("\\\\.\\pipe\\veldranox-test-monitors", text);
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

}  // namespace
}  // namespace vdx
