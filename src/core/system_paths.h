#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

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

// The path's text as the program keeps it (UTF-8; on Windows without a "\\?\" prefix).
std::string PathText(const std::filesystem::path& path);

// fopen on the path's text; `mode` as for fopen ("rb", "wb").
std::FILE* OpenFile(const std::string& path, const char* mode);

// Whether the file system finds a file by its name whatever its letter case, so that a
// missing name need not be looked up again in a listing of its folder.
bool FileNamesIgnoreCase();

}  // namespace vdx
