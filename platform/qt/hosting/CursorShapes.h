#pragma once

#include <Qt>

#include <optional>

namespace nomvex::qtui {

// The Qt pointer for a pointer shape number (a control's MousePointer): 1 arrow, 2 cross,
// 3 I-beam, 5 and 15 move, 6 to 9 the four sizing arrows, 10 up arrow, 11 wait, 12 no
// entry, 13 arrow with hourglass, 14 arrow with question mark. None for 0 (the default)
// and for numbers without a shape of their own (4, 99 the control's own icon, others).
std::optional<Qt::CursorShape> CursorShapeFromNumber(int shape);

}  // namespace nomvex::qtui
