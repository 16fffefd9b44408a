#pragma once

#include <functional>

namespace nomvex::forms {

// Hands work from any thread to the user-interface thread, where it runs as an event of its
// own, after the event that is running now.
class UiDispatcher {
public:
    virtual ~UiDispatcher() = default;
    // Safe to call from any thread.
    virtual void Post(std::function<void()> task) = 0;
};

}  // namespace nomvex::forms
