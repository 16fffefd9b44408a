/*
 * Forwards each tick of a service timer, created at interval 0, to whatever OnTimer then holds.
 */
#include "platform/qt/controls/QtTimer.h"

#include "platform/qt/controls/Raise.h"

namespace nomvex::qtui {

QtTimer::QtTimer(forms::Timers& timers, QObject* parent)
    : QObject(parent), m_timer(timers.Create(0, [this] { Raise(OnTimer); })) {}

}  // namespace nomvex::qtui
