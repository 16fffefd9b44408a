// The program's scale on a screen whose factor is a fraction: with PrepareHighDensity before
// the application is made, Qt lets 1.5 through to the windows rather than rounding it to 2.
// The factor is the screen's own, from its dots per inch (144 against 96, the offscreen
// platform's screen as offscreen-at-1.5.json describes it), which is what the rounding policy
// rounds; the factors QT_SCALE_FACTOR and QT_SCREEN_SCALE_FACTORS give are never rounded.

#include "platform/qt/forms/Application.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

class HighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void aFractionalScreenFactorReachesTheWindows() {
        QWidget window;
        window.resize(40, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.devicePixelRatioF(), 1.5);
        QCOMPARE(window.grab().toImage().size(), QSize(60, 45));
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" NOMVEX_OFFSCREEN_CONFIG);
    nomvex::qtui::PrepareHighDensity();
    QApplication application(argc, argv);
    HighDensityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "HighDensityTest.moc"
