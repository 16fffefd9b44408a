#pragma once

#include <cmath>
#include <concepts>
#include <limits>

namespace nomvex::base {

// A number as a whole number of type T: the nearest one, a half going to the even
// neighbour; a value beyond T's range gives T's nearest end, and NaN gives 0. Drawing
// arithmetic uses it where a value is narrowed, so that no number can make it fail.
template <std::integral T>
T WholeNumber(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= lowest) {
        return std::numeric_limits<T>::min();
    }
    if (value >= highest) {
        return std::numeric_limits<T>::max();
    }
    // remainder() is the distance to the nearest whole number, ties going to the even one,
    // whatever the floating-point environment's rounding mode.
    const double whole = value - std::remainder(value, 1.0);
    if (whole >= highest) {
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(whole);
}

}  // namespace nomvex::base
