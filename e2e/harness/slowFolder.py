#!/usr/bin/env python3
"""A folder on a slow file system: a FUSE mount of our own over a backing folder, taking writes at a set rate.

    slowFolder.py BACKING MOUNTPOINT BYTES_PER_SECOND

Every file operation is passed to the backing folder; each write is answered after as long as its bytes
take at the rate, and takes at most one piece (a short write), so a large write is many write calls with
moments between them, as on a slow disk. Prints "mounted" once the folder can be used; on SIGTERM or
SIGINT it unmounts and ends. Needs root (mount(2)) and /dev/fuse; speaks the kernel's FUSE protocol itself.
"""

import ctypes
import errno
import os
import signal
import stat
import struct
import sys
import time

PIECE = 64 * 1024
MAX_WRITE = 128 * 1024

LOOKUP, FORGET, GETATTR, SETATTR = 1, 2, 3, 4
MKDIR, UNLINK, RMDIR, RENAME = 9, 10, 11, 12
OPEN, READ, WRITE, STATFS, RELEASE, FSYNC = 14, 15, 16, 17, 18, 20
FLUSH, INIT, OPENDIR, READDIR, RELEASEDIR, FSYNCDIR = 25, 26, 27, 28, 29, 30
ACCESS, CREATE, INTERRUPT, DESTROY, BATCH_FORGET, RENAME2 = 34, 35, 36, 38, 42, 45

FUSE_BIG_WRITES = 1 << 5
FUSE_MAX_PAGES = 1 << 22
FATTR_MODE, FATTR_SIZE, FATTR_ATIME, FATTR_MTIME, FATTR_FH = 1, 8, 16, 32, 64
FUSE_GETATTR_FH = 1
RENAME_NOREPLACE = 1

IN_HEADER = struct.Struct("<IIQQIIIHH")
OUT_HEADER = struct.Struct("<IiQ")
ATTR = struct.Struct("<QQQQQQIIIIIIIIII")

libc = ctypes.CDLL(None, use_errno=True)
libc.mount.argtypes = [ctypes.c_char_p] * 3 + [ctypes.c_ulong, ctypes.c_char_p]
libc.umount2.argtypes = [ctypes.c_char_p, ctypes.c_int]
MS_NOSUID, MS_NODEV, MNT_DETACH = 2, 4, 2


def attr_of(st):
    return ATTR.pack(
        st.st_ino, st.st_size, st.st_blocks,
        int(st.st_atime), int(st.st_mtime), int(st.st_ctime),
        st.st_atime_ns % 10**9, st.st_mtime_ns % 10**9, st.st_ctime_ns % 10**9,
        st.st_mode, st.st_nlink, st.st_uid, st.st_gid, st.st_rdev, 4096, 0,
    )


def name_of(data):
    return os.fsdecode(data.split(b"\0", 1)[0])


