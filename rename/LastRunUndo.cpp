/*
 * Takes the folder's lock, loads the run the journal offers, and answers every state but ToUndo
 * and Pending without a rename. For those two it walks the run's records backwards and gives each
 * file it tries one of three ends: undone, staying for good, or waiting for a later undo. The
 * first two set the record's flag in settled, the last sets pending. Both go to the journal
 * through SaveUndo after the loop, and only then is the change list written, from the names
 * collected in undone.
 */
#include "LastRunUndo.h"

#include "CancelToken.h"
#include "ChangeList.h"
#include "FileCalls.h"
#include "FileIdentity.h"
#include "FolderLock.h"
#include "JournalStore.h"
#include "NoReplaceRename.h"
#include "RunProgress.h"
#include "RunReport.h"
#include "ShareSafety.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nomvex::rename {

namespace {

// Failures that may pass: a later undo tries the file again.
bool ForNow(int error) {
    // An error outside this list, such as EIO, makes the caller settle the file, and no later undo
    // tries it.
    switch (error) {
        case EROFS:
        case EACCES:
        case EPERM:
        case EBUSY:
        case ETXTBSY:
        case EAGAIN:
        case EINTR:
        case ENOSPC:
        case EDQUOT:
        case ENOMEM:
        case EEXIST:
        case ENOTEMPTY:
            return true;
        default:
            return false;
    }
}

std::string WhyUnreadable(int error) {
    if (error == EILSEQ) {
        return "it is damaged";
    }
    if (error == JournalStore::kOlderFormat) {
        return "it was written by an earlier version of Nomvex Pro, whose journals this version "
               "does not read";
    }
    return RunReport::WhyNoList(error);
}

}  // namespace

