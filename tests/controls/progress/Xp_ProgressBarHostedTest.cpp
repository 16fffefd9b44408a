// A hosted Xp_ProgressBar on Qt's offscreen platform: what it drew survives being covered,
// and the desktop's accessibility tools see a progress bar with its value.

#include "controls/progress/Xp_ProgressBar.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/qt/hosting/ControlAccessibility.h"
#include "platform/qt/hosting/QtControlHost.h"
#include "platform/qt/services/QtServices.h"

#include <QAccessible>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace nomvex;

class Xp_ProgressBarHostedTest : public QObject {
    Q_OBJECT

    std::unique_ptr<qtui::QtServices> services;
    std::unique_ptr<QWidget> window;
    qtui::QtControlHost* host = nullptr;
    controls::Xp_ProgressBar* bar = nullptr;

private slots:
    void init() {
        qtui::InstallControlAccessibility();
        services = std::make_unique<qtui::QtServices>();
        window = std::make_unique<QWidget>();
        window->resize(200, 60);
        host = new qtui::QtControlHost(
            window.get(), *services,
            [this](forms::ControlSurface& surface) {
                auto made = std::make_unique<controls::Xp_ProgressBar>(surface);
                bar = made.get();
                return made;
            },
            137, 17);
        host->move(10, 10);
        forms::PropertyBag bag;
        bag.Set("progresslook", std::int32_t{1});
        host->Site().Load(bag);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() {
        window.reset();
        services.reset();
    }

    void showsWhatItDrewAfterBeingCovered() {
        for (int v = 1; v <= 60; ++v) {
            bar->SetValue(v);
        }
        auto* cover = new QWidget(window.get());
        cover->setAutoFillBackground(true);
        cover->setGeometry(0, 0, 200, 60);
        cover->show();
        cover->raise();
        QTest::qWait(20);
        delete cover;
        QTest::qWait(20);

        const QImage shown = host->grab().toImage();
        const int ratio = qRound(shown.devicePixelRatio());
        QCOMPARE(shown.width(), 137 * ratio);
        const QImage image = host->ShownImage();
        // A chunk of the fill is there, and every pixel is the image's.
        QVERIFY((image.pixel(5, 8) & 0xFFFFFF) != 0xFFFFFF);
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < 137; ++x) {
                QCOMPARE(shown.pixel(x * ratio, y * ratio) & 0xFFFFFF,
                         image.pixel(x, y) & 0xFFFFFF);
            }
        }
    }

    void accessibleAsAProgressBarWithItsValue() {
        bar->SetValue(42);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(host);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::ProgressBar);
        QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("42"));
    }
};

QTEST_MAIN(Xp_ProgressBarHostedTest)
#include "Xp_ProgressBarHostedTest.moc"
