#pragma once

#include "platform/qt/forms/ControlMakers.h"

namespace nomvex::qtui {

// Adds the makers of the standard kinds of control: label, frame, textbox, combobox,
// drivelist, folderlist, filelist, image, timer, menu, toolbar and imagelist.
void AddStandardControlMakers(ControlMakers& makers);

}  // namespace nomvex::qtui
