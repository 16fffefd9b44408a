#pragma once

#include "app/main_window.h"
#include "app/splash_about.h"

#include "platform/forms/description/DescriptionError.h"
#include "platform/forms/services/Services.h"
#include "platform/qt/forms/QtFormEnvironment.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace nomvex::app {

// The program as a whole: its three windows from the descriptions compiled into it (or others
// given in their place), with the custom controls they name, and the start-up from the splash
// window to the main window.
// Only the splash window is read before it is first painted: the main and about windows'
// descriptions are read right after that paint, or when first asked for.
class Program {
public:
    // Where the windows' descriptions are read from.
    struct Descriptions {
        QString splash = QStringLiteral(":/forms/frmSplash.form");
        QString main = QStringLiteral(":/forms/frmnomvex.form");
        QString about = QStringLiteral(":/forms/frmAbout.form");
    };

    // Windows and their controls reach the services of environment; the main window's own
    // calls (help, the web link, its messages, the editor) go through services, which may
    // stand in for some of them. A description that lacks a control a window uses, or gives
    // it another kind, is an error like any other of the description.
    static forms::Result<std::unique_ptr<Program>> Create(qtui::QtFormEnvironment& environment,
                                                          forms::Services services,
                                                          Descriptions descriptions);
    // The descriptions compiled in.
    static forms::Result<std::unique_ptr<Program>> Create(qtui::QtFormEnvironment& environment,
                                                          forms::Services services);
    // Every service from the environment.
    static forms::Result<std::unique_ptr<Program>> Create(qtui::QtFormEnvironment& environment);

    // Shows the splash window; the rest follows from its paint and its timer.
    forms::Result<void> Start();

    // Reads the main and about windows' descriptions unless they have been read. An error
    // is also kept: every later call returns it.
    forms::Result<void> ReadLaterWindows();

    // A session ending (SIGTERM): while the splash window is up the program ends at once;
    // once the main window is, as its close box (MainWindow::Terminate).
    void Terminate();

    SplashWindow& Splash() { return m_splash; }
    // Both read first when they have not been; null when their descriptions cannot be read
    // (ReadLaterWindows says why).
    MainWindow* Main();
    AboutWindow* About();

    // The main window has been unloaded: the program has ended.
    std::function<void()> OnEnd;
    // The main or about window's description could not be read after the splash window's
    // paint, or the main window could not be loaded when the splash window handed over.
    std::function<void(const forms::DescriptionError&)> OnFailure;
    // Each step of the start-up as it is done: "splash-painted" once the splash window's
    // first paint has gone to the display, "windows-read" once the main and about windows'
    // descriptions have been read.
    std::function<void(std::string_view step)> OnStep;

    // The custom controls that the descriptions name, made known to an environment.
    static void AddControls(qtui::QtFormEnvironment& environment);

private:
    Program(qtui::QtFormEnvironment& environment, std::unique_ptr<qtui::QtForm> splash,
            forms::Services services, Descriptions descriptions);
    void ShowMain();
    void Fail(const forms::DescriptionError& error);
    void Step(std::string_view step);

    qtui::QtFormEnvironment& m_environment;
    forms::Services m_services;
    Descriptions m_descriptions;
    std::optional<forms::DescriptionError> m_readError;
    bool m_failureTold = false;
    // Made together, the main window holding the about window, once their descriptions are
    // read; the main window goes first.
    std::unique_ptr<AboutWindow> m_about;
    std::unique_ptr<MainWindow> m_main;
    SplashWindow m_splash;
};

}  // namespace nomvex::app
