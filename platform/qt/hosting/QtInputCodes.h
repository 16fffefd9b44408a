#pragma once

#include <QKeyEvent>
#include <QMouseEvent>

namespace nomvex::qtui {

// Qt's input in the codes a hosted control reads: mouse buttons 1, 2 and 4; shift state a sum
// of 1 (Shift), 2 (Ctrl) and 4 (Alt); Windows virtual key codes; and the character of a key
// as a code up to 255, 0 for none.
int ButtonCode(Qt::MouseButton button);
int ButtonsCode(Qt::MouseButtons buttons);
int ShiftCode(Qt::KeyboardModifiers modifiers);
int KeyCode(const QKeyEvent& event);
int KeyAscii(const QKeyEvent& event);

}  // namespace nomvex::qtui
