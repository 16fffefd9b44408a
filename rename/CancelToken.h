#pragma once

#include <atomic>

namespace nomvex::rename {

// Asks a run or an undo on another thread to stop: it looks between two files, so the file
// under way is finished first. Cancel is one lock-free store, so a signal handler may call it.
class CancelToken {
public:
    void Cancel() noexcept { m_cancelled.store(true, std::memory_order_relaxed); }
    bool Cancelled() const noexcept { return m_cancelled.load(std::memory_order_relaxed); }

private:
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> m_cancelled{false};
};

}  // namespace nomvex::rename
