// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/given_paths.h"

#include <filesystem>
#include <system_error>

#include "core/files.h"
#include "core/paths.h"
#include "core/system_paths.h"

namespace vdx {

// Turns the paths a user names into absolute ones and refuses unfit ones by throwing PathError
// before any work starts. An input path passes through ExistingPath, which lets standard input and
// named pipes out early, then makes the rest absolute, looks up what stands there and compares
// that with the wanted kind. An output folder takes two steps: ResolveOutputFolder rewrites it in
// place without touching the disk's contents, and MakeOutputFolder later creates it, reporting
// failure as a Result instead of throwing.
std::string ExistingPath(std::string_view what, const std::string& path, PathKind kind) {
    using Problem = PathError::Problem;
    // Does not return: the code after each call relies on the throw and goes on with a path that
    // passed the check.
    auto refuse = [&](std::string_view reason, Problem problem) {
        throw PathError(std::string(what) + " '" + path + "' " + std::string(reason), problem);
    };
    if (path == StandardInputName && kind == PathKind::ReadOnceFile) {
#ifdef _WIN32
        throw ParameterError(std::string(what) +
                             ": standard input (-) cannot be read as a file here");
#else
        return "/dev/stdin";
#endif
    }
    // A named pipe is taken as it is named: the reader says whether it opens.
    if ((kind == PathKind::File || kind == PathKind::ReadOnceFile) && IsNamedPipePath(path))
        return path;
    std::error_code error;
    std::filesystem::path absolute = AbsolutePath(path, error);
    if (error) refuse("cannot be used", Problem::Unusable);
    PathEntry entry = EntryAt(absolute);
    // Reached only when the exact name is missing. With "steel.A00" on disk and "STEEL.a00" given,
    // the match replaces the path and the entry is looked up again, so the checks below judge the
    // file found.
    if (entry == PathEntry::None && kind == PathKind::VorkSpectrumFile) {
        InputFinder finder;
        if (auto match = finder.CaseInsensitiveMatch(PathText(absolute.parent_path()),
                                                     PathText(absolute.filename()))) {
            absolute = FileSystemPath(*match);
            entry = EntryAt(absolute);
        }
    }
    if (entry == PathEntry::None) {
        const std::string drive = MissingDriveOf(path);
        refuse(drive.empty() ? "does not exist" : "does not exist: there is no drive " + drive,
               Problem::Missing);
    }
    const bool isFolder = entry == PathEntry::Folder;
    if (kind == PathKind::Folder && !isFolder) refuse("is not a folder", Problem::NotFolder);
    if (kind != PathKind::Folder && isFolder) refuse("is a folder, not a file", Problem::Folder);
    // The outputs are named after the spectrum file as the disk has it ("steel_A.gda" for a
    // "steel.A00" given as "STEEL.a00"), as where the file is looked up under another case.
    std::string text = PathText(absolute);
    // Needed for a direct hit too: a file system that ignores case finds "STEEL.a00" at once, so
    // the search above never ran.
    if (kind == PathKind::VorkSpectrumFile) {
        if (auto onDisk = NameOnDisk(text)) text = JoinPath(FolderOf(text), *onDisk);
    }
    return text;
}

void ResolveOutputFolder(std::optional<std::string>& folder) {
    if (!folder) return;
    std::error_code error;
    std::filesystem::path absolute = AbsolutePath(*folder, error);
    if (error) {
        throw PathError("output folder '" + *folder + "' cannot be used",
                        PathError::Problem::Unusable);
    }
    // A missing folder passes here, since it may still be created.
    if (EntryAt(absolute) == PathEntry::Other) {
        throw PathError("output folder '" + *folder + "' is not a folder",
                        PathError::Problem::NotFolder);
    }
    folder = PathText(absolute);
}

Result<std::string> MakeOutputFolder(const std::optional<std::string>& folder) {
    if (!folder) return std::string();
    if (EntryAt(FileSystemPath(*folder)) == PathEntry::Folder) return std::string();
    std::string reason;
    if (!MakeFolders(*folder, reason)) {
        return Failure{FailureKind::CannotMake,
                       "the output folder " + *folder + " cannot be created" +
                           (reason.empty() ? std::string() : ": " + reason)};
    }
    return "created the output folder " + *folder;
}

}  // namespace vdx
