#pragma once

#include "CloseThroughCalls.h"
#include "UndoReport.h"

#include <string>

namespace nomvex::rename {

class CancelToken;
class FileCalls;
class JournalStore;
class RunProgress;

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
//
// It touches no window, so it may run on a thread of its own, one run or undo at a time. A
// cancelled undo stops between two files, after the file under way: the files not tried
// stay to be undone, and the run stays the one a later undo works on, as with pending files.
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
    // The same, closing folder (the undo's own descriptor of the folder) at its end.
    LastRunUndo(FileCalls& calls, JournalStore& store, std::string folderPath, CallsFd folder,
                bool skipPending)
        : m_calls(calls),
          m_store(store),
          m_path(std::move(folderPath)),
          m_own(std::move(folder)),
          m_dirfd(m_own.Get()),
          m_skipPending(skipPending) {}

    // Both may be null; they are read and set from other threads. The total is the run's
    // files still to undo.
    void Watch(RunProgress* progress, const CancelToken* cancel) {
        m_progress = progress;
        m_cancel = cancel;
    }

    UndoReport Undo();

private:
    FileCalls& m_calls;
    JournalStore& m_store;
    std::string m_path;
    CallsFd m_own;
    int m_dirfd;
    bool m_skipPending;
    RunProgress* m_progress = nullptr;
    const CancelToken* m_cancel = nullptr;
};

}  // namespace nomvex::rename
