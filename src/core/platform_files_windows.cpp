// SPDX-License-Identifier: GPL-3.0-or-later
// The file access of Windows, in place of platform_files_posix.cpp. See platform_files.h for
// what each function promises; the paths are the program's UTF-8 texts, handed to the system's
// wide-character functions.

#include "core/platform_files.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cwchar>
#include <filesystem>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/paths.h"
#include "core/system_paths.h"
#include "core/windows_text.h"

namespace vdx::platform {

namespace {

static_assert(sizeof(NativeFile) >= sizeof(HANDLE));

HANDLE Handle(NativeFile file) {
    return reinterpret_cast<HANDLE>(file);
}

// INVALID_HANDLE_VALUE is -1, as NoFile is.
NativeFile Native(HANDLE handle) {
    return reinterpret_cast<NativeFile>(handle);
}

// A path in UTF-16 for one call. It is converted into a buffer on the stack, and only a path
// longer than that buffer takes memory from the heap, without throwing: the calls that end a
// file's life (putting it in place, removing it) work when memory has run out, as on POSIX
// systems, whose calls take the UTF-8 text itself.
class WidePath {
  public:
    explicit WidePath(std::string_view path) noexcept {
        if (path.empty()) return;
        const int size = static_cast<int>(path.size());
        int length = MultiByteToWideChar(CP_UTF8, 0, path.data(), size, local_.data(),
                                         static_cast<int>(local_.size() - 1));
        wchar_t* text = local_.data();
        if (length == 0) {
            length = MultiByteToWideChar(CP_UTF8, 0, path.data(), size, nullptr, 0);
            heap_.reset(new (std::nothrow) wchar_t[static_cast<std::size_t>(length) + 1]);
            if (!heap_) return;
            text = heap_.get();
            MultiByteToWideChar(CP_UTF8, 0, path.data(), size, text, length);
        }
        text[length] = L'\0';
        text_ = text;
    }
    WidePath(const WidePath&) = delete;
    WidePath& operator=(const WidePath&) = delete;

    // Null when the path could not be converted (empty, or no memory for a long one): every
    // call with it then fails as for a path that does not exist.
    const wchar_t* get() const { return text_; }

  private:
    std::array<wchar_t, 1024> local_{};
    std::unique_ptr<wchar_t[]> heap_;
    const wchar_t* text_ = nullptr;
};

// Each call of ReadFile and WriteFile moves at most this many bytes (their count is 32 bits).
constexpr std::size_t LargestTransfer = std::size_t{1} << 30;

// Another program may read, write, rename or delete a file while it is being read, as on
// POSIX systems: a run that puts its output in place over a file being read does not fail.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Temporary names carry the process's number and a counter, and are short whatever the final
// name is. They are not hidden: the attribute would stay with the file once it is in place.
std::string TemporaryPathIn(const std::string& folder) {
    static const std::string prefix = ".veldranox-" + std::to_string(GetCurrentProcessId()) + "-";
    static std::atomic<unsigned long long> counter{0};
    return JoinPath(
        folder, prefix + std::to_string(counter.fetch_add(1, std::memory_order_relaxed)) + ".tmp");
}

bool IsFolder(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The volume, file index and attributes of what `path` names, links followed; a folder is
// opened too (FILE_FLAG_BACKUP_SEMANTICS), with no right but reading its attributes.
std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(std::string_view path) {
    // Opening a named pipe, even only for its attributes, would take one of its instances from
    // the program that serves it.
    if (IsNamedPipePath(path)) return std::nullopt;
    const WidePath wide(path.empty() ? std::string_view(".") : path);
    if (wide.get() == nullptr) return std::nullopt;
    const HANDLE opened = CreateFileW(wide.get(), FILE_READ_ATTRIBUTES, ShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileType(opened) == FILE_TYPE_DISK &&
                       GetFileInformationByHandle(opened, &information) != 0;
    CloseHandle(opened);
    if (!known) return std::nullopt;
    return information;
}

}  // namespace

OpenedInput OpenInput(const std::string& path, InputOrigin origin) {
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder is never opened. Opening a device or a pipe
    // by name does not wait; only reading it would, and a file found by name is read only when
    // it is a file on a disk (NUL, CON or COM1 as a sample's member is not).
    const WidePath wide(path);
    if (wide.get() == nullptr) return {};
    const HANDLE handle = CreateFileW(wide.get(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // A file that another program holds open without sharing it (an editor, a copy, a
        // virus scanner) is there: it is not to be taken for a missing one.
        const DWORD error = GetLastError();
        OpenedInput refused;
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) {
            refused.failure = SystemErrorText(error);
        }
        return refused;
    }
    LARGE_INTEGER size{};
    const bool regular = GetFileType(handle) == FILE_TYPE_DISK && GetFileSizeEx(handle, &size);
    if (!regular && origin == InputOrigin::FoundByName) {
        CloseHandle(handle);
        return {};
    }
    OpenedInput input;
    input.file = Native(handle);
    input.regular = regular;
    input.size = regular ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    return input;
}

std::size_t ReadInput(NativeFile file, void* buffer, std::size_t size) {
    auto* at = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        DWORD got = 0;
        const auto asked = static_cast<DWORD>(std::min(size - done, LargestTransfer));
        // The end of a pipe is a failed read (ERROR_BROKEN_PIPE), the end of a file one of 0.
        if (!ReadFile(Handle(file), at + done, asked, &got, nullptr) || got == 0) break;
        done += got;
    }
    return done;
}

bool CloseFile(NativeFile file) {
    return CloseHandle(Handle(file)) != 0;
}

NewOutput CreateOutput(const std::string& folder) {
    // CREATE_NEW fails on any entry of that name, a link included, so nothing is written
    // through; a name left by an earlier process of the same number is passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = TemporaryPathIn(folder);
        const WidePath wide(temporary);
        if (wide.get() == nullptr) return {};
        const HANDLE handle = CreateFileW(wide.get(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) return {Native(handle), std::move(temporary), {}, {}};
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            NewOutput none;
            none.failure = SystemErrorText(error);
            return none;
        }
    }
    return {};
}

std::string CreateTemporaryFolder(const std::string& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = TemporaryPathIn(folder);
        const WidePath wide(temporary);
        if (wide.get() == nullptr) return {};
        if (CreateDirectoryW(wide.get(), nullptr)) return temporary;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

void RemoveTemporaryFolder(const std::string& path) {
    const WidePath wide(path);
    if (wide.get() != nullptr) RemoveDirectoryW(wide.get());
}

std::size_t WriteOutput(NativeFile file, std::string_view bytes, std::string& failure) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD put = 0;
        const auto asked = static_cast<DWORD>(std::min(bytes.size() - done, LargestTransfer));
        if (!WriteFile(Handle(file), bytes.data() + done, asked, &put, nullptr)) {
            failure = SystemErrorText(GetLastError());
            break;
        }
        if (put == 0) break;
        done += put;
    }
    return done;
}