UndoReport LastRunUndo::Undo() {
    UndoReport report(m_path);
    if (m_dirfd < 0) {
        report.SetOutcome(UndoReport::Outcome::Refused, "the folder cannot be opened.");
        return report;
    }
    // The lock object lives until Undo returns, so the load, the renames, the journal's update and
    // the change list all come within its life.
    const FolderLock lock(m_calls, m_dirfd);
    JournalStore::Loaded loaded = m_store.LoadRun(m_path, m_skipPending);
    report.SetPlace(loaded.place);
    report.SetEarlier(loaded.earlier);
    report.SetSkipped(loaded.skipped);
    // A run that no undo can ever work on is done with, so that the next undo reaches the
    // run before it.
    const auto settleAll = [&] {
        // The flags are empty because neither caller has records to flag: the run was unreadable
        // or held none.
        report.SetJournalError(m_store.SaveUndo(m_path, loaded.id, {}, false));
    };
    switch (loaded.state) {
        case JournalStore::LastRun::None:
            report.SetOutcome(UndoReport::Outcome::NothingToUndo);
            return report;
        case JournalStore::LastRun::NothingLeft:
            // Runs passed over for their pending files still have something to give back, so the
            // report must not say that nothing is left.
            report.SetOutcome(loaded.skipped > 0 ? UndoReport::Outcome::NothingEarlier
                                                 : UndoReport::Outcome::NothingLeft);
            return report;
        case JournalStore::LastRun::Dropped:
            report.SetOutcome(UndoReport::Outcome::Dropped);
            return report;
        case JournalStore::LastRun::DamagedIndex: {
            const std::string why = loaded.error == EILSEQ ? "is damaged."
                                    : loaded.error == JournalStore::kOlderFormat
                                        ? "was written by an earlier version of Nomvex Pro, "
                                          "whose journals this version does not read."
                                        : "cannot be read (" + WhyUnreadable(loaded.error) + ").";
            report.SetOutcome(
                UndoReport::Outcome::DamagedIndex,
                "the journal's index of the folder, " + loaded.indexFile + ", " + why);
            return report;
        }
        case JournalStore::LastRun::Unreadable:
            report.SetOutcome(UndoReport::Outcome::Unreadable, WhyUnreadable(loaded.error));
            // Damage and an older format do not pass, so the run is closed; after another error,
            // such as EIO, it is left for a later undo to read.
            if (loaded.error == EILSEQ || loaded.error == JournalStore::kOlderFormat) {
                settleAll();
            }
            return report;
        case JournalStore::LastRun::ToUndo:
        case JournalStore::LastRun::Pending:
            break;
    }
    // Only the two states that come with records get here. The reference points into loaded, which
    // lives until Undo returns; the names collected in undone view its bytes.
    const RunRecords& run = *loaded.records;
    // Neither this refusal nor the one for another folder settles the run, so the journal keeps it
    // as it was.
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
        settleAll();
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

    std::vector<bool> settled = std::move(loaded.settled);
    const auto before = static_cast<std::size_t>(std::count(settled.begin(), settled.end(), true));
    report.SetOutcome(UndoReport::Outcome::Done);
    report.SetRecorded(run.Count(), before);
    if (loaded.state == JournalStore::LastRun::ToUndo && before == 0) {
        report.SetUnread(run.Unread());  // told once, by the run's first undo
    }
    NoReplaceRename renamer(m_calls, m_dirfd);
    // The run it undoes was made there with the user's consent where the share needed it. The
    // ways may point into the safety's share, which must outlive the renames.
    const ShareSafety safety = ShareSafety::Of(m_dirfd);
    renamer.Trust(safety.Ways(true));
    // The new and the old name of each file undone, viewing the run's bytes.
    std::vector<std::pair<std::string_view, std::string_view>> undone;
    bool listNameGivenBack = false;
    bool pending = false;
    // With 10 records of which 4 are settled, 6 are left to try.
    std::size_t toTry = run.Count() - before;
    if (m_progress != nullptr) {
        m_progress->SetTotal(toTry);
    }
    // The last rename first: a name that a later rename took may be an earlier one's old name.
    for (std::size_t i = run.Count(); i-- > 0;) {
        if (settled[i]) {
            continue;
        }
        if (m_cancel != nullptr && m_cancel->Cancelled()) {
            // The files not tried stay unsettled, and the run pending, so a later undo
            // takes them up where this one stopped.
            report.Stopped(toTry);
            pending = true;
            break;
        }
        // Lowered after the cancel check, so a stop counts the file it did not begin: with 6 to
        // try and 2 finished, Stopped gets 4.
        --toTry;
        const RunRecords::Record record = run.At(i);
        const std::string newName(record.newName), oldName(record.oldName);
        const auto stays = [&](std::string why) {
            report.Kept(newName, oldName, std::move(why));
            settled[i] = true;
        };
        // Leaves the record's flag unset, unlike stays, so that a later undo of this run tries the
        // file again.
        const auto waits = [&](std::string why) {
            report.Pending(newName, oldName, std::move(why));
            pending = true;
        };
        FileIdentity now;
        const int found = FileIdentity::Take(m_calls, m_dirfd, newName.c_str(), run.Way(), now);
        // Comes before the look-up's result: without a recorded identity no later undo could
        // confirm the file either, so even a passing error does not make it wait.
        if (record.identity.GetKind() == FileIdentity::Kind::None) {
            stays("its identity was not recorded");
        } else if (found == ENOENT) {
            stays("the file is no longer there");
        } else if (found != 0) {
            const std::string why = RunReport::WhyKept(found, false);
            ForNow(found) ? waits(why) : stays(why);
        } else if (!(now == record.identity)) {
            stays("another file has that name now");
        } else if (const int rc = renamer.Rename(newName, oldName); rc == 0) {
            report.Undone();
            settled[i] = true;
            // Takes the record's own views, since the strings newName and oldName end with this
            // iteration.
            undone.emplace_back(record.newName, record.oldName);
            // Writing the list would empty the file that got that name back.
            listNameGivenBack = listNameGivenBack || oldName == ChangeList::kFileName ||
                                (ChangeList::NamesTheList(oldName) && renamer.FoldsCase());
        } else if (!renamer.Stranded().empty()) {
            // Rename clears this name at each call, so it belongs to this file. It is tested
            // before EEXIST, which Rename may return here too: a later undo would look under the
            // new name, where the file no longer is.
            stays("it was left under the hidden name " + renamer.Stranded());
        } else if (rc == EEXIST || rc == ENOTEMPTY) {
            waits("its old name is taken");
        } else {
            // ENOENT with the new name still there has another cause than a missing file, so
            // WhyKept is told which case it is.
            struct stat st;
            const bool there =
                rc == ENOENT && m_calls.StatNoFollow(m_dirfd, newName.c_str(), st) == 0;
            const std::string why = RunReport::WhyKept(rc, there);
            ForNow(rc) ? waits(why) : stays(why);
        }
        // Undone, staying and waiting files all count here; records settled earlier were never
        // part of the total.
        if (m_progress != nullptr) {
            m_progress->FileDone();
        }
    }
    // Also reached after a cancel, so that files already given back are not tried again.
    report.SetJournalError(m_store.SaveUndo(m_path, loaded.id, settled, pending));

    if (listNameGivenBack) {
        report.ListNameGivenBack();
    } else if (!undone.empty()) {
        ChangeList list(m_dirfd, m_calls);
        for (const auto& [from, to] : undone) {
            // The lines follow the order of the undo, the run's last rename first, each from the
            // new name to the old.
            list.AddLine(from, to);
        }
        list.Close();
        report.SetChangeList(list.GetState(), list.Error());
    }
    return report;
}

}  // namespace nomvex::rename
