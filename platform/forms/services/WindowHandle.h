#pragma once

#include <cstdint>

namespace nomvex::forms {

// The number by which a window is known to the controls and services, as a control's hwnd
// property gives it. 0 is no window.
using WindowHandle = std::uint32_t;

struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

}  // namespace nomvex::forms
