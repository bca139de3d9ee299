// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// Path texts as the system's file functions take them. The program keeps every path as 8-bit
// text in UTF-8, as Linux has it and as the protocol writes it; Windows takes its file names in
// UTF-16, so there each call goes through the wide-character functions and a name such as
// "Messungen\Stahl_ü" reaches the file system as it is.

namespace vdx {

// The path for the standard library's file functions (std::filesystem, fstreams). Paths
// beyond 260 characters work on Windows where its long paths are switched on (the programs'
// manifest declares that they can use them), and in the "\\?\" form.
std::filesystem::path FileSystemPath(std::string_view path);

// The absolute form of a path, with "." and ".." resolved on its text (links are not
// followed), as std::filesystem::absolute(...).lexically_normal() gives it on POSIX systems.
// Sets `error` when the current folder cannot be told. (On Windows the system's own
// GetFullPathNameW does it: the standard library's lexically_normal there drops a part of the
// path, without saying so, when memory runs out. A path in the "\\?\" form is absolute and
// taken as it is given: the system resolves nothing in it, so "\\?\C:\m.\steel.A00" names a
// folder "m." that no other form reaches, and "\\?\Volume{...}\out" a volume without a drive
// letter.)
std::filesystem::path AbsolutePath(std::string_view path, std::error_code& error);

// The path's text as the program keeps it (UTF-8; on Windows a "\\?\" form stays one).
std::string PathText(const std::filesystem::path& path);

// The standard library's file functions report a lack of memory as an error code, as they do
// a missing file (on Windows, where they convert paths, it happens); this raises it as the
// lack of memory it is, for the program's own message.
inline void ThrowIfOutOfMemory(const std::error_code& error) {
    if (error == std::errc::not_enough_memory) throw std::bad_alloc();
}

// What stands under a path, links followed: nothing (or nothing that can be told), a folder,
// or something else (a file, a device, a pipe). On Windows the system is asked itself: the C
// library's stat, under the standard library's status, refuses the "?" of a "\\?\" path.
enum class PathEntry { None, Folder, Other };
PathEntry EntryAt(const std::filesystem::path& path);

// Whether the file system finds a file by its name whatever its letter case, so that a
// missing name need not be looked up again in a listing of its folder.
bool FileNamesIgnoreCase();

// A name (or a path) as a file system that ignores letter case compares it: every letter in
// its upper case, for the whole of Unicode ("Stähl" and "STÄHL", "Über" and "über" are one
// name), as Windows' own table gives it there. Two names that fold alike are one file on such
// a file system, so outputs under them would replace each other. Bytes that are not UTF-8
// stay as they are.
std::string CaseFoldedName(std::string_view name);

// Where the file system ignores letter case: the name under which it keeps the file or folder
// that `path` finds ("steel.A00" for "STEEL.a00"), so that outputs named after it are named as
// the files on the disk are, whatever the user typed. None elsewhere, or when it cannot be told.
std::optional<std::string> NameOnDisk(std::string_view path);

// Whether `path` names a named pipe ("\\.\pipe\NAME" on Windows; never on POSIX systems,
// whose FIFOs are files). Such a name is not looked at before it is read: looking would take
// the pipe's connection, which its writer serves once.
bool IsNamedPipePath(std::string_view path);

// The drive that `path` names when this machine has no such drive ("Q:" for "Q:\\data"); ""
// when it has, when the path names none, and on POSIX systems.
std::string MissingDriveOf(std::string_view path);

// Makes `folder` and the folders above it that are missing. Returns whether it stands as a
// folder then; when not, `reason` says why in the system's words ("there is no drive Q:" for
// a missing drive), or is empty when the system gave none.
bool MakeFolders(std::string_view folder, std::string& reason);

}  // namespace vdx
