// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/paths.h"

namespace vdx {

namespace {

bool IsSeparator(char c, PathStyle style) {
    return c == '/' || (style == PathStyle::Windows && c == '\\');
}

// The position of the last character that ends a folder part of the path: a separator, or on
// Windows the ":" of a drive ("C:steel.A00" names steel.A00 in drive C's current folder).
std::size_t LastNameStart(std::string_view path, PathStyle style) {
    for (std::size_t i = path.size(); i-- > 0;) {
        if (IsSeparator(path[i], style) || (style == PathStyle::Windows && path[i] == ':')) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string_view AfterLastNameStart(std::string_view path, PathStyle style) {
    std::size_t at = LastNameStart(path, style);
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

bool OnlySeparators(std::string_view text, PathStyle style) {
    for (char c : text) {
        if (!IsSeparator(c, style)) return false;
    }
    return true;
}

// Whether the folder is a root, which keeps its separator: "/", "\", "C:\", "\\?\C:\".
bool IsRootWithSeparator(std::string_view folder, PathStyle style) {
    if (folder.empty() || !IsSeparator(folder.back(), style)) return false;
    std::string_view head = folder.substr(0, folder.size() - 1);
    return OnlySeparators(head, style) || (style == PathStyle::Windows && head.back() == ':');
}

// One folder path compared with another as the file system does: on Windows both separators
// are the same and letter case is ignored.
char Folded(char c, PathStyle style) {
    if (style == PathStyle::Posix) return c;
    if (c == '/') return '\\';
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

bool StartsWith(std::string_view text, std::string_view prefix, PathStyle style) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Folded(text[i], style) != Folded(prefix[i], style)) return false;
    }
    return true;
}

bool IsInside(std::string_view folder, std::string_view ancestor, PathStyle style) {
    if (!StartsWith(folder, ancestor, style)) return false;
    if (folder.size() == ancestor.size()) return true;
    // A root ends in its separator already ("/", "C:\"); a drive "C:" holds every "C:..." path.
    const char last = ancestor.back();
    if (IsSeparator(last, style) || (style == PathStyle::Windows && last == ':')) return true;
    return IsSeparator(folder[ancestor.size()], style);
}

}  // namespace

char PreferredSeparator(PathStyle style) {
    return style == PathStyle::Windows ? '\\' : '/';
}

std::string BaseNameOf(std::string_view path, PathStyle style) {
    std::size_t dot = path.rfind('.');
    if (dot != std::string_view::npos) path = path.substr(0, dot);
    return std::string(AfterLastNameStart(path, style));
}

std::string ExtensionOf(std::string_view path) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return std::string(path);
    return std::string(path.substr(dot + 1));
}

std::string OutputExtensionOf(std::string_view path, PathStyle style) {
    return std::string(AfterLastNameStart(ExtensionOf(path), style));
}

std::string FileNameOf(std::string_view path, PathStyle style) {
    return std::string(AfterLastNameStart(path, style));
}

std::string FolderOf(std::string_view path, PathStyle style) {
    std::size_t at = LastNameStart(path, style);
    if (at == std::string_view::npos) return {};
    std::string_view head = path.substr(0, at);
    // A drive ("C:"), and a root whose separator is the one found ("/", "C:\"), are kept whole.
    if (path[at] == ':' || IsRootWithSeparator(path.substr(0, at + 1), style)) {
        return std::string(path.substr(0, at + 1));
    }
    return std::string(head);
}

std::string WithoutTrailingSeparator(std::string_view folder, PathStyle style) {
    while (folder.size() > 1 && IsSeparator(folder.back(), style) &&
           !(IsRootWithSeparator(folder, style) && !OnlySeparators(folder, style))) {
        folder.remove_suffix(1);
    }
    return std::string(folder);
}

std::string CommonFolderOf(const std::string* paths, std::size_t count, PathStyle style) {
    if (count == 0) return {};
    std::string common = FolderOf(paths[0], style);
    for (std::size_t i = 1; i < count; ++i) {
        std::string folder = FolderOf(paths[i], style);
        while (!common.empty() && !IsInside(folder, common, style)) {
            std::string outer = FolderOf(WithoutTrailingSeparator(common, style), style);
            common = outer == common ? std::string{} : outer;  // a root has no folder above it
        }
    }
    return common;
}

std::string JoinPath(std::string_view folder, std::string_view name, PathStyle style) {
    if (folder.empty()) return std::string(name);
    std::string joined(folder);
    const char last = joined.back();
    if (!IsSeparator(last, style) && !(style == PathStyle::Windows && last == ':')) {
        joined += PreferredSeparator(style);
    }
    joined += name;
    return joined;
}

}  // namespace vdx
