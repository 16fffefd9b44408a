#pragma once

#include <cstdint>

namespace nomvex::qtui {
class QtControlHost;
class QtFormEnvironment;
}  // namespace nomvex::qtui

namespace nomvex::app {

// The splash window's progress bar, Xp_ProgressBar, as the program reaches it: the kind
// that descriptions name, and its Value. Everything else of the program goes through these
// three, so that the control that stands behind the kind is chosen here alone.
void AddProgressBar(qtui::QtFormEnvironment& environment);
std::int32_t ProgressValue(qtui::QtControlHost& bar);
// Through the bar's setter, which checks the value and paints the new chunks.
void SetProgressValue(qtui::QtControlHost& bar, std::int32_t value);

}  // namespace nomvex::app
