#pragma once

#include <cstdint>

namespace nomvex::controls {

// The button's colour arithmetic. Colours are 0x00BBGGRR; a colour value may also name a
// system colour.

// A system colour (negative as a signed number, or above 0x00FFFFFF, index in the low 24
// bits) becomes its current RGB value; any other value is returned unchanged.
std::uint32_t ResolveColor(std::uint32_t color);

struct Channels {
    double red;
    double green;
    double blue;
};

// The three bytes of an RGB value, computed in double precision with truncation.
Channels SplitColor(std::uint32_t color);

// Each channel above 255 counts as 255 (and below 0 as 0).
std::uint32_t MakeColor(long long red, long long green, long long blue);

// Lightens (amount > 0) or darkens (amount < 0): red and green move by the amount, blue by its
// own value times the amount over 192; all divisions truncate toward zero.
std::uint32_t ShadeColor(std::uint32_t color, std::int32_t amount);

}  // namespace nomvex::controls
