#pragma once

#include "JournalStore.h"
#include "LastRunUndo.h"
#include "RenameRun.h"
#include "RunOptions.h"
#include "RunReport.h"
#include "UndoReport.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nomvex::forms {
class ProgramStarter;
}

namespace nomvex::rename {

class CancelToken;
class FileCalls;
class RenameWindow;
class RunProgress;

// The program's one job: rename every file that the window's file list shows to the base
// name, the file's position in the list and its old extension, writing each step as a line
// of the change list "files.txt" in the same folder; and open that list in the desktop's
// text editor. Every run is kept in the journal, so that the last runs of a folder can be
// undone, the most recent first.
class RenameEngine {
public:
    static constexpr std::string_view kPrompt = "See a list of the renamed files?";
    // The desktop's opener, which starts the user's chosen editor for a text file.
    static constexpr std::string_view kOpener = "xdg-open";

    // The window and the starter must outlive the engine; the starter never calls back
    // after it is destroyed. journal: where runs are kept, null for none; it must outlive the
    // engine. Without it, the journal of the process's environment.
    RenameEngine(RenameWindow& window, forms::ProgramStarter& starter, FileCalls& calls,
                 JournalStore* journal);
    RenameEngine(RenameWindow& window, forms::ProgramStarter& starter, FileCalls& calls);
    RenameEngine(RenameWindow& window, forms::ProgramStarter& starter);

    // One whole run. It takes the folder's lock first, waiting for another run or undo of the
    // folder, and then reads the file list again, so that it renames what the folder holds
    // under the lock. Every step runs whatever happened before it; a rename that fails leaves
    // that file under its old name and its line is written all the same. No file is ever
    // replaced and no file leaves the folder. When some files kept their names or the change
    // list could not be written whole, the window's message says so once the run is over; the
    // report returned says the same to a caller without a window.
    RunReport RenameAllFiles(const RunOptions& options = {});

    // The pieces of RenameAllFiles, for a window that runs the work on a thread of its own,
    // one run or undo at a time. On the interface thread StartRun keeps the lists still and
    // copies what the run needs (the folder's descriptor, its path, the base name, the file
    // list's pattern); the run it returns may then Run on any thread, reading the folder under
    // its lock by itself, and touches nothing of the window's; FinishRun, on the interface
    // thread, shows the report as RenameAllFiles does. progress and cancel may be null and
    // must outlive the run.
    RenameRun StartRun(std::string pattern, const RunOptions& options = {},
                       RunProgress* progress = nullptr, const CancelToken* cancel = nullptr);
    // readFolder false: the folder stopped answering (the run's thread was given up), and the
    // file list is not read again, which would block the interface thread as long as it does.
    void FinishRun(const RunReport& report, bool readFolder = true);

    // Whether the folder that the file list shows is on a share where no way of renaming
    // keeps another computer's file from being replaced (ShareSafety), so that a run there
    // renames nothing until the user agrees; the question to ask then. Empty when no consent
    // is needed. The next run takes what was found here rather than finding it again.
    std::string UnsafeShareQuestion() const;

    // Starts the editor on the change list of the folder that the file list shows now,
    // then withdraws the offer. A failure to start it is told to the user, naming the file.
    void OpenChangeList();

    // Whether the folder that the file list shows has a run that an undo would work on.
    // Reads that folder's small index in the journal, and nothing else.
    bool HasRunToUndo() const;
    struct UndoOptions {
        // Leave the pending files of later runs and go on to the run before them.
        bool skipPending = false;
        // Show the report in the window's message; off for a window that shows it itself.
        bool showReport = true;
    };
    // Undoes the most recent run of the folder that the file list shows that still has files
    // to give back (see LastRunUndo). When the undo went through its renames, the window ends
    // as after a run: the lists enabled and refreshed, the prompt and "Open File" offered.
    // The report is shown when something could not be undone, or there was nothing to undo.
    UndoReport UndoLastRename(UndoOptions options);
    UndoReport UndoLastRename() { return UndoLastRename(UndoOptions{}); }
    // The pieces of UndoLastRename, as StartRun and FinishRun are of a run. Only with a
    // journal (HasRunToUndo is false without one).
    LastRunUndo StartUndo(UndoOptions options, RunProgress* progress = nullptr,
                          const CancelToken* cancel = nullptr);
    void FinishUndo(const UndoReport& report, UndoOptions options);
    // Called after each run and each undo, when the answer of HasRunToUndo may have changed.
    void SetUndoChangedHandler(std::function<void()> handler) {
        m_undoChanged = std::move(handler);
    }

private:
    class WindowListing;
    // The file, folder and drive lists, which a run or an undo keeps still while it works.
    void SetListsEnabled(bool enabled);
    void EndLikeARun(bool readFolder = true);
    RenameRun::Snapshot TakeSnapshot(std::string pattern, const RunOptions& options);

    RenameWindow& m_window;
    forms::ProgramStarter& m_starter;
    FileCalls& m_calls;
    std::optional<JournalStore> m_ownJournal;
    JournalStore* m_journal;
    std::function<void()> m_undoChanged;
    // What UnsafeShareQuestion found, until the next run takes it.
    mutable std::optional<ShareSafety> m_asked;
    mutable std::string m_askedPath;
};

}  // namespace nomvex::rename
