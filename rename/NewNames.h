#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nomvex::rename {

// The part of an entry name from its last '.' to its end, the dot included; empty when the
// name holds no dot. ".profile" is all extension.
std::string_view ExtensionOf(std::string_view name);

// The base name as typed, the position in decimal without leading zeros, and the entry's
// extension: ("holiday", 2, "c.JPG") gives "holiday2.JPG".
std::string NewNameFor(std::string_view baseName, std::size_t index, std::string_view entry);

}  // namespace nomvex::rename
