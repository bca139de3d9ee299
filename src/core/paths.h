#pragma once

#include <string>
#include <string_view>

// The path functions from which sample and file names are derived. "/" is the separator.

namespace vdx {

// The path without folder and extension: everything from the last "." on is removed, then
// everything up to and including the last "/". A "." in a folder name counts when the file
// name has none ("/data/run.1/steel" gives "run").
std::string BaseNameOf(std::string_view path);

// Everything after the last "." of the path; a path without "." is returned unchanged.
std::string ExtensionOf(std::string_view path);

// ExtensionOf for building output file names: where the extension runs into a folder name
// ("/data/run.1/steel" gives "1/steel"), only the part after the last "/" is kept, so that no
// input name can place an output file outside the output folder.
std::string OutputExtensionOf(std::string_view path);

// The file name without folder.
std::string FileNameOf(std::string_view path);

// The folder of a path: everything before its last "/", or "/" for a file in the root.
// A path without "/" has an empty folder.
std::string FolderOf(std::string_view path);

// A folder as the run keeps it: without trailing "/" except for the root itself.
std::string WithoutTrailingSeparator(std::string_view folder);

// The folder all paths share (the folder of the first path when they differ).
std::string CommonFolderOf(const std::string* paths, std::size_t count);

// `name` inside `folder`; an empty folder leaves the name as it is.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace vdx
