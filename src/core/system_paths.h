// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

// Path texts as the system's file functions take them. The program keeps every path as 8-bit
// text in UTF-8, as Linux has it and as the protocol writes it; Windows takes its file names in
// UTF-16, so there each call goes through the wide-character functions and a name such as
// "Messungen\Stahl_ü" reaches the file system as it is.

namespace vdx {

// The path for the standard library's file functions (std::filesystem, fstreams). On Windows
// a path in the "\\?\" form is taken as the same path without it; paths beyond 260
// characters work there where Windows has its long paths switched on (the programs' manifest
// declares that they can use them).
std::filesystem::path FileSystemPath(std::string_view path);

// The absolute form of a path, with "." and ".." resolved on its text (links are not
// followed), as std::filesystem::absolute(...).lexically_normal() gives it on POSIX systems.
// Sets `error` when the current folder cannot be told. (On Windows the system's own
// GetFullPathNameW does it: the standard library's lexically_normal there drops a part of the
// path, without saying so, when memory runs out.)
std::filesystem::path AbsolutePath(std::string_view path, std::error_code& error);

// The path's text as the program keeps it (UTF-8; on Windows without a "\\?\" prefix).
std::string PathText(const std::filesystem::path& path);

// The standard library's file functions report a lack of memory as an error code, as they do
// a missing file (on Windows, where they convert paths, it happens); this raises it as the
// lack of memory it is, for the program's own message.
inline void ThrowIfOutOfMemory(const std::error_code& error) {
    if (error == std::errc::not_enough_memory) throw std::bad_alloc();
}

// Whether the file system finds a file by its name whatever its letter case, so that a
// missing name need not be looked up again in a listing of its folder.
bool FileNamesIgnoreCase();

}  // namespace vdx
