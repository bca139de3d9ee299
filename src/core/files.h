// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/platform_files.h"

// File access for the readers and writers: whole reads of small input files, output files that
// appear under their names only when they are complete, the lock on an output folder, and the
// case-insensitive fallback lookup of instrument files. The system calls behind them live in
// core/platform_files.h.

namespace vdx {

// How the program came to read a file: found by its name (only a regular file is read, and
// opening it never waits), or named by the user (a pipe or device is read too).
using FileOrigin = platform::InputOrigin;

struct PrefixRead {
    bool opened = false;        // the file exists, could be opened and may be read
    std::size_t bytesRead = 0;  // bytes delivered into the buffer, at most its size
    bool sizeMatches = false;   // the file holds exactly as many bytes as the buffer
    std::uint64_t size = 0;     // the size of a regular file; of a pipe, the bytes read
    std::string foundName;      // set when the file was found under another letter case
    // Not opened, though a file stands under the name: why, in the system's words (another
    // program holds it without sharing it). Empty for a file that is missing or refused.
    std::string openFailure;
    bool openFileLimit = false;  // not opened: the limit on open files kept it closed
};

// Opens `path` for reading and reads at most `buffer.size()` bytes from its start; bytes the
// file does not supply are set to 0. A file found by name that is not a regular file (a FIFO,
// a device) counts as one that cannot be opened. Of a pipe, one byte more is read to learn
// whether it is longer.
[[nodiscard]] PrefixRead ReadFilePrefix(const std::string& path, std::span<std::uint8_t> buffer,
                                        FileOrigin origin);

struct WholeRead {
    bool opened = false;
    bool tooLarge = false;   // opened, but larger than the limit: nothing was read
    std::uint64_t size = 0;  // the file's size when it was opened (of a pipe: the bytes it gave)
    std::string bytes;       // what the read delivered
};

// The largest text input file (VORK protocol file, HELMI script, detector coefficients file)
// that is read into memory: far above any real one, and small enough to be held without
// exhausting memory. A larger file is most likely not the file the user meant.
inline constexpr std::uint64_t WholeFileLimit = std::uint64_t{256} << 20;  // 256 MiB

// Opens `path`, a file the user named (not a folder), and reads it whole; a pipe or a device
// is read to its end. A file larger than `sizeLimit` is opened but not read: tooLarge is set
// and bytes stays empty.
[[nodiscard]] WholeRead ReadWholeFile(const std::string& path,
                                      std::uint64_t sizeLimit = WholeFileLimit);

// An output file, written with few large writes under a temporary name beside its final name
// (or in a temporary folder, see OwnTemporaryFolders) and put in place when it is complete,
// replacing whatever stood under the final name (a file, a link, a FIFO) without writing into it.
// Until then, and for good when anything fails, the final name keeps what it had, so a run that
// fails or is killed never leaves a part of a file under it.
class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&& other) noexcept;
    ~OutputFile();

    // Begins the file that is to stand at `path`. Returns false when it cannot be created (the
    // folder cannot be written).
    [[nodiscard]] bool Create(const std::string& path);
    bool IsOpen() const { return file_ != platform::NoFile; }

    // Writes the bytes and returns how many of them reached the file.
    std::size_t Write(std::string_view bytes);
    // Closes the file and, when every byte was written, puts it in place under its name.
    // Returns whether it now stands there whole; when not, it is removed and the name keeps
    // what it had.
    bool Close();
    // After a Close that failed: a folder stands under the name, and was left as it is.
    bool FolderInTheWay() const { return folderInTheWay_; }
    // After a Close that failed with every byte written: why the file could not be put in
    // place under its name, in the system's words (another program holds the file there).
    const std::string& PlacingFailure() const { return placingFailure_; }
    // After a Create that failed: the limit on open files kept the file from being begun, in
    // the system's words; empty for any other reason.
    const std::string& OpenFileLimit() const { return openFileLimit_; }
    // After a Create or Write that failed: why, in the system's words (a read-only file system,
    // permission denied, no space left on the device); empty when the system gave none.
    const std::string& SystemFailure() const { return systemFailure_; }
    // Removes the file unwritten; the name keeps what it had. The destructor does the same
    // for a file that was not closed (a run ended by an exception).
    void Discard();

  private:
    platform::NativeFile file_ = platform::NoFile;
    std::string temporaryPath_;
    std::string finalPath_;
    bool failed_ = false;
    bool folderInTheWay_ = false;
    std::string placingFailure_;
    std::string openFileLimit_;
    std::string systemFailure_;
};

