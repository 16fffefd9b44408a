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
};

QTEST_MAIN(InputGateTest)
#include "InputGateTest.moc"
