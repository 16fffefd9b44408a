#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace nomvex::qtui {

// SIGTERM (a session ending, a "kill") and SIGINT as events of the interface thread: the
// handler only writes a byte into a pipe of its own, and a notifier on the pipe's other end
// calls OnSignal from the event loop, where the program can end as its close box would. One
// at a time; the signals' earlier handling comes back when it goes.
class TerminationSignals final : public QObject {
public:
    TerminationSignals();
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the pipe and the handlers could be set up.
    bool Ready() const { return m_notifier != nullptr; }

    // With the signal's number; each signal that arrives, once.
    std::function<void(int signal)> OnSignal;

private:
    void Read();

    QSocketNotifier* m_notifier = nullptr;
};

}  // namespace nomvex::qtui
