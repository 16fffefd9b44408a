/*
 * Drives renames and undos of the folder shown in the window, and hands the folder's change list
 * to the desktop's opener. RenameAllFiles and UndoLastRename run in one call what StartRun with
 * FinishRun, and StartUndo with FinishUndo, split so that the middle can happen on another thread.
 * Starting disables the window's lists and finishing enables them, so a start without its finish
 * leaves them disabled. The work itself is done by RenameRun and LastRunUndo, which get a snapshot
 * with their own folder descriptor. A share check made for the user's question is kept here for
 * the next run.
 */
#include "RenameEngine.h"

#include "ChangeList.h"
#include "FileCalls.h"
#include "RenameWindow.h"
#include "RunListing.h"
#include "RunReport.h"
#include "ShareSafety.h"

#include "base/PathNames.h"
#include "platform/forms/ProgramStarter.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace nomvex::rename {

namespace {

// The meaning of the code depends on the kind: an errno value when nothing started, an exit status
// after a failure, a signal number after a signal. So code 2 gives "xdg-open was not found" for
// NotStarted, where it is ENOENT, but "the file does not exist" for Failed. The text has no full
// stop, since OpenChangeList puts it inside a sentence.
std::string WhyNotOpened(const forms::StartOutcome& outcome) {
    using Kind = forms::StartOutcome::Kind;
    const std::string opener(RenameEngine::kOpener);
    switch (outcome.kind) {
        case Kind::NotStarted:
            if (outcome.code == ENOENT) {
                return opener + " was not found; install the xdg-utils package";
            }
            return opener + " could not be started: " + std::strerror(outcome.code);
        case Kind::Failed:
            // The exit statuses that xdg-open documents.
            switch (outcome.code) {
                case 2:
                    return "the file does not exist";
                case 3:
                    return "no program that opens text files was found";
                case 4:
                    return "the program that opens text files reported a failure";
                default:
                    return opener + " ended with status " + std::to_string(outcome.code);
            }
        case Kind::Signalled:
            return opener + " was stopped by signal " + std::to_string(outcome.code);
        case Kind::Succeeded:
            break;
    }
    return {};
}

}  // namespace

RenameEngine::RenameEngine(RenameWindow& window, forms::ProgramStarter& starter, FileCalls& calls,
                           JournalStore* journal)
    : m_window(window), m_starter(starter), m_calls(calls), m_journal(journal) {}

RenameEngine::RenameEngine(RenameWindow& window, forms::ProgramStarter& starter, FileCalls& calls)
    : m_window(window),
      m_starter(starter),
      m_calls(calls),
      m_ownJournal(JournalStore::FromEnvironment()),
      m_journal(&*m_ownJournal) {}

RenameEngine::RenameEngine(RenameWindow& window, forms::ProgramStarter& starter)
    : RenameEngine(window, starter, FileCalls::System()) {}

// The window's own file list, read again once the run holds the folder's lock: a run on
// the interface thread renames exactly what the window then shows.
class RenameEngine::WindowListing : public RunListing {
public:
    explicit WindowListing(RenameWindow& window) : m_window(window) {}
    void Read() override { m_window.ReadFileListAgain(); }
    // A run whose snapshot had no open descriptor asks for this after Read, and goes on with a
    // duplicate of what the second reading opened.
    int Folder() const override { return m_window.FileListFolder(); }
    std::size_t Count() const override { return m_window.FileListCount(); }
    std::string Entry(std::size_t i) const override { return m_window.FileListEntry(i); }

private:
    RenameWindow& m_window;
};

RunReport RenameEngine::RenameAllFiles(const RunOptions& options) {
    // The lists stay disabled until FinishRun, on the refused path as well as the normal one.
    SetListsEnabled(false);
    WindowListing listing(m_window);
    // The pattern is the window list's, which the run reads itself.
    const RunReport report =
        RenameRun(TakeSnapshot({}, options), m_calls, m_journal, &listing).Run();
    FinishRun(report);
    return report;
}

RenameRun::Snapshot RenameEngine::TakeSnapshot(std::string pattern, const RunOptions& options) {
    RenameRun::Snapshot snapshot =
        RenameRun::Take(m_window.FileListFolder(), m_window.FileListPath(), m_window.BaseName(),
                        std::move(pattern), options);
    // Only for the folder asked about (the run checks that it is the same folder too).
    std::optional<ShareSafety> asked = std::exchange(m_asked, std::nullopt);
    if (asked && m_askedPath == snapshot.path) {
        snapshot.safety = std::move(asked);
    }
    return snapshot;
}

RenameRun RenameEngine::StartRun(std::string pattern, const RunOptions& options,
                                 RunProgress* progress, const CancelToken* cancel) {
    SetListsEnabled(false);
    // With no listing given, the run builds its own from the snapshot's folder, path and pattern,
    // which is why the pattern matters here and is empty in RenameAllFiles.
    return RenameRun(TakeSnapshot(std::move(pattern), options), m_calls, m_journal, nullptr,
                     progress, cancel);
}

