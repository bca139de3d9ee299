// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system_paths.h"

// POSIX: file names are bytes; the program's UTF-8 texts go to the system as they are.

namespace vdx {

std::filesystem::path FileSystemPath(std::string_view path) {
    return std::filesystem::path(path);
}

std::filesystem::path AbsolutePath(std::string_view path, std::error_code& error) {
    std::filesystem::path absolute = std::filesystem::absolute(FileSystemPath(path), error);
    return error ? std::filesystem::path() : absolute.lexically_normal();
}

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

bool FileNamesIgnoreCase() {
    return false;
}

}  // namespace vdx
