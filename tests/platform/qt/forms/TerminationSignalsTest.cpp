// SIGTERM and SIGINT reach the program as events of its interface thread, from whichever
// thread they are delivered to, and the earlier handling comes back afterwards.

#include "platform/qt/forms/TerminationSignals.h"

#include <QCoreApplication>
#include <QTest>

#include <pthread.h>
#include <signal.h>
#include <thread>
#include <vector>

using nomvex::qtui::TerminationSignals;

namespace {

int g_before = 0;
extern "C" void CountBefore(int) {
    ++g_before;
}

}  // namespace

class TerminationSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void aSignalIsAnEventOfTheInterfaceThread() {
        struct sigaction counting = {};
        counting.sa_handler = CountBefore;
        sigemptyset(&counting.sa_mask);
        ::sigaction(SIGTERM, &counting, nullptr);
        {
            TerminationSignals termination;
            QVERIFY(termination.Ready());
            std::vector<int> seen;
            bool onThisThread = true;
            const auto self = std::this_thread::get_id();
            termination.OnSignal = [&](int signal) {
                seen.push_back(signal);
                onThisThread = onThisThread && std::this_thread::get_id() == self;
            };
            ::raise(SIGTERM);
            // From another thread, as a signal to the process may be delivered to any.
            std::thread([] { ::kill(::getpid(), SIGINT); }).join();
            QVERIFY(seen.empty());  // nothing runs inside the handler
            QTRY_COMPARE(seen.size(), std::size_t{2});
            QCOMPARE(seen[0], SIGTERM);
            QCOMPARE(seen[1], SIGINT);
            QVERIFY(onThisThread);
            QCOMPARE(g_before, 0);
        }
        ::raise(SIGTERM);
        QCOMPARE(g_before, 1);  // the handler from before is back
    }
};

QTEST_MAIN(TerminationSignalsTest)
#include "TerminationSignalsTest.moc"
