// What waits in the queue while a step blocks the thread: input is dropped, everything else
// goes on, and a close is made once the gate ends.

#include "platform/qt/forms/InputGate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using nomvex::qtui::InputGate;

namespace {

void PostKey(QWidget* widget, Qt::Key key, const QString& text) {
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QCoreApplication::postEvent(widget,
                                new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
}

void PostClick(QWidget* widget) {
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, global,
                                                        Qt::LeftButton, Qt::LeftButton, {}));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global,
                                                        Qt::LeftButton, Qt::NoButton, {}));
}

// Counts the closes that reach it.
class Closes : public QLineEdit {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        QLineEdit::closeEvent(event);
    }
};

}  // namespace

class InputGateTest : public QObject {
    Q_OBJECT

private slots:
    void dropsWhatArrivedDuringTheStepAndLetsTheRestThrough() {
        QLineEdit edit;
        QPushButton button("go");
        edit.show();
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
        bool timerRan = false;
        bool closedDuringTheGate = false;
        {
            InputGate gate;
            // What comes while the step runs.
            PostKey(&edit, Qt::Key_A, "a");
            PostClick(&button);
            QTimer::singleShot(0, [&] { timerRan = true; });
            QCoreApplication::postEvent(&button, new QCloseEvent);
            gate.Drop();
            closedDuringTheGate = !button.isVisible();
            PostKey(&edit, Qt::Key_B, "b");  // after Drop, before the gate's end
        }
        QVERIFY(edit.text().isEmpty());
        QCOMPARE(clicks, 0);
        QVERIFY(timerRan);
        QVERIFY(!closedDuringTheGate);
        QVERIFY(!button.isVisible());  // closed once the gate ended

        // Afterwards input is the widgets' again.
        PostKey(&edit, Qt::Key_C, "c");
        edit.show();
        QCoreApplication::processEvents();
        QCOMPARE(edit.text(), QStringLiteral("c"));
    }
    // A step on another thread: the events run all along, input is dropped from the start,
    // the step's own window takes its input, and once that window is up a close of another
    // window is refused rather than put off.
    void aHeldGateDropsInputAsItComesAndLetsTheStepsWindowThrough() {
        QLineEdit edit;
        Closes progress;  // stands for the step's window
        Closes other;
        edit.show();
        progress.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QVERIFY(QTest::qWaitForWindowExposed(&progress));
        {
            InputGate gate;
            gate.Hold();
            PostKey(&edit, Qt::Key_A, "a");
            QCoreApplication::postEvent(&edit, new QCloseEvent);  // before the step's window
            QCoreApplication::processEvents();  // the event loop of the interface thread
            QVERIFY(edit.text().isEmpty());
            QVERIFY(edit.isVisible());

            gate.LetThrough(&progress);
            PostKey(&progress, Qt::Key_B, "b");
            PostKey(&edit, Qt::Key_C, "c");
            QCoreApplication::processEvents();
            QCOMPARE(progress.text(), QStringLiteral("b"));
            QVERIFY(edit.text().isEmpty());
            QCoreApplication::postEvent(&progress, new QCloseEvent);  // the step's own
            QCoreApplication::processEvents();
            QCOMPARE(progress.closes, 1);

            other.show();
            QVERIFY(QTest::qWaitForWindowExposed(&other));
            QCoreApplication::postEvent(&other, new QCloseEvent);
            QCoreApplication::processEvents();
            QCOMPARE(other.closes, 0);  // refused while the step's window is up
            gate.Unhold();
            PostKey(&edit, Qt::Key_D, "d");
            QCoreApplication::processEvents();
            QCOMPARE(edit.text(), QStringLiteral("d"));
        }
        QCoreApplication::processEvents();
        // The close that came before the step's window is made at the gate's end, and the
        // refused one is not.
        QVERIFY(!edit.isVisible());
        QVERIFY(other.isVisible());
        QCOMPARE(other.closes, 0);
    }
};

QTEST_MAIN(InputGateTest)
#include "InputGateTest.moc"
