#include "RenameEngine.h"

#include "ChangeList.h"
#include "EntryRule.h"
#include "FileCalls.h"
#include "FileIdentity.h"
#include "FolderLock.h"
#include "LastRunUndo.h"
#include "NoReplaceRename.h"
#include "RenameWindow.h"
#include "RunJournal.h"
#include "RunReport.h"
#include "ShareSafety.h"

#include "base/PathNames.h"
#include "platform/forms/ProgramStarter.h"

#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

namespace nomvex::rename {

namespace {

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

RunReport RenameEngine::RenameAllFiles(const RunOptions& options) {
    SetListsEnabled(false);

    // The folder the list was read from, never its path resolved again. The lock comes
    // before the reading: a list read while another run or undo renames would name files
    // that have gone, and leave out the ones that came.
    int folder = m_window.FileListFolder();
    const ShareSafety safety = ShareSafety::Of(folder);
    if (safety.NeedsConsent() && !options.allowUnsafeShare) {
        SetListsEnabled(true);
        RunReport refused(m_window.FileListCount());
        refused.Refuse("Nothing was renamed: the folder " + m_window.FileListPath() + " " +
                       safety.Risk() + ". " + std::string(ShareSafety::kAlone));
        m_window.ShowMessage(refused.Message());
        return refused;
    }
    std::optional<FolderLock> lock(std::in_place, m_calls, folder);
    m_window.ReadFileListAgain();
    if (const int now = m_window.FileListFolder(); now != folder) {
        // It could not be opened before, and reading again opened it by its path.
        folder = now;
        lock.emplace(m_calls, folder);
        m_window.ReadFileListAgain();
    }
    const std::size_t count = m_window.FileListCount();
    RunReport report(count);
    {
        ChangeList changeList(folder, m_calls);
        NoReplaceRename renamer(m_calls, folder);
        renamer.Trust(safety.Ways(options.allowUnsafeShare));
        RunJournal journal(m_journal, m_window.FileListPath(), m_calls, folder);
        journal.SetHiddenPrefix(renamer.LinkNamePrefix());
        const EntryRule rule(m_calls, folder, m_window.BaseName(), [&](const std::string& entry) {
            return changeList.IsThisList(
                folder, entry,
                ChangeList::NamesTheList(entry) && changeList.IsOpen() && renamer.FoldsCase());
        });
        // The list is not read again during the loop: the entries read are the names the run
        // began with, even after earlier entries have their new names.
        for (std::size_t i = 0; i < count; ++i) {
            const std::string entry = m_window.FileListEntry(i);
            const EntryRule::Decision decision = rule.Decide(i, entry);
            const std::string& newName = decision.newName;
            if (decision.step != EntryRule::Step::Rename) {
                EntryRule::Tell(report, entry, decision);
            } else {
                // Taken before the rename: a file that another program put in its place
                // meanwhile then never matches, so an undo leaves it alone.
                FileIdentity identity;
                if (journal.Recording()) {
                    FileIdentity::Take(m_calls, folder, entry.c_str(), journal.Way(), identity);
                }
                if (const int rc = renamer.Rename(entry, newName, i); rc == 0) {
                    EntryRule::Tell(report, entry, decision);
                    if (!renamer.OtherFile().empty()) {
                        report.OtherFile(entry, renamer.OtherFile());
                    }
                    journal.Add(entry, newName, identity);
                } else if (!renamer.Stranded().empty()) {
                    report.Kept(entry, newName,
                                "it was left under the hidden name " + renamer.Stranded());
                } else {
                    // Some file systems answer ENOENT for a new name they cannot hold.
                    struct stat st;
                    const bool oldThere =
                        rc == ENOENT && m_calls.StatNoFollow(folder, entry.c_str(), st) == 0;
                    EntryRule::Tell(report, entry, decision, rc, oldThere);
                }
            }
            changeList.AddLine(entry, newName);
        }
        changeList.Close();
        journal.Close();
        report.SetChangeList(changeList.GetState(), changeList.Error());
        report.SetJournal(journal.GetState(), journal.Error(), journal.Recorded());
    }
    lock.reset();

    EndLikeARun();
    // Also after a success, when another program's file met the run (RunReport::OtherFile).
    if (const std::string message = report.Message(); !message.empty()) {
        m_window.ShowMessage(message);
    }
    if (m_undoChanged) {
        m_undoChanged();
    }
    return report;
}

void RenameEngine::SetListsEnabled(bool enabled) {
    m_window.SetFileListEnabled(enabled);
    m_window.SetFolderListEnabled(enabled);
    m_window.SetDriveListEnabled(enabled);
}

void RenameEngine::EndLikeARun() {
    SetListsEnabled(true);
    m_window.RefreshFileList();
    m_window.SetPrompt(kPrompt);
    m_window.SetOpenButtonEnabled(true);
}

std::string RenameEngine::UnsafeShareQuestion() const {
    const ShareSafety safety = ShareSafety::Of(m_window.FileListFolder());
    if (!safety.NeedsConsent()) {
        return {};
    }
    return "The folder " + m_window.FileListPath() + " " + safety.Risk() + ".\n\n" +
           std::string(ShareSafety::kAlone) + "\n\nRename the files of this folder all the same?";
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
    const std::string path = m_window.FileListPath();
    if (m_journal == nullptr) {
        UndoReport none(path);
        if (options.showReport) {
            m_window.ShowMessage(none.Message());
        }
        return none;
    }
    SetListsEnabled(false);
    UndoReport report =
        LastRunUndo(m_calls, *m_journal, path, m_window.FileListFolder(), options.skipPending)
            .Undo();
    if (report.Done()) {
        EndLikeARun();
    } else {
        SetListsEnabled(true);
    }
    if (const std::string message = report.Message(); options.showReport && !message.empty()) {
        m_window.ShowMessage(message);
    }
    if (m_undoChanged) {
        m_undoChanged();
    }
    return report;
}

void RenameEngine::OpenChangeList() {
    const std::string path = base::JoinPath(m_window.FileListPath(), ChangeList::kFileName);
    m_starter.Start({std::string(kOpener), path}, [&window = m_window,
                                                   path](const forms::StartOutcome& outcome) {
        if (!outcome.Ok()) {
            window.ShowMessage("The list of renamed files, " + path +
                               ", could not be opened: " + WhyNotOpened(outcome) + ".");
        }
    });
    m_window.SetOpenButtonEnabled(false);
    m_window.SetPrompt("");
}

}  // namespace nomvex::rename
