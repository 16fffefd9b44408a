#pragma once

#include <string_view>

namespace nomvex::base {

// text without the characters of `characters` at either end; spaces unless told otherwise.
// The text between is left as it is, and a text of those characters alone becomes empty.
std::string_view Trim(std::string_view text, std::string_view characters = " ");

}  // namespace nomvex::base
