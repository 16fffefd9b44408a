#pragma once

#include "platform/forms/hosting/ControlSite.h"
#include "platform/qt/forms/QtFormEnvironment.h"

#include <optional>
#include <string>
#include <vector>

namespace nomvex::qtui {

class QtControlHost;
class QtForm;

// Lets descriptions name a custom control kind: every window that names one hosts it in a
// QtControlHost of the control's place, loaded from its property bag (its pictures read from
// the windows' picture source), with the window's font as the ambient font, the control's
// name as its display name and the window's background picture as its container's. With
// properties (a control's PropertyTable keys), a description's bag for it is checked with the
// description; without, as the control is loaded, against the keys the control gives. A load
// error of the control is the window's, at its line.
void AddHostedControl(QtFormEnvironment& environment, const std::string& kind,
                      forms::ControlSite::Factory make,
                      std::optional<std::vector<forms::PropertyKey>> properties = std::nullopt);

// A hosted control of a loaded window by its name; null when there is none.
QtControlHost* FindHosted(const QtForm& form, std::string_view name);

}  // namespace nomvex::qtui
