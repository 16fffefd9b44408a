#pragma once

#include "platform/gdi/Constants.h"

#include <cstdint>

namespace nomvex::forms {

// Colour values that name a system colour: the colour's index with the top bit set. They
// stay unresolved in properties and descriptions, and are turned into the current RGB value
// only where they are used, so that they follow the desktop's colour scheme.
namespace syscolor {

constexpr std::uint32_t Of(int index) {
    return 0x80000000u | static_cast<std::uint32_t>(index);
}

inline constexpr std::uint32_t kWindow = Of(gdi::COLOR_WINDOW);            // 0x80000005
inline constexpr std::uint32_t kWindowText = Of(gdi::COLOR_WINDOWTEXT);    // 0x80000008
inline constexpr std::uint32_t kHighlight = Of(gdi::COLOR_HIGHLIGHT);      // 0x8000000D
inline constexpr std::uint32_t kButtonFace = Of(gdi::COLOR_BTNFACE);       // 0x8000000F
inline constexpr std::uint32_t kButtonShadow = Of(gdi::COLOR_BTNSHADOW);   // 0x80000010
inline constexpr std::uint32_t kGrayText = Of(gdi::COLOR_GRAYTEXT);        // 0x80000011
inline constexpr std::uint32_t kButtonText = Of(gdi::COLOR_BTNTEXT);       // 0x80000012
inline constexpr std::uint32_t k3DHighlight = Of(gdi::COLOR_3DHIGHLIGHT);  // 0x80000014
inline constexpr std::uint32_t k3DDarkShadow = Of(gdi::COLOR_3DDKSHADOW);  // 0x80000015
inline constexpr std::uint32_t k3DLight = Of(gdi::COLOR_3DLIGHT);          // 0x80000016

}  // namespace syscolor

}  // namespace nomvex::forms
