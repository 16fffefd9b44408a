#include "NoReplaceRename.h"

#include "FileCalls.h"
#include "base/NameFolding.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <string_view>

namespace nomvex::rename {

int NoReplaceRename::Rename(int dirfd, const std::string& from, const std::string& to) {
    if (from == to) {
        return 0;  // already carries that name
    }
    const int rc = Move(dirfd, from.c_str(), to.c_str());
    if (rc == EEXIST && base::FoldName(from) == base::FoldName(to) &&
        SameFile(dirfd, from.c_str(), to.c_str())) {
        return MoveThroughTemporary(dirfd, from, to);
    }
    return rc;
}

int NoReplaceRename::Move(int dirfd, const char* from, const char* to) {
    if (m_way == Way::NoReplaceFlag) {
        const int rc = m_calls.RenameNoReplace(dirfd, from, to);
        if (rc != EINVAL && rc != ENOSYS) {
            return rc;
        }
        m_way = Way::LinkThenUnlink;  // the file system or kernel does not know the flag
    }
    if (m_way == Way::LinkThenUnlink) {
        const int rc = m_calls.Link(dirfd, from, to);
        if (rc == 0) {
            const int unlinked = m_calls.Unlink(dirfd, from);
            if (unlinked != 0) {
                m_calls.Unlink(dirfd, to);  // our own new link: the file keeps its old name
            }
            return unlinked;
        }
        if (rc != EPERM && rc != ENOTSUP && rc != EOPNOTSUPP) {
            return rc;
        }
        m_way = Way::CheckThenRename;  // no hard links here (FAT, exFAT, some FUSE mounts)
    }
    struct stat st;
    const int found = m_calls.StatNoFollow(dirfd, to, st);
    if (found == 0) {
        return EEXIST;
    }
    if (found != ENOENT) {
        return found;
    }
    return m_calls.Rename(dirfd, from, to);
}

bool NoReplaceRename::SameFile(int dirfd, const char* a, const char* b) {
    struct stat sa, sb;
    return m_calls.StatNoFollow(dirfd, a, sa) == 0 && m_calls.StatNoFollow(dirfd, b, sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int NoReplaceRename::MoveThroughTemporary(int dirfd, const std::string& from,
                                          const std::string& to) {
    // A hidden name, so a file list never shows it even if a crash left it behind.
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::string temporary =
            ".nomvex-rename-" + std::to_string(::getpid()) + "-" + std::to_string(m_temporaries++);
        const int away = Move(dirfd, from.c_str(), temporary.c_str());
        if (away == EEXIST) {
            continue;
        }
        if (away != 0) {
            return away;
        }
        const int done = Move(dirfd, temporary.c_str(), to.c_str());
        if (done != 0) {
            Move(dirfd, temporary.c_str(), from.c_str());
        }
        return done;
    }
    return EEXIST;
}

}  // namespace nomvex::rename
