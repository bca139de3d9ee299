#include "core/system_paths.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "core/windows_text.h"

// Windows: file names are UTF-16. Every path text is converted from UTF-8 for the
// wide-character functions, and long paths take the "\\?\" form.

namespace vdx {

namespace {

constexpr std::wstring_view LongPrefix = L"\\\\?\\";
constexpr std::wstring_view LongSharePrefix = L"\\\\?\\UNC\\";

// The absolute form of a path: "." and ".." resolved, "/" turned into "\", as the "\\?\" form
// requires (the system takes it literally).
std::wstring FullPath(const std::wstring& path) {
    DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0) return path;
    std::wstring full(length, L'\0');
    length = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    full.resize(length);
    return full;
}

std::wstring LongPathForm(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.starts_with(LongPrefix)) return path;
    const std::wstring full = FullPath(path);
    if (full.starts_with(L"\\\\")) return std::wstring(LongSharePrefix) + full.substr(2);
    if (full.size() >= 3 && full[1] == L':') return std::wstring(LongPrefix) + full;
    return path;  // a device or other form that has no long form
}

}  // namespace

std::filesystem::path FileSystemPath(std::string_view path) {
    // Not in the long form: the standard library's path functions do not parse it.
    return std::filesystem::path(WideFromUtf8(path));
}

std::string PathText(const std::filesystem::path& path) {
    std::wstring_view text = path.native();
    if (text.starts_with(LongSharePrefix)) {
        return "\\\\" + Utf8FromWide(text.substr(LongSharePrefix.size()));
    }
    if (text.starts_with(LongPrefix)) text.remove_prefix(LongPrefix.size());
    return Utf8FromWide(text);
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
    // _wfopen shares the file with other readers and writers, as the instruments' PCs expect.
    return _wfopen(LongPathForm(WideFromUtf8(path)).c_str(), WideFromUtf8(mode).c_str());
}

bool FileNamesIgnoreCase() {
    return true;
}

}  // namespace vdx
