#include "platform/forms/files/NamePattern.h"

#include <gtest/gtest.h>

namespace nomvex::forms {
namespace {

TEST(NamePattern, MatchesAsAWindowsFileListDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.jpg", "IMG_0001.JPG", true},
        {"*.jpg", "a.jpg", true},
        {"*.jpg", "a.jpeg", false},
        {"*.jpg", "a.jpg.txt", false},
        {"*.jpg", ".jpg", true},
        {"*.*", "README", true},  // with or without a dot
        {"*.*", "a.b.c", true},
        {"*", "README", true},
        {"", "anything", true},  // empty means every name
        {"  ", "anything", true},
        {"img_????.jpg", "IMG_0001.JPG", true},
        {"img_????.jpg", "IMG_001.JPG", false},
        {"?.txt", "\xC3\xA9.txt", true},  // '?' is a whole character
        {"?.txt", "\xE9.txt", true},      // a byte where the name is not UTF-8
        {"??.txt", "\xC3\xA9.txt", false},
        {"\xC3\x89*", "\xC3\xA9t\xC3\xA9.jpg", true},  // É* matches été.jpg
        {"*a*b*c", "xaybzc", true},
        {"*a*b*c", "xaybzcb", false},
        {"a*", "A", true},
        {"*.jpg;*.png", "x.PNG", true},    // either alternative
        {"*.jpg ; *.png", "x.png", true},  // spaces around ignored
        {"*.jpg;*.png", "x.gif", false},
        {"*.jpg;", "x.gif", false},  // an empty alternative adds nothing
        {"*.gif;*.*", "x", true},
        {"a b.txt", "A B.TXT", true},  // inner spaces count
        {"*.jpg", "\xC3\xA9t\xC3\xA9.JPG", true},
        {"*.jpg", "\xE9.JPG", true},
        {"*k.jpg", "\xE2\x84\xAA.jpg", true},  // the Kelvin sign folds to k
        {"*.jpg", "jpg", false},
        {"*\xC3\xA9.jpg", "\xC3\x89.JPG", true},
    };
    for (const auto& c : cases) {
        const NamePattern pattern(c.pattern);
        EXPECT_EQ(pattern.Matches(c.name), c.matches)
            << "pattern '" << c.pattern << "' name '" << c.name << "'";
        // The answer without folding, where the pattern gives one, is the same.
        if (const auto quick = pattern.QuickMatch(c.name)) {
            EXPECT_EQ(*quick, c.matches) << "pattern '" << c.pattern << "' name '" << c.name << "'";
        }
    }
    // The usual pattern answers every name that ends in ASCII without folding it.
    EXPECT_EQ(NamePattern("*.jpg").QuickMatch("\xC3\xA9t\xC3\xA9.JPG"), true);
    EXPECT_EQ(NamePattern("*.jpg;*.png").QuickMatch("IMG_0001.gif"), false);
    EXPECT_EQ(NamePattern("*k.jpg").QuickMatch("\xE2\x84\xAA.jpg"), std::nullopt);
}

TEST(NamePattern, ManyStarsStayFastOnLongNames) {
    // A backtracking matcher would take exponential time here.
    const std::string name(255, 'a');
    EXPECT_FALSE(NamePattern("*a*a*a*a*a*a*a*a*a*a*b").Matches(name));
}

}  // namespace
}  // namespace nomvex::forms
