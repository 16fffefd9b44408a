#pragma once

#include "UndoReport.h"

#include <string>

namespace nomvex::rename {

class FileCalls;
class JournalStore;

// Undoes the most recent run of one folder that still has files to give back (with
// skipPending, the most recent that no undo has taken yet). In the reverse order of the run,
// each file not yet done with whose new name still holds the very file the run renamed (the
// same identity) goes back to its old name through the run's own never-replacing rename. A
// file that is gone, was replaced or whose identity is unknown stays as it is for good; one
// that could not move for now (read-only, not permitted, busy, its old name taken) is
// pending: a later undo tries it again, and the older runs wait for it. Both are named in the
// report. Each file of a run is undone at most once. Where the file system cannot confirm a
// file's identity, or the folder is not the one the run renamed in, nothing is touched. The
// undo holds the folder's lock like a run. When something was undone, the change list is
// written anew with one line per file undone, so that it tells the folder's last change;
// otherwise it is left as it is.
class LastRunUndo {
public:
    // The folder open as dirfd, at folderPath, whose journal is looked up by that path.
    LastRunUndo(FileCalls& calls, JournalStore& store, std::string folderPath, int dirfd,
                bool skipPending = false)
        : m_calls(calls),
          m_store(store),
          m_path(std::move(folderPath)),
          m_dirfd(dirfd),
          m_skipPending(skipPending) {}

    UndoReport Undo();

private:
    FileCalls& m_calls;
    JournalStore& m_store;
    std::string m_path;
    int m_dirfd;
    bool m_skipPending;
};

}  // namespace nomvex::rename
