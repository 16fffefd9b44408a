#pragma once

#include <string_view>

namespace nomvex::app {

// The maker's web site, which the Help menu opens. The splash and about windows show it in
// their descriptions, and the help book names it; a test holds them all to this one.
inline constexpr std::string_view kWebAddress = "https://tarnwick.example";

}  // namespace nomvex::app
