#pragma once

// The start-up and about windows: frmSplash with its progress bar, and frmAbout.
#include "app/AboutWindow.h"
#include "app/ProgressBar.h"
#include "app/SplashWindow.h"
