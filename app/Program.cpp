#include "app/Program.h"

#include "app/AfterFirstPaint.h"
#include "app/ProgressBar.h"

#include "controls/button/XpBs.h"
#include "platform/qt/hosting/HostedControls.h"

#include <QString>

#include <cassert>

namespace nomvex::app {

Program::Program(qtui::QtFormEnvironment& environment, std::unique_ptr<qtui::QtForm> splash,
                 forms::Services services)
    : m_environment(environment),
      m_services(services),
      m_splash(std::move(splash), [this] { ShowMain(); }) {}

void Program::AddControls(qtui::QtFormEnvironment& environment) {
    if (!environment.Kinds().Find("XpBs")) {
        qtui::AddHostedControl(environment, "XpBs", [](forms::ControlSurface& surface) {
            return std::make_unique<controls::XpBs>(surface);
        });
    }
    if (!environment.Kinds().Find("Xp_ProgressBar")) {
        AddProgressBar(environment);
    }
}

forms::Result<std::unique_ptr<Program>> Program::Create(qtui::QtFormEnvironment& environment,
                                                        forms::Services services) {
    AddControls(environment);
    // Compiled in: a description that cannot be read is a fault of the build, told as any
    // other description's.
    auto splash = qtui::QtForm::FromFile(environment, QStringLiteral(":/forms/frmSplash.form"));
    if (!splash) {
        return splash.Error();
    }
    return std::unique_ptr<Program>(new Program(environment, std::move(splash.Value()), services));
}

forms::Result<std::unique_ptr<Program>> Program::Create(qtui::QtFormEnvironment& environment) {
    return Create(environment, environment.Services().All());
}

std::optional<forms::DescriptionError> Program::ReadLaterWindows() {
    if (m_main || m_readError) {
        return m_readError;
    }
    auto main = qtui::QtForm::FromFile(m_environment, QStringLiteral(":/forms/frmnomvex.form"));
    if (!main) {
        return m_readError = main.Error();
    }
    auto about = qtui::QtForm::FromFile(m_environment, QStringLiteral(":/forms/frmAbout.form"));
    if (!about) {
        return m_readError = about.Error();
    }
    m_about = std::make_unique<AboutWindow>(std::move(about.Value()));
    m_main = std::make_unique<MainWindow>(std::move(main.Value()), m_services, *m_about);
    m_main->onUnloaded = [this] {
        if (onEnd) {
            auto end = onEnd;
            end();
        }
    };
    Step("windows-read");
    return std::nullopt;
}

MainWindow& Program::Main() {
    [[maybe_unused]] const auto error = ReadLaterWindows();
    assert(!error && m_main);
    return *m_main;
}

AboutWindow& Program::About() {
    [[maybe_unused]] const auto error = ReadLaterWindows();
    assert(!error && m_about);
    return *m_about;
}

qtui::QtForm::LoadError Program::Start() {
    if (auto error = m_splash.Show()) {
        return error;
    }
    new AfterFirstPaint(m_splash.Form().Client(), [this] {
        Step("splash-painted");
        if (auto error = ReadLaterWindows()) {
            Fail(*error);
        }
    });
    return std::nullopt;
}

void Program::ShowMain() {
    if (auto error = ReadLaterWindows()) {
        Fail(*error);
        return;
    }
    if (auto error = m_main->Show()) {
        Fail(*error);
    }
}

void Program::Fail(const forms::DescriptionError& error) {
    // A description that failed after the splash's paint is told then, not again at the
    // hundredth tick, which comes while that message is still open.
    if (m_failureTold) {
        return;
    }
    m_failureTold = true;
    if (onFailure) {
        auto fail = onFailure;
        fail(error);
    }
}

void Program::Step(std::string_view step) {
    if (onStep) {
        onStep(step);
    }
}

}  // namespace nomvex::app
