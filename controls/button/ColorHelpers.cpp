/*
 * Resolves, splits, builds and shades button colours; ShadeColor takes the bytes apart in integer
 * arithmetic and leaves clamping and packing to MakeColor.
 */
#include "ColorHelpers.h"

#include "platform/forms/hosting/ControlSurface.h"

#include <algorithm>
#include <cmath>

namespace nomvex::controls {

std::uint32_t ResolveColor(std::uint32_t color) {
    return forms::ResolveColorValue(color);
}

Channels SplitColor(std::uint32_t color) {
    const double c = color;
    const double blue = std::trunc(c / 256 / 256);
    const double green = std::trunc((c - blue * 65536) / 256);
    const double red = std::trunc(c - blue * 65536 - green * 256);
    return {red, green, blue};
}

std::uint32_t MakeColor(long long red, long long green, long long blue) {
    const auto clamp = [](long long v) {
        return static_cast<std::uint32_t>(std::clamp(v, 0LL, 255LL));
    };
    return clamp(red) + 256 * clamp(green) + 65536 * clamp(blue);
}

std::uint32_t ShadeColor(std::uint32_t color, std::int32_t amount) {
    const long long c = color;
    long long blue = (c / 65536) % 256;
    // The division by 192 scales the step with blue itself: with an amount of 48, a blue of 96
    // becomes 96 + 24 = 120, while a red of 96 becomes 144.
    blue = blue + (blue * amount) / 192;
    const long long green = ((c / 256) % 256) + amount;
    const long long red = (c & 255) + amount;
    return MakeColor(red, green, blue);
}

}  // namespace nomvex::controls
