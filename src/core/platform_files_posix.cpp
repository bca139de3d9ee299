// SPDX-License-Identifier: GPL-3.0-or-later
// The file access of POSIX systems (Linux first). See platform_files.h for what each function
// promises; platform_files_windows.cpp takes this file's place on Windows.

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/input_waits.h"
#include "core/paths.h"
#include "core/platform_files.h"

namespace vdx::platform {

namespace {

int Descriptor(NativeFile file) {
    return static_cast<int>(file);
}

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Temporary names are hidden, carry the process's number and a counter, and are short
// whatever the final name is, so that they never exceed the system's limit on name length.
// (The number is taken once: a forked child that writes beside its parent meets the parent's
// names, and the exclusive creation passes over them.)
std::string TemporaryPathIn(const std::string& folder) {
    static const std::string prefix = ".veldranox-" + std::to_string(::getpid()) + "-";
    static std::atomic<unsigned long long> counter{0};
    return JoinPath(
        folder, prefix + std::to_string(counter.fetch_add(1, std::memory_order_relaxed)) + ".tmp");
}

bool IsOpenFileLimit(int error) {
    return error == EMFILE || error == ENFILE;
}

// A file that could not be opened for `error`: a limit of the system is told in its words, as
// no missing file; any other reason counts as the file's absence.
OpenedInput NotOpened(int error) {
    OpenedInput input;
    if (IsOpenFileLimit(error) || error == ENAMETOOLONG) input.failure = std::strerror(error);
    input.openFileLimit = IsOpenFileLimit(error);
    return input;
}

}  // namespace

OpenedInput OpenInput(const std::string& path, InputOrigin origin) {
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
    struct stat info {};
    int fd;
    if (origin == InputOrigin::NamedByUser && ::stat(path.c_str(), &info) == 0 &&
        S_ISFIFO(info.st_mode)) {
        // A FIFO the user named is read from its writer, who may be waiting already or come
        // later: it is opened once, waiting for that writer, as a wait on input that a signal
        // ends. (Opened first without waiting, then again, a waiting writer is let in by the
        // first open and may write everything and go before the second: its bytes go with the
        // first descriptor, and the second open waits for a writer that never comes.)
        const InputWait wait(true);
        fd = OpenRetrying(path.c_str(), flags);
    } else {
        // Opening a FIFO for reading waits for a writer unless it is opened without blocking,
        // so anything else is opened so. The flag has no effect on the reads of a regular file.
        fd = OpenRetrying(path.c_str(), flags | O_NONBLOCK);
    }
    if (fd < 0) return NotOpened(errno);
    const bool usable = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode) &&
                        (S_ISREG(info.st_mode) || origin == InputOrigin::NamedByUser);
    if (!usable) {
        ::close(fd);
        return {};
    }
    if (!S_ISREG(info.st_mode)) {
        // A terminal or a device is read as it gives its bytes (and so is a FIFO put in the
        // place of a file between the look and the open, as far as a writer is there).
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    OpenedInput input;
    input.file = fd;
    input.regular = S_ISREG(info.st_mode);
    input.size = input.regular ? static_cast<std::uint64_t>(info.st_size) : 0;
    return input;
}

std::size_t ReadInput(NativeFile file, void* buffer, std::size_t size) {
    auto* at = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(Descriptor(file), at + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool CloseFile(NativeFile file) {
    // Linux releases the descriptor even when close reports an error; it is not retried.
    return ::close(Descriptor(file)) == 0;
}

NewOutput CreateOutput(const std::string& folder) {
    // A name left by an earlier process of the same number is passed over.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = TemporaryPathIn(folder);
        const int fd = OpenRetrying(temporary.c_str(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return {fd, std::move(temporary), {}, {}};
        if (errno != EEXIST) {
            NewOutput none;
            none.failure = std::strerror(errno);
            if (IsOpenFileLimit(errno)) none.openFileLimit = none.failure;
            return none;
        }
    }
    return {};
}

std::string CreateTemporaryFolder(const std::string& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string temporary = TemporaryPathIn(folder);
        if (::mkdir(temporary.c_str(), 0700) == 0) return temporary;
        if (errno != EEXIST) return {};
    }
    return {};
}

void RemoveTemporaryFolder(const std::string& path) {
    ::rmdir(path.c_str());
}

std::size_t WriteOutput(NativeFile file, std::string_view bytes, std::string& failure) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(Descriptor(file), bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) failure = std::strerror(errno);
        if (put <= 0) break;
        done += static_cast<std::size_t>(put);
    }
    return done;
}

Placing PutInPlace(const std::string& temporaryPath, const std::string& finalPath,
                   std::string& reason) {
    // rename() replaces a file but refuses to replace a folder by a file: the folder is
    // never touched, and no separate look at the name beforehand is needed.
    if (::rename(temporaryPath.c_str(), finalPath.c_str()) == 0) return Placing::Done;
    const int error = errno;
    // Without memory for the words, the failure is still told, and the temporary file removed.
    try {
        reason = std::strerror(error);
    } catch (const std::bad_alloc&) {
        reason.clear();
    }
    return error == EISDIR ? Placing::FolderInTheWay : Placing::Failed;
}

void RemoveOutput(const std::string& temporaryPath) {
    ::unlink(temporaryPath.c_str());
}

std::vector<std::string> FolderEntryNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) return names;
    struct Closer {
        DIR* listing;
        ~Closer() { ::closedir(listing); }
    } closer{listing};
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    return names;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
    // stat() opens nothing: a FIFO or a device is looked at, never read.
    struct stat info {};
    if (::stat(path.empty() ? "." : path.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

std::string ResolvedFilePath(const std::string& path) {
    char* resolved = ::realpath(path.empty() ? "." : path.c_str(), nullptr);
    if (resolved == nullptr) {
        if (errno == ENOMEM) throw std::bad_alloc();
        return {};
    }
    struct Freer {
        char* text;
        ~Freer() { std::free(text); }
    } freer{resolved};
    return resolved;
}

namespace {

int FlockRetrying(int fd) {
    int locked;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    return locked;
}

// The lock of a folder that cannot be opened for reading (a write-only drop folder): a lock
// file in it, held by flock and removed at the end. A run that finds the file removed or
// replaced after it locked it (the run before removed it meanwhile) tries again, so that two
// runs never both hold one.
FolderLockHandle LockByFile(std::string path) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int fd =
            OpenRetrying(path.c_str(),
                         O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd < 0) return {};
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return {};
        }
        if (FlockRetrying(fd) != 0) {
            const bool inUse = errno == EWOULDBLOCK;
            ::close(fd);
            return {NoFile, inUse ? FolderLockState::InUse : FolderLockState::Unavailable, {}};
        }
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino) {
            return {fd, FolderLockState::Held, std::move(path)};
        }
        ::close(fd);
    }
    return {};
}

