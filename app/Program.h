#pragma once

#include "app/main_window.h"
#include "app/splash_about.h"

#include "platform/forms/description/DescriptionError.h"
#include "platform/forms/services/Services.h"
#include "platform/qt/forms/QtFormEnvironment.h"

#include <functional>
#include <memory>

namespace nomvex::app {

// The program as a whole: its three windows from the descriptions compiled into it, with the
// custom controls they name, and the start-up from the splash window to the main window.
class Program {
public:
    // Windows and their controls reach the services of environment; the main window's own
    // calls (help, the web link, its messages, the editor) go through services, which may
    // stand in for some of them.
    static forms::Result<std::unique_ptr<Program>> Create(qtui::QtFormEnvironment& environment,
                                                          forms::Services services);
    // Every service from the environment.
    static forms::Result<std::unique_ptr<Program>> Create(qtui::QtFormEnvironment& environment);

    // Shows the splash window; the rest follows from its timer.
    qtui::QtForm::LoadError Start();

    SplashWindow& Splash() { return m_splash; }
    MainWindow& Main() { return m_main; }
    AboutWindow& About() { return m_about; }

    // The main window has been unloaded: the program has ended.
    std::function<void()> onEnd;
    // The main window could not be loaded when the splash window handed over.
    std::function<void(const forms::DescriptionError&)> onFailure;

    // The custom controls that the descriptions name, made known to an environment.
    static void AddControls(qtui::QtFormEnvironment& environment);

private:
    Program(std::unique_ptr<qtui::QtForm> splash, std::unique_ptr<qtui::QtForm> main,
            std::unique_ptr<qtui::QtForm> about, forms::Services services);
    void ShowMain();

    AboutWindow m_about;
    MainWindow m_main;
    SplashWindow m_splash;
};

}  // namespace nomvex::app
