#pragma once

#include "ChangeList.h"
#include "KeptFiles.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nomvex::rename {

// What an undo did, told in one plain message: that there was nothing (left) to undo, why it
// was refused, or how many of a run's renames were undone and, for the files that kept their
// new names, the first few reasons, whether they stay so for good or are pending (a later
// undo tries them again, and the runs before wait for them); how many renames its journal
// could not read; and whether the change list is missing or incomplete.
class UndoReport {
public:
    enum class Outcome {
        NothingToUndo,
        NothingLeft,     // every kept run was undone as far as it goes
        NothingEarlier,  // skipping pending files, no earlier run is left
        Dropped,         // the run's journal was dropped to keep within the bounds
        Unreadable,      // the run's journal cannot be read
        DamagedIndex,    // the folder's index cannot be read; Why names it
        Refused,         // nothing was touched; Why says why
        Done,            // the renames were gone through
    };
    explicit UndoReport(std::string folderPath) : m_path(std::move(folderPath)) {}

    void SetOutcome(Outcome outcome, std::string why = {});
    // Which run: how many of the folder's runs are newer (0: its last run).
    void SetPlace(std::size_t place) { m_place = place; }
    // The run's sound records, and how many of them earlier undos had done with.
    void SetRecorded(std::size_t recorded, std::size_t settledBefore = 0) {
        m_recorded = recorded;
        m_settledBefore = settledBefore;
    }
    // Renames the journal lost: a number from its closing record, or nothing without one.
    void SetUnread(std::optional<std::uint64_t> unread) { m_unread = unread; }
    // An older run still has files to give back.
    void SetEarlier(bool earlier) { m_earlier = earlier; }
    // Runs with pending files passed over.
    void SetSkipped(std::size_t skipped) { m_skipped = skipped; }
    void Undone() { ++m_undone; }
    // For good: gone, replaced, its identity unknown.
    void Kept(std::string_view newName, std::string_view oldName, std::string reason);
    // For now: a later undo tries it again.
    void Pending(std::string_view newName, std::string_view oldName, std::string reason);
    void SetChangeList(ChangeList::State state, int error);
    // The undo gave a file back the name files.txt, which the change list would have emptied.
    void ListNameGivenBack() { m_listNameGivenBack = true; }
    void SetJournalError(int error) { m_journalError = error; }
    // The undo was cancelled with notTried of the run's files not yet tried.
    void Stopped(std::size_t notTried) { m_notTried = notTried; }

    Outcome GetOutcome() const { return m_outcome; }
    bool Done() const { return m_outcome == Outcome::Done; }
    std::size_t UndoneCount() const { return m_undone; }
    std::size_t KeptCount() const { return m_kept.Count() + m_pending.Count(); }
    std::size_t NotTriedCount() const { return m_notTried; }
    // Pending files, or files a cancelled undo did not try, hold back an older run, which an
    // undo that skips them would reach.
    bool BlocksEarlier() const { return (m_pending.Count() > 0 || m_notTried > 0) && m_earlier; }
    // Something the user asked for could not be done: a refusal, a journal that is gone or
    // unreadable, a file that kept its new name, a change list not written whole.
    bool Failed() const;
    // Empty after an undo that gave every file its old name back.
    std::string Message() const;
    // "1 file has its old name again", "2 files have their old names again".
    std::string UndoneText() const;

private:
    // "The last rename in FOLDER", "The 2nd last rename in FOLDER", ...
    std::string RunText() const;

    std::string m_path;
    Outcome m_outcome = Outcome::NothingToUndo;
    std::string m_why;
    std::size_t m_place = 0;
    std::size_t m_recorded = 0;
    std::size_t m_settledBefore = 0;
    std::optional<std::uint64_t> m_unread = 0;
    bool m_earlier = false;
    std::size_t m_skipped = 0;
    std::size_t m_undone = 0;
    KeptFiles m_kept;
    KeptFiles m_pending;
    // Complete also while no list was written.
    ChangeList::State m_list = ChangeList::State::Complete;
    int m_listError = 0;
    bool m_listNameGivenBack = false;
    int m_journalError = 0;
    std::size_t m_notTried = 0;
};

}  // namespace nomvex::rename