// While an object of this class lives, the output files that its thread begins are written in
// a temporary folder of the thread's own inside their output folder (one per output folder,
// made at the first file), and put in place from there. A file system creates and renames the
// entries of one folder one at a time, and a network share holds the folder for its round trip
// to the server each time; with a folder of its own, a thread creates its files while the
// others do, and only the last step of each file waits for the others. The folders are removed
// when the object goes. Without one, files are begun beside their final names.
class OwnTemporaryFolders {
  public:
    OwnTemporaryFolders();
    ~OwnTemporaryFolders();
    OwnTemporaryFolders(const OwnTemporaryFolders&) = delete;
    OwnTemporaryFolders& operator=(const OwnTemporaryFolders&) = delete;

    struct Made {
        std::string outputFolder;
        std::string path;  // "" when it could not be made: the files are begun beside
    };

  private:
    std::vector<Made> made_;
    bool active_ = false;  // false for one made while another lives on the thread
};

// Writes `bytes` as a whole new file at `path`, replacing what stood there. Returns the number
// of bytes written and whether the file now stands there whole.
struct WholeWrite {
    bool created = false;
    std::size_t bytesWritten = 0;
    bool complete = false;
};
[[nodiscard]] WholeWrite WriteWholeFile(const std::string& path, std::string_view bytes);

// Finds instrument files whose names differ in letter case from the name asked for. The
// instruments' files were made on file systems that ignore case, so "steel.a00" must be found
// when "steel.A00" is asked for. Each folder is listed at most once per finder.
class InputFinder {
  public:
    // Reads `name` in `folder` as ReadFilePrefix does; when no file of exactly that name can
    // be opened (and none stands there that another program holds), a file whose name matches
    // ignoring case (CaseFoldedName) is read instead, as a file found by name, and its name is
    // given in foundName.
    [[nodiscard]] PrefixRead ReadPrefix(std::string_view folder, std::string_view name,
                                        std::span<std::uint8_t> buffer, FileOrigin origin);
    // The path of a file in `folder` whose name equals `name` ignoring case but differs
    // from it, if there is one.
    std::optional<std::string> CaseInsensitiveMatch(std::string_view folder, std::string_view name);

  private:
    std::map<std::string, std::unordered_map<std::string, std::string>, std::less<>> listings_;
};

// The advisory lock of a run on its output folder (the folder itself, or a lock file in a
// folder that cannot be opened for reading), held for as long as the object lives and released
// when the process ends in any way.
class FolderLock {
  public:
    explicit FolderLock(const std::string& folder) : handle_(platform::LockFolder(folder)) {}
    ~FolderLock() { platform::UnlockFolder(handle_); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Another run holds the folder. A folder that gives no lock (one that does not exist, or
    // a file system without locks) is not in use: the run goes on and meets its faults.
    bool InUse() const { return handle_.state == platform::FolderLockState::InUse; }
    // This run holds the folder: another run into it is kept out.
    bool Held() const { return handle_.state == platform::FolderLockState::Held; }

  private:
    platform::FolderLockHandle handle_;
};

// What a run that would write into a folder that another run holds is told.
std::string FolderInUseMessage(std::string_view folder);

// What a run that could hold no lock on its output folder is told at its end.
std::string FolderNotLockedMessage(std::string_view folder);

std::string LowerAscii(std::string_view text);
std::string UpperAscii(std::string_view text);

}  // namespace vdx
