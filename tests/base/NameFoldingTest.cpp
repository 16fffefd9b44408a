#include "base/NameFolding.h"

#include <gtest/gtest.h>

namespace nomvex::base {
namespace {

TEST(NameFolding, ValidUtf8FoldsByUnicodeSimpleFolding) {
    struct Case {
        const char* name;
        const char* folded;
    };
    // Expected values from CaseFolding.txt (status C and S).
    const Case cases[] = {
        {"IMG_0001.JPG", "img_0001.jpg"},
        {"\xC3\x89T\xC3\x89.jpg", "\xC3\xA9t\xC3\xA9.jpg"},  // ÉTÉ -> été
        {"\xCE\xA3\xCF\x82", "\xCF\x83\xCF\x83"},            // Σς -> σσ (final sigma too)
        {"\xE1\xBA\x9E", "\xC3\x9F"},                        // ẞ -> ß (simple, not "ss")
        {"\xE2\x84\xAA", "k"},                               // KELVIN SIGN -> k, shorter
        {"\xC5\xBF", "s"},                                   // LONG S -> s
        {"\xE1\x8F\xB8", "\xE1\x8F\xB0"},                    // Cherokee folds to upper
        {"\xC4\xB0", "\xC4\xB0"},                            // İ has no simple folding
        {"\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},            // Deseret, four bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FoldName(c.name), c.folded) << c.name;
    }
}

TEST(NameFolding, OtherBytesFoldTheirAsciiLettersOnly) {
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        {"CAF\xC9.JPG"s, "caf\xC9.jpg"s},  // Latin-1 É stays a byte
        {"\xC0\xAF"
         "A"s,
         "\xC0\xAF"
         "a"s},  // overlong '/'
        {"\xED\xA0\x80"
         "B"s,
         "\xED\xA0\x80"
         "b"s},  // a surrogate
        {"\xF4\x90\x80\x80"
         "C"s,
         "\xF4\x90\x80\x80"
         "c"s},                              // above U+10FFFF
        {"D\xC3"s, "d\xC3"s},                // cut short
        {"\xC3\x89\xFF"s, "\xC3\x89\xFF"s},  // one bad byte spoils the whole name
    };
    for (const auto& [name, folded] : cases) {
        EXPECT_FALSE(IsValidUtf8(name));
        EXPECT_EQ(FoldName(name), folded);
    }
}

}  // namespace
}  // namespace nomvex::base
