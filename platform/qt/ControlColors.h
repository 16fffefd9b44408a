#pragma once

#include <QPalette>
#include <QWidget>

#include <cstdint>

namespace nomvex::qtui {

// The colour values that controls start with, as the classic form runtime gives them.
inline constexpr std::uint32_t kButtonFace = 0x8000000F;
inline constexpr std::uint32_t kButtonText = 0x80000012;
inline constexpr std::uint32_t kWindowColor = 0x80000005;
inline constexpr std::uint32_t kWindowText = 0x80000008;

// Sets one role of a widget's palette to a colour value, in every colour group, so that a
// disabled or inactive control keeps the colour its description gives it.
void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, std::uint32_t value);

}  // namespace nomvex::qtui
