// XpBs buttons on a window loaded from its description, on Qt's offscreen platform: the
// enabled key a button has on the window is the button's own Enabled, from its first paint.

#include "controls/button/XpBs.h"
#include "platform/qt/forms/QtForm.h"
#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/hosting/QtControlHost.h"
#include "platform/qt/services/QtServices.h"

#include "tests/support/TempFolder.h"

#include <QImage>
#include <QTest>

#include <memory>

using namespace nomvex;

namespace {

// Three like buttons: disabled by the key on the window, by the bag, and not at all.
constexpr const char* kWindow = R"(window w {
    caption = "Buttons"
    client-size = 4500, 1500
    control ByKey : XpBs {
        place = 150, 150, 1215, 375
        enabled = false
        properties { caption = "Open File" buttonstyle = 3 }
    }
    control ByBag : XpBs {
        place = 1500, 150, 1215, 375
        properties { caption = "Open File" buttonstyle = 3 enabled = false }
    }
    control Plain : XpBs {
        place = 2850, 150, 1215, 375
        properties { caption = "Open File" buttonstyle = 3 }
    }
}
)";

}  // namespace

class XpBsOnFormTest : public QObject {
    Q_OBJECT

    std::unique_ptr<qtui::QtServices> services;
    std::unique_ptr<qtui::QtFormEnvironment> environment;

    static controls::XpBs& Button(qtui::QtControlHost& host) {
        return static_cast<controls::XpBs&>(host.Control());
    }

private slots:
    void init() {
        services = std::make_unique<qtui::QtServices>();
        environment = std::make_unique<qtui::QtFormEnvironment>(*services);
        qtui::AddHostedControl(*environment, "XpBs", [](forms::ControlSurface& surface) {
            return std::make_unique<controls::XpBs>(surface);
        });
    }

    void cleanup() {
        environment.reset();
        services.reset();
    }

    void theEnabledKeyIsTheButtonsOwnFromItsFirstPaint() {
        auto made = qtui::QtForm::FromText(*environment, kWindow, "w.form");
        QVERIFY2(made, made ? "" : made.Error().ToString().c_str());
        qtui::QtForm& form = *made.Value();
        int clicks = 0;
        form.OnLoad = [&] {
            qtui::FindHosted(form, "ByKey")->On("Click", [&](forms::EventArgs&) { ++clicks; });
        };
        QVERIFY(form.Load());
        auto* byKey = qtui::FindHosted(form, "ByKey");
        auto* byBag = qtui::FindHosted(form, "ByBag");
        auto* plain = qtui::FindHosted(form, "Plain");
        QVERIFY(byKey && byBag && plain);

        // Loaded, not yet shown: the image the window first paints.
        QVERIFY(!Button(*byKey).Enabled());
        QVERIFY(!byKey->isEnabled());
        QVERIFY(Button(*plain).Enabled());
        QCOMPARE(byKey->ShownImage(), byBag->ShownImage());
        QVERIFY(byKey->ShownImage() != plain->ShownImage());

        QVERIFY(form.Show());
        QVERIFY(QTest::qWaitForWindowExposed(form.Widget()));
        QTest::mouseClick(byKey, Qt::LeftButton, {}, QPoint(40, 12));
        QCOMPARE(clicks, 0);
        // The focus starts in the first button that is enabled.
        QTRY_VERIFY(plain->hasFocus());
        form.Unload();
    }

