// The start-up on Qt's offscreen platform: the splash window's settings, its timer filling
// the bar, and the hand-over to the main window at the hundredth tick.

#include "tests/app/ProgramFixture.h"

#include "app/ProgressBar.h"
#include "app/WebAddress.h"
#include "platform/qt/controls/QtLabel.h"
#include "platform/qt/controls/QtTimer.h"
#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/hosting/QtControlHost.h"

#include <QPalette>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace nomvex;

class SplashWindowTest : public QObject {
    Q_OBJECT

    static std::int32_t Value(qtui::QtForm& splash) {
        return app::ProgressValue(*qtui::FindHosted(splash, "Xp_Pro"));
    }

private slots:
    // First in this process, before any window here has read a picture. Qt reads some kinds
    // of picture only through its image-format plugins, and the first picture read that way
    // loads every plugin installed; the splash's own pictures are read without them.
    void theSplashPaintsWithoutLoadingImagePlugins() {
        const auto pluginLoaded = [] {
            std::ifstream maps("/proc/self/maps");
            std::ostringstream text;
            text << maps.rdbuf();
            return text.str().find("/imageformats/") != std::string::npos;
        };
        QVERIFY(!pluginLoaded());
        test::ProgramFixture f(test::ProgramFixture::Read::kSplashOnly);
        QVERIFY2(f.program, f.error.c_str());
        std::optional<bool> loadedAtPaint;
        f.program->OnStep = [&](std::string_view step) {
            if (step == "splash-painted") {
                loadedAtPaint = pluginLoaded();
            }
        };
        QVERIFY(f.program->Start());
        QTRY_VERIFY(loadedAtPaint.has_value());
        QVERIFY(!*loadedAtPaint);
    }

    void hasNoTitleBarAndStaysOutOfTheTaskbar() {
        test::ProgramFixture f;
        QVERIFY2(f.program, f.error.c_str());
        QVERIFY(f.program->Start());
        qtui::QtForm& splash = f.program->Splash().Form();
        QWidget* window = splash.Widget();
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QCOMPARE(splash.Client()->size(), QSize(402, 200));  // 6030 x 3000 twips
        QVERIFY(splash.BackgroundPicture());
        QCOMPARE(splash.BackgroundPicture()->size(), QSize(401, 200));

        const struct {
            const char* name;
            const char* caption;
            QRect place;
        } labels[] = {
            {"Label1", "Tarnwick", {207, -3, 177, 41}},
            {"Label2", "Nomvex Pro V1", {208, 40, 105, 17}},
            {"Label5", app::kWebAddress.data(), {208, 72, 129, 17}},
            {"Label6", "Loading...", {256, 160, 129, 17}},
        };
        for (const auto& label : labels) {
            auto* shown = splash.Find<qtui::QtLabel>(label.name);
            QVERIFY2(shown, label.name);
            QCOMPARE(shown->Caption(), std::string(label.caption));
            QCOMPARE(shown->geometry(), label.place);
            QVERIFY(shown->Transparent());
        }
        // Purple and orange, 0x00BBGGRR in the description.
        QCOMPARE(splash.Find<QWidget>("Label1")->palette().color(QPalette::WindowText),
                 QColor(0xC0, 0x00, 0xC0));
        QCOMPARE(splash.Find<QWidget>("Label6")->palette().color(QPalette::WindowText),
                 QColor(0xFF, 0x80, 0x00));
        QCOMPARE(qtui::FindHosted(splash, "Xp_Pro")->geometry(), QRect(256, 176, 137, 17));
    }

    void theOtherWindowsAreReadOnlyOnceTheSplashHasPainted() {
        test::ProgramFixture f(test::ProgramFixture::Read::kSplashOnly);
        QVERIFY2(f.program, f.error.c_str());
        std::vector<std::string> steps;
        f.program->OnStep = [&](std::string_view step) { steps.emplace_back(step); };
        QVERIFY(f.program->Start());
        QVERIFY(steps.empty());  // shown, but painted only by the event loop
        QTRY_COMPARE(steps, (std::vector<std::string>{"splash-painted", "windows-read"}));
        // Read, but made and loaded only at the hundredth tick.
        QVERIFY(!f.Main().IsLoaded());
        QVERIFY(f.program->Splash().Form().IsVisible());
    }

    void theMainWindowOpensAtTheHundredthTickAndTheSplashGoes() {
        test::ProgramFixture f;
        QVERIFY2(f.program, f.error.c_str());
        QVERIFY(f.program->Start());
        qtui::QtForm& splash = f.program->Splash().Form();
        auto* timer = splash.Find<qtui::QtTimer>("Timer1");
        QVERIFY(timer->Enabled());
        QCOMPARE(timer->Interval(), 25);
        // The ticks are given here one by one, in place of the timer's.
        timer->SetEnabled(false);
        QCOMPARE(Value(splash), 0);
        for (int tick = 1; tick <= 99; ++tick) {
            f.program->Splash().Tick();
            QCOMPARE(Value(splash), tick);
        }
        QVERIFY(!f.Main().IsLoaded());
        QVERIFY(splash.IsVisible());

        f.program->Splash().Tick();
        QVERIFY(f.Main().IsVisible());
        QVERIFY(!splash.IsLoaded());
        QVERIFY(f.headless.messageBoxCalls.empty());  // the bar never went past its Max
    }

    void theTimerItselfHandsOverWithTheBarFull() {
        test::ProgramFixture f;
        QVERIFY2(f.program, f.error.c_str());
        qtui::QtForm& splash = f.program->Splash().Form();
        int valueAtLoad = -1;
        bool splashThere = false;
        auto load = f.Main().OnLoad;
        f.Main().OnLoad = [&] {
            valueAtLoad = Value(splash);
            splashThere = splash.IsLoaded();
            load();
        };
        QVERIFY(f.program->Start());
        QTRY_VERIFY_WITH_TIMEOUT(f.Main().IsVisible(), 20000);
        QCOMPARE(valueAtLoad, 100);
        QVERIFY(splashThere);
        QVERIFY(!splash.IsLoaded());
        QCOMPARE(f.ended, 0);
    }
};

QTEST_MAIN(SplashWindowTest)
#include "SplashWindowTest.moc"