void RenameEngine::FinishRun(const RunReport& report, bool readFolder) {
    // A refused run stops before its first rename, so the file list, the prompt and the undo state
    // are still right: only the lists are enabled again, and the handler is not called.
    if (report.Refused()) {
        SetListsEnabled(true);
        m_window.ShowMessage(report.Message());
        return;
    }
    EndLikeARun(readFolder);
    // Also after a success, when another program's file met the run (RunReport::OtherFile).
    if (const std::string message = report.Message(); !message.empty()) {
        m_window.ShowMessage(message);
    }
    if (m_undoChanged) {
        m_undoChanged();
    }
}

void RenameEngine::SetListsEnabled(bool enabled) {
    m_window.SetFileListEnabled(enabled);
    m_window.SetFolderListEnabled(enabled);
    m_window.SetDriveListEnabled(enabled);
}

// Shared by a finished run and a finished undo. Without readFolder the file list keeps showing its
// old entries, but the prompt and the open button are offered all the same.
void RenameEngine::EndLikeARun(bool readFolder) {
    SetListsEnabled(true);
    if (readFolder) {
        m_window.RefreshFileList();
    }
    m_window.SetPrompt(kPrompt);
    m_window.SetOpenButtonEnabled(true);
}

std::string RenameEngine::UnsafeShareQuestion() const {
    // Kept for the run that follows, so that the run does not find it again.
    m_asked = ShareSafety::Of(m_window.FileListFolder());
    m_askedPath = m_window.FileListPath();
    return m_asked->NeedsConsent() ? m_asked->Question(m_window.FileListPath()) : std::string();
}

bool RenameEngine::HasRunToUndo() const {
    if (m_journal == nullptr) {
        return false;
    }
    // A damaged index too: the undo tells which file it is.
    const JournalStore::LastRun state = m_journal->StateOf(m_window.FileListPath());
    return state == JournalStore::LastRun::ToUndo || state == JournalStore::LastRun::Pending ||
           state == JournalStore::LastRun::DamagedIndex;
}

UndoReport RenameEngine::UndoLastRename(UndoOptions options) {
    if (m_journal == nullptr) {
        // A report made from the path alone stands for "nothing to undo"; the lists were not
        // disabled yet, so there is nothing to restore.
        UndoReport none(m_window.FileListPath());
        if (options.showReport) {
            m_window.ShowMessage(none.Message());
        }
        return none;
    }
    const UndoReport report = StartUndo(options).Undo();
    FinishUndo(report, options);
    return report;
}

LastRunUndo RenameEngine::StartUndo(UndoOptions options, RunProgress* progress,
                                    const CancelToken* cancel) {
    // UndoLastRename returns before this when there is no journal; a caller that uses the pieces
    // directly has to check, for instance with HasRunToUndo.
    assert(m_journal != nullptr);
    SetListsEnabled(false);
    // Taken only for the path and a duplicated descriptor, so that the window may close its own
    // while the undo works. An undo needs no base name, pattern or options, hence the empty
    // arguments.
    RenameRun::Snapshot folder =
        RenameRun::Take(m_window.FileListFolder(), m_window.FileListPath(), {}, {}, {});
    LastRunUndo undo(m_calls, *m_journal, std::move(folder.path), std::move(folder.folder),
                     options.skipPending);
    undo.Watch(progress, cancel);
    return undo;
}

void RenameEngine::FinishUndo(const UndoReport& report, UndoOptions options) {
    // An undo that did not go through leaves the file list, the prompt and the button as they
    // were.
    if (report.Done()) {
        EndLikeARun();
    } else {
        SetListsEnabled(true);
    }
    if (const std::string message = report.Message(); options.showReport && !message.empty()) {
        m_window.ShowMessage(message);
    }
    // Called whatever the report says, unlike after a refused run.
    if (m_undoChanged) {
        m_undoChanged();
    }
}

void RenameEngine::OpenChangeList() {
    const std::string path = base::JoinPath(m_window.FileListPath(), ChangeList::kFileName);
    // The callback holds the window and a copy of the path, not the engine, so a late failure
    // names the file that was asked for even if the window shows another folder by then.
    m_starter.Start({std::string(kOpener), path}, [&window = m_window,
                                                   path](const forms::StartOutcome& outcome) {
        if (!outcome.Ok()) {
            window.ShowMessage("The list of renamed files, " + path +
                               ", could not be opened: " + WhyNotOpened(outcome) + ".");
        }
    });
    // The offer goes at once, without waiting for the outcome; the next EndLikeARun brings it
    // back.
    m_window.SetOpenButtonEnabled(false);
    m_window.SetPrompt("");
}

}  // namespace nomvex::rename
