// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system_paths.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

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

std::filesystem::path AbsolutePath(std::string_view path, std::error_code& error) {
    error.clear();
    const std::wstring wide = WideFromUtf8(WithoutLongPrefix(path));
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
    return WithoutLongPrefix(Utf8FromWide(path.native()));
}

bool FileNamesIgnoreCase() {
    return true;
}

}  // namespace vdx
