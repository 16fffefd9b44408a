/*
 * Checks that work handed to the dispatcher runs on the application's thread once its event loop
 * turns, first posted directly from a second thread, then through a program starter that is given
 * the dispatcher.
 */
#include "platform/qt/services/QtUiDispatcher.h"

#include "platform/forms/PosixProgramStarter.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>
#include <thread>

using namespace nomvex;

class QtUiDispatcherTest : public QObject {
    Q_OBJECT

private slots:
    void runsWorkPostedFromAnotherThreadOnTheGuiThread() {
        qtui::QtUiDispatcher dispatcher;
        QThread* ranOn = nullptr;
        std::thread poster([&] { dispatcher.Post([&] { ranOn = QThread::currentThread(); }); });
        // After the join Post has returned, so a null ranOn below shows that the work was queued,
        // not run inside the call.
        poster.join();
        QCOMPARE(ranOn, nullptr);  // only from the event loop
        QTRY_COMPARE(ranOn, QCoreApplication::instance()->thread());
    }

    void deliversAProgramsOutcomeThroughTheEventLoop() {
        forms::PosixProgramStarter starter(std::make_shared<qtui::QtUiDispatcher>());
        std::optional<forms::StartOutcome> outcome;
        QThread* ranOn = nullptr;
        starter.Start({"sh", "-c", "exit 4"}, [&](const forms::StartOutcome& o) {
            outcome = o;
            ranOn = QThread::currentThread();
        });
        // The wait turns the event loop, without which the callback could not arrive; it writes to
        // this test's locals by reference.
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 10000);
        QVERIFY(outcome->kind == forms::StartOutcome::Kind::Failed);
        // The shell's "exit 4" comes back as kind Failed with code 4.
        QCOMPARE(outcome->code, 4);
        QCOMPARE(ranOn, QCoreApplication::instance()->thread());
    }
};

QTEST_MAIN(QtUiDispatcherTest)
#include "QtUiDispatcherTest.moc"
