#pragma once

// The main window, frmnomvex, and the window the rename engine sees in it.
#include "app/MainRenameWindow.h"
#include "app/MainWindow.h"
#include "app/WebAddress.h"
