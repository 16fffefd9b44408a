#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/vfs.h>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::rename {

// The system calls that a run goes through, one virtual function each, so that a test can
// make any of them fail the way a given file system does and watch which were made. Every
// name is an entry of the folder open as dirfd. Each call returns 0 or an errno value.
class FileCalls {
public:
    virtual ~FileCalls() = default;

    // renameat2 with RENAME_NOREPLACE: fails with EEXIST rather than replace `to`.
    virtual int RenameNoReplace(int dirfd, const char* from, const char* to);
    // linkat without following a symbolic link: fails with EEXIST rather than replace `to`.
    virtual int Link(int dirfd, const char* from, const char* to);
    virtual int Unlink(int dirfd, const char* name);
    // renameat, which replaces `to` if it exists: only onto a name the run holds itself.
    virtual int Rename(int dirfd, const char* from, const char* to);
    virtual int StatNoFollow(int dirfd, const char* name, struct stat& st);

    // openat; fd gets the new descriptor.
    virtual int Open(int dirfd, const char* name, int flags, mode_t mode, int& fd);
    // One write; written gets how much of it was taken.
    virtual int Write(int fd, const char* data, std::size_t size, std::size_t& written);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Truncate(int fd);
    virtual int Stat(int fd, struct stat& st);
    // flock(LOCK_EX): waits while another open description of the file holds it.
    virtual int LockExclusive(int fd);
    // flock(LOCK_EX | LOCK_NB): EWOULDBLOCK while another open description holds it.
    virtual int TryLockExclusive(int fd);
    // One read; got gets how much came, 0 at the end of the file.
    virtual int Read(int fd, char* data, std::size_t size, std::size_t& got);
    virtual int MakeFolder(int dirfd, const char* name, mode_t mode);

    // name_to_handle_at without following a symbolic link (flags may add AT_EMPTY_PATH);
    // handle.handle_bytes is the room behind it on the way in, the handle's size on the way
    // out.
    virtual int NameToHandle(int dirfd, const char* name, struct file_handle& handle, int flags);
    virtual int StatFs(int fd, struct statfs& st);
    // The names of the folder's entries, "." and ".." left out, read through a descriptor of
    // its own opened as "." of dirfd, so that dirfd's place is never moved.
    virtual int ListNames(int dirfd, std::vector<std::string>& names);

    // Writes until the whole of data is taken, through Write; a write that takes nothing
    // counts as ENOSPC. done gets how much was taken, also when it fails.
    int WriteAll(int fd, std::string_view data, std::size_t& done);

    // The calls of the running system.
    static FileCalls& System();
};

}  // namespace nomvex::rename
