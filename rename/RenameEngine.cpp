#include "RenameEngine.h"

#include "ChangeList.h"
#include "FileCalls.h"
#include "FileIdentity.h"
#include "FolderLock.h"
#include "LastRunUndo.h"
#include "NewNames.h"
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

void RenameEngine::RenameAllFiles() {
    SetListsEnabled(false);

    const std::size_t count = m_window.FileListCount();
    const std::string baseName = m_window.BaseName();
    RunReport report(count);
    {
        // The folder the list was read from, never its path resolved again.
        const int folder = m_window.FileListFolder();
        const ShareSafety safety = ShareSafety::Of(folder);
        if (safety.NeedsConsent() && !m_allowUnsafeShare) {
            SetListsEnabled(true);
            m_window.ShowMessage("Nothing was renamed: the folder " + m_window.FileListPath() +
                                 " " + safety.Risk() + ". " + std::string(ShareSafety::kAlone));
            return;
        }
        const FolderLock lock(m_calls, folder);
        ChangeList changeList(folder, m_calls);
        NoReplaceRename renamer(m_calls, folder);
        renamer.Trust(safety.Ways(m_allowUnsafeShare));
        RunJournal journal(m_journal, m_window.FileListPath(), m_calls, folder);
        // The list is not refreshed during the loop: the entries read are the names the run
        // began with, even after earlier entries have their new names.
        for (std::size_t i = 0; i < count; ++i) {
            const std::string entry = m_window.FileListEntry(i);
            const std::string newName = NewNameFor(baseName, i, entry);
            if (folder < 0) {
                report.Kept(entry, newName, "the folder could not be opened");
            } else if (!base::IsPlainFileName(entry) || !base::IsPlainFileName(newName)) {
                report.Kept(entry, newName, "not a plain file name");
            } else if (changeList.IsThisList(folder, entry,
                                             ChangeList::NamesTheList(entry) &&
                                                 changeList.IsOpen() && renamer.FoldsCase())) {
                report.WasTheList();
            } else {
                // Taken before the rename: a file that another program put in its place
                // meanwhile then never matches, so an undo leaves it alone.
                const bool moves = entry != newName;
                FileIdentity identity;
                if (moves && journal.Recording()) {
                    FileIdentity::Take(m_calls, folder, entry.c_str(), journal.Way(), identity);
                }
                if (const int rc = renamer.Rename(entry, newName); rc == 0) {
                    report.Renamed();
                    if (moves) {
                        journal.Add(entry, newName, identity);
                    }
                } else if (!renamer.Stranded().empty()) {
                    report.Kept(entry, newName,
                                "it was left under the hidden name " + renamer.Stranded());
                } else {
                    // Some file systems answer ENOENT for a new name they cannot hold.
                    struct stat st;
                    const bool oldThere =
                        rc == ENOENT && m_calls.StatNoFollow(folder, entry.c_str(), st) == 0;
                    report.Kept(entry, newName, RunReport::WhyKept(rc, oldThere));
                }
            }
            changeList.AddLine(entry, newName);
        }
        changeList.Close();
        journal.Close();
        report.SetChangeList(changeList.GetState(), changeList.Error());
        report.SetJournal(journal.GetState(), journal.Error(), journal.Recorded());
    }

    EndLikeARun();
    if (!report.Succeeded()) {
        m_window.ShowMessage(report.Message());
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
    return m_journal != nullptr &&
           m_journal->StateOf(m_window.FileListPath()) == JournalStore::LastRun::ToUndo;
}

UndoReport RenameEngine::UndoLastRename() {
    const std::string path = m_window.FileListPath();
    if (m_journal == nullptr) {
        UndoReport none(path);
        m_window.ShowMessage(none.Message());
        return none;
    }
    SetListsEnabled(false);
    UndoReport report = LastRunUndo(m_calls, *m_journal, path, m_window.FileListFolder()).Undo();
    if (report.Done()) {
        EndLikeARun();
    } else {
        SetListsEnabled(true);
    }
    if (const std::string message = report.Message(); !message.empty()) {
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
