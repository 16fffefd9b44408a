#pragma once

#include "CloseThroughCalls.h"
#include "RunOptions.h"
#include "RunReport.h"
#include "ShareSafety.h"

#include <optional>
#include <string>

namespace nomvex::rename {

class CancelToken;
class FileCalls;
class JournalStore;
class RunHandOver;
class RunListing;
class RunProgress;

// One rename run, apart from the window, so that it can go to a thread of its own: what the
// window holds when the run starts is copied into a Snapshot on the interface thread, and Run
// takes the folder's lock (waiting for another run or undo of the folder), reads the folder
// under it, decides each entry with EntryRule, renames, journals and writes the change list,
// and returns the report for the interface thread to show. Run touches nothing of the
// window's unless it is given the window's list as its listing, which only a run on the
// interface thread may do.
//
// A cancelled run stops between two files, after the file under way: the files done keep
// their new names and are in the journal, the change list holds the lines of the entries
// tried, and the report says how many were not tried. A run waiting for the folder's lock
// does not see the cancel until it holds the lock (then it stops before its first file).
class RenameRun {
public:
    struct Snapshot {
        // The run's own duplicate of the descriptor of the folder the window listed; not open
        // when the window could not open the folder.
        CallsFd folder;
        std::string path;
        std::string baseName;
        // For the run's own reading of the folder: the file list's pattern.
        std::string pattern;
        RunOptions options;
        // What the folder's mount is trusted with, where the window already found it to ask
        // the user; the run finds it itself when this is empty or is another folder's.
        std::optional<ShareSafety> safety;
    };
    // Duplicates dirfd (-1 for none) into the snapshot.
    static Snapshot Take(int dirfd, std::string path, std::string baseName, std::string pattern,
                         const RunOptions& options);

    // journal: where the run is kept, null for none; it must outlive the run, and no other run
    // or undo may use it meanwhile. listing: the entries, null for the run's own reading of the
    // folder with the snapshot's pattern. progress and cancel may be null; they are read and
    // set from other threads.
    RenameRun(Snapshot snapshot, FileCalls& calls, JournalStore* journal,
              RunListing* listing = nullptr, RunProgress* progress = nullptr,
              const CancelToken* cancel = nullptr);

    // From here on the run's bookkeeping between two files goes under handOver's lock, so
    // that another thread may take it over (RunHandOver); it must outlive the run.
    void HandOverTo(RunHandOver* handOver) { m_handOver = handOver; }

    RunReport Run();

private:
    Snapshot m_snapshot;
    FileCalls& m_calls;
    JournalStore* m_journal;
    RunListing* m_listing;
    RunProgress* m_progress;
    const CancelToken* m_cancel;
    RunHandOver* m_handOver = nullptr;
};

}  // namespace nomvex::rename
