/*
 * Pins down how paths and names are put together for a rename: a folder and a name are joined by
 * one slash, a usable name is a single folder entry, and a new name is base, index and old
 * extension. Each test calls one function with fixed inputs, so nothing on disk is touched.
 */
#include "rename/PathNames.h"

#include <gtest/gtest.h>

namespace nomvex::rename {
namespace {

TEST(PathNames, JoinUsesOneSeparatorAlsoAtTheRoot) {
    EXPECT_EQ(JoinPath("/home/ann/Photos", "files.txt"), "/home/ann/Photos/files.txt");
    EXPECT_EQ(JoinPath("/", "files.txt"), "/files.txt");
    EXPECT_EQ(JoinPath("/mnt/usb/", "a.jpg"), "/mnt/usb/a.jpg");
}

TEST(PathNames, OnlyASingleEntryIsAPlainName) {
    // Dots are refused only as a whole name, so ..0.jpg passes.
    for (const char* plain : {"a.jpg", "holiday0", ".profile", "..0.jpg", "a b", "caf\xE9"}) {
        EXPECT_TRUE(IsPlainFileName(plain)) << plain;
    }
    using namespace std::string_literals;
    // The s suffix keeps the zero byte inside the last string; as a C string it would be cut to
    // the plain name a.
    for (const std::string& unsafe :
         {""s, "."s, ".."s, "../x0.jpg"s, "sub/x0.jpg"s, "/etc/x0"s, "a\0b"s}) {
        EXPECT_FALSE(IsPlainFileName(unsafe)) << unsafe;
    }
}

TEST(PathNames, NewNameIsBaseIndexAndLastExtension) {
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
