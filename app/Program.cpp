#include "app/Program.h"
#include "platform/qt/controls/Raise.h"

#include "app/AfterFirstPaint.h"
#include "app/ProgressBar.h"

#include "controls/button/XpBs.h"
#include "platform/qt/forms/WindowAccessibility.h"
#include "platform/qt/hosting/HostedControls.h"

#include <QString>

namespace nomvex::app {

Program::Program(qtui::QtFormEnvironment& environment, std::unique_ptr<qtui::QtForm> splash,
                 forms::Services services, Descriptions descriptions)
    : m_environment(environment),
      m_services(services),
      m_descriptions(std::move(descriptions)),
      m_splash(std::move(splash), [this] { ShowMain(); }) {}

void Program::AddControls(qtui::QtFormEnvironment& environment) {
    if (!environment.Kinds().Find("XpBs")) {
        qtui::AddHostedControl(
            environment, "XpBs",
            [](forms::ControlSurface& surface) {
                return std::make_unique<controls::XpBs>(surface);
            },
            controls::XpBs::Properties().Keys());
    }
    if (!environment.Kinds().Find("Xp_ProgressBar")) {
        AddProgressBar(environment);
    }
}

forms::Result<std::unique_ptr<Program>> Program::Create(qtui::QtFormEnvironment& environment,
                                                        forms::Services services,
                                                        Descriptions descriptions) {
    // Before the splash window is made: a screen reader asks about a window only once.
    qtui::InstallAccessibility();
    AddControls(environment);
    // Compiled in: a description that cannot be read is a fault of the build, told as any
    // other description's.
    auto splash = qtui::QtForm::FromFile(environment, descriptions.splash);
    if (!splash) {
        return splash.Error();
    }
    if (auto checked = SplashWindow::Check(*splash.Value()); !checked) {
        return checked.Error();
    }
    return std::unique_ptr<Program>(
        new Program(environment, std::move(splash.Value()), services, std::move(descriptions)));
}

forms::Result<std::unique_ptr<Program>> Program::Create(qtui::QtFormEnvironment& environment,
                                                        forms::Services services) {
    return Create(environment, services, Descriptions{});
}

forms::Result<std::unique_ptr<Program>> Program::Create(qtui::QtFormEnvironment& environment) {
    return Create(environment, environment.Services().All());
}

forms::Result<void> Program::ReadLaterWindows() {
    if (m_readError) {
        return *m_readError;
    }
    if (m_main) {
        return {};
    }
    auto main = qtui::QtForm::FromFile(m_environment, m_descriptions.main);
    if (!main) {
        m_readError = main.Error();
        return *m_readError;
    }
    if (auto checked = MainWindow::Check(*main.Value()); !checked) {
        m_readError = checked.Error();
        return *m_readError;
    }
    auto about = qtui::QtForm::FromFile(m_environment, m_descriptions.about);
    if (!about) {
        m_readError = about.Error();
        return *m_readError;
    }
    if (auto checked = AboutWindow::Check(*about.Value()); !checked) {
        m_readError = checked.Error();
        return *m_readError;
    }
    m_about = std::make_unique<AboutWindow>(std::move(about.Value()));
    m_main = std::make_unique<MainWindow>(std::move(main.Value()), m_services, *m_about);
    m_main->OnUnloaded = [this] { qtui::Raise(OnEnd); };
    Step("windows-read");
    return {};
}

MainWindow* Program::Main() {
    return ReadLaterWindows() ? m_main.get() : nullptr;
}

AboutWindow* Program::About() {
    return ReadLaterWindows() ? m_about.get() : nullptr;
}

forms::Result<void> Program::Start() {
    if (auto shown = m_splash.Show(); !shown) {
        return shown;
    }
    new AfterFirstPaint(m_splash.Form().Client(), [this] {
        Step("splash-painted");
        if (auto read = ReadLaterWindows(); !read) {
            Fail(read.Error());
        }
    });
    return {};
}

void Program::ShowMain() {
    if (auto read = ReadLaterWindows(); !read) {
        Fail(read.Error());
        return;
    }
    if (auto shown = m_main->Show(); !shown) {
        Fail(shown.Error());
        return;
    }
    // The splash goes next: a main window that did not stay up would leave the program
    // running with no window at all.
    if (!m_main->Form().IsLoaded()) {
        Fail({m_main->Form().Description().file, 0, "the main window did not stay open"});
    }
}

void Program::Terminate() {
    if (m_main && m_main->Form().Widget() != nullptr) {
        m_main->Terminate();
        return;
    }
    // Nothing to write or to quit yet: help starts with the main window.
    qtui::Raise(OnEnd);
}

void Program::Fail(const forms::DescriptionError& error) {
    // A description that failed after the splash's paint is told then, not again at the
    // hundredth tick, which comes while that message is still open.
    if (m_failureTold) {
        return;
    }
    m_failureTold = true;
    qtui::Raise(OnFailure, error);
}

void Program::Step(std::string_view step) {
    if (OnStep) {
        OnStep(step);
    }
}

}  // namespace nomvex::app
