// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Windows only: what other programs do to the files of a run, for the tests under wine. A
// named pipe that a program serves, and a file that a program holds open without sharing it.

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

namespace vdx::test {

// A named pipe whose server writes `bytes` from another thread, once, as a program piping
// into the converter does.
class ServedPipe {
  public:
    ServedPipe(const std::string& name, std::string bytes) : name_(name) {
        const std::wstring wide(name.begin(), name.end());
        server_ = CreateNamedPipeW(wide.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT,
                                   1, 4096, 4096, 0, nullptr);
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
        // A reader that never came (a failed test) is stood in for, so that the server ends.
        if (server_ != INVALID_HANDLE_VALUE) {
            const std::wstring wide(name_.begin(), name_.end());
            const HANDLE reader = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
            if (reader != INVALID_HANDLE_VALUE) {
                char sink[4096];
                DWORD got = 0;
                while (ReadFile(reader, sink, sizeof sink, &got, nullptr) && got > 0) {
                }
                CloseHandle(reader);
            }
        }
        writer_.join();
        CloseHandle(server_);
    }
    ServedPipe(const ServedPipe&) = delete;
    ServedPipe& operator=(const ServedPipe&) = delete;

    bool Serves() const { return server_ != INVALID_HANDLE_VALUE; }
    const std::string& path() const { return name_; }

  private:
    std::string name_;
    HANDLE server_ = INVALID_HANDLE_VALUE;
    std::thread writer_;
};

// A file held open by another program that lets others read it (`shareRead`) or nothing,
// and never lets it be replaced or removed, as an editor or MAUD holding a data file does.
class HeldFile {
  public:
    HeldFile(const std::filesystem::path& path, bool shareRead)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, shareRead ? FILE_SHARE_READ : 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() {
        if (Holds()) CloseHandle(handle_);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool Holds() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

}  // namespace vdx::test
