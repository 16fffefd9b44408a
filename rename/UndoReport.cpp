#include "UndoReport.h"

#include "RunReport.h"

namespace nomvex::rename {

namespace {

std::string Renames(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " rename" : " renames");
}

}  // namespace

void UndoReport::SetOutcome(Outcome outcome, std::string why) {
    m_outcome = outcome;
    m_why = std::move(why);
}

void UndoReport::Kept(std::string_view newName, std::string_view oldName, std::string reason) {
    m_kept.Add(newName, oldName, std::move(reason));
}

void UndoReport::SetChangeList(ChangeList::State state, int error) {
    m_list = state;
    m_listError = error;
}

bool UndoReport::Failed() const {
    switch (m_outcome) {
        case Outcome::NothingToUndo:
        case Outcome::AlreadyUndone:
            return false;
        case Outcome::Dropped:
        case Outcome::Unreadable:
        case Outcome::Refused:
            return true;
        case Outcome::Done:
            break;
    }
    return m_kept.Count() > 0 || m_journalError != 0 || m_listNameGivenBack ||
           m_list != ChangeList::State::Complete;
}

std::string UndoReport::Message() const {
    const std::string last = "The last rename in " + m_path;
    switch (m_outcome) {
        case Outcome::NothingToUndo:
            return "There is no rename to undo in " + m_path + ".";
        case Outcome::AlreadyUndone:
            return last + " was undone already; an undo never goes further back.";
        case Outcome::Dropped:
            return last +
                   " can no longer be undone: its journal was dropped to keep the journal "
                   "within its bounds.";
        case Outcome::Unreadable:
            return last + " cannot be undone: its journal cannot be read (" + m_why + ").";
        case Outcome::Refused:
            return last + " cannot be undone: " + m_why + " Nothing was changed.";
        case Outcome::Done:
            break;
    }
    if (!Failed()) {
        return {};
    }
    std::string text = "Undid " + std::to_string(m_undone) + " of the " + Renames(m_recorded) +
                       " of the last run.";
    if (const std::size_t kept = m_kept.Count(); kept > 0) {
        text += " " + std::to_string(kept) +
                (kept == 1 ? " file kept its new name: " : " files kept their new names: ") +
                m_kept.Text() + ".";
    }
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
