#pragma once

#include "AppSettings.h"
#include "Desktop.h"
#include "HelpEngine.h"
#include "Hyperlinks.h"
#include "MessageBoxes.h"
#include "ScreenPointer.h"
#include "Shell.h"
#include "SoundPlayer.h"
#include "Timers.h"
#include "platform/forms/ProgramStarter.h"

namespace nomvex::forms {

// Every service of the form runtime, as windows and controls reach them. The headless half
// and the Qt half each supply one set.
struct Services {
    MessageBoxes& messageBoxes;
    ScreenPointer& screenPointer;
    Shell& shell;
    SoundPlayer& sound;
    HelpEngine& help;
    Timers& timers;
    ProgramStarter& programs;
    Hyperlinks& hyperlinks;
    Desktop& desktop;
    AppSettings& app;
};

}  // namespace nomvex::forms
