#!/usr/bin/env python3
"""A folder on a slow file system: a FUSE mount of our own over a backing folder, taking writes at a set rate.

    slowFolder.py BACKING MOUNTPOINT BYTES_PER_SECOND

Every file operation is passed to the backing folder; each write is answered after as long as its bytes
take at the rate, and takes at most one piece (a short write), so a large write is many write calls with
moments between them, as on a slow disk. Prints "mounted" once the folder can be used; on SIGTERM or
SIGINT it unmounts and ends. Needs root and /dev/fuse; built on fusepy (Debian's python3-fusepy).
"""

import errno
import os
import sys
import time

from fusepy import FUSE, FuseOSError, Operations

PIECE = 64 * 1024
MAX_WRITE = 128 * 1024


class SlowFolder(Operations):
    use_ns = True
    # Calls on an open file go on after its name is gone (the file was unlinked while open).
    flag_nullpath_ok = True

    def __init__(self, backing, rate):
        self.backing = backing
        self.rate = rate

    def __call__(self, op, path, *args):
        return super().__call__(op, None if path is None else self.backing + path, *args)

    def init(self, path):
        print("mounted", flush=True)

    def write(self, path, data, offset, fh):
        piece = data[:PIECE]
        time.sleep(len(piece) / self.rate)
        return os.pwrite(fh, piece, offset)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def getattr(self, path, fh=None):
        # Without an open file fusepy hands a null pointer, which is false.
        st = os.fstat(fh) if fh else os.lstat(path)
        keys = ("st_mode", "st_ino", "st_nlink", "st_uid", "st_gid", "st_size", "st_blocks", "st_rdev")
        attrs = {key: getattr(st, key) for key in keys}
        attrs.update(st_atime=st.st_atime_ns, st_mtime=st.st_mtime_ns, st_ctime=st.st_ctime_ns)
        return attrs

    def create(self, path, mode, fi=None):
        # The kernel asks this only for a name that does not exist yet, and checks the caller's access mode
        # itself; our descriptor may do both.
        return os.open(path, os.O_RDWR | os.O_CREAT, mode)

    def open(self, path, flags):
        # Writes come with their offsets: an appending descriptor would put them elsewhere.
        return os.open(path, flags & ~(os.O_CREAT | os.O_EXCL | os.O_TRUNC | os.O_APPEND))

    def truncate(self, path, length, fh=None):
        if fh:
            os.ftruncate(fh, length)
        else:
            os.truncate(path, length)

    def fsync(self, path, datasync, fh):
        if datasync:
            os.fdatasync(fh)
        else:
            os.fsync(fh)

    def flush(self, path, fh):
        pass

    def release(self, path, fh):
        os.close(fh)

    def access(self, path, mode):
        if not os.access(path, mode):
            raise FuseOSError(errno.EACCES)

    def readdir(self, path, fh):
        return [".", ".."] + sorted(os.listdir(path))

    def statfs(self, path):
        s = os.statvfs(path)
        keys = ("f_bsize", "f_frsize", "f_blocks", "f_bfree", "f_bavail", "f_files", "f_ffree", "f_namemax")
        return {key: getattr(s, key) for key in keys}

    # The second name of these is not passed through __call__.
    def rename(self, old, new):
        os.rename(old, self.backing + new)

    def link(self, target, source):
        os.link(self.backing + source, target)

    def symlink(self, target, source):
        os.symlink(source, target)

    def readlink(self, path):
        return os.readlink(path)

    def mkdir(self, path, mode):
        os.mkdir(path, mode)

    def rmdir(self, path):
        os.rmdir(path)

    def unlink(self, path):
        os.unlink(path)

    def chmod(self, path, mode):
        os.chmod(path, mode)

    def chown(self, path, uid, gid):
        os.chown(path, uid, gid)

    def utimens(self, path, times=None):
        os.utime(path, ns=times)


def main():
    backing, mountpoint, rate = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), float(sys.argv[3])
    # One request at a time, as a single slow disk; nothing cached by the kernel, since the test changes the
    # backing folder behind its back; an unlinked open file is removed at once, not hidden under a new name.
    FUSE(
        SlowFolder(backing, rate),
        mountpoint,
        foreground=True,
        nothreads=True,
        fsname="tessary-slow",
        allow_other=True,
        big_writes=True,
        max_write=MAX_WRITE,
        entry_timeout=0,
        attr_timeout=0,
        negative_timeout=0,
        hard_remove=True,
        use_ino=True,
    )


if __name__ == "__main__":
    main()
