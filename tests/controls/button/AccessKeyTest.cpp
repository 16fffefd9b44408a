#include "controls/button/AccessKey.h"

#include <gtest/gtest.h>

namespace nomvex::controls {
namespace {

TEST(AccessKey, TheCharacterAfterTheFirstSingleAmpersand) {
    const std::pair<const char*, const char*> cases[] = {
        {"&Open", "o"},
        {"Save && Exit", ""},
        {"Tom && &Jerry", "j"},
        {"A&", ""},
        {"&", ""},
        {"", ""},
        {"x", ""},
        {"E&xit", "x"},
        {"a&&b&&c&d", ""},  // only two ampersands are looked at
        {"a&&b&", ""},      // an '&' in the last place gives no key
        {"&&&X", "x"},
        {"&\xC3\x89"
         "dition",
         "\xC3\xA9"},  // É, as a whole character, lower-cased
    };
    for (const auto& [caption, key] : cases) {
        EXPECT_EQ(AccessKeyOf(caption), key) << caption;
    }
}

TEST(AccessKey, TheCaptionReadsWithoutItsMarks) {
    EXPECT_EQ(CaptionText("&Open File"), "Open File");
    EXPECT_EQ(CaptionText("Save && Exit"), "Save & Exit");
    EXPECT_EQ(CaptionText("Exit"), "Exit");
}

}  // namespace
}  // namespace nomvex::controls
