/*
 * Simulates timers on a counter of milliseconds. Each ManualTimer enters itself in its owner's
 * list and leaves it when destroyed, while the unique_ptr from Create owns it. Advance repeatedly
 * picks the earliest due timer, sets the clock to that moment and runs its callback.
 */
#include "HeadlessTimers.h"

#include <algorithm>
#include <cassert>

namespace nomvex::forms {

class HeadlessTimers::ManualTimer final : public Timer {
public:
    ManualTimer(HeadlessTimers& owner, int interval, std::function<void()> tick)
        : m_owner(&owner), m_interval(interval), m_tick(std::move(tick)) {
        m_owner->m_timers.push_back(this);
    }
    ~ManualTimer() override {
        if (m_owner) {
            auto& timers = m_owner->m_timers;
            timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
        }
    }

    void SetInterval(int milliseconds) override {
        m_interval = milliseconds;
        // Changing the interval starts a full new period from now.
        m_due = m_owner ? m_owner->m_now + m_interval : 0;
    }
    int Interval() const override { return m_interval; }
    void SetEnabled(bool enabled) override {
        if (enabled && !m_enabled && m_owner) {
            // Only the change from off to on starts a period; enabling a running timer again keeps
            // its due time.
            m_due = m_owner->m_now + m_interval;
        }
        m_enabled = enabled;
    }
    bool Enabled() const override { return m_enabled; }

    // An interval of zero must not tick: its due time would never move and Advance would not end.
    bool Ticking() const { return m_enabled && m_interval > 0; }
    std::int64_t Due() const { return m_due; }
    void Tick() {
        // Moved on before the callback, so a SetInterval made inside the tick has the last word.
        m_due += m_interval;
        auto tick = m_tick;  // the timer may be destroyed by its own tick
        tick();
    }
    void Orphan() { m_owner = nullptr; }

private:
    HeadlessTimers* m_owner;
    int m_interval;
    std::function<void()> m_tick;
    bool m_enabled = false;
    std::int64_t m_due = 0;
};

HeadlessTimers::~HeadlessTimers() {
    // Timers may outlive the clock; without this their destructors would reach into a dead list.
    for (auto* timer : m_timers) {
        timer->Orphan();
    }
}

std::unique_ptr<Timer> HeadlessTimers::Create(int milliseconds, std::function<void()> tick) {
    return std::make_unique<ManualTimer>(*this, milliseconds, std::move(tick));
}

void HeadlessTimers::Advance(int milliseconds) {
    assert(milliseconds >= 0);
    const std::int64_t end = m_now + milliseconds;
    while (true) {
        // Searched afresh after each tick, since a callback may change the list. With interval 100
        // enabled at 0, Advance(250) ticks at 100 and 200 and leaves the clock at 250.
        ManualTimer* next = nullptr;
        for (auto* timer : m_timers) {
            // The strict comparison lets the timer created first win when two fall due together.
            if (timer->Ticking() && timer->Due() <= end && (!next || timer->Due() < next->Due())) {
                next = timer;
            }
        }
        if (!next) {
            break;
        }
        m_now = next->Due();
        ++m_ticks;
        next->Tick();
    }
    m_now = end;
}

int HeadlessTimers::EnabledCount() const {
    return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(),
                                          [](const ManualTimer* t) { return t->Ticking(); }));
}

}  // namespace nomvex::forms
