#pragma once

#include "platform/gdi/Constants.h"
#include "platform/gdi/Types.h"

#include <array>

namespace nomvex::gdi {

// The system colours, indexed by COLOR_*. The default table is the classic style of Windows
// 2000 and XP ("Windows Standard"); the running program replaces it as a whole with colours
// from the desktop's palette, tests keep the default.
using SysColorTable = std::array<COLORREF, kSysColorCount>;

const SysColorTable& DefaultSysColorTable();
void ReplaceSysColorTable(const SysColorTable& table);
SysColorTable CurrentSysColorTable();

// 0 for an index outside the table.
COLORREF GetSysColor(int index);

}  // namespace nomvex::gdi
