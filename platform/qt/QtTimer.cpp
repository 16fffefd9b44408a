/*
 * Creates a timer through the given Timers whose callback raises OnTimer.
 */
#include "QtTimer.h"

#include "Raise.h"

namespace nomvex::qtui {

QtTimer::QtTimer(forms::Timers& timers, QObject* parent)
    : QObject(parent), m_timer(timers.Create(0, [this] { Raise(OnTimer); })) {}

}  // namespace nomvex::qtui
