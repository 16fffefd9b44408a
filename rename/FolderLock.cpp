#include "FolderLock.h"

#include "FileCalls.h"

#include <fcntl.h>

namespace nomvex::rename {

FolderLock::FolderLock(FileCalls& calls, int dirfd) : m_calls(calls) {
    if (dirfd < 0 || m_calls.Open(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, m_fd) != 0) {
        m_fd = -1;
        return;
    }
    m_held = m_calls.LockExclusive(m_fd) == 0;
}

FolderLock::~FolderLock() {
    if (m_fd >= 0) {
        m_calls.Close(m_fd);
    }
}

}  // namespace nomvex::rename
