#pragma once

#include <sys/stat.h>

namespace nomvex::rename {

// The system calls that renaming goes through, one virtual function each, so that a test
// can make any of them fail the way a given file system does and watch which were made.
// Every name is an entry of the folder open as dirfd. Each call returns 0 or an errno
// value.
class FileCalls {
public:
    virtual ~FileCalls() = default;

    // renameat2 with RENAME_NOREPLACE: fails with EEXIST rather than replace `to`.
    virtual int RenameNoReplace(int dirfd, const char* from, const char* to);
    // linkat without following a symbolic link: fails with EEXIST rather than replace `to`.
    virtual int Link(int dirfd, const char* from, const char* to);
    virtual int Unlink(int dirfd, const char* name);
    // renameat, which replaces `to` if it exists: only for after a check found `to` absent.
    virtual int Rename(int dirfd, const char* from, const char* to);
    virtual int StatNoFollow(int dirfd, const char* name, struct stat& st);

    // The calls of the running system.
    static FileCalls& System();
};

}  // namespace nomvex::rename
