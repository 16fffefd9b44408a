#pragma once

#include <string>
#include <string_view>

namespace nomvex::controls {

// The access key a caption gives: the character after its first '&', in lower case, where
// "&&" stands for a literal ampersand and moves the search to the next '&' once. Empty when
// there is none.
std::string AccessKeyOf(std::string_view caption);

// The caption as it reads, without its access-key marks: "&Open" reads "Open", "Save &&
// Exit" reads "Save & Exit".
std::string CaptionText(std::string_view caption);

}  // namespace nomvex::controls
