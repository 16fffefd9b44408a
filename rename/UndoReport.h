#pragma once

#include "ChangeList.h"
#include "KeptFiles.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace nomvex::rename {

// What an undo did, told in one plain message: that there was nothing to undo, why it was
// refused, or how many of the last run's renames were undone and, for the files that kept
// their new names, the first few reasons; and whether the change list is missing or
// incomplete.
class UndoReport {
public:
    enum class Outcome {
        NothingToUndo,
        AlreadyUndone,
        Dropped,     // the last run's journal was dropped to keep within the bounds
        Unreadable,  // the last run's journal cannot be read
        Refused,     // nothing was touched; Why says why
        Done,        // the renames were gone through
    };
    explicit UndoReport(std::string folderPath) : m_path(std::move(folderPath)) {}

    void SetOutcome(Outcome outcome, std::string why = {});
    void SetRecorded(std::size_t recorded) { m_recorded = recorded; }
    void Undone() { ++m_undone; }
    void Kept(std::string_view newName, std::string_view oldName, std::string reason);
    void SetChangeList(ChangeList::State state, int error);
    // The undo gave a file back the name files.txt, which the change list would have emptied.
    void ListNameGivenBack() { m_listNameGivenBack = true; }
    void SetJournalError(int error) { m_journalError = error; }

    Outcome GetOutcome() const { return m_outcome; }
    bool Done() const { return m_outcome == Outcome::Done; }
    std::size_t UndoneCount() const { return m_undone; }
    std::size_t KeptCount() const { return m_kept.Count(); }
    // Something the user asked for could not be done: a refusal, a journal that is gone or
    // unreadable, a file that kept its new name, a change list not written whole.
    bool Failed() const;
    // Empty after an undo that gave every file its old name back.
    std::string Message() const;

private:
    std::string m_path;
    Outcome m_outcome = Outcome::NothingToUndo;
    std::string m_why;
    std::size_t m_recorded = 0;
    std::size_t m_undone = 0;
    KeptFiles m_kept;
    // Complete also while no list was written.
    ChangeList::State m_list = ChangeList::State::Complete;
    int m_listError = 0;
    bool m_listNameGivenBack = false;
    int m_journalError = 0;
};

}  // namespace nomvex::rename
