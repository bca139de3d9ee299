#include "core/system_paths.h"

// POSIX: file names are bytes; the program's UTF-8 texts go to the system as they are.

namespace vdx {

std::filesystem::path FileSystemPath(std::string_view path) {
    return std::filesystem::path(path);
}

std::string PathText(const std::filesystem::path& path) {
    return path.string();
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

bool FileNamesIgnoreCase() {
    return false;
}

}  // namespace vdx
