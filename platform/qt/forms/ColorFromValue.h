#pragma once

#include <QColor>

#include <cstdint>

namespace nomvex::qtui {

// Turns a colour value into the colour it stands for now: 0x00BBGGRR is an RGB colour (red in
// the low byte); any value with a non-zero top byte is a system colour whose index is in the
// low 24 bits. Every colour of a window and its standard controls goes through here, so that
// a system colour follows the table in force: the raster layer's, which the program fills from
// the desktop's palette (ApplyDesktopColors). An index the table does not have gives black.
QColor ColorFromValue(std::uint32_t value);

}  // namespace nomvex::qtui
