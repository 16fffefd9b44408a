/*
 * Checks how a folder and a file name are joined, and which strings count as one plain entry of a
 * folder.
 */
#include "base/PathNames.h"

#include <gtest/gtest.h>

namespace nomvex::base {
namespace {

TEST(PathNames, JoinUsesOneSeparatorAlsoAtTheRoot) {
    EXPECT_EQ(JoinPath("/home/ann/Photos", "files.txt"), "/home/ann/Photos/files.txt");
    EXPECT_EQ(JoinPath("/", "files.txt"), "/files.txt");
    EXPECT_EQ(JoinPath("/mnt/usb/", "a.jpg"), "/mnt/usb/a.jpg");
}

TEST(PathNames, OnlyASingleEntryIsAPlainName) {
    for (const char* plain : {"a.jpg", "holiday0", ".profile", "..0.jpg", "a b", "caf\xE9"}) {
        EXPECT_TRUE(IsPlainFileName(plain)) << plain;
    }
    using namespace std::string_literals;
    // The s suffix keeps the full length, so the NUL inside "a\0b" reaches the check instead of
    // cutting the name to "a".
    for (const std::string& unsafe :
         {""s, "."s, ".."s, "../x0.jpg"s, "sub/x0.jpg"s, "/etc/x0"s, "a\0b"s}) {
        EXPECT_FALSE(IsPlainFileName(unsafe)) << unsafe;
    }
}

}  // namespace
}  // namespace nomvex::base