Placing PutInPlace(const std::string& temporaryPath, const std::string& finalPath,
                   std::string& reason) {
    // MoveFileExW replaces the entry under the final name (a file, or a link itself, never its
    // target) in one step. It refuses a folder, a read-only file and a file that another
    // program holds open without sharing it; the first is told apart for the protocol.
    const WidePath from(temporaryPath);
    const WidePath to(finalPath);
    if (from.get() == nullptr || to.get() == nullptr) return Placing::Failed;
    if (MoveFileExW(from.get(), to.get(), MOVEFILE_REPLACE_EXISTING)) return Placing::Done;
    const DWORD error = GetLastError();
    if (IsFolder(to.get())) return Placing::FolderInTheWay;
    // Without memory for the words, the failure is still told, and the temporary file removed.
    try {
        reason = SystemErrorText(error);
    } catch (const std::bad_alloc&) {
        reason.clear();
    }
    return Placing::Failed;
}

void RemoveOutput(const std::string& temporaryPath) {
    const WidePath wide(temporaryPath);
    if (wide.get() != nullptr) DeleteFileW(wide.get());
}

std::vector<std::string> FolderEntryNames(const std::string& folder) {
    std::vector<std::string> names;
    const WidePath pattern(JoinPath(folder.empty() ? std::string_view(".") : folder, "*"));
    if (pattern.get() == nullptr) return names;
    WIN32_FIND_DATAW entry{};
    const HANDLE listing =
        FindFirstFileExW(pattern.get(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE) return names;
    struct Closer {
        HANDLE listing;
        ~Closer() { FindClose(listing); }
    } closer{listing};
    do {
        const std::wstring_view name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(Utf8FromWide(name));
    } while (FindNextFileW(listing, &entry));
    return names;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = InformationOf(path);
    if (!information) return std::nullopt;
    return FileIdentity{
        information->dwVolumeSerialNumber,
        (std::uint64_t{information->nFileIndexHigh} << 32) | information->nFileIndexLow};
}

std::string ResolvedFilePath(const std::string& path) {
    if (!IdentityOf(path)) return {};
    std::error_code error;
    const std::filesystem::path absolute = AbsolutePath(path, error);
    ThrowIfOutOfMemory(error);
    return error ? std::string() : PathText(absolute);
}

FolderLockHandle LockFolder(const std::string& folder) {
    // Windows locks no folder as such without keeping other programs from listing it or the
    // run from renaming files in it. A run holds a named mutex of the folder's identity (its
    // volume and file number, which every spelling of it shares) instead: it exists exactly as
    // long as a run holds it, and the system removes it when the process ends in any way. The
    // global namespace reaches the runs of every user of the machine.
    const std::optional<BY_HANDLE_FILE_INFORMATION> information = InformationOf(folder);
    if (!information || (information->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return {};
    const BY_HANDLE_FILE_INFORMATION& identity = *information;
    wchar_t name[80];
    swprintf(name, std::size(name), L"Global\\veldranox-folder-%08lx-%08lx%08lx",
             identity.dwVolumeSerialNumber, identity.nFileIndexHigh, identity.nFileIndexLow);
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    // A mutex of that name that this user may not open is held by another user's run: the
    // folder is in use, as much as by a run of one's own.
    if (mutex == nullptr) {
        if (GetLastError() == ERROR_ACCESS_DENIED) return {NoFile, FolderLockState::InUse, {}};
        return {};
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return {NoFile, FolderLockState::InUse, {}};
    }
    return {Native(mutex), FolderLockState::Held, {}};
}

void UnlockFolder(const FolderLockHandle& lock) {
    // The mutex goes with its last handle.
    if (lock.file != NoFile) CloseHandle(Handle(lock.file));
}

void PrepareSignalsForFileFaults() {
    // Windows raises no signal for these faults: a write beyond a quota or into a closed pipe
    // fails as a write.
}

}  // namespace vdx::platform
