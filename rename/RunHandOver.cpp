#include "RunHandOver.h"

#include "ChangeList.h"
#include "RunJournal.h"

namespace nomvex::rename {

void RunHandOver::Attach(RunReport& report, ChangeList& changeList, RunJournal& journal,
                         std::size_t count) {
    m_report = &report;
    m_changeList = &changeList;
    m_journal = &journal;
    m_count = count;
}

void RunHandOver::Trying(std::size_t index, std::string entry, std::string newName) {
    m_index = index;
    m_entry = std::move(entry);
    m_newName = std::move(newName);
    m_trying = true;
}

void RunHandOver::Detach() {
    m_report = nullptr;
    m_changeList = nullptr;
    m_journal = nullptr;
    m_ended = true;
}

std::optional<RunHandOver::Taken> RunHandOver::TakeOver(
    std::chrono::milliseconds wait, const std::function<void(const Taken&)>& told) {
    std::unique_lock lock(m_mutex, std::defer_lock);
    if (!lock.try_lock_for(wait)) {
        return std::nullopt;
    }
    if (m_ended || m_taken) {
        return std::nullopt;
    }
    m_taken = true;
    Taken taken;
    if (m_report == nullptr) {
        // Still before its first file: waiting for the folder's lock, or listing it.
        if (told) {
            told(taken);
        }
        return taken;
    }
    taken.started = true;
    std::size_t notTried = m_count - m_index;
    if (m_trying) {
        // Blocked in the rename itself: done, half done or not done, nobody can say.
        m_report->Unanswered(m_entry, m_newName);
        m_changeList->AddLine(m_entry, m_newName);
        --notTried;
    }
    m_report->Stopped(notTried);
    // The journal first: it is kept apart from the folder, and tells what an undo gives back.
    m_journal->Close();
    m_report->SetJournal(m_journal->GetState(), m_journal->Error(), m_journal->Recorded());
    m_changeList->Seal();
    m_report->SetChangeList(m_changeList->GetState(), m_changeList->Error());
    m_report->ListAwaitsPlace(m_changeList->AwaitsPlace());
    if (told) {
        taken.report = *m_report;
        told(taken);
    }
    m_changeList->Close();
    m_report->SetChangeList(m_changeList->GetState(), m_changeList->Error());
    m_report->ListAwaitsPlace(false);
    taken.report = *m_report;
    return taken;
}

}  // namespace nomvex::rename
