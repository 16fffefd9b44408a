/*
 * Collects the outcome of a run's renames as they happen and turns the totals into one message at
 * the end. The functions that take outcomes only count and store; Message does the wording, and
 * says nothing when Succeeded holds and no other program's file has to be told of. A refusal
 * replaces the whole message. Otherwise the text grows sentence by sentence, each later one
 * bringing its own leading space, so that one can be left out without touching its neighbours. The
 * Why functions give clauses without a closing stop, which the sentence around them adds.
 */
#include "RunReport.h"

#include "JournalStore.h"

#include <cerrno>
#include <cstring>

namespace nomvex::rename {

namespace {

std::string Files(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " file" : " files");
}

}  // namespace

void RunReport::Kept(std::string_view oldName, std::string_view newName, std::string reason) {
    m_kept.Add(oldName, newName, std::move(reason));
}

void RunReport::RenameFailed(std::string_view oldName, std::string_view newName, int error,
                             bool oldStillThere) {
    // ENOENT alone does not prove the file gone. With the old name still there the error falls
    // through to WhyKept, which blames the new name; only with the old name missing too is the
    // file counted as gone.
    if (error == ENOENT && !oldStillThere) {
        Gone(oldName);
    } else if (FateUnknown(error)) {
        // FateUnknown lets only EIO and ENOTCONN through, so the second text stands for ENOTCONN.
        // A code added there would get that text as well, unless this choice grows with it.
        m_unknown.Add(
            oldName, newName,
            error == EIO ? "an input/output error" : "the file system's program or server is gone");
    } else {
        m_kept.Add(oldName, newName, WhyKept(error, oldStillThere));
    }
}

void RunReport::Gone(std::string_view oldName) {
    // Names stop at kNamed but the count goes on, so m_goneCount is never below m_gone.size() and
    // Message can subtract the two to say how many more there were.
    if (m_gone.size() < KeptFiles::kNamed) {
        m_gone.emplace_back(oldName);
    }
    ++m_goneCount;
}

void RunReport::OtherFile(std::string_view oldName, std::string_view where) {
    const std::string name(oldName);
    if (where == oldName) {
        m_others.push_back(" Another program put a file under the name " + name +
                           " during the run; it has that name.");
    } else {
        // Only this branch makes Succeeded false; a file that has its name back leaves a success a
        // success.
        m_otherHidden = true;
        m_others.push_back(" Another program put a file under the name " + name +
                           " during the run, and the name was taken again before that file "
                           "could have it back: it is under the hidden name " +
                           std::string(where) + ".");
    }
}

bool RunReport::FateUnknown(int error) {
    return error == EIO || error == ENOTCONN;
}

void RunReport::SetChangeList(ChangeList::State state, int error) {
    m_list = state;
    m_listError = error;
}

void RunReport::SetJournal(RunJournal::State state, int error, std::size_t recorded) {
    m_journal = state;
    m_journalError = error;
    m_journaled = recorded;
}

bool RunReport::Succeeded() const {
    // m_renamed is not compared with m_listed, because the change list may be among the listed
    // files and keeps its name. Failure is read from the counts of what went wrong instead. A
    // journal that is Off does not count against the run.
    return m_refusal.empty() && !m_listAwaits && m_notTried == 0 && m_kept.Count() == 0 &&
           m_unknown.Count() == 0 && m_goneCount == 0 && !m_otherHidden &&
           m_list == ChangeList::State::Complete &&
           m_journal != RunJournal::State::NotCreated && m_journal != RunJournal::State::Incomplete;
}

