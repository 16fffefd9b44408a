/*
 * Registers the kind "Xp_ProgressBar" with a form environment, and reads and sets the Value of a
 * hosted bar by casting the host's control to the class made here.
 */
#include "app/ProgressBar.h"

#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/hosting/QtControlHost.h"

#include "controls/progress/Xp_ProgressBar.h"

#include <memory>

namespace nomvex::app {

void AddProgressBar(qtui::QtFormEnvironment& environment) {
    qtui::AddHostedControl(
        environment, "Xp_ProgressBar",
        [](forms::ControlSurface& surface) {
            return std::make_unique<controls::Xp_ProgressBar>(surface);
        },
        controls::Xp_ProgressBar::Properties().Keys());
}

std::int32_t ProgressValue(qtui::QtControlHost& bar) {
    // The cast is unchecked, so bar must host this kind; SplashWindow binds its bar by that kind
    // name.
    return static_cast<controls::Xp_ProgressBar&>(bar.Control()).Value();
}

void SetProgressValue(qtui::QtControlHost& bar, std::int32_t value) {
    static_cast<controls::Xp_ProgressBar&>(bar.Control()).SetValue(value);
}

}  // namespace nomvex::app
