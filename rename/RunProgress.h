#pragma once

#include <atomic>
#include <cstddef>

namespace nomvex::rename {

// How far a run or an undo on another thread has got, for a window that reads it on a timer:
// the files of the run once the folder is listed under its lock, and the files done so far,
// each done at most once and never more than the total. Nothing calls back.
class RunProgress {
public:
    // Whether the run has listed its files; before that Total is 0 and means nothing yet.
    bool Listed() const noexcept { return m_listed.load(std::memory_order_acquire); }
    std::size_t Total() const noexcept { return m_total.load(std::memory_order_relaxed); }
    std::size_t Done() const noexcept { return m_done.load(std::memory_order_relaxed); }

    // For the run.
    void SetTotal(std::size_t total) noexcept {
        m_total.store(total, std::memory_order_relaxed);
        m_listed.store(true, std::memory_order_release);
    }
    void FileDone() noexcept { m_done.fetch_add(1, std::memory_order_relaxed); }

private:
    std::atomic<std::size_t> m_total{0};
    std::atomic<std::size_t> m_done{0};
    std::atomic<bool> m_listed{false};
};

}  // namespace nomvex::rename
