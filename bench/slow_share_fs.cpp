// SPDX-License-Identifier: GPL-3.0-or-later
// A slow share for the benchmarks: a pass-through file system that shows the files of one
// folder at a mount point and holds every open, create and rename for a fixed time before doing
// it, as a network share does with its round trip to the server. Everything else passes at
// once. It is written against libfuse 3 and answers on as many threads as the kernel sends
// requests, so that its own work stays small beside the delay and runs side by side, as a
// server's does.
//
// Usage: veldranox-slow-share FOLDER MOUNT_POINT DELAY_MS
// Runs in the foreground until the mount point is unmounted (fusermount3 -u MOUNT_POINT).

#define FUSE_USE_VERSION 31

#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

std::string folder;
std::chrono::microseconds delay{0};

std::string Real(const char* path) {
    return folder + path;
}

void RoundTrip() {
    if (delay.count() > 0) std::this_thread::sleep_for(delay);
}

// The FUSE answer of a system call's result: 0, or minus the error number.
int Answer(int result) {
    return result < 0 ? -errno : 0;
}

void* Init(fuse_conn_info*, fuse_config* config) {
    // The inode numbers of the folder underneath, and the paths of an operation on an open
    // file, as a network share gives them.
    config->use_ino = 1;
    config->nullpath_ok = 0;
    return nullptr;
}

int GetAttr(const char* path, struct stat* attributes, fuse_file_info* file) {
    if (file != nullptr) return Answer(::fstat(static_cast<int>(file->fh), attributes));
    return Answer(::lstat(Real(path).c_str(), attributes));
}

int Access(const char* path, int mode) {
    return Answer(::access(Real(path).c_str(), mode));
}

int ReadLink(const char* path, char* buffer, size_t size) {
    const ssize_t length = ::readlink(Real(path).c_str(), buffer, size - 1);
    if (length < 0) return -errno;
    buffer[length] = '\0';
    return 0;
}

int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
            fuse_readdir_flags) {
    DIR* entries = ::opendir(Real(path).c_str());
    if (entries == nullptr) return -errno;
    while (const dirent* entry = ::readdir(entries)) {
        struct stat attributes {};
        attributes.st_ino = entry->d_ino;
        attributes.st_mode = static_cast<mode_t>(entry->d_type) << 12;
        if (fill(buffer, entry->d_name, &attributes, 0, fuse_fill_dir_flags{}) != 0) break;
    }
    ::closedir(entries);
    return 0;
}

int MakeNode(const char* path, mode_t mode, dev_t device) {
    return Answer(::mknod(Real(path).c_str(), mode, device));
}

int MakeDir(const char* path, mode_t mode) {
    return Answer(::mkdir(Real(path).c_str(), mode));
}

int Unlink(const char* path) {
    return Answer(::unlink(Real(path).c_str()));
}

int RemoveDir(const char* path) {
    return Answer(::rmdir(Real(path).c_str()));
}

int SymLink(const char* target, const char* path) {
    return Answer(::symlink(target, Real(path).c_str()));
}

int Rename(const char* from, const char* to, unsigned int flags) {
    if (flags != 0) return -EINVAL;
    RoundTrip();
    return Answer(::rename(Real(from).c_str(), Real(to).c_str()));
}

int Link(const char* from, const char* to) {
    return Answer(::link(Real(from).c_str(), Real(to).c_str()));
}

int ChangeMode(const char* path, mode_t mode, fuse_file_info*) {
    return Answer(::chmod(Real(path).c_str(), mode));
}

int ChangeOwner(const char* path, uid_t user, gid_t group, fuse_file_info*) {
    return Answer(::lchown(Real(path).c_str(), user, group));
}

int Truncate(const char* path, off_t size, fuse_file_info* file) {
    if (file != nullptr) return Answer(::ftruncate(static_cast<int>(file->fh), size));
    return Answer(::truncate(Real(path).c_str(), size));
}

int SetTimes(const char* path, const timespec times[2], fuse_file_info*) {
    return Answer(::utimensat(AT_FDCWD, Real(path).c_str(), times, AT_SYMLINK_NOFOLLOW));
}

int Open(const char* path, fuse_file_info* file) {
    RoundTrip();
    const int descriptor = ::open(Real(path).c_str(), file->flags);
    if (descriptor < 0) return -errno;
    file->fh = static_cast<uint64_t>(descriptor);
    return 0;
}

int Create(const char* path, mode_t mode, fuse_file_info* file) {
    RoundTrip();
    const int descriptor = ::open(Real(path).c_str(), file->flags | O_CREAT, mode);
    if (descriptor < 0) return -errno;
    file->fh = static_cast<uint64_t>(descriptor);
    return 0;
}

int Read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    const ssize_t length = ::pread(static_cast<int>(file->fh), buffer, size, offset);
    return length < 0 ? -errno : static_cast<int>(length);
}

int Write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* file) {
    const ssize_t length = ::pwrite(static_cast<int>(file->fh), buffer, size, offset);
    return length < 0 ? -errno : static_cast<int>(length);
}

int StatFs(const char* path, struct statvfs* figures) {
    return Answer(::statvfs(Real(path).c_str(), figures));
}

int Release(const char*, fuse_file_info* file) {
    ::close(static_cast<int>(file->fh));
    return 0;
}

int Fsync(const char*, int dataOnly, fuse_file_info* file) {
    const int descriptor = static_cast<int>(file->fh);
    return Answer(dataOnly != 0 ? ::fdatasync(descriptor) : ::fsync(descriptor));
}

fuse_operations Operations() {
    fuse_operations operations{};
    operations.init = Init;
    operations.getattr = GetAttr;
    operations.access = Access;
    operations.readlink = ReadLink;
    operations.readdir = ReadDir;
    operations.mknod = MakeNode;
    operations.mkdir = MakeDir;
    operations.unlink = Unlink;
    operations.rmdir = RemoveDir;
    operations.symlink = SymLink;
    operations.rename = Rename;
    operations.link = Link;
    operations.chmod = ChangeMode;
    operations.chown = ChangeOwner;
    operations.truncate = Truncate;
    operations.utimens = SetTimes;
    operations.open = Open;
    operations.create = Create;
    operations.read = Read;
    operations.write = Write;
    operations.statfs = StatFs;
    operations.release = Release;
    operations.fsync = Fsync;
    return operations;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "Usage: %s FOLDER MOUNT_POINT DELAY_MS\n", argv[0]);
        return 2;
    }
    char* real = ::realpath(argv[1], nullptr);
    if (real == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    folder = real;
    std::free(real);
    delay = std::chrono::microseconds(static_cast<long>(std::atof(argv[3]) * 1000.0));

    // In the foreground, on several threads, named so that `mount` shows what it is.
    char program[] = "veldranox-slow-share", foreground[] = "-f", option[] = "-o",
         name[] = "fsname=veldranox-slow-share";
    char* arguments[] = {program, foreground, option, name, argv[2], nullptr};
    const fuse_operations operations = Operations();
    return fuse_main(5, arguments, &operations, nullptr);
}
