#pragma once

#include "platform/forms/description/ControlKinds.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

class PropertyBag;

// A custom control, as its container sees it: the lifecycle calls and the notices of its
// surface. A disabled control gets no input notices.
class CustomControl {
public:
    virtual ~CustomControl() = default;

    // A new instance, placed without a property bag.
    virtual void InitProperties() {}
    virtual void ReadProperties(const PropertyBag&) {}
    virtual void WriteProperties(PropertyBag&) {}
    // The keys its bag may hold, for a description whose kind was given none; none: any key.
    virtual std::optional<std::vector<PropertyKey>> PropertyKeys() const { return std::nullopt; }
    // The surface's size changed.
    virtual void Resize() {}
    virtual void AmbientChanged(std::string_view /*property*/) {}

    // x and y are in the surface's scale mode.
    virtual void MouseDown(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
    virtual void MouseMove(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
    virtual void MouseUp(int /*button*/, int /*shift*/, float /*x*/, float /*y*/) {}
    // The second press of a double click, in place of its press.
    virtual void DblClick() {}
    virtual void KeyDown(int /*keyCode*/, int /*shift*/) {}
    virtual void KeyPress(int /*keyAscii*/) {}
    virtual void KeyUp(int /*keyCode*/, int /*shift*/) {}
    // The user pressed one of the surface's access keys.
    virtual void AccessKeyPress(int /*keyAscii*/) {}
    virtual void EnterFocus() {}
    virtual void ExitFocus() {}

    // What the control is to the desktop's accessibility tools.
    struct Accessibility {
        enum class Role { Client, PushButton, ProgressBar };
        Role role = Role::Client;
        std::string name;
        std::string value;
        // A control that shows a value in a range (a progress bar) gives it as numbers too.
        struct Range {
            double minimum = 0;
            double maximum = 0;
            double current = 0;
        };
        std::optional<Range> range;
    };
    virtual Accessibility Describe() const { return {}; }
    // The accessibility tools' press action.
    virtual void Press() {}
};

}  // namespace nomvex::forms
