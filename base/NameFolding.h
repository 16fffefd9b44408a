#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nomvex::base {

// Names are bytes on Linux. A name that is valid UTF-8 folds by Unicode simple case
// folding, code point by code point; any other name folds its ASCII letters only, so that
// folding never fails and never loses a byte.
std::string FoldName(std::string_view name);

// The same into a buffer the caller reuses; returns whether the name is valid UTF-8, which
// decides what one character of it is.
bool FoldNameInto(std::string_view name, std::string& folded);

// Letters A to Z as a to z; every other byte as it is. For names that compare so, and for
// names that are not UTF-8.
char AsciiLower(char c);
std::string FoldAscii(std::string_view text);

// Whether every byte is below 0x80.
bool IsAscii(std::string_view text);

// The simple case folding of one code point; unchanged when it has none.
char32_t FoldCodePoint(char32_t c);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

// The number of bytes of the UTF-8 sequence that a lead byte starts, 1 for ASCII.
std::size_t Utf8SequenceLength(char lead);

// Decodes the code point that starts at text[pos] of a valid UTF-8 text and moves pos past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

}  // namespace nomvex::base
