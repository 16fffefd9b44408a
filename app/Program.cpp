#include "app/Program.h"

#include "app/ProgressBar.h"

#include "controls/button/XpBs.h"
#include "platform/qt/hosting/HostedControls.h"

#include <QString>

namespace nomvex::app {

Program::Program(std::unique_ptr<qtui::QtForm> splash, std::unique_ptr<qtui::QtForm> main,
                 std::unique_ptr<qtui::QtForm> about, forms::Services services)
    : m_about(std::move(about)),
      m_main(std::move(main), services, m_about),
      m_splash(std::move(splash), [this] { ShowMain(); }) {
    m_main.onUnloaded = [this] {
        if (onEnd) {
            auto end = onEnd;
            end();
        }
    };
}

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
    auto main = qtui::QtForm::FromFile(environment, QStringLiteral(":/forms/frmnomvex.form"));
    if (!main) {
        return main.Error();
    }
    auto about = qtui::QtForm::FromFile(environment, QStringLiteral(":/forms/frmAbout.form"));
    if (!about) {
        return about.Error();
    }
    return std::unique_ptr<Program>(new Program(std::move(splash.Value()), std::move(main.Value()),
                                                std::move(about.Value()), services));
}

forms::Result<std::unique_ptr<Program>> Program::Create(qtui::QtFormEnvironment& environment) {
    return Create(environment, environment.Services().All());
}

qtui::QtForm::LoadError Program::Start() {
    return m_splash.Show();
}

void Program::ShowMain() {
    if (auto error = m_main.Show()) {
        if (onFailure) {
            auto fail = onFailure;
            fail(*error);
        }
    }
}

}  // namespace nomvex::app
