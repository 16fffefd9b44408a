// A hosted XpBs on Qt's offscreen platform: real Qt input reaches it as the button's
// notices, and the desktop's accessibility tools see a push button.

#include "controls/button/XpBs.h"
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

// Qt Test runs init before and cleanup after each test slot, so no test sees another's window,
// button or click count. The tests act on the host widget and read the result from the counter,
// the button's state, Qt's accessibility interface or the drawn pixels.
class XpBsHostedTest : public QObject {
    Q_OBJECT

    std::unique_ptr<qtui::QtServices> services;
    std::unique_ptr<QWidget> window;
    // A raw pointer, because the window is the host's parent and deletes it along with itself.
    qtui::QtControlHost* host = nullptr;
    controls::XpBs* button = nullptr;
    int clicks = 0;

private slots:
    void init() {
        qtui::InstallControlAccessibility();
        services = std::make_unique<qtui::QtServices>();
        window = std::make_unique<QWidget>();
        window->resize(200, 100);
        host = new qtui::QtControlHost(
            window.get(), *services,
            [this](forms::ControlSurface& surface) {
                auto made = std::make_unique<controls::XpBs>(surface);
                // The pointer is taken before the return, since the unique_ptr then hands the
                // button over to the host. It is good only until the window is destroyed.
                button = made.get();
                return made;
            },
            81, 25);
        host->move(10, 10);
        forms::PropertyBag bag;
        // The ampersand makes O the access key that the input test presses; the accessible name is
        // expected without it.
        bag.Set("caption", std::string("&Open File"));
        bag.Set("buttonstyle", std::int32_t{3});
        bag.Set("soundclick", std::string());
        host->Site().Load(bag);
        clicks = 0;
        host->On("Click", [this](forms::EventArgs&) { ++clicks; });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanup() {
        // The window goes first: its host was given a reference to the services, so they have to
        // outlive it.
        window.reset();
        services.reset();
    }

    void clickedByMouseSpaceAndAccessKey() {
        QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(40, 12));
        QCOMPARE(clicks, 1);
        QTest::mouseClick(host, Qt::RightButton, {}, QPoint(40, 12));
        QCOMPARE(clicks, 1);

        host->setFocus();
        // Focus may arrive only after some events have been handled, so the check is retried until
        // it holds or times out.
        QTRY_VERIFY(host->hasFocus());
        QCOMPARE(button->State().hasFocus, std::uint8_t{1});
        // Press and release are sent apart so that the pressed state between them can be read. The
        // click comes with the release.
        QTest::keyPress(host, Qt::Key_Space);
        QCOMPARE(button->State().pressed, std::uint8_t{1});
        QTest::keyRelease(host, Qt::Key_Space);
        QCOMPARE(clicks, 2);

        QTest::keyClick(host, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(clicks, 3);
        QTest::keyClick(host, Qt::Key_O);  // alone, while the focus is on the button
        QCOMPARE(clicks, 4);
        QTest::keyClick(host, Qt::Key_P, Qt::AltModifier);  // not its key
        QCOMPARE(clicks, 4);

        // Once disabled, neither the mouse nor the access key sent to the window may move the
        // count from 4.
        button->SetEnabled(false);
        QTest::mouseClick(host, Qt::LeftButton, {}, QPoint(40, 12));
        QTest::keyClick(window.get(), Qt::Key_O, Qt::AltModifier);
        QCOMPARE(clicks, 4);
    }

    void accessibleAsAPushButton() {
        // Qt owns the returned interface, so the test must not delete it.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(host);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Open File"));
        QVERIFY(!accessible->state().disabled);
        QVERIFY(accessible->state().focusable);
        QVERIFY(accessible->actionInterface());
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks, 1);

        host->setFocus();
        QTRY_VERIFY(accessible->state().focused);
        button->SetEnabled(false);
        QVERIFY(accessible->state().disabled);
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks, 1);
    }

    void showsItsImageInsideItsRegionWithSharpPixels() {
        // The corner is cut: in the top row, pixels 0 and 1 lie outside the region and pixel 2 is
        // the first inside.
        QVERIFY(!host->mask().contains(QPoint(0, 0)));
        QVERIFY(!host->mask().contains(QPoint(1, 0)));
        QVERIFY(host->mask().contains(QPoint(2, 0)));
        QVERIFY(host->mask().contains(QPoint(40, 12)));

        // The control draws at the screen's device pixels, and the widget shows each of
        // them as it is: the image has the window's device size and the widget's pixels are
        // the image's, one for one, unsmoothed. The button is 81 x 25 pixels.
        const QImage shown = host->grab().toImage();
        const double ratio = shown.devicePixelRatio();
        const QString factor = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
        QCOMPARE(ratio, factor.toDouble());
        const QImage image = host->ShownImage();
        QCOMPARE(image.devicePixelRatio(), ratio);
        // Halves round up. At a ratio of 1.5, 81 gives 121.5 and becomes 122, and 25 gives 37.5
        // and becomes 38.
        const QSize device(static_cast<int>(std::floor(81 * ratio + 0.5)),
                           static_cast<int>(std::floor(25 * ratio + 0.5)));
        QCOMPARE(image.size(), device);
        QCOMPARE(shown.size(), device);
        // Both corners belong to the rectangle, hence the inclusive loops. At ratio 1 it covers 77
        // x 21 pixels, at ratio 2 it runs from (4, 4) to (156, 44).
        const QRect inside(QPoint(2, 2) * ratio, QPoint(78, 22) * ratio);  // within the region
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                // The mask drops the alpha byte, so only red, green and blue have to match.
                QCOMPARE(shown.pixel(x, y) & 0xFFFFFF, image.pixel(x, y) & 0xFFFFFF);
            }
        }
    }
};

QTEST_MAIN(XpBsHostedTest)
#include "XpBsHostedTest.moc"
