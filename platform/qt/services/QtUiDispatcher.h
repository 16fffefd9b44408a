#pragma once

#include "platform/forms/UiDispatcher.h"

namespace nomvex::qtui {

// Posts work to the thread of the running QApplication, where it runs from the event loop.
// Work posted when no application exists, or after it has quit, is dropped.
class QtUiDispatcher final : public forms::UiDispatcher {
public:
    void Post(std::function<void()> task) override;
};

}  // namespace nomvex::qtui
