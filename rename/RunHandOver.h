#pragma once

#include "RunReport.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace nomvex::rename {

class ChangeList;
class RunJournal;

// A run on a thread of its own that a file system has stopped answering stays blocked in one
// call, perhaps for good. Between two files the run does its bookkeeping (the report, the
// journal, the change list) under this object's lock; another thread may then take over what
// the run gathered and write it out itself, while the run is blocked in its rename. Once taken
// over, the run touches none of it again and ends as soon as its call returns.
class RunHandOver {
public:
    // For the run, with the lock held (Lock).
    std::unique_lock<std::timed_mutex> Lock() { return std::unique_lock(m_mutex); }
    bool TakenOver() const { return m_taken; }
    // The run's pieces, valid until Detach; count is the number of entries listed.
    void Attach(RunReport& report, ChangeList& changeList, RunJournal& journal, std::size_t count);
    // The entry at index whose rename is under way, to newName.
    void Trying(std::size_t index, std::string entry, std::string newName);
    // The rename of Trying is over and told.
    void Tried() { m_trying = false; }
    void Detach();

    struct Taken {
        // Whether the run had listed its files and got to its renames; without it nothing was
        // renamed and nothing is written.
        bool started = false;
        // As the run's own report would say with the rename under way told as of unknown fate
        // and the entries after it not tried; the change list and the journal as written.
        RunReport report{0};
    };
    // From any other thread: waits at most wait for the run to be between two calls, and
    // writes out what it gathered: the journal closed, the change list's lines, that of the
    // rename under way with them, in its hidden file. told then has the report, with the list
    // not yet in place; the list is then renamed into place, which blocks as long as the
    // folder does (its rename waits behind the blocked one), and the report with the list's
    // final state is returned. Empty, and told not called, when the run ended first, or stayed
    // busy under the lock for the whole wait (blocked in a write of the list); the run then
    // writes out nothing after.
    std::optional<Taken> TakeOver(std::chrono::milliseconds wait,
                                  const std::function<void(const Taken&)>& told = {});

private:
    std::timed_mutex m_mutex;
    bool m_taken = false;
    bool m_ended = false;
    RunReport* m_report = nullptr;
    ChangeList* m_changeList = nullptr;
    RunJournal* m_journal = nullptr;
    std::size_t m_count = 0;
    std::size_t m_index = 0;
    bool m_trying = false;
    std::string m_entry, m_newName;
};

}  // namespace nomvex::rename
