#pragma once

#include "platform/forms/services/Timers.h"

namespace nomvex::qtui {

// Timers as QTimer on the thread that creates them, the user-interface thread. A timer
// ticks only while it is enabled with an interval above 0; setting the interval of a
// running timer starts its count again. A tick may stop or destroy its own timer.
class QtTimerService final : public forms::Timers {
public:
    std::unique_ptr<forms::Timer> Create(int milliseconds, std::function<void()> tick) override;
};

}  // namespace nomvex::qtui
