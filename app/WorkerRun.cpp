/*
 * Runs work on a detached thread while the interface thread waits in a nested event loop, so that
 * windows still paint and a cancel can arrive. Run polls with a timer, which shows the progress
 * window after a delay and gives the worker up if it has not ended some time after a cancel; Await
 * only waits up to a limit. A thread given up is not stopped, so whatever it uses must outlive the
 * call.
 */
#include "app/WorkerRun.h"

#include "platform/qt/forms/InputGate.h"
#include "platform/qt/forms/ProgressWindow.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <thread>

namespace nomvex::app {

// Set by Run and Await when they leave a thread behind, and not set back here.
std::atomic<bool> WorkerRun::s_givenUp{false};

namespace {

// What the thread and the interface thread share; the loop is the interface thread's alone.
struct Waiting {
    std::atomic<bool> ended{false};
    QPointer<QEventLoop> loop;
};

// Starts work on a detached thread that tells waiting's loop of its end through the
// application's queue: the loop may be gone by then.
void Start(std::function<void()> work, const std::shared_ptr<Waiting>& waiting) {
    std::thread([work = std::move(work), waiting] {
        work();
        // Set before the quit is queued: a waiter that misses the flag and enters its loop still
        // gets the quit there.
        waiting->ended = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [waiting] {
                if (waiting->loop) {
                    waiting->loop->quit();
                }
            },
            Qt::QueuedConnection);
    }).detach();
}

}  // namespace

WorkerRun::WorkerRun(QWidget* owner, std::string verb, qtui::InputGate& gate)
    : m_owner(owner), m_verb(std::move(verb)), m_gate(gate) {}

WorkerRun::~WorkerRun() {
    // Null when the run ended before the window was due, and deleting null does nothing.
    delete m_window.data();
}

WorkerRun::End WorkerRun::Run(std::shared_ptr<Job> job) {
    m_job = job;
    m_start = std::chrono::steady_clock::now();
    auto waiting = std::make_shared<Waiting>();
    QEventLoop loop;
    waiting->loop = &loop;
    bool givenUp = false;
    m_giveUp = [&] {
        givenUp = true;
        s_givenUp = true;
        loop.quit();
    };
    // The lambda holds its own share of the job, which keeps it alive for a worker that has been
    // given up.
    Start([job] { job->Work(); }, waiting);
    QTimer tick;
    tick.setInterval(kTick);
    QObject::connect(&tick, &QTimer::timeout, &loop, [this] { Tick(); });
    tick.start();
    if (!waiting->ended) {
        loop.exec();
    }
    tick.stop();
    // A quit still in the queue then finds no loop and does nothing.
    waiting->loop = nullptr;
    m_giveUp = nullptr;
    if (m_window) {
        m_gate.LetThrough(nullptr);
        m_window->hide();
        if (OnProgressShown) {
            OnProgressShown(false);
        }
    }
    return givenUp ? End::GivenUp : End::Ended;
}

void WorkerRun::Cancel() {
    // A repeated cancel keeps the first time, so that it cannot put off the giving up.
    if (!m_job || m_cancelledAt) {
        return;
    }
    m_cancelledAt = std::chrono::steady_clock::now();
    m_job->cancel.Cancel();
    if (m_window && !m_window->Stopping()) {
        m_window->SetStopping();
    }
}

void WorkerRun::Tick() {
    const auto now = std::chrono::steady_clock::now();
    if (m_cancelledAt && now - *m_cancelledAt >= kGiveUpAfter) {
        if (m_giveUp) {
            m_giveUp();
        }
        return;
    }
    if (!m_window && now - m_start >= kShowAfter) {
        ShowProgress();
    }
    if (!m_window) {
        return;
    }
    const rename::RunProgress& progress = m_job->progress;
    const bool listed = progress.Listed();
    const std::size_t total = progress.Total(), done = progress.Done();
    double left = -1;
    // Told once a few files show the pace.
    const double seconds = std::chrono::duration<double>(now - m_start).count();
    // The pace so far carried over to the rest: 10 of 40 files in 5 seconds leave 15. The check of
    // done against total keeps the unsigned subtraction from wrapping.
    if (listed && done >= 3 && seconds >= 1 && done <= total) {
        left = seconds / static_cast<double>(done) * static_cast<double>(total - done);
    }
    m_window->SetProgress(listed, done, total, left);
}

void WorkerRun::ShowProgress() {
    auto* window = new qtui::ProgressWindow(m_owner, m_verb);
    m_window = window;
    window->OnCancel = [this] { Cancel(); };
    // A cancel that came before the window existed is shown on it now.
    if (m_cancelledAt) {
        window->SetStopping();
    }
    m_gate.LetThrough(window);
    if (OnProgressShown) {
        OnProgressShown(true);
    }
    window->show();
}

bool WorkerRun::Await(std::function<void()> work, std::chrono::milliseconds limit) {
    auto waiting = std::make_shared<Waiting>();
    QEventLoop loop;
    waiting->loop = &loop;
    Start(std::move(work), waiting);
    // With the loop as its context, the timer's call is dropped if the loop goes first.
    QTimer::singleShot(limit, &loop, [&loop] { loop.quit(); });
    if (!waiting->ended) {
        loop.exec();
    }
    waiting->loop = nullptr;
    // The flag decides, not which quit came first, so work that finishes right at the limit counts
    // as done.
    if (!waiting->ended) {
        s_givenUp = true;
        return false;
    }
    return true;
}

}  // namespace nomvex::app
