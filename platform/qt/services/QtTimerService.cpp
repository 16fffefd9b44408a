/*
 * Runs a handler on a QTimer's timeouts. The interval and the enabled flag are kept here, and
 * Apply turns the pair into a start or a stop of the QTimer. A timeout goes through Tick, which
 * lends the destructor a flag on its stack, so that the two can agree on who may still touch the
 * object.
 */
#include "platform/qt/services/QtTimerService.h"

#include <QTimer>

#include <algorithm>

namespace nomvex::qtui {

namespace {

class QtTimer final : public forms::Timer {
public:
    QtTimer(int milliseconds, std::function<void()> tick)
        : m_timer(new QTimer), m_interval(std::max(0, milliseconds)), m_tick(std::move(tick)) {
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer, &QTimer::timeout, [this] { Tick(); });
    }

    ~QtTimer() override {
        m_timer->stop();
        if (m_destroyedInTick) {
            // The QTimer is still sending this tick: it goes once the event loop has it back.
            *m_destroyedInTick = true;
            // The connected lambda holds this, so it is cut off from a QTimer that outlives the
            // object.
            m_timer->disconnect();
            m_timer->deleteLater();
        } else {
            delete m_timer;
        }
    }

    void SetInterval(int milliseconds) override {
        m_interval = std::max(0, milliseconds);
        Apply();
    }
    int Interval() const override { return m_interval; }
    void SetEnabled(bool enabled) override {
        // Enabling a timer again leaves its count alone, whereas SetInterval restarts it.
        if (enabled == m_enabled) {
            return;
        }
        m_enabled = enabled;
        Apply();
    }
    bool Enabled() const override { return m_enabled; }

private:
    void Apply() {
        // QTimer would take 0 as firing on every pass of the event loop; here 0, or -5 clamped to
        // 0, means stopped.
        if (m_enabled && m_interval > 0) {
            m_timer->start(m_interval);  // restarts the count when already running
        } else {
            m_timer->stop();
        }
    }

    void Tick() {
        // On the stack, so it can still be read once the handler has destroyed the members.
        bool destroyed = false;
        m_destroyedInTick = &destroyed;
        const auto tick = m_tick;  // the handler may destroy this timer and its handler
        if (tick) {
            tick();
        }
        if (!destroyed) {
            m_destroyedInTick = nullptr;
        }
    }

    QTimer* m_timer;
    int m_interval;
    std::function<void()> m_tick;
    bool m_enabled = false;
    bool* m_destroyedInTick = nullptr;
};

}  // namespace

std::unique_ptr<forms::Timer> QtTimerService::Create(int milliseconds, std::function<void()> tick) {
    return std::make_unique<QtTimer>(milliseconds, std::move(tick));
}

}  // namespace nomvex::qtui
