/*
 * Runs trimming over a table of texts and character sets, including texts that vanish entirely and
 * an empty set, which takes nothing away.
 */
#include "base/Trim.h"

#include <gtest/gtest.h>

namespace nomvex::base {
namespace {

TEST(Trim, TakesTheGivenCharactersFromBothEndsOnly) {
    struct Case {
        std::string_view text, characters, trimmed;
    };
    const Case cases[] = {
        {"  *.jpg ", " ", "*.jpg"},
        {"a b", " ", "a b"},
        {"   ", " ", ""},
        {"", " ", ""},
        {"\t key = 1 \t", " \t", "key = 1"},
        {"\tkey", " ", "\tkey"},  // a tab is kept unless named
        {" x ", "", " x "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.text, c.characters), c.trimmed) << '"' << c.text << '"';
    }
    // With no second argument, spaces still go from both ends.
    EXPECT_EQ(Trim("  name  "), "name");
}

}  // namespace
}  // namespace nomvex::base
