/*
 * Turns each Linux call into one kind of answer, 0 or the errno value. Calls on names go through
 * the folder's dirfd, the others through a descriptor the caller holds. Open, Read, Write and the
 * two lock calls are repeated when a signal interrupts them. WriteAll is built on the virtual
 * Write, so a subclass that overrides Write shapes it too.
 */
#include "FileCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace nomvex::rename {

namespace {

// errno is read right after the call whose result comes in as rc, so nothing that could change it
// may run in between. On success it is ignored, as it may still hold an older error.
int Result(int rc) {
    return rc == 0 ? 0 : errno;
}

}  // namespace

int FileCalls::RenameNoReplace(int dirfd, const char* from, const char* to) {
    return Result(::renameat2(dirfd, from, dirfd, to, RENAME_NOREPLACE));
}

int FileCalls::Link(int dirfd, const char* from, const char* to) {
    return Result(::linkat(dirfd, from, dirfd, to, 0));
}

int FileCalls::Unlink(int dirfd, const char* name) {
    return Result(::unlinkat(dirfd, name, 0));
}

int FileCalls::Rename(int dirfd, const char* from, const char* to) {
    return Result(::renameat(dirfd, from, dirfd, to));
}

int FileCalls::StatNoFollow(int dirfd, const char* name, struct stat& st) {
    return Result(::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW));
}

int FileCalls::Open(int dirfd, const char* name, int flags, mode_t mode, int& fd) {
    do {
        fd = ::openat(dirfd, name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd >= 0 ? 0 : errno;
}

int FileCalls::Write(int fd, const char* data, std::size_t size, std::size_t& written) {
    ssize_t n;
    do {
        n = ::write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    // A failed write gives -1, which cast to size_t would be a huge count, so it is told as 0
    // bytes.
    written = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n >= 0 ? 0 : errno;
}

// With 10 bytes of data and a first write that takes 4, done is 4 and the next write starts there
// with the 6 left. Empty data returns 0 without any write.
int FileCalls::WriteAll(int fd, std::string_view data, std::size_t& done) {
    done = 0;
    while (done < data.size()) {
        std::size_t written = 0;
        if (const int rc = Write(fd, data.data() + done, data.size() - done, written); rc != 0) {
            return rc;
        }
        // Without this the loop would never end, as done would not move.
        if (written == 0) {
            return ENOSPC;
        }
        done += written;
    }
    return 0;
}

int FileCalls::Fsync(int fd) {
    return Result(::fsync(fd));
}

int FileCalls::Close(int fd) {
    // On Linux the descriptor is gone even when close reports EINTR: never retried.
    return Result(::close(fd));
}

int FileCalls::Truncate(int fd) {
    return Result(::ftruncate(fd, 0));
}

int FileCalls::Stat(int fd, struct stat& st) {
    return Result(::fstat(fd, &st));
}

int FileCalls::LockExclusive(int fd) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    return Result(rc);
}

int FileCalls::TryLockExclusive(int fd) {
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    return Result(rc);
}

int FileCalls::Read(int fd, char* data, std::size_t size, std::size_t& got) {
    ssize_t n;
    do {
        n = ::read(fd, data, size);
    } while (n < 0 && errno == EINTR);
    got = n > 0 ? static_cast<std::size_t>(n) : 0;
    return n >= 0 ? 0 : errno;
}

int FileCalls::MakeFolder(int dirfd, const char* name, mode_t mode) {
    return Result(::mkdirat(dirfd, name, mode));
}

int FileCalls::NameToHandle(int dirfd, const char* name, struct file_handle& handle, int flags) {
    int mountId = 0;
    return Result(::name_to_handle_at(dirfd, name, &handle, &mountId, flags));
}

int FileCalls::StatFs(int fd, struct statfs& st) {
    return Result(::fstatfs(fd, &st));
}

int FileCalls::ListNames(int dirfd, std::vector<std::string>& names) {
    names.clear();
    const int fd = ::openat(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        // Saved before close, which may change errno. The descriptor is still ours here; once
        // fdopendir succeeds, closedir closes it.
        const int rc = errno;
        ::close(fd);
        return rc;
    }
    int rc = 0;
    while (true) {
        // readdir returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call. After an error the names read so far stay in names.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            rc = errno;
            break;
        }
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(dir);
    return rc;
}

FileCalls& FileCalls::System() {
    static FileCalls calls;
    return calls;
}

}  // namespace nomvex::rename
