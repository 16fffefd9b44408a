/*
 * Joins a base name, a number and the extension that ExtensionOf cuts from the entry.
 */
#include "NewNames.h"

#include <charconv>

namespace nomvex::rename {

std::string_view ExtensionOf(std::string_view name) {
    const auto dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string NewNameFor(std::string_view baseName, std::size_t index, std::string_view entry) {
    // Room for the 20 digits of the largest 64-bit index; to_chars adds no terminator, so end
    // bounds them.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    const auto extension = ExtensionOf(entry);
    std::string name;
    name.reserve(baseName.size() + static_cast<std::size_t>(end - digits) + extension.size());
    name.append(baseName).append(digits, end).append(extension);
    return name;
}

}  // namespace nomvex::rename