class SlowFolder:
    def __init__(self, backing, rate):
        self.rate = rate
        self.paths = {1: backing}
        self.ids = {backing: 1}
        self.files = {}
        self.next_id = 2
        self.next_fh = 1

    def node(self, path):
        if path not in self.ids:
            self.ids[path] = self.next_id
            self.paths[self.next_id] = path
            self.next_id += 1
        return self.ids[path]

    def entry(self, path):
        # Nothing cached by the kernel: the test changes the backing folder behind its back.
        return struct.pack("<QQQQII", self.node(path), 0, 0, 0, 0, 0) + attr_of(os.lstat(path))

    def opened(self, fd):
        fh = self.next_fh
        self.next_fh += 1
        self.files[fh] = fd
        return fh

    def handle(self, opcode, nodeid, body):
        """Answers the reply's body, or raises OSError; None for requests that take no reply."""
        path = self.paths.get(nodeid)
        if opcode in (FORGET, BATCH_FORGET, INTERRUPT):
            return None
        if opcode == INIT:
            major, minor, readahead, flags = struct.unpack_from("<IIII", body)
            granted = flags & (FUSE_BIG_WRITES | FUSE_MAX_PAGES)
            return struct.pack("<IIIIHHIIHHI7I", 7, min(minor, 31), readahead, granted, 16, 12,
                               MAX_WRITE, 1, MAX_WRITE // 4096, 0, 0, *([0] * 7))
        if path is None:
            raise OSError(errno.ESTALE, "unknown node")
        if opcode == LOOKUP:
            return self.entry(os.path.join(path, name_of(body)))
        if opcode == GETATTR:
            flags, _, fh = struct.unpack_from("<IIQ", body)
            st = os.fstat(self.files[fh]) if flags & FUSE_GETATTR_FH and fh in self.files else os.lstat(path)
            return struct.pack("<QII", 0, 0, 0) + attr_of(st)
        if opcode == SETATTR:
            valid, _, fh, size = struct.unpack_from("<IIQQ", body)
            mode = struct.unpack_from("<I", body, 68)[0]
            if valid & FATTR_MODE:
                os.chmod(path, stat.S_IMODE(mode))
            if valid & FATTR_SIZE:
                os.truncate(path, size)
            return struct.pack("<QII", 0, 0, 0) + attr_of(os.lstat(path))
        if opcode == CREATE:
            flags, mode, umask, _ = struct.unpack_from("<IIII", body)
            target = os.path.join(path, name_of(body[16:]))
            fd = os.open(target, flags & ~os.O_CLOEXEC, mode & ~umask & 0o7777)
            return self.entry(target) + struct.pack("<QII", self.opened(fd), 0, 0)
        if opcode == OPEN:
            flags = struct.unpack_from("<I", body)[0]
            fd = os.open(path, flags & ~(os.O_CREAT | os.O_EXCL | os.O_CLOEXEC))
            return struct.pack("<QII", self.opened(fd), 0, 0)
        if opcode == WRITE:
            fh, offset, size = struct.unpack_from("<QQI", body)
            data = body[40:40 + min(size, PIECE)]
            time.sleep(len(data) / self.rate)
            return struct.pack("<II", os.pwrite(self.files[fh], data, offset), 0)
        if opcode == READ:
            fh, offset, size = struct.unpack_from("<QQI", body)
            return os.pread(self.files[fh], size, offset)
        if opcode in (FLUSH, ACCESS, OPENDIR, RELEASEDIR, FSYNCDIR):
            return b"" if opcode != OPENDIR else struct.pack("<QII", 0, 0, 0)
        if opcode == FSYNC:
            fh = struct.unpack_from("<Q", body)[0]
            os.fsync(self.files[fh])
            return b""
        if opcode == RELEASE:
            fh = struct.unpack_from("<Q", body)[0]
            os.close(self.files.pop(fh))
            return b""
        if opcode == UNLINK:
            os.unlink(os.path.join(path, name_of(body)))
            return b""
        if opcode == RMDIR:
            os.rmdir(os.path.join(path, name_of(body)))
            return b""
        if opcode == MKDIR:
            mode, umask = struct.unpack_from("<II", body)
            target = os.path.join(path, name_of(body[8:]))
            os.mkdir(target, mode & ~umask & 0o7777)
            return self.entry(target)
        if opcode in (RENAME, RENAME2):
            newdir = struct.unpack_from("<Q", body)[0]
            flags = struct.unpack_from("<I", body, 8)[0] if opcode == RENAME2 else 0
            names = body[16 if opcode == RENAME2 else 8:].split(b"\0")
            source = os.path.join(path, os.fsdecode(names[0]))
            target = os.path.join(self.paths[newdir], os.fsdecode(names[1]))
            if flags & ~RENAME_NOREPLACE:
                raise OSError(errno.EINVAL, "rename flags")
            if flags & RENAME_NOREPLACE and os.path.lexists(target):
                raise OSError(errno.EEXIST, "exists")
            os.rename(source, target)
            return b""
        if opcode == READDIR:
            _, offset, size = struct.unpack_from("<QQI", body)
            names = [".", ".."] + sorted(os.listdir(path))
            out = b""
            for index in range(offset, len(names)):
                name = os.fsencode(names[index])
                st = os.lstat(os.path.join(path, names[index]))
                record = struct.pack("<QQII", st.st_ino, index + 1, len(name), stat.S_IFMT(st.st_mode) >> 12) + name
                record += b"\0" * (-len(record) % 8)
                if len(out) + len(record) > size:
                    break
                out += record
            return out
        if opcode == STATFS:
            s = os.statvfs(path)
            return struct.pack("<QQQQQIIII6I", s.f_blocks, s.f_bfree, s.f_bavail, s.f_files, s.f_ffree,
                               s.f_bsize, s.f_namemax, s.f_frsize, 0, *([0] * 6))
        if opcode == DESTROY:
            return b""
        raise OSError(errno.ENOSYS, "not supported")


def main():
    backing, mountpoint, rate = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), float(sys.argv[3])
    device = os.open("/dev/fuse", os.O_RDWR | os.O_CLOEXEC)
    options = f"fd={device},rootmode=40000,user_id=0,group_id=0,allow_other"
    if libc.mount(b"tessary-slow", os.fsencode(mountpoint), b"fuse", MS_NOSUID | MS_NODEV, options.encode()) != 0:
        sys.exit(f"mount failed: {os.strerror(ctypes.get_errno())}")

    def unmount(*_):
        libc.umount2(os.fsencode(mountpoint), MNT_DETACH)
        os._exit(0)

    signal.signal(signal.SIGTERM, unmount)
    signal.signal(signal.SIGINT, unmount)
    folder = SlowFolder(backing, rate)
    announced = False
    while True:
        try:
            request = os.read(device, MAX_WRITE + 64 * 1024)
        except OSError as error:
            if error.errno in (errno.EINTR, errno.ENOENT, errno.EAGAIN):
                continue
            if error.errno == errno.ENODEV:  # unmounted
                return
            raise
        _, opcode, unique, nodeid, *_ = IN_HEADER.unpack_from(request)
        try:
            reply, status = folder.handle(opcode, nodeid, request[IN_HEADER.size:]), 0
        except OSError as error:
            reply, status = b"", -(error.errno or errno.EIO)
        except (KeyError, struct.error):
            reply, status = b"", -errno.EIO
        if reply is None:
            continue
        try:
            os.write(device, OUT_HEADER.pack(OUT_HEADER.size + len(reply), status, unique) + reply)
        except OSError as error:
            if error.errno != errno.ENOENT:  # the request was interrupted meanwhile
                raise
        if opcode == INIT and not announced:
            announced = True
            print("mounted", flush=True)
        if opcode == DESTROY:
            return


if __name__ == "__main__":
    main()
