#include "FileCalls.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

namespace nomvex::rename {

namespace {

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

FileCalls& FileCalls::System() {
    static FileCalls calls;
    return calls;
}

}  // namespace nomvex::rename
