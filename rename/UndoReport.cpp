/*
 * Gathers what an undo did and words it as one message. The outcome decides the path: those other
 * than Done answer at once with a text of their own, and only Done goes on to the counts, where an
 * undo with nothing to complain of gives an empty message. Each later sentence brings its own
 * leading space, so any of them can be left out. The wording for change list and journal errors is
 * borrowed from RunReport, so that a run and its undo speak alike.
 */
#include "UndoReport.h"

#include "RunReport.h"

namespace nomvex::rename {

namespace {

// "1 rename", "2 renames"
std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// "2nd", "3rd", "11th", "22nd"
std::string Ordinal(std::size_t n) {
    const std::size_t tens = n % 100, ones = n % 10;
    // The last two digits are tested first, for the teens: 112 leaves 12 and gives "112th", while
    // 121 leaves 21, whose last digit gives "121st".
    const char* end = tens >= 11 && tens <= 13 ? "th"
                      : ones == 1              ? "st"
                      : ones == 2              ? "nd"
                      : ones == 3              ? "rd"
                                               : "th";
    return std::to_string(n) + end;
}

}  // namespace

void UndoReport::SetOutcome(Outcome outcome, std::string why) {
    m_outcome = outcome;
    m_why = std::move(why);
}

void UndoReport::Kept(std::string_view newName, std::string_view oldName, std::string reason) {
    // The new name comes first, the other way round from RunReport::Kept, since an undo renames
    // from the new name to the old.
    m_kept.Add(newName, oldName, std::move(reason));
}

void UndoReport::Pending(std::string_view newName, std::string_view oldName, std::string reason) {
    m_pending.Add(newName, oldName, std::move(reason));
}

void UndoReport::SetChangeList(ChangeList::State state, int error) {
    m_list = state;
    m_listError = error;
}

bool UndoReport::Failed() const {
    switch (m_outcome) {
        // Having nothing to undo is no failure, yet Message has a sentence for each of these
        // three: false here does not mean an empty message.
        case Outcome::NothingToUndo:
        case Outcome::NothingLeft:
        case Outcome::NothingEarlier:
            return false;
        case Outcome::Dropped:
        case Outcome::Unreadable:
        case Outcome::DamagedIndex:
        case Outcome::Refused:
            return true;
        case Outcome::Done:
            break;
    }
    // m_unread may hold no number at all, when the journal has no closing count. An empty one
    // compares unequal to zero, so an unknown number of unread renames is a failure just as a
    // known one is.
    return m_notTried > 0 || m_kept.Count() > 0 || m_pending.Count() > 0 ||
           m_unread != std::uint64_t{0} || m_journalError != 0 || m_listNameGivenBack ||
           m_list != ChangeList::State::Complete;
}

std::string UndoReport::RunText() const {
    // m_place counts back from zero: 0 gives "The last", 1 gives "The 2nd last".
    return (m_place == 0 ? std::string("The last") : "The " + Ordinal(m_place + 1) + " last") +
           " rename in " + m_path;
}

std::string UndoReport::UndoneText() const {
    return m_undone == 1 ? "1 file has its old name again"
                         : std::to_string(m_undone) + " files have their old names again";
}

std::string UndoReport::Message() const {
    switch (m_outcome) {
        case Outcome::NothingToUndo:
            return "There is no rename to undo in " + m_path + ".";
        case Outcome::NothingLeft:
            return "There is nothing left to undo in " + m_path +
                   ": every run kept for it was undone as far as it goes.";
        case Outcome::NothingEarlier:
            return "There is no earlier run to undo in " + m_path +
                   ": the runs left wait for pending files only.";
        case Outcome::Dropped:
            return RunText() +
                   " can no longer be undone: its journal was dropped to keep the journal "
                   "within its bounds.";
        case Outcome::Unreadable:
            // Here m_why stands in brackets and needs no full stop. The two outcomes below go on
            // with a new sentence after it, so there it has to bring its own.
            return RunText() + " cannot be undone: its journal cannot be read (" + m_why + ").";
        case Outcome::DamagedIndex:
            return "The renames in " + m_path + " cannot be undone: " + m_why +
                   " Nothing was changed; the folder's next run starts a new index.";
        case Outcome::Refused:
            return RunText() + " cannot be undone: " + m_why + " Nothing was changed.";
        case Outcome::Done:
            break;
    }
    if (!Failed()) {
        return {};
    }
    const std::string run =
        m_place == 0 ? "the last run" : "the " + Ordinal(m_place + 1) + " last run";
    std::string text = (m_notTried > 0 ? "The undo was stopped: undid " : "Undid ") +
                       std::to_string(m_undone) + " of the ";
    if (m_settledBefore == 0) {
        text += Count(m_recorded, "rename", "renames") + " of " + run;
    } else {
        // With 10 renames recorded and 4 settled before, the total told is 6. m_settledBefore must
        // not exceed m_recorded, as the unsigned difference would wrap.
        text +=
            Count(m_recorded - m_settledBefore, "rename", "renames") + " still to undo in " + run;
    }
    if (m_skipped > 0) {
        text +=
            ", passing over " + Count(m_skipped, "later run", "later runs") + " with pending files";
    }
    text += ".";
    if (const std::size_t kept = m_kept.Count(); kept > 0) {
        text += " " + std::to_string(kept) +
                (kept == 1 ? " file kept its new name: " : " files kept their new names: ") +
                m_kept.Text() + ".";
    }
    if (const std::size_t pending = m_pending.Count(); pending > 0) {
        text += " " + Count(pending, "file", "files") +
                " could not go back for now: " + m_pending.Text() + "; a later undo tries " +
                (pending == 1 ? "it" : "them") + " again.";
    }
    if (m_notTried > 0) {
        text += " " + std::to_string(m_notTried) + (m_notTried == 1 ? " file was" : " files were") +
                " not tried; a later undo tries " + (m_notTried == 1 ? "it." : "them.");
    }
    if (m_pending.Count() > 0 || m_notTried > 0) {
        if (m_earlier) {
            text += " The runs before wait until then, or until an undo skips pending files.";
        }
    }
    // Tests for a missing number, not for zero. Zero means that no rename of the run went unread,
    // and neither branch adds a sentence.
    if (!m_unread) {
        text += " Its journal could not be read past its first " +
                Count(m_recorded, "rename", "renames") +
                " and holds no closing count (the run was cut short or the journal damaged): "
                "the next rename, if the run made more, and the rest keep their new names.";
    } else if (*m_unread > 0) {
        text += " " + Count(static_cast<std::size_t>(*m_unread), "rename", "renames") +
                " of the run could not be read from its journal; " +
                (*m_unread == 1 ? "that file keeps its new name."
                                : "those files keep their new names.");
    }
    // Takes the place of the sentence about the list's state, so files.txt is told of only once.
    if (m_listNameGivenBack) {
        text +=
            " The list of changes, files.txt, was not written: the undo gave that name back to a "
            "file.";
    } else {
        text += RunReport::ChangeListText(m_list, m_listError);
    }
    if (m_journalError != 0) {
        text += " The journal could not note the undo (" + RunReport::WhyNoJournal(m_journalError) +
                "); a second undo would find these files gone from their new names and leave them.";
    }
    return text;
}

}  // namespace nomvex::rename
