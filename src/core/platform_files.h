// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The operating system's side of the program's file access. These few functions are the only
// part of the logic that calls the system itself; each system has one file that implements
// them (platform_files_posix.cpp, platform_files_windows.cpp), and everything above them is
// the same everywhere.
// Callers use core/files.h, which builds the program's reads, whole-file writes and folder
// lock on them.

namespace vdx::platform {

// A file opened by these functions: a file descriptor on POSIX systems, a HANDLE on Windows.
using NativeFile = std::intptr_t;
inline constexpr NativeFile NoFile = -1;

// How the program came to read a file.
enum class InputOrigin {
    // Found by its name (the members of a sample, the inputs of the sum tool): only a regular
    // file is read, and opening it never waits, so that a FIFO or a device that happens to
    // carry the name cannot stall the run.
    FoundByName,
    // Named by the user (an option, a file dialog): a pipe or a device is read as well, to
    // its end.
    NamedByUser,
};

struct OpenedInput {
    NativeFile file = NoFile;  // NoFile: missing, unreadable, a folder, or refused
    bool regular = false;      // a regular file, whose size is known before it is read
    std::uint64_t size = 0;    // the size of a regular file
    // With NoFile: why a file that stands under the name could not be opened, in the system's
    // words, where that is not the file's absence (another program holds it without sharing
    // it, the limit on open files, a name too long); empty for a file that is missing or
    // refused.
    std::string failure;
    bool openFileLimit = false;  // with NoFile: the limit on open files kept it closed
};

// Opens `path` for reading, other readers allowed. A folder is never opened; neither is
// anything but a regular file when `origin` is FoundByName.
[[nodiscard]] OpenedInput OpenInput(const std::string& path, InputOrigin origin);

// Reads until `size` bytes are in or the file ends, and returns how many were read. A failed
// read ends the reading like the end of the file.
std::size_t ReadInput(NativeFile file, void* buffer, std::size_t size);

// Closes a file; returns false when the system reports a failure (for a file written, a write
// that did not reach the disk).
bool CloseFile(NativeFile file);

struct NewOutput {
    NativeFile file = NoFile;   // NoFile: it could not be created
    std::string temporaryPath;  // where it stands until it is put in place
    // With NoFile: the limit on open files kept it from being created, in the system's words;
    // empty for any other reason.
    std::string openFileLimit;
    // With NoFile: why it could not be created, in the system's words; empty when unknown.
    std::string failure;
};

// Creates a new, empty file for writing in `folder` ("" for the current folder) under a
// temporary name of the program's own (hidden, with the process's number): exclusively, so
// that no file or link of that name is ever written through.
[[nodiscard]] NewOutput CreateOutput(const std::string& folder);

// Creates a new, empty folder inside `folder` under a temporary name of the program's own, for
// output files to be created in and then put in place in `folder`. Returns its path, or ""
// when it cannot be made.
[[nodiscard]] std::string CreateTemporaryFolder(const std::string& folder);

// Removes a temporary folder, which is empty again by then.
void RemoveTemporaryFolder(const std::string& path);

// Writes all of `bytes`, in as many writes as the system needs; returns how many bytes were
// written (fewer when the disk is full or a file-size limit is reached).
// Sets `failure` to the system's words when not every byte could be written (no space left).
std::size_t WriteOutput(NativeFile file, std::string_view bytes, std::string& failure);

enum class Placing {
    Done,
    FolderInTheWay,  // a folder stands under the final name; it is left as it is
    Failed,
};

// Puts the (closed) temporary file in place under `finalPath`, in its folder or in a temporary
// folder inside the final one, in one step, as `install` does:
// whatever stood under that name (a file, a link, a FIFO, a device) is replaced as an entry
// of the folder, and never written into, nor its target. A folder is never replaced. When it
// fails, `reason` says why in the system's words (empty when memory lacks for them); it
// throws nothing.
[[nodiscard]] Placing PutInPlace(const std::string& temporaryPath, const std::string& finalPath,
                                 std::string& reason);

// Removes a temporary file that is not to be put in place.
void RemoveOutput(const std::string& temporaryPath);

// The names of the entries of `folder` (without "." and ".."), in the order the system lists
// them; none when it cannot be listed.
std::vector<std::string> FolderEntryNames(const std::string& folder);

// What tells one file or folder from every other on the machine, whatever path names it: the
// device and inode number on POSIX systems, the volume serial number and file index on
// Windows. Two spellings of a folder (relative and absolute, through a link, an 8.3 name, a
// second mount of the same file system) give the same identity; two copies never do.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the file or folder that `path` names ("" for the current folder), links
// followed; nothing when it does not exist or cannot be reached. Never opens a pipe or a
// device for reading, so it never waits and takes nothing from them.
[[nodiscard]] std::optional<FileIdentity> IdentityOf(const std::string& path);

// The absolute path of the file that `path` names, with every link in it followed, so that its
// folder is the folder that holds the file itself; "" when it names nothing. (On Windows, where
// only administrators make links, the path made absolute.) Throws std::bad_alloc when memory
// runs out, as the program's own functions do.
[[nodiscard]] std::string ResolvedFilePath(const std::string& path);

enum class FolderLockState {
    Held,         // this process holds the lock until it is released
    InUse,        // another run holds it
    Unavailable,  // the folder or its file system gives no lock: the run goes on without
};

// The name of the lock file of a folder that cannot be locked itself.
inline constexpr std::string_view FolderLockFileName = ".veldranox-lock";

struct FolderLockHandle {
    NativeFile file = NoFile;
    FolderLockState state = FolderLockState::Unavailable;
    std::string lockFile;  // the lock file held, removed when the lock is released; "" for none
};

// An advisory lock on the folder itself, held until UnlockFolder or until the process ends,
// whichever comes first. Never waits. A folder that the process may write into but not open
// for reading (a drop folder of mode 0333) is locked through a lock file in it instead
// (FolderLockFileName), created when missing and removed when the lock is released; one left
// by a killed run holds no lock and is taken over. (On Windows a named mutex of the folder's
// identity stands for it: it holds for the runs of one machine.)
[[nodiscard]] FolderLockHandle LockFolder(const std::string& folder);
void UnlockFolder(const FolderLockHandle& lock);

// The process-wide handling of the signals that file faults raise: a file-size limit becomes
// an ordinary write failure instead of ending the program, and a closed standard output (a
// pipe into `head`) ends it quietly.
void PrepareSignalsForFileFaults();

}  // namespace vdx::platform
