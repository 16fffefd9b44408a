#include "app/SplashWindow.h"

#include "app/ProgressBar.h"

#include "platform/qt/controls/QtTimer.h"
#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/hosting/QtControlHost.h"

#include <cassert>

namespace nomvex::app {

SplashWindow::SplashWindow(std::unique_ptr<qtui::QtForm> form, std::function<void()> showMain)
    : m_form(std::move(form)), m_showMain(std::move(showMain)) {
    assert(m_form);
    m_form->OnLoad = [this] {
        auto* timer = m_form->Find<qtui::QtTimer>("Timer1");
        timer->OnTimer = [this] { Tick(); };
        timer->SetEnabled(true);
    };
}

qtui::QtForm::LoadError SplashWindow::Show() {
    return m_form->Show();
}

void SplashWindow::Tick() {
    qtui::QtControlHost* bar = qtui::FindHosted(*m_form, "Xp_Pro");
    if (!bar) {
        return;  // a tick that was waiting when the window went
    }
    SetProgressValue(*bar, ProgressValue(*bar) + 1);
    if (ProgressValue(*bar) > 99) {
        m_form->Find<qtui::QtTimer>("Timer1")->SetEnabled(false);
        if (m_showMain) {
            auto showMain = m_showMain;
            showMain();
        }
        m_form->Unload();
    }
}

}  // namespace nomvex::app
