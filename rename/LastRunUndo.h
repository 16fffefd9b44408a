#pragma once

#include "UndoReport.h"

#include <string>

namespace nomvex::rename {

class FileCalls;
class JournalStore;

// Undoes the last run of one folder, once. In the reverse order of the run, each file whose
// new name still holds the very file the run renamed (the same identity) goes back to its old
// name through the run's own never-replacing rename; a file that is gone, was replaced, or
// whose old name is taken again stays as it is and is named in the report. Where the file
// system cannot confirm a file's identity, or the folder is not the one the run renamed in,
// nothing is touched. The undo holds the folder's lock like a run. When something was undone,
// the change list is written anew with one line per file undone, so that it tells the
// folder's last change; otherwise it is left as it is.
class LastRunUndo {
public:
    // The folder open as dirfd, at folderPath, whose journal is looked up by that path.
    LastRunUndo(FileCalls& calls, JournalStore& store, std::string folderPath, int dirfd)
        : m_calls(calls), m_store(store), m_path(std::move(folderPath)), m_dirfd(dirfd) {}

    UndoReport Undo();

private:
    FileCalls& m_calls;
    JournalStore& m_store;
    std::string m_path;
    int m_dirfd;
};

}  // namespace nomvex::rename
