#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A slow share for the benchmarks: a pass-through file system that shows the files of one
folder at a mount point and holds every open, create and rename for a fixed time before doing
it, as a network share does with its round trip to the server. Everything else passes at once.

Usage: slow_share.py FOLDER MOUNT_POINT DELAY_MS
Runs in the foreground until the mount point is unmounted (fusermount3 -u MOUNT_POINT).
Needs Debian's python3-fusepy (libfuse 2) and /dev/fuse.
"""

import errno
import os
import sys
import time

from fusepy import FUSE, FuseOSError, Operations


class SlowShare(Operations):
    use_ns = True

    def __init__(self, folder, delay_seconds):
        self.folder = os.path.realpath(folder)
        self.delay = delay_seconds

    def _path(self, path):
        return os.path.join(self.folder, path.lstrip("/"))

    def _round_trip(self):
        time.sleep(self.delay)

    @staticmethod
    def _call(function, *args):
        try:
            return function(*args)
        except OSError as error:
            raise FuseOSError(error.errno or errno.EIO) from error

    # The delayed operations.

    def open(self, path, info):
        self._round_trip()
        info.fh = self._call(os.open, self._path(path), info.flags)
        return 0

    def create(self, path, mode, info):
        self._round_trip()
        info.fh = self._call(os.open, self._path(path), info.flags | os.O_CREAT, mode)
        return 0

    def rename(self, old, new):
        self._round_trip()
        self._call(os.rename, self._path(old), self._path(new))

    # Everything else, at once.

    def getattr(self, path, info=None):
        if info:  # a file handle, not a null pointer
            st = self._call(os.fstat, info.fh)
        else:
            st = self._call(os.lstat, self._path(path))
        keys = ("st_mode", "st_nlink", "st_size", "st_uid", "st_gid", "st_ino",
                "st_atime_ns", "st_mtime_ns", "st_ctime_ns")
        attributes = {key: getattr(st, key) for key in keys}
        for key in ("st_atime", "st_mtime", "st_ctime"):
            attributes[key] = attributes.pop(key + "_ns")
        return attributes

    def access(self, path, mode):
        if not os.access(self._path(path), mode):
            raise FuseOSError(errno.EACCES)

    def readdir(self, path, info):
        return [".", ".."] + self._call(os.listdir, self._path(path))

    def readlink(self, path):
        return self._call(os.readlink, self._path(path))

    def mknod(self, path, mode, device):
        self._call(os.mknod, self._path(path), mode, device)

    def mkdir(self, path, mode):
        self._call(os.mkdir, self._path(path), mode)

    def rmdir(self, path):
        self._call(os.rmdir, self._path(path))

    def unlink(self, path):
        self._call(os.unlink, self._path(path))

    def symlink(self, target, source):
        self._call(os.symlink, source, self._path(target))

    def link(self, target, source):
        self._call(os.link, self._path(source), self._path(target))

    def chmod(self, path, mode):
        self._call(os.chmod, self._path(path), mode)

    def chown(self, path, uid, gid):
        self._call(os.lchown, self._path(path), uid, gid)

    def utimens(self, path, times=None):
        if times is None:
            self._call(os.utime, self._path(path))
        else:
            self._call(os.utime, self._path(path), None, ns=times)

    def truncate(self, path, length, info=None):
        if info:  # a file handle, not a null pointer
            self._call(os.ftruncate, info.fh, length)
        else:
            self._call(os.truncate, self._path(path), length)

    def read(self, path, size, offset, info):
        return self._call(os.pread, info.fh, size, offset)

    def write(self, path, data, offset, info):
        return self._call(os.pwrite, info.fh, data, offset)

    def flush(self, path, info):
        return 0

    def fsync(self, path, datasync, info):
        self._call(os.fdatasync if datasync else os.fsync, info.fh)

    def release(self, path, info):
        self._call(os.close, info.fh)

    def statfs(self, path):
        st = self._call(os.statvfs, self._path(path))
        keys = ("f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree",
                "f_files", "f_flag", "f_frsize", "f_namemax")
        return {key: getattr(st, key) for key in keys}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    folder, mount_point, delay_ms = sys.argv[1], sys.argv[2], float(sys.argv[3])
    FUSE(SlowShare(folder, delay_ms / 1000.0), mount_point, raw_fi=True, foreground=True,
         nothreads=False, fsname="veldranox-slow-share")


if __name__ == "__main__":
    main()
