#include "core/system_paths.h"

#include "core/windows_text.h"

// Windows: file names are UTF-16. Every path text is converted from UTF-8 for the
// wide-character functions.

namespace vdx {

namespace {

constexpr std::string_view LongPrefix = "\\\\?\\";
constexpr std::string_view LongSharePrefix = "\\\\?\\UNC\\";

// A path in the "\\?\" form as the same path without it: the standard library's path
// functions do not parse that form, and the programs take long paths without it wherever
// Windows allows them (they declare so in their manifest).
std::string WithoutLongPrefix(std::string_view path) {
    if (path.starts_with(LongSharePrefix)) {
        return "\\\\" + std::string(path.substr(LongSharePrefix.size()));
    }
    if (path.starts_with(LongPrefix)) path.remove_prefix(LongPrefix.size());
    return std::string(path);
}

}  // namespace

std::filesystem::path FileSystemPath(std::string_view path) {
    return std::filesystem::path(WideFromUtf8(WithoutLongPrefix(path)));
}

std::string PathText(const std::filesystem::path& path) {
    return WithoutLongPrefix(Utf8FromWide(path.native()));
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    // _wfopen shares the file with other readers and writers, as the instruments' PCs expect.
    return _wfopen(FileSystemPath(path).c_str(), WideFromUtf8(mode).c_str());
}

bool FileNamesIgnoreCase() {
    return true;
}

}  // namespace vdx
