#pragma once

#include "../services/Timers.h"

#include <cstdint>
#include <vector>

namespace nomvex::forms {

// Timers on a clock that moves only when a test moves it.
class HeadlessTimers final : public Timers {
public:
    HeadlessTimers() = default;
    ~HeadlessTimers() override;
    HeadlessTimers(const HeadlessTimers&) = delete;
    HeadlessTimers& operator=(const HeadlessTimers&) = delete;

    std::unique_ptr<Timer> Create(int milliseconds, std::function<void()> tick) override;

    // Moves the clock on, ticking every enabled timer each time its interval passes, in the
    // order the ticks fall due. A tick may create, stop or destroy timers, its own included.
    void Advance(int milliseconds);
    std::int64_t Now() const { return m_now; }
    // Ticks delivered so far, all timers together.
    long TickCount() const { return m_ticks; }
    // Timers that exist and are enabled now.
    int EnabledCount() const;

private:
    class ManualTimer;
    friend class ManualTimer;

    std::vector<ManualTimer*> m_timers;
    std::int64_t m_now = 0;
    long m_ticks = 0;
};

}  // namespace nomvex::forms
