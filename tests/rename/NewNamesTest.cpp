#include "rename/NewNames.h"

#include <gtest/gtest.h>

namespace nomvex::rename {
namespace {

TEST(NewNames, NewNameIsBaseIndexAndLastExtension) {
    struct Case {
        const char* base;
        std::size_t index;
        const char* entry;
        const char* expected;
    };
    const Case cases[] = {
        {"holiday", 0, "a.jpg", "holiday0.jpg"},
        {"holiday", 2, "c.JPG", "holiday2.JPG"},          // extension keeps its case
        {"", 1, "b.jpg", "1.jpg"},                        // empty base name
        {"holiday", 3, "README", "holiday3"},             // no dot, no extension
        {"holiday", 0, "archive.tar.gz", "holiday0.gz"},  // only the last dot counts
        {"holiday", 0, ".profile", "holiday0.profile"},   // all extension
        {"holiday", 10, "x.jpg", "holiday10.jpg"},        // no leading zeros
        {"holiday", 32767, "x.jpg", "holiday32767.jpg"},
        {"  two words ", 5, "x.", "  two words 5."},  // used as typed, a bare dot kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NewNameFor(c.base, c.index, c.entry), c.expected) << c.entry;
    }
}

}  // namespace
}  // namespace nomvex::rename
