#pragma once

namespace nomvex::forms {

// The codes in which the host tells a control of input: Windows' own, so that the
// controls' handlers read as they always have.
namespace input {

// Mouse buttons.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kMiddleButton = 4;

// Shift state: a sum of these.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;

// Virtual key codes.
constexpr int kBack = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kShiftKey = 16;
constexpr int kControlKey = 17;
constexpr int kMenuKey = 18;  // Alt
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
// '0' to '9' are 48 to 57, 'A' to 'Z' are 65 to 90, F1 to F12 are 112 to 123.
constexpr int kF1 = 112;

}  // namespace input

}  // namespace nomvex::forms
