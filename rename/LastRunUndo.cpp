#include "LastRunUndo.h"

#include "ChangeList.h"
#include "FileCalls.h"
#include "FileIdentity.h"
#include "FolderLock.h"
#include "JournalStore.h"
#include "NoReplaceRename.h"
#include "RunReport.h"
#include "ShareSafety.h"

#include <sys/stat.h>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nomvex::rename {

UndoReport LastRunUndo::Undo() {
    UndoReport report(m_path);
    if (m_dirfd < 0) {
        report.SetOutcome(UndoReport::Outcome::Refused, "the folder cannot be opened.");
        return report;
    }
    const FolderLock lock(m_calls, m_dirfd);
    JournalStore::Loaded loaded = m_store.LoadLastRun(m_path);
    switch (loaded.state) {
        case JournalStore::LastRun::None:
            report.SetOutcome(UndoReport::Outcome::NothingToUndo);
            return report;
        case JournalStore::LastRun::Undone:
            report.SetOutcome(UndoReport::Outcome::AlreadyUndone);
            return report;
        case JournalStore::LastRun::Dropped:
            report.SetOutcome(UndoReport::Outcome::Dropped);
            return report;
        case JournalStore::LastRun::Unreadable:
            report.SetOutcome(
                UndoReport::Outcome::Unreadable,
                loaded.error == EILSEQ ? "it is damaged" : RunReport::WhyNoList(loaded.error));
            return report;
        case JournalStore::LastRun::ToUndo:
            break;
    }
    const RunRecords& run = *loaded.records;
    if (run.Way() == FileIdentity::Way::Unconfirmable) {
        report.SetOutcome(
            UndoReport::Outcome::Refused,
            std::string("on this file system (") + FileIdentity::TypeName(run.FsType()) +
                ") files have neither lasting handles nor stable inode numbers, so nothing can "
                "confirm that a file is still the one renamed.");
        return report;
    }
    if (run.Count() == 0) {
        report.SetOutcome(UndoReport::Outcome::Refused,
                          "the run was cut short before its journal held any of its renames.");
        return report;
    }
    // Taken the run's way: what the file system gives may have changed since (a new kernel).
    FileIdentity folderNow;
    if (FileIdentity::TakeFolder(m_calls, m_dirfd, run.Way(), folderNow) != 0 ||
        !(folderNow == run.Folder())) {
        report.SetOutcome(UndoReport::Outcome::Refused,
                          "the folder there now is not the folder that was renamed in.");
        return report;
    }

    report.SetOutcome(UndoReport::Outcome::Done);
    report.SetRecorded(run.Count());
    NoReplaceRename renamer(m_calls, m_dirfd);
    // The run it undoes was made there with the user's consent where the share needed it.
    renamer.Trust(ShareSafety::Of(m_dirfd).Ways(true));
    // The new and the old name of each file undone, viewing the run's bytes.
    std::vector<std::pair<std::string_view, std::string_view>> undone;
    bool listNameGivenBack = false;
    // The last rename first: a name that a later rename took may be an earlier one's old name.
    for (std::size_t i = run.Count(); i-- > 0;) {
        const RunRecords::Record record = run.At(i);
        const std::string newName(record.newName), oldName(record.oldName);
        FileIdentity now;
        const int found = FileIdentity::Take(m_calls, m_dirfd, newName.c_str(), run.Way(), now);
        if (record.identity.GetKind() == FileIdentity::Kind::None) {
            report.Kept(newName, oldName, "its identity was not recorded");
        } else if (found == ENOENT) {
            report.Kept(newName, oldName, "the file is no longer there");
        } else if (found != 0) {
            report.Kept(newName, oldName, RunReport::WhyKept(found, false));
        } else if (!(now == record.identity)) {
            report.Kept(newName, oldName, "another file has that name now");
        } else if (const int rc = renamer.Rename(newName, oldName); rc == 0) {
            report.Undone();
            undone.emplace_back(record.newName, record.oldName);
            // Writing the list would empty the file that got that name back.
            listNameGivenBack = listNameGivenBack || oldName == ChangeList::kFileName ||
                                (ChangeList::NamesTheList(oldName) && renamer.FoldsCase());
        } else if (!renamer.Stranded().empty()) {
            report.Kept(newName, oldName,
                        "it was left under the hidden name " + renamer.Stranded());
        } else if (rc == EEXIST || rc == ENOTEMPTY) {
            report.Kept(newName, oldName, "its old name is taken");
        } else {
            struct stat st;
            const bool there =
                rc == ENOENT && m_calls.StatNoFollow(m_dirfd, newName.c_str(), st) == 0;
            report.Kept(newName, oldName, RunReport::WhyKept(rc, there));
        }
    }
    report.SetJournalError(m_store.MarkUndone(m_path, loaded.id));

    if (listNameGivenBack) {
        report.ListNameGivenBack();
    } else if (!undone.empty()) {
        ChangeList list(m_dirfd, m_calls);
        for (const auto& [from, to] : undone) {
            list.AddLine(from, to);
        }
        list.Close();
        report.SetChangeList(list.GetState(), list.Error());
    }
    return report;
}

}  // namespace nomvex::rename
