/*
 * Runs the start-up window: loading it binds the controls and starts the timer, and each tick
 * moves the bar on by one until the window hands over through the showMain callback and unloads
 * itself.
 */
#include "app/SplashWindow.h"

#include "app/ProgressBar.h"

#include "platform/qt/controls/QtTimer.h"
#include "platform/qt/forms/ControlBinder.h"
#include "platform/qt/hosting/QtControlHost.h"

#include <cassert>

namespace nomvex::app {

void SplashWindow::Controls::Bind(qtui::ControlBinder& binder) {
    binder.Bind(bar, "Xp_Pro", "Xp_ProgressBar").Bind(timer, "Timer1", "timer");
}

SplashWindow::SplashWindow(std::unique_ptr<qtui::QtForm> form, std::function<void()> showMain)
    : m_form(std::move(form)), m_showMain(std::move(showMain)) {
    assert(m_form);
    m_form->OnLoad = [this] {
        if (!qtui::ControlBinder::Bind(*m_form, m_controls.emplace())) {
            assert(false && "Show checks the description first");
            m_controls.reset();
            return;
        }
        m_controls->timer->OnTimer = [this] { Tick(); };
        m_controls->timer->SetEnabled(true);
    };
    // Empties the controls, which is how Tick knows that the window has gone.
    m_form->OnUnload = [this] { m_controls.reset(); };
}

forms::Result<void> SplashWindow::Check(const qtui::QtForm& form) {
    return qtui::ControlBinder::Check<Controls>(form);
}

forms::Result<void> SplashWindow::Show() {
    if (auto checked = Check(*m_form); !checked) {
        return checked;
    }
    return m_form->Show();
}

void SplashWindow::Tick() {
    if (!m_controls) {
        return;  // a tick that was waiting when the window went
    }
    qtui::QtControlHost& bar = *m_controls->bar;
    SetProgressValue(bar, ProgressValue(bar) + 1);
    // From 0, the 99th tick leaves 99 and goes on; the 100th makes 100 and hands over.
    if (ProgressValue(bar) > 99) {
        // Stopped before showMain, so that no further tick can hand over a second time if events
        // are processed meanwhile.
        m_controls->timer->SetEnabled(false);
        if (m_showMain) {
            auto showMain = m_showMain;
            showMain();
        }
        m_form->Unload();
    }
}

}  // namespace nomvex::app
