// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/system_paths.h"

#include <locale.h>
#include <wctype.h>

#include <cstdint>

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

PathEntry EntryAt(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    ThrowIfOutOfMemory(error);
    if (error || !std::filesystem::exists(status)) return PathEntry::None;
    return std::filesystem::is_directory(status) ? PathEntry::Folder : PathEntry::Other;
}

bool FileNamesIgnoreCase() {
    return false;
}

namespace {

// The upper case of one code point by the C library's Unicode tables (those of the C.UTF-8
// locale, never the user's, whose language would change it); ASCII alone where that locale
// is missing.
char32_t UpperCodePoint(char32_t c) {
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    if (unicode != locale_t{})
        return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), unicode));
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

// The code point of the UTF-8 sequence at `text[at]` and its length; 0 for a byte that begins
// no well-formed sequence.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& c) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
    c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    const char32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < shortest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

void AppendUtf8(std::string& text, char32_t c) {
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::optional<std::string> NameOnDisk(std::string_view) {
    return std::nullopt;
}

bool IsNamedPipePath(std::string_view) {
    return false;
}

std::string MissingDriveOf(std::string_view) {
    return {};
}

bool MakeFolders(std::string_view folder, std::string& reason) {
    std::error_code error;
    std::filesystem::path path = FileSystemPath(folder);
    // "converted/" names the folder "converted".
    if (path.filename().empty()) path = path.parent_path();
    std::filesystem::create_directories(path, error);
    ThrowIfOutOfMemory(error);
    reason = error ? error.message() : std::string();
    return !error && std::filesystem::is_directory(path);
}

std::string CaseFoldedName(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        char32_t c = 0;
        const std::size_t length = DecodeUtf8(name, at, c);
        if (length == 0) {
            folded += name[at++];
            continue;
        }
        AppendUtf8(folded, UpperCodePoint(c));
        at += length;
    }
    return folded;
}

}  // namespace vdx
