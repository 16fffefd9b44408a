/*
 * Keeps posted tasks in a queue guarded by one mutex and runs them, oldest first, on the thread
 * that calls RunPending. Post wakes threads blocked in WaitForTask, which runs nothing itself.
 */
#include "ManualDispatcher.h"

namespace nomvex::forms {

void ManualDispatcher::Post(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_posted.notify_all();
}

int ManualDispatcher::RunPending() {
    int ran = 0;
    while (true) {
        std::function<void()> task;
        {
            std::lock_guard lock(m_mutex);
            if (m_tasks.empty()) {
                return ran;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        // Run without the lock, so the task can call Post itself.
        task();
        ++ran;
    }
}

bool ManualDispatcher::WaitForTask(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    return m_posted.wait_for(lock, timeout, [this] { return !m_tasks.empty(); });
}

}  // namespace nomvex::forms
