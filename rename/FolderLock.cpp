/*
 * Opens the folder anew, gives m_fd the descriptor, then waits for the lock; if either call fails,
 * Held stays false.
 */
#include "FolderLock.h"

#include "FileCalls.h"

#include <fcntl.h>

namespace nomvex::rename {

FolderLock::FolderLock(FileCalls& calls, int dirfd) {
    int fd = -1;
    if (dirfd < 0 || calls.Open(dirfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, fd) != 0) {
        return;
    }
    m_fd = CallsFd(fd, CloseThroughCalls(calls));
    m_held = calls.LockExclusive(fd) == 0;
}

}  // namespace nomvex::rename
