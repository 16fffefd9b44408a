#pragma once

#include <functional>
#include <utility>

namespace nomvex::qtui {

// Runs an event's handler when there is one. The handler is copied first: it may replace
// itself, or unload the window whose control holds it, while it runs.
template <typename... Args, typename... Given>
void Raise(const std::function<void(Args...)>& handler, Given&&... given) {
    if (handler) {
        auto running = handler;
        running(std::forward<Given>(given)...);
    }
}

}  // namespace nomvex::qtui
