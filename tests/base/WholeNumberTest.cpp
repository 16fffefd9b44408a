/*
 * Checks the conversion of a double to a signed integer type: rounding to the nearest whole number
 * with ties to even, and results held within the type's range, where a plain cast would be
 * undefined.
 */
#include "base/WholeNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace nomvex::base {
namespace {

TEST(WholeNumber, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        std::int32_t whole;
    };
    for (const auto& c :
         {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{-0.5, 0}, Case{-1.5, -2}, Case{-2.5, -2},
          Case{2.4999, 2}, Case{2.5001, 3}, Case{-7.6, -8}, Case{137.0, 137}}) {
        EXPECT_EQ(WholeNumber<std::int32_t>(c.value), c.whole) << c.value;
    }
}

TEST(WholeNumber, ValuesBeyondTheRangeGiveItsEndsAndNaNGivesZero) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(WholeNumber<std::int16_t>(32767.4), 32767);
    // The tie would go to the even 32768, one past the end, so 32767 is the answer; -32768.5 ties
    // to -32768, which still fits.
    EXPECT_EQ(WholeNumber<std::int16_t>(32767.5), 32767);
    EXPECT_EQ(WholeNumber<std::int16_t>(40000), 32767);
    EXPECT_EQ(WholeNumber<std::int16_t>(-32768.5), -32768);
    EXPECT_EQ(WholeNumber<std::int16_t>(-1e300), -32768);
    EXPECT_EQ(WholeNumber<std::int16_t>(inf), 32767);
    EXPECT_EQ(WholeNumber<std::int16_t>(-inf), -32768);
    EXPECT_EQ(WholeNumber<std::int16_t>(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(WholeNumber<std::int32_t>(3e9), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(WholeNumber<std::int64_t>(1e19), std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace nomvex::base