    // A transparent button placed off the 15-twip grid shows the window's picture from the
    // place the description gives, and the default button takes Enter from the whole window.
    void theDescriptionsPlaceAndDefaultKeyReachTheExtender() {
        test::TempFolder folder;
        QImage gradient(300, 200, QImage::Format_RGB32);
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 300; ++x) {
                gradient.setPixel(x, y, qRgb(x % 256, y, 77));
            }
        }
        QVERIFY(gradient.save(QString::fromStdString(folder.PathOf("gradient.png"))));
        environment->SetPictures(qtui::PictureSource(QString::fromStdString(folder.Path())));
        auto made = qtui::QtForm::FromText(*environment, R"(window w {
    client-size = 4500, 3000
    picture = picture "gradient.png"
    control Ok : XpBs {
        place = 150, 150, 1215, 375
        default = true
        properties { caption = "" buttonstyle = 1 backcolor = 0x00C8C8C8 }
    }
    control Glass : XpBs {
        place = 1613, 1688, 1215, 375
        properties { caption = "" buttonstyle = 2 transparentbg = true }
    }
}
)",
                                           "w.form");
        QVERIFY2(made, made ? "" : made.Error().ToString().c_str());
        qtui::QtForm& form = *made.Value();
        int okClicks = 0, glassClicks = 0;
        form.OnLoad = [&] {
            qtui::FindHosted(form, "Ok")->On("Click", [&](forms::EventArgs&) { ++okClicks; });
            qtui::FindHosted(form, "Glass")->On("Click", [&](forms::EventArgs&) { ++glassClicks; });
        };
        QVERIFY(form.Load());
        auto* ok = qtui::FindHosted(form, "Ok");
        auto* glass = qtui::FindHosted(form, "Glass");

        QVERIFY(ok->GetExtender().isDefault);
        QVERIFY(!glass->GetExtender().isDefault);
        QCOMPARE(glass->GetExtender().left, 1613.0);  // as written, not the pixel place x 15
        QCOMPARE(glass->GetExtender().top, 1688.0);
        QCOMPARE(glass->pos(), QPoint(108, 113));
        // 1613 and 1688 twips are 107.53 and 112.53 pixels: the picture from (108, 113).
        const QImage shown = glass->ShownImage();
        for (const auto& [x, y] : {std::pair{0, 0}, {40, 12}, {80, 24}}) {
            QCOMPARE(shown.pixel(x, y), gradient.pixel(108 + x, 113 + y));
        }
        // A style-1 default button at rest: no edge, but the default frame's inner shadow.
        const QImage face = ok->ShownImage();
        QCOMPARE(face.pixel(79, 12), qRgb(128, 128, 128));
        QCOMPARE(face.pixel(80, 12), qRgb(200, 200, 200));

        QVERIFY(form.Show());
        QVERIFY(QTest::qWaitForWindowExposed(form.Widget()));
        glass->setFocus();
        QTRY_VERIFY(glass->hasFocus());
        QTest::keyClick(glass, Qt::Key_Return);
        QTest::keyClick(form.Widget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(okClicks, 2);
        QCOMPARE(glassClicks, 0);
        Button(*ok).SetEnabled(false);  // a disabled default button takes no Enter
        QTest::keyClick(glass, Qt::Key_Return);
        QCOMPARE(okClicks, 2);
        form.Unload();
    }

    // Shown at more device pixels to the pixel, a transparent button copies the window's
    // larger background: its device pixels are the larger picture's from twice its place.
    // With one device pixel to the pixel it copies the picture itself.
    void aTransparentButtonCopiesTheLargerBackgroundAtAHigherRatio() {
        test::TempFolder folder;
        QImage one(300, 200, QImage::Format_RGB32), two(600, 400, QImage::Format_RGB32);
        one.fill(qRgb(10, 20, 30));
        for (int y = 0; y < 400; ++y) {
            for (int x = 0; x < 600; ++x) {
                two.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 2 ? 200 : 100));
            }
        }
        QVERIFY(one.save(QString::fromStdString(folder.PathOf("back.png"))));
        QVERIFY(two.save(QString::fromStdString(folder.PathOf("back@2x.png"))));
        environment->SetPictures(qtui::PictureSource(QString::fromStdString(folder.Path())));
        auto made = qtui::QtForm::FromText(*environment, R"(window w {
    client-size = 4500, 3000
    picture = picture "back.png"
    control Glass : XpBs {
        place = 1620, 1695, 1215, 375
        properties { caption = "" buttonstyle = 2 transparentbg = true }
    }
}
)",
                                           "w.form");
        QVERIFY2(made, made ? "" : made.Error().ToString().c_str());
        qtui::QtForm& form = *made.Value();
        QVERIFY(form.Load());
        QVERIFY(form.Show());
        QVERIFY(QTest::qWaitForWindowExposed(form.Widget()));
        auto* glass = qtui::FindHosted(form, "Glass");
        const double ratio = glass->devicePixelRatioF();
        QTRY_COMPARE(glass->ShownImage().devicePixelRatio(), ratio);
        const QImage shown = glass->ShownImage();
        // The button's place: 108, 113 pixels.
        for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {0, 1}, {41, 13}, {80, 24}}) {
            const QPoint device(qRound(x * ratio), qRound(y * ratio));
            const QRgb expected = ratio > 1 ? two.pixel(216 + device.x(), 226 + device.y())
                                            : one.pixel(108 + x, 113 + y);
            QCOMPARE(shown.pixel(device) & 0xFFFFFF, expected & 0xFFFFFF);
        }
        form.Unload();
    }

    void aKeyAndABagThatDisagreeStopTheLoadAtTheBagsLine() {
        const auto made = qtui::QtForm::FromText(*environment, R"(window w {
    control B : XpBs {
        enabled = true
        properties { enabled = false }
    }
}
)",
                                                 "w.form");
        QVERIFY(!made);
        QCOMPARE(made.Error().line, 4);
    }
};

QTEST_MAIN(XpBsOnFormTest)
#include "XpBsOnFormTest.moc"
