#pragma once

#include "platform/forms/description/Settings.h"

#include <QRect>

#include <cmath>
#include <cstdint>

namespace nomvex::qtui {

// Descriptions place windows and controls in twips, 15 to the pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

// The nearest pixel, halves away from zero on the right: 7 twips are 0 pixels, 8 are 1,
// -50 are -3.
inline int TwipsToPixels(std::int32_t twips) {
    return static_cast<int>(std::floor(static_cast<double>(twips) / kTwipsPerPixel + 0.5));
}

inline std::int32_t PixelsToTwips(int pixels) {
    return static_cast<std::int32_t>(pixels) * kTwipsPerPixel;
}

// A control's place in the pixels of its container.
inline QRect PlaceToPixels(const forms::Place& place) {
    return QRect(TwipsToPixels(place.left), TwipsToPixels(place.top), TwipsToPixels(place.width),
                 TwipsToPixels(place.height));
}

}  // namespace nomvex::qtui
