#include "app/ProgressBar.h"

#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/hosting/QtControlHost.h"

// The program's own progress bar is not built yet: a small stand-in takes its kind until it
// is. Replacing it is this file's business alone.
#include "app/StandInProgressBar.h"

#include <memory>

namespace nomvex::app {

void AddProgressBar(qtui::QtFormEnvironment& environment) {
    qtui::AddHostedControl(environment, "Xp_ProgressBar", [](forms::ControlSurface& surface) {
        return std::make_unique<StandInProgressBar>(surface);
    });
}

std::int32_t ProgressValue(qtui::QtControlHost& bar) {
    return static_cast<StandInProgressBar&>(bar.Control()).Value();
}

void SetProgressValue(qtui::QtControlHost& bar, std::int32_t value) {
    static_cast<StandInProgressBar&>(bar.Control()).SetValue(value);
}

}  // namespace nomvex::app
