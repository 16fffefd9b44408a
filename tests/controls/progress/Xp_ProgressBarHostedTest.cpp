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

#include <cmath>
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

        // Drawn at the device's pixels (137 x 17 pixels at the ratio) and shown one for one.
        const QImage shown = host->grab().toImage();
        const double ratio = shown.devicePixelRatio();
        const QImage image = host->ShownImage();
        const QSize device(static_cast<int>(std::floor(137 * ratio + 0.5)),
                           static_cast<int>(std::floor(17 * ratio + 0.5)));
        QCOMPARE(image.size(), device);
        QCOMPARE(shown.size(), device);
        // A chunk of the fill is there, the frame's dark outer line runs along the image's
        // last device row (drawn over the whole device size, not the pixels' size only), and
        // every pixel is the image's.
        QVERIFY((image.pixel(qRound(5 * ratio), qRound(8 * ratio)) & 0xFFFFFF) != 0xFFFFFF);
        QVERIFY(qGray(image.pixel(device.width() / 2, device.height() - 1)) < 128);
        for (int y = 0; y < device.height(); ++y) {
            for (int x = 0; x < device.width(); ++x) {
                QCOMPARE(shown.pixel(x, y) & 0xFFFFFF, image.pixel(x, y) & 0xFFFFFF);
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
