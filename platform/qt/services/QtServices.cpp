/*
 * Builds the services and hands them out as one set.
 */
#include "platform/qt/services/QtServices.h"

#include "platform/qt/services/QtUiDispatcher.h"

namespace nomvex::qtui {

// The registry is declared first, so it exists before its users and outlives them.
QtServices::QtServices(QtDesktop::Pointer pointer)
    : m_messageBoxes(&m_registry),
      m_programs(std::make_shared<QtUiDispatcher>()),
      m_desktop(m_registry, pointer) {}

forms::Services QtServices::All() {
    return {m_messageBoxes, m_screenPointer, m_shell,      m_sound,   m_help,
            m_timers,       m_programs,      m_hyperlinks, m_desktop, m_app};
}

}  // namespace nomvex::qtui