std::string RunReport::Message() const {
    if (!m_refusal.empty()) {
        return m_refusal;
    }
    // m_others is asked too, because a file that got its name back does not fail the run but still
    // has to be told of.
    if (Succeeded() && m_others.empty()) {
        return {};
    }
    std::string text;
    // With 10 listed, 4 renamed and 6 not tried this gives "renamed 4 of the 10 files listed; 6
    // were not tried." Files that failed before the stop are told further down, as for a full run.
    if (m_notTried > 0) {
        text = "The run was stopped: renamed " + std::to_string(m_renamed) + " of the " +
               Files(m_listed) + " listed; " + std::to_string(m_notTried) +
               (m_notTried == 1 ? " was" : " were") + " not tried.";
        if (m_theList) {
            text += " The list of changes, files.txt, keeps its own name.";
        }
        // The reason is added as it stands, so it has to bring its own full stop.
        if (!m_noUndo.empty()) {
            text += " Undo is not available here: " + m_noUndo;
        }
    } else {
        text = std::string(m_dryRun ? "A run would rename " : "Renamed ") +
               std::to_string(m_renamed) + " of the " + Files(m_listed) + " listed";
        if (m_theList) {
            text += m_dryRun ? "; the list of changes, files.txt, would keep its own name."
                             : "; the list of changes, files.txt, keeps its own name.";
        } else {
            text += ".";
        }
    }
    if (const std::size_t kept = m_kept.Count(); kept > 0) {
        const char* keep =
            m_dryRun ? (kept == 1 ? " would keep its old name: " : " would keep their old names: ")
                     : (kept == 1 ? " kept its old name: " : " kept their old names: ");
        text += " " + std::to_string(kept) + keep + m_kept.Text() + ".";
    }
    if (const std::size_t unknown = m_unknown.Count(); unknown > 0) {
        // The subject is the fate, one for one file or many.
        text += " The fate of " + Files(unknown) + " is unknown: " + m_unknown.Text() + ". " +
                (unknown == 1 ? "It" : "Each") + " may have its old name, its new name or both.";
    }
    if (m_goneCount > 0) {
        text += m_goneCount == 1 ? " The file " : " The files ";
        const std::size_t more = m_goneCount - m_gone.size();
        for (std::size_t i = 0; i < m_gone.size(); ++i) {
            // The last name takes " and " only when no count follows, as the count brings its own:
            // three names give "a, b and c", and the same three with two more give "a, b, c and 2
            // more".
            const bool last = i + 1 == m_gone.size() && more == 0;
            text += (i == 0 ? "" : last ? " and " : ", ") + m_gone[i];
        }
        if (more > 0) {
            text += " and " + std::to_string(more) + " more";
        }
        text += m_dryRun ? (m_goneCount == 1 ? " is gone." : " are gone.")
                         : (m_goneCount == 1 ? " was gone." : " were gone.");
    }
    for (const std::string& other : m_others) {
        text += other;
    }
    text += ChangeListText(m_list, m_listError, m_dryRun);
    if (m_listAwaits) {
        text += " The list of changes is written under the hidden name " +
                std::string(ChangeList::kHiddenName) +
                ", and becomes files.txt if the folder answers again before the program ends.";
    }
    if (m_journal == RunJournal::State::NotCreated) {
        text += " The journal for undo could not be written: " + WhyNoJournal(m_journalError) +
                "; this run cannot be undone.";
    } else if (m_journal == RunJournal::State::Incomplete) {
        text += " The journal for undo is incomplete: " + WhyNoJournal(m_journalError) +
                "; an undo can give their old names back to the first " + Files(m_journaled) +
                " renamed only.";
    }
    return text;
}

std::string RunReport::ChangeListText(ChangeList::State state, int error, bool dryRun) {
    if (state == ChangeList::State::NotCreated) {
        return std::string(" The list of changes, files.txt, ") +
               (dryRun ? "cannot" : "could not") + " be created: " + WhyNoList(error) + ".";
    }
    if (state == ChangeList::State::Incomplete) {
        return " The list of changes, files.txt, is incomplete: " + WhyNoList(error) + ".";
    }
    return {};
}

std::string RunReport::WhyKept(int error, bool oldStillThere) {
    switch (error) {
        case EEXIST:
        case ENOTEMPTY:
            return "the name is taken";
        case EINVAL:
        case EILSEQ:
            return "not a valid name on this file system";
        case ENOENT:
            return oldStillThere ? "not a valid name on this file system"
                                 : "the file is no longer there";
        case ENAMETOOLONG:
            return "too long for this file system";
        case EROFS:
            return "read-only medium";
        case EBUSY:
        case ETXTBSY:
            return "in use";
        case EPERM:
        case EACCES:
            return "not permitted";
        case ENOSPC:
        case EDQUOT:
            return "no space left";
        default:
            return std::strerror(error);
    }
}

std::string RunReport::WhyNoJournal(int error) {
    switch (error) {
        // The store's own codes share one int with errno, so they have to differ from the errno
        // values handled here and in WhyNoList, or a system error would be told as one of these.
        case JournalStore::kNoPlace:
            return "neither XDG_STATE_HOME nor HOME names a folder for it";
        case JournalStore::kNotPrivate:
            return "a folder of the journal is no private folder of this user";
        case JournalStore::kNoSlot:
            return "the journals of other folders hold every place for this folder's";
        case JournalStore::kTooLarge:
            return "a run's journal may take at most 64 MiB";
        case ENOENT:
        case ENOTDIR:
            return "its folder could not be made";
        default:
            // The remaining errors, a full disk for instance, read the same for both files. ENOENT
            // and ENOTDIR are caught above because WhyNoList would speak of a folder that could
            // not be opened, not of one that could not be made.
            return WhyNoList(error);
    }
}

std::string RunReport::WhyNoList(int error) {
    switch (error) {
        case ChangeList::kNotRegular:
            return "files.txt is there and is not a plain file";
        case ENOSPC:
            return "the disk is full";
        case EDQUOT:
            return "the disk quota is used up";
        case EROFS:
            return "read-only medium";
        case EIO:
            return "an input/output error";
        case EPERM:
        case EACCES:
            return "not permitted";
        case ENOENT:
        case ENOTDIR:
        case EBADF:
            return "the folder could not be opened";
        default:
            return std::strerror(error);
    }
}

}  // namespace nomvex::rename
