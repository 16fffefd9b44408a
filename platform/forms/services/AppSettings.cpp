/*
 * Finds the program's folder from the /proc/self/exe link.
 */
#include "AppSettings.h"

#include <unistd.h>
#include <climits>

namespace nomvex::forms {

std::string AppSettings::ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        return ".";
    }
    // readlink writes no terminating NUL, so the length must come from n.
    std::string folder(path, static_cast<std::size_t>(n));
    const auto slash = folder.rfind('/');
    return slash == 0 ? "/" : folder.substr(0, slash);
}

}  // namespace nomvex::forms
