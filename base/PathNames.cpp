/*
 * Builds a path from a folder and an entry name, and tests whether a name is a single entry.
 */
#include "PathNames.h"

#include <algorithm>

namespace nomvex::base {

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    // An empty folder adds no separator: "" and "a" give "a", not "/a".
    if (!folder.empty() && folder.back() != '/') {
        path.push_back('/');
    }
    path.append(name);
    return path;
}

bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\0'; });
}

}  // namespace nomvex::base
