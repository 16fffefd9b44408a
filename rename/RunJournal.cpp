#include "RunJournal.h"

#include "FileCalls.h"
#include "JournalStore.h"
#include "RunRecords.h"

namespace nomvex::rename {

RunJournal::RunJournal(JournalStore* store, std::string folderPath, FileCalls& folderCalls,
                       int dirfd)
    : m_store(store), m_path(std::move(folderPath)) {
    if (m_store != nullptr && dirfd >= 0) {
        m_way = FileIdentity::WayFor(folderCalls, dirfd, m_folder, m_fsType);
    }
}

RunJournal::~RunJournal() {
    Close();
}

bool RunJournal::Begin() {
    m_begun = true;
    if (const int rc = m_store->BeginRun(m_path, m_file, m_id); rc != 0) {
        m_failed = true;
        m_error = rc;
        return false;
    }
    // The header at once, so that a run killed before its first block still leaves a journal
    // that says whose it is.
    m_buffer = RunRecords::Header(m_path, m_way, m_fsType, m_folder, m_hiddenPrefix);
    Flush();
    m_buffer.reserve(kBlock + 1024);
    return !m_failed;
}

void RunJournal::Add(std::string_view oldName, std::string_view newName,
                     const FileIdentity& identity) {
    ++m_renamed;
    if (!Recording() || (!m_begun && !Begin())) {
        return;
    }
    const std::size_t before = m_buffer.size();
    RunRecords::AppendRecord(m_buffer, oldName, newName, identity);
    if (m_written + m_buffer.size() > m_store->Limits().totalBytes) {
        m_buffer.resize(before);
        Flush();
        // Kept open for the closing record, which tells the undo how many renames it lacks.
        m_full = m_file.IsOpen();
        Fail(JournalStore::kTooLarge);
        return;
    }
    ++m_recorded;
    m_ends.push_back(m_buffer.size());
    if (m_buffer.size() >= kBlock) {
        Flush();
    }
}

void RunJournal::Fail(int error) {
    if (!m_failed) {
        m_failed = true;
        m_error = error;
    }
    m_recorded = m_flushed;
    m_buffer.clear();
    m_ends.clear();
    if (!m_full) {
        m_file.Reset();
    }
}

void RunJournal::Flush() {
    std::size_t done = 0;
    if (m_file.IsOpen()) {
        if (const int rc = m_store->Calls().WriteAll(m_file.Get(), m_buffer, done); rc != 0) {
            // The records written whole before the failure count; a reader ignores the torn one.
            for (const std::size_t end : m_ends) {
                m_flushed += end <= done;
            }
            Fail(rc);
            return;
        }
    }
    m_written += done;
    m_flushed = m_recorded;
    m_buffer.clear();
    m_ends.clear();
}

void RunJournal::Close() {
    if (m_closed || m_store == nullptr) {
        return;
    }
    m_closed = true;
    if (m_file.IsOpen()) {
        // A few bytes beyond the bound, for a run that reached it.
        RunRecords::AppendClosing(m_buffer, m_renamed);
        m_full = false;
        Flush();
    }
    if (m_file.IsOpen()) {
        if (const int rc = m_store->Calls().Fsync(m_file.Get()); rc != 0) {
            Fail(rc);
        } else if (const int closed = m_file.Reset(); closed != 0) {
            Fail(closed);
        }
    }
    if (m_id != 0) {
        m_store->Prune(m_id);
    }
}

RunJournal::State RunJournal::GetState() const {
    if (m_store == nullptr) {
        return State::Off;
    }
    if (!m_begun) {
        return State::Unneeded;
    }
    if (!m_failed) {
        return State::Complete;
    }
    return m_file.IsOpen() || m_id != 0 ? State::Incomplete : State::NotCreated;
}

}  // namespace nomvex::rename
