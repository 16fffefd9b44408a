#pragma once

#include "platform/forms/services/Timers.h"

#include <QObject>

#include <functional>
#include <memory>

namespace nomvex::qtui {

// A window's timer control: Timer runs every interval while it is enabled with an interval
// above 0. It has no place on the window.
class QtTimer final : public QObject {
    Q_OBJECT
public:
    QtTimer(forms::Timers& timers, QObject* parent = nullptr);

    int Interval() const { return m_timer->Interval(); }
    void SetInterval(int milliseconds) { m_timer->SetInterval(milliseconds); }
    bool Enabled() const { return m_timer->Enabled(); }
    void SetEnabled(bool enabled) { m_timer->SetEnabled(enabled); }

    std::function<void()> OnTimer;

private:
    std::unique_ptr<forms::Timer> m_timer;
};

}  // namespace nomvex::qtui
