/*
 * Carries SIGTERM and SIGINT from the handler to the event loop through a pipe. The handler writes
 * the signal's number as one byte, the notifier wakes on the read end, and Read passes each byte
 * to OnSignal. A handler is given no object, so the write end is a global.
 */
#include "platform/qt/forms/TerminationSignals.h"
#include "platform/qt/controls/Raise.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <cassert>
#include <cerrno>

namespace nomvex::qtui {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// Read by the handler, which may run on any thread: set before the handlers, cleared after.
int g_writeEnd = -1;
// Entry i is the earlier action of kSignals[i], so both arrays must have the same length.
struct sigaction g_before[2];

extern "C" void OnTerminationSignal(int signal) {
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // A full pipe holds enough already: the byte may go.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals() {
    assert(g_writeEnd < 0 && "one at a time");
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    g_writeEnd = ends[1];
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &action, &g_before[i]);
    }
    m_notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
    QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this] { Read(); });
}

TerminationSignals::~TerminationSignals() {
    if (m_notifier == nullptr) {
        return;
    }
    // The handlers go before the pipe, so that a later signal does not write to a closed
    // descriptor.
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], &g_before[i], nullptr);
    }
    const int readEnd = static_cast<int>(m_notifier->socket());
    delete m_notifier;
    ::close(readEnd);
    ::close(g_writeEnd);
    g_writeEnd = -1;
}

void TerminationSignals::Read() {
    unsigned char bytes[16];
    const ssize_t got = ::read(static_cast<int>(m_notifier->socket()), bytes, sizeof bytes);
    // A failed read gives -1 and skips the loop. Bytes beyond 16 stay in the pipe and wake the
    // notifier again.
    for (ssize_t i = 0; i < got; ++i) {
        Raise(OnSignal, bytes[i]);
    }
}

}  // namespace nomvex::qtui
