#pragma once

#include "platform/qt/forms/QtForm.h"

#include <functional>
#include <memory>

namespace nomvex::app {

// The start-up window, frmSplash. Its timer raises the progress bar's Value by one every
// 25 ms; the tick that finds it above 99 stops the timer, has the main window shown and
// unloads the splash window, which is never shown again.
class SplashWindow {
public:
    // The window from its description; showMain runs at that tick, before the splash
    // window goes.
    SplashWindow(std::unique_ptr<qtui::QtForm> form, std::function<void()> showMain);

    // Loads and shows the window, which starts the timer.
    qtui::QtForm::LoadError Show();
    qtui::QtForm& Form() { return *m_form; }
    // One tick of the timer, as the timer gives it.
    void Tick();

private:
    std::unique_ptr<qtui::QtForm> m_form;
    std::function<void()> m_showMain;
};

}  // namespace nomvex::app
