#pragma once

#include <functional>
#include <memory>

namespace nomvex::forms {

// A timer on the user-interface thread. It ticks every interval while enabled; a tick is an
// event of that thread like any other. Destroying the timer stops it, also from inside its
// own tick.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void SetInterval(int milliseconds) = 0;
    virtual int Interval() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
};

class Timers {
public:
    virtual ~Timers() = default;
    // A new timer, off, that calls tick on each tick.
    virtual std::unique_ptr<Timer> Create(int milliseconds, std::function<void()> tick) = 0;
};

}  // namespace nomvex::forms
