// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The path functions from which sample and file names are derived, on path texts alone (no
// file system is asked). Each takes the style of the system whose paths it reads; the
// program's own system is the default, the other one is there for the tests.
//
//   Posix    "/" separates; "/" alone is the root.
//   Windows  "\" and "/" both separate; "C:" names a drive (its current folder when no
//            separator follows: "C:steel.A00"), "C:\" its root, "\" the root of the current
//            drive, "\\server\share\" a network share, "\\?\C:\..." a long path. Letter case
//            is ignored when folders are compared, as the file system does.

namespace vdx {

enum class PathStyle { Posix, Windows };

#ifdef _WIN32
inline constexpr PathStyle NativePathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle NativePathStyle = PathStyle::Posix;
#endif

// The separator that JoinPath puts between a folder and a name.
char PreferredSeparator(PathStyle style = NativePathStyle);

// The path without folder and extension: everything from the last "." on is removed, then
// everything up to and including the last separator (on Windows also the ":" of a drive). A "."
// in a folder name counts when the file name has none ("/data/run.1/steel" gives "run").
std::string BaseNameOf(std::string_view path, PathStyle style = NativePathStyle);

// Everything after the last "." of the path; a path without "." is returned unchanged.
std::string ExtensionOf(std::string_view path);

// ExtensionOf for building output file names: where the extension runs into a folder name
// ("/data/run.1/steel" gives "1/steel"), only the part after the last separator is kept, so
// that no input name can place an output file outside the output folder.
std::string OutputExtensionOf(std::string_view path, PathStyle style = NativePathStyle);

// The file name without folder (on Windows, without a drive "C:" too).
std::string FileNameOf(std::string_view path, PathStyle style = NativePathStyle);

// The folder of a path: everything before its last separator, keeping the separator when the
// folder is a root ("/" for "/steel.A00"; "C:\" for "C:\steel.A00", "C:" for "C:steel.A00").
// A path without separator has an empty folder.
std::string FolderOf(std::string_view path, PathStyle style = NativePathStyle);

// A folder as the run keeps it: without trailing separators except for a root ("/", "C:\").
std::string WithoutTrailingSeparator(std::string_view folder, PathStyle style = NativePathStyle);

// The deepest folder that holds all the paths, spelt as in the first one; empty when there is
// none (paths on two drives, or relative paths apart).
std::string CommonFolderOf(const std::string* paths, std::size_t count,
                           PathStyle style = NativePathStyle);

// `name` inside `folder`; an empty folder leaves the name as it is.
std::string JoinPath(std::string_view folder, std::string_view name,
                     PathStyle style = NativePathStyle);

}  // namespace vdx
