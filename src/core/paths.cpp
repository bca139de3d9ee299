#include "core/paths.h"

namespace vdx {

std::string BaseNameOf(std::string_view path) {
    std::size_t dot = path.rfind('.');
    if (dot != std::string_view::npos) path = path.substr(0, dot);
    std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path = path.substr(slash + 1);
    return std::string(path);
}

std::string ExtensionOf(std::string_view path) {
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) return std::string(path);
    return std::string(path.substr(dot + 1));
}

std::string OutputExtensionOf(std::string_view path) {
    std::string extension = ExtensionOf(path);
    std::size_t slash = extension.rfind('/');
    if (slash != std::string::npos) extension.erase(0, slash + 1);
    return extension;
}

std::string FileNameOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path = path.substr(slash + 1);
    return std::string(path);
}

std::string FolderOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string WithoutTrailingSeparator(std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
    return std::string(folder);
}

namespace {
bool IsInside(std::string_view folder, std::string_view ancestor) {
    if (folder == ancestor) return true;
    if (ancestor == "/") return !folder.empty() && folder.front() == '/';
    return folder.size() > ancestor.size() && folder.substr(0, ancestor.size()) == ancestor &&
           folder[ancestor.size()] == '/';
}
}  // namespace

std::string CommonFolderOf(const std::string* paths, std::size_t count) {
    if (count == 0) return {};
    std::string common = FolderOf(paths[0]);
    for (std::size_t i = 1; i < count; ++i) {
        std::string folder = FolderOf(paths[i]);
        while (!common.empty() && !IsInside(folder, common)) {
            common = common == "/" ? std::string{} : FolderOf(common);
        }
    }
    return common;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return std::string(name);
    std::string joined(folder);
    if (joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

}  // namespace vdx
