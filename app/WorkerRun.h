#pragma once

#include "rename/CancelToken.h"
#include "rename/RunProgress.h"

#include <QPointer>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace nomvex::qtui {
class InputGate;
class ProgressWindow;
}  // namespace nomvex::qtui

namespace nomvex::app {

// A run or an undo on a thread of its own while the interface thread goes on painting: Run
// returns when the work has ended, as a call on the interface thread would, with input held
// back by the gate all along. After kShowAfter the progress window comes up, modal to the
// owner; its Cancel (Esc, its close box) or Cancel here asks the work to stop after the file
// under way, and work that has not ended kGiveUpAfter later is given up: Run returns, and the
// thread is left to itself. The work's objects are the job's, which the thread holds on to.
class WorkerRun {
public:
    static constexpr std::chrono::milliseconds kShowAfter{400};
    static constexpr std::chrono::milliseconds kGiveUpAfter{2000};
    // How often the progress window reads the counts.
    static constexpr std::chrono::milliseconds kTick{50};

    struct Job {
        virtual ~Job() = default;
        // On the worker thread.
        virtual void Work() = 0;
        rename::RunProgress progress;
        rename::CancelToken cancel;
    };
    enum class End { Ended, GivenUp };

    // verb: "Renaming" or "Undoing". The gate must be held (InputGate::Hold).
    WorkerRun(QWidget* owner, std::string verb, qtui::InputGate& gate);
    ~WorkerRun();
    WorkerRun(const WorkerRun&) = delete;
    WorkerRun& operator=(const WorkerRun&) = delete;

    End Run(std::shared_ptr<Job> job);
    // As the progress window's Cancel, also before it is up; from a signal, say.
    void Cancel();

    // The progress window came up (true) and went (false): the owner shows its commands
    // disabled while it is up.
    std::function<void(bool shown)> OnProgressShown;

    // Runs work on a thread of its own, the events going on, for at most limit; whether it
    // ended within it. Past the limit the thread is left to itself, holding what work holds.
    static bool Await(std::function<void()> work, std::chrono::milliseconds limit);
    // Whether some work was given up and its thread may still be blocked: the process must
    // then end without waiting for it, nor destroying what it may still use.
    static bool SomeThreadGivenUp() { return s_givenUp.load(); }

private:
    void Tick();
    void ShowProgress();

    QWidget* m_owner;
    std::string m_verb;
    qtui::InputGate& m_gate;
    std::shared_ptr<Job> m_job;
    QPointer<qtui::ProgressWindow> m_window;
    std::chrono::steady_clock::time_point m_start;
    std::optional<std::chrono::steady_clock::time_point> m_cancelledAt;
    std::function<void()> m_giveUp;
    static std::atomic<bool> s_givenUp;
};

}  // namespace nomvex::app
