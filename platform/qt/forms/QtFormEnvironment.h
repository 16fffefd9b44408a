#pragma once

#include "platform/forms/description/ControlKinds.h"
#include "platform/forms/description/WindowDescription.h"
#include "platform/forms/files/MountedVolumes.h"
#include "platform/qt/forms/ControlMakers.h"
#include "platform/qt/forms/PictureSource.h"
#include "platform/qt/services/QtServices.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::qtui {

class QtForm;

// Makes the widget of one custom control for a window being loaded: from its description
// (its property bag), for that window, as a child of parent. The window then places it,
// puts it in the tab order and gives it a window handle. The error that kept it from being
// made, at its line, which the window's load returns; null for one without a cause to name.
using CustomControlFactory = std::function<forms::Result<QWidget*>(const forms::ControlDescription&,
                                                                   QtForm&, QWidget* parent)>;

// What every window of the program shares: the services, the kinds of control that
// descriptions may name with the code that makes each (the custom ones' by their factories),
// where pictures come from, and which volumes the drive lists show.
class QtFormEnvironment {
public:
    explicit QtFormEnvironment(QtServices& services, PictureSource pictures = PictureSource());

    // A custom kind: descriptions may name it from now on, and windows make it with factory.
    // With properties, a description's bag for it holds only those keys (and the container's).
    // The name of a standard kind is not one to take.
    void AddCustomControl(std::string kind, CustomControlFactory factory,
                          std::optional<std::vector<forms::PropertyKey>> properties = std::nullopt);
    const forms::ControlKinds& Kinds() const { return m_kinds; }
    const ControlMakers& Makers() const { return m_makers; }

    QtServices& Services() const { return m_services; }
    WindowRegistry& Registry() const { return m_services.Registry(); }
    const PictureSource& Pictures() const { return m_pictures; }
    void SetPictures(PictureSource pictures) { m_pictures = std::move(pictures); }

    // The volumes that drive lists show when they open; the mounted ones unless replaced.
    std::function<std::vector<forms::Volume>()> volumes = forms::ReadMountedVolumes;

private:
    QtServices& m_services;
    PictureSource m_pictures;
    forms::ControlKinds m_kinds;
    ControlMakers m_makers;
};

}  // namespace nomvex::qtui
