#pragma once

#include <cstdint>

namespace nomvex {

// An 8-bit sRGB colour.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// WCAG 2's least contrast for normal text; disabled text is exempt from it.
inline constexpr double kReadableContrast = 4.5;

// WCAG 2's relative luminance, 0 for black to 1 for white.
double RelativeLuminance(Rgb color);
// (L1 + 0.05) / (L2 + 0.05), the lighter over the darker: 1 to 21.
double ContrastRatio(Rgb one, Rgb other);

// The colour nearest to text, of its hue and saturation and only its lightness changed, that
// reaches kReadableContrast against every colour whose luminance lies between darkest's and
// lightest's (what lies behind the text: one colour, or the pixels of a picture). Text that
// reaches it already is returned as it is. Where no lightness reaches it (a backdrop of both
// very dark and very light pixels), the one of black and white whose worse contrast is the
// better.
Rgb ReadableOver(Rgb text, Rgb darkest, Rgb lightest);
inline Rgb ReadableOn(Rgb text, Rgb back) {
    return ReadableOver(text, back, back);
}

}  // namespace nomvex
