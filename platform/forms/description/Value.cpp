/*
 * Finds settings by a scan in written order and names a value's type for messages.
 */
#include "Value.h"

namespace nomvex::forms {

const Setting* Group::Find(std::string_view key) const {
    for (const auto& setting : settings) {
        if (setting.key == key) {
            return &setting;
        }
    }
    return nullptr;
}

std::string_view TypeName(const Value& value) {
    // In the order of Value's alternatives, whose index picks the name: a double has index 2, "a
    // number".
    static constexpr std::string_view names[] = {
        "text",      "an integer",         "a number",        "true or false", "a colour",
        "a picture", "a list of integers", "a list of texts", "a group"};
    return names[value.index()];
}

}  // namespace nomvex::forms
