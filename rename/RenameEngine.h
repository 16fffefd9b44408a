#pragma once

#include "JournalStore.h"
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

class FileCalls;
class RenameWindow;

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

    // Whether the folder that the file list shows is on a share where no way of renaming
    // keeps another computer's file from being replaced (ShareSafety), so that a run there
    // renames nothing until the user agrees; the question to ask then. Empty when no consent
    // is needed.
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
    // Called after each run and each undo, when the answer of HasRunToUndo may have changed.
    void SetUndoChangedHandler(std::function<void()> handler) {
        m_undoChanged = std::move(handler);
    }

private:
    // The file, folder and drive lists, which a run or an undo keeps still while it works.
    void SetListsEnabled(bool enabled);
    void EndLikeARun();

    RenameWindow& m_window;
    forms::ProgramStarter& m_starter;
    FileCalls& m_calls;
    std::optional<JournalStore> m_ownJournal;
    JournalStore* m_journal;
    std::function<void()> m_undoChanged;
};

}  // namespace nomvex::rename
