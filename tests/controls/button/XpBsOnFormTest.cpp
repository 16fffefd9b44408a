// XpBs buttons on a window loaded from its description, on Qt's offscreen platform: the
// enabled key a button has on the window is the button's own Enabled, from its first paint.

#include "controls/button/XpBs.h"
#include "platform/qt/forms/QtForm.h"
#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/hosting/QtControlHost.h"
#include "platform/qt/services/QtServices.h"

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
        QVERIFY(!form.Load());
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

        QVERIFY(!form.Show());
        QVERIFY(QTest::qWaitForWindowExposed(form.Widget()));
        QTest::mouseClick(byKey, Qt::LeftButton, {}, QPoint(40, 12));
        QCOMPARE(clicks, 0);
        // The focus starts in the first button that is enabled.
        QTRY_VERIFY(plain->hasFocus());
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
