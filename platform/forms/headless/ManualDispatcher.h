#pragma once

#include "../UiDispatcher.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace nomvex::forms {

// A user-interface queue that runs only when asked: tests post from any thread and run the
// waiting tasks on their own thread when they choose.
class ManualDispatcher final : public UiDispatcher {
public:
    void Post(std::function<void()> task) override;

    // Runs the tasks waiting now (and those they post) and returns how many ran.
    int RunPending();
    // Waits until at least one task is waiting, or the time is up.
    bool WaitForTask(std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_tasks;
};

}  // namespace nomvex::forms
