#pragma once

#include "platform/forms/description/DescriptionError.h"
#include "platform/forms/description/WindowDescription.h"

#include <QObject>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace nomvex::qtui {

class ControlRequest;

// The code that makes one kind of control on Qt.
struct ControlMaker {
    using Check = std::function<std::optional<forms::DescriptionError>(
        const forms::WindowDescription&, const forms::ControlDescription&)>;
    using Make = std::function<forms::Result<QObject*>(const ControlRequest&)>;

    // What only loading finds wrong with a control of the kind (a shortcut that is no key, a
    // reference to another control), checked before anything of the window is made; empty
    // when nothing can be.
    Check check;
    // Makes the control, hidden, in its container (a control that is no widget: owned by the
    // window), or says why it cannot. The window then places a control of a kind that has a
    // place, applies the enabled, visible and tab keys to a widget, gives it its window
    // handle, and names the control.
    Make make;
};

// Which code makes each kind of control: the standard kinds, and the custom ones a program
// registers.
class ControlMakers {
public:
    // Replaces the maker the kind had, if any.
    void Add(std::string kind, ControlMaker maker);
    const ControlMaker* Find(std::string_view kind) const;

private:
    std::map<std::string, ControlMaker, std::less<>> m_makers;
};

}  // namespace nomvex::qtui
