/*
 * Narrows a view with two searches, copying no text.
 */
#include "Trim.h"

namespace nomvex::base {

std::string_view Trim(std::string_view text, std::string_view characters) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) {
        return {};
    }
    // This search finds at least first; "  a " gives 2 - 2 + 1 = 1.
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

}  // namespace nomvex::base
