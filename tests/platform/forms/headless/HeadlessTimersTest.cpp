/*
 * Checks timers that run on a clock moved by hand: ticks fall only within Advance, so their times
 * are exact and no test has to wait. A timer starts switched off, and its interval counts from the
 * moment it is enabled.
 */
#include "platform/forms/headless/HeadlessTimers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <cstdio>

namespace nomvex::forms {
namespace {

using ::testing::ElementsAre;

std::string Label(char timer, std::int64_t now) {
    char text[32];
    std::snprintf(text, sizeof text, "%c%lld", timer, static_cast<long long>(now));
    return text;
}

TEST(HeadlessTimers, TicksFallInTimeOrderWhileEnabled) {
    HeadlessTimers timers;
    std::vector<std::string> ticks;
    auto a = timers.Create(10, [&] { ticks.push_back(Label('a', timers.Now())); });
    auto b = timers.Create(25, [&] { ticks.push_back(Label('b', timers.Now())); });
    timers.Advance(100);
    EXPECT_THAT(ticks, ElementsAre());  // created off

    a->SetEnabled(true);
    b->SetEnabled(true);
    timers.Advance(50);
    // Both were enabled at 100, so "a" is due at 110 and every 10 after that, "b" at 125 and 150.
    // The end of the advance counts, and at 150, where both are due, "a" comes first.
    EXPECT_THAT(ticks, ElementsAre("a110", "a120", "b125", "a130", "a140", "a150", "b150"));
    EXPECT_EQ(timers.TickCount(), 7);
}

TEST(HeadlessTimers, ATickMayStopOrDestroyItsOwnTimer) {
    HeadlessTimers timers;
    int stopped = 0, destroyed = 0;
    std::unique_ptr<Timer> stopper, destroyer;
    stopper = timers.Create(10, [&] {
        ++stopped;
        stopper->SetEnabled(false);
    });
    destroyer = timers.Create(10, [&] {
        ++destroyed;
        // This destroys the timer while its own callback is still running.
        destroyer.reset();
    });
    stopper->SetEnabled(true);
    destroyer->SetEnabled(true);
    timers.Advance(100);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(timers.EnabledCount(), 0);

    stopper->SetEnabled(true);  // starts a whole interval from now
    timers.Advance(9);
    EXPECT_EQ(stopped, 1);
    timers.Advance(1);
    EXPECT_EQ(stopped, 2);
}

}  // namespace
}  // namespace nomvex::forms
