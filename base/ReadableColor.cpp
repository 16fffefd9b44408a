#include "base/ReadableColor.h"

#include <algorithm>
#include <cmath>

namespace nomvex {

namespace {

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Ratio(double lighter, double darker) {
    return (lighter + 0.05) / (darker + 0.05);
}

struct Hsl {
    double h = 0;  // 0 to 6, a sixth of the circle a unit
    double s = 0;
    double l = 0;
};

Hsl ToHsl(Rgb color) {
    const double r = color.r / 255.0;
    const double g = color.g / 255.0;
    const double b = color.b / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    Hsl hsl;
    hsl.l = (high + low) / 2;
    const double chroma = high - low;
    if (chroma <= 0) {
        return hsl;
    }
    hsl.s = chroma / (1 - std::abs(2 * hsl.l - 1));
    if (high == r) {
        hsl.h = std::fmod((g - b) / chroma + 6, 6);
    } else if (high == g) {
        hsl.h = (b - r) / chroma + 2;
    } else {
        hsl.h = (r - g) / chroma + 4;
    }
    return hsl;
}

std::uint8_t Channel(double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

// Every channel grows with l for a fixed hue and saturation, so luminance does too.
Rgb FromHsl(const Hsl& hsl) {
    const double chroma = (1 - std::abs(2 * hsl.l - 1)) * hsl.s;
    const double x = chroma * (1 - std::abs(std::fmod(hsl.h, 2) - 1));
    const double m = hsl.l - chroma / 2;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hsl.h) % 6) {
        case 0:
            r = chroma, g = x;
            break;
        case 1:
            r = x, g = chroma;
            break;
        case 2:
            g = chroma, b = x;
            break;
        case 3:
            g = x, b = chroma;
            break;
        case 4:
            r = x, b = chroma;
            break;
        default:
            r = chroma, b = x;
            break;
    }
    return {Channel(r + m), Channel(g + m), Channel(b + m)};
}

// The lightness nearest to from, between from and to, whose colour (as 8-bit channels) meets
// good; good holds at to. A binary search: luminance is monotonic in lightness.
Rgb Nearest(Hsl hsl, double to, bool (*good)(double, double), double bound) {
    double bad = hsl.l;
    double fine = to;
    for (int step = 0; step < 40; ++step) {
        hsl.l = (bad + fine) / 2;
        if (good(RelativeLuminance(FromHsl(hsl)), bound)) {
            fine = hsl.l;
        } else {
            bad = hsl.l;
        }
    }
    hsl.l = fine;
    return FromHsl(hsl);
}

bool DarkEnough(double luminance, double darkest) {
    return Ratio(darkest, luminance) >= kReadableContrast;
}

bool LightEnough(double luminance, double lightest) {
    return Ratio(luminance, lightest) >= kReadableContrast;
}

}  // namespace

double RelativeLuminance(Rgb color) {
    return 0.2126 * Linear(color.r) + 0.7152 * Linear(color.g) + 0.0722 * Linear(color.b);
}

double ContrastRatio(Rgb one, Rgb other) {
    const double a = RelativeLuminance(one);
    const double b = RelativeLuminance(other);
    return a >= b ? Ratio(a, b) : Ratio(b, a);
}

Rgb ReadableOver(Rgb text, Rgb darkest, Rgb lightest) {
    double low = RelativeLuminance(darkest);
    double high = RelativeLuminance(lightest);
    if (low > high) {
        std::swap(low, high);
    }
    const double own = RelativeLuminance(text);
    if (DarkEnough(own, low) || LightEnough(own, high)) {
        return text;
    }
    const Hsl hsl = ToHsl(text);
    // Lightness 0 is black and 1 is white whatever the hue: the ends of each search.
    const bool darkPossible = DarkEnough(0, low);
    const bool lightPossible = LightEnough(1, high);
    if (!darkPossible && !lightPossible) {
        // Black is worst against the darkest colour behind it, white against the lightest.
        return Ratio(low, 0) >= Ratio(1, high) ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    }
    const auto darker = [&] { return Nearest(hsl, 0, DarkEnough, low); };
    const auto lighter = [&] { return Nearest(hsl, 1, LightEnough, high); };
    if (!lightPossible) {
        return darker();
    }
    if (!darkPossible) {
        return lighter();
    }
    const Rgb dark = darker();
    const Rgb light = lighter();
    const double darkStep = hsl.l - ToHsl(dark).l;
    const double lightStep = ToHsl(light).l - hsl.l;
    return darkStep <= lightStep ? dark : light;
}

}  // namespace nomvex
