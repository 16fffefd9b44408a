#pragma once

#include "WindowHandle.h"

#include <optional>

namespace nomvex::forms {

// What the desktop tells of the pointer, and the event loop's one nested round.
class Desktop {
public:
    virtual ~Desktop() = default;

    // The pointer's place on the screen; none where the desktop does not give one (Wayland).
    virtual std::optional<ScreenPoint> CursorPos() const = 0;
    // The program's window under a screen point, 0 when it is another program's or none.
    // Where there is no global place, the window the pointer is in by the latest enter and
    // leave events.
    virtual WindowHandle WindowUnderPointer() const = 0;
    // Processes the events that are waiting now, once, and returns.
    virtual void ProcessPendingEvents() = 0;
};

}  // namespace nomvex::forms
