#pragma once

#include "CloseThroughCalls.h"

namespace nomvex::rename {

class FileCalls;

// An exclusive flock on one open folder for the length of a run, so that two runs of the
// program in one folder, from one window or two, take turns instead of meeting: the one
// that comes second waits. It works on file systems that have neither a no-replace rename
// nor hard links (exFAT through FUSE), where the renames lean on it. A folder that cannot be
// locked (a network file system without locks) is renamed in all the same, by reservations
// alone.
class FolderLock {
public:
    FolderLock(FileCalls& calls, int dirfd);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return m_held; }

private:
    CallsFd m_fd;  // a description of our own, so that the lock ends with it
    bool m_held = false;
};

}  // namespace nomvex::rename