// Whether another run holds the lock file at `path` (one left by a killed run holds none).
bool LockFileHeld(const std::string& path) {
    const int fd =
        OpenRetrying(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    const bool held = FlockRetrying(fd) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

}  // namespace

FolderLockHandle LockFolder(const std::string& folder) {
    // Made first: a lack of memory after the folder is locked would leave it locked.
    std::string lockFile = JoinPath(folder, FolderLockFileName);
    const int fd =
        OpenRetrying(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == EACCES ? LockByFile(std::move(lockFile)) : FolderLockHandle{};
    if (FlockRetrying(fd) == 0) {
        // A run that could not open the folder holds its lock file instead.
        if (!LockFileHeld(lockFile)) return {fd, FolderLockState::Held, {}};
        ::close(fd);
        return {NoFile, FolderLockState::InUse, {}};
    }
    const FolderLockState state =
        errno == EWOULDBLOCK ? FolderLockState::InUse : FolderLockState::Unavailable;
    ::close(fd);
    return {NoFile, state, {}};
}

void UnlockFolder(const FolderLockHandle& lock) {
    if (lock.file == NoFile) return;
    // Removed while still locked: a run that opened it meanwhile finds it gone and tries again.
    if (!lock.lockFile.empty()) ::unlink(lock.lockFile.c_str());
    // Closing the folder or the file releases the lock.
    ::close(Descriptor(lock.file));
}

void PrepareSignalsForFileFaults() {
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_DFL);
}

}  // namespace vdx::platform
