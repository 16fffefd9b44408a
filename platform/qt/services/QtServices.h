#pragma once

#include "platform/forms/PosixProgramStarter.h"
#include "platform/forms/services/AppSettings.h"
#include "platform/forms/services/PosixShell.h"
#include "platform/forms/services/Services.h"
#include "platform/qt/forms/WindowRegistry.h"
#include "platform/qt/services/QtDesktop.h"
#include "platform/qt/services/QtHelpEngine.h"
#include "platform/qt/services/QtHyperlinks.h"
#include "platform/qt/services/QtMessageBoxes.h"
#include "platform/qt/services/QtScreenPointer.h"
#include "platform/qt/services/QtSoundPlayer.h"
#include "platform/qt/services/QtTimerService.h"

namespace nomvex::qtui {

// Every service of the form runtime on Qt, and the registry of window handles they share.
// Made after the QApplication and destroyed before it, on the user-interface thread.
class QtServices {
public:
    explicit QtServices(QtDesktop::Pointer pointer = QtDesktop::Pointer::FromPlatform);
    QtServices(const QtServices&) = delete;
    QtServices& operator=(const QtServices&) = delete;

    forms::Services All();
    WindowRegistry& Registry() { return m_registry; }

private:
    WindowRegistry m_registry;
    QtMessageBoxes m_messageBoxes;
    QtScreenPointer m_screenPointer;
    forms::PosixShell m_shell;
    QtSoundPlayer m_sound;
    QtHelpEngine m_help;
    QtTimerService m_timers;
    forms::PosixProgramStarter m_programs;
    QtHyperlinks m_hyperlinks;
    QtDesktop m_desktop;
    forms::AppSettings m_app;
};

}  // namespace nomvex::qtui
