// The caret stops blinking when nobody has used the program for a while, and blinks again
// at the desktop's rate at the next key, click or wheel turn.

#include "platform/qt/forms/CaretRest.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

using nomvex::qtui::CaretRest;

class CaretRestTest : public QObject {
    Q_OBJECT

private slots:
    void restsWhenIdleAndWakesAtInput() {
        QStyleHints* hints = QGuiApplication::styleHints();
        hints->setCursorFlashTime(1000);
        QLineEdit edit;
        edit.show();
        edit.setFocus();
        CaretRest rest(qApp, 50);
        QVERIFY(!rest.Resting());
        QTRY_VERIFY_WITH_TIMEOUT(rest.Resting(), 2000);
        QCOMPARE(hints->cursorFlashTime(), 0);

        for (const auto wake : {0, 1}) {
            if (wake == 0) {
                QTest::keyClick(&edit, Qt::Key_A);
            } else {
                QTest::mouseClick(&edit, Qt::LeftButton);
            }
            QVERIFY(!rest.Resting());
            QCOMPARE(hints->cursorFlashTime(), 1000);
            QTRY_VERIFY_WITH_TIMEOUT(rest.Resting(), 2000);
        }
        QCOMPARE(edit.text(), QStringLiteral("a"));  // the input still reaches its widget
    }

    void inputKeepsItAwake() {
        QGuiApplication::styleHints()->setCursorFlashTime(1000);
        QLineEdit edit;
        edit.show();
        CaretRest rest(qApp, 200);
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(60);
            QTest::keyClick(&edit, Qt::Key_B);
            QVERIFY(!rest.Resting());
        }
    }
};

QTEST_MAIN(CaretRestTest)
#include "CaretRestTest.moc"
