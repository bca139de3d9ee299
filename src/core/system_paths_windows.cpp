// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system_paths.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cctype>
#include <string>

#include "core/paths.h"
#include "core/windows_text.h"

// Windows: file names are UTF-16. Every path text is converted from UTF-8 for the
// wide-character functions.

namespace vdx {

namespace {

constexpr std::string_view LongPrefix = "\\\\?\\";

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[i]);
        const auto b = static_cast<unsigned char>(prefix[i]);
        if (IsSeparator(text[i]) && IsSeparator(prefix[i])) continue;
        if (std::tolower(a) != std::tolower(b)) return false;
    }
    return true;
}

// The drive letter a path begins with ("C:", "\\?\C:\", "\\.\C:\"), or 0.
char DriveLetterOf(std::string_view path) {
    if (path.size() >= 4 && IsSeparator(path[0]) && IsSeparator(path[1]) &&
        (path[2] == '?' || path[2] == '.') && IsSeparator(path[3])) {
        path.remove_prefix(4);
    }
    if (path.size() < 2 || path[1] != ':') return 0;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Makes one folder, and first the folders above it that are missing; 0 or the system's error.
DWORD MakeFolderAndAbove(const std::string& folder, int depth) {
    const std::wstring wide = WideFromUtf8(folder);
    if (CreateDirectoryW(wide.c_str(), nullptr)) return 0;
    DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS) return IsFolder(wide) ? 0 : ERROR_DIRECTORY;
    if (error != ERROR_PATH_NOT_FOUND || depth > 200) return error;
    const std::string above = FolderOf(WithoutTrailingSeparator(folder));
    if (above.empty() || above.size() >= folder.size()) return error;
    if (const DWORD aboveError = MakeFolderAndAbove(WithoutTrailingSeparator(above), depth + 1)) {
        return aboveError;
    }
    if (CreateDirectoryW(wide.c_str(), nullptr)) return 0;
    error = GetLastError();
    return error == ERROR_ALREADY_EXISTS && IsFolder(wide) ? 0 : error;
}

}  // namespace

std::filesystem::path FileSystemPath(std::string_view path) {
    return std::filesystem::path(WideFromUtf8(path));
}

std::filesystem::path AbsolutePath(std::string_view path, std::error_code& error) {
    error.clear();
    const std::wstring wide = WideFromUtf8(path);
    // The "\\?\" form goes to the file system as it stands; resolving it as another form would
    // change what it names (a trailing "." or " " of a folder is dropped, a volume without a
    // letter becomes a folder of the current one).
    if (path.starts_with(LongPrefix)) return std::filesystem::path(wide);
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) {
            error.assign(static_cast<int>(GetLastError()), std::system_category());
            return {};
        }
        if (length < full.size()) {
            full.resize(length);
            return std::filesystem::path(std::move(full));
        }
        full.resize(length);  // the length the full path needs, its terminating zero included
    }
}

std::string PathText(const std::filesystem::path& path) {
    return Utf8FromWide(path.native());
}

std::optional<std::string> NameOnDisk(std::string_view path) {
    const std::string name = FileNameOf(path);
    // A pattern would find another file; the "\\?\" and "\\.\" forms end in no such name.
    if (name.empty() || name.find_first_of("*?") != std::string::npos) return std::nullopt;
    const std::wstring wide = WideFromUtf8(path);
    WIN32_FIND_DATAW entry{};
    const HANDLE found =
        FindFirstFileExW(wide.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (found == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(found);
    return Utf8FromWide(entry.cFileName);
}

bool IsNamedPipePath(std::string_view path) {
    return StartsWithIgnoringCase(path, "\\\\.\\pipe\\") ||
           StartsWithIgnoringCase(path, "\\\\?\\pipe\\");
}

std::string MissingDriveOf(std::string_view path) {
    const char letter = DriveLetterOf(path);
    if (letter == 0 || (GetLogicalDrives() & (DWORD{1} << (letter - 'A'))) != 0) return {};
    return std::string{letter, ':'};
}

bool MakeFolders(std::string_view folder, std::string& reason) {
    reason.clear();
    if (std::string drive = MissingDriveOf(folder); !drive.empty()) {
        reason = "there is no drive " + drive;
        return false;
    }
    const DWORD error = MakeFolderAndAbove(WithoutTrailingSeparator(folder), 0);
    if (error != 0) reason = SystemErrorText(error);
    return error == 0;
}

PathEntry EntryAt(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathEntry::None;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? PathEntry::Folder : PathEntry::Other;
}

bool FileNamesIgnoreCase() {
    return true;
}

std::string CaseFoldedName(std::string_view name) {
    // The invariant upper case is the mapping NTFS itself keeps for comparing names; no user's
    // language (a Turkish "i") changes it.
    const std::wstring wide = WideFromUtf8(name);
    if (wide.empty()) return std::string(name);
    const int size = static_cast<int>(wide.size());
    std::wstring upper(wide.size(), L'\0');
    const int length = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(), size,
                                     upper.data(), size, nullptr, nullptr, 0);
    if (length != size) return std::string(name);
    return Utf8FromWide(upper);
}

}  // namespace vdx
