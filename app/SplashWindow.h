#pragma once

#include "platform/qt/forms/QtForm.h"

#include <functional>
#include <memory>
#include <optional>

namespace nomvex::qtui {
class ControlBinder;
class QtControlHost;
class QtTimer;
}  // namespace nomvex::qtui

namespace nomvex::app {

// The start-up window, frmSplash. Its timer raises the progress bar's Value by one every
// 25 ms; the tick that finds it above 99 stops the timer, has the main window shown and
// unloads the splash window, which is never shown again.
class SplashWindow {
public:
    // The controls its code uses; set while the window is loaded.
    struct Controls {
        qtui::QtControlHost* bar = nullptr;  // an Xp_ProgressBar
        qtui::QtTimer* timer = nullptr;

        void Bind(qtui::ControlBinder& binder);
    };

    // The window from its description; showMain runs at that tick, before the splash
    // window goes.
    SplashWindow(std::unique_ptr<qtui::QtForm> form, std::function<void()> showMain);

    // Whether form's description has every control the window uses, of its kind.
    static forms::Result<void> Check(const qtui::QtForm& form);

    // Loads and shows the window, which starts the timer.
    forms::Result<void> Show();
    qtui::QtForm& Form() { return *m_form; }
    // One tick of the timer, as the timer gives it.
    void Tick();

private:
    std::unique_ptr<qtui::QtForm> m_form;
    std::optional<Controls> m_controls;
    std::function<void()> m_showMain;
};

}  // namespace nomvex::app
