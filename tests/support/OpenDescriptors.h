#pragma once

#include <cstddef>
#include <filesystem>
#include <iterator>

namespace nomvex::test {

// How many descriptors the process has open now, counted through the system's own list; the
// count's own descriptor is closed again before it returns. A test compares two counts to see
// that nothing it did left one open.
inline std::ptrdiff_t OpenDescriptors() {
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return std::distance(begin(entries), end(entries));
}

}  // namespace nomvex::test
