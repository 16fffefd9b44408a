/*
 * Copies getcwd's answer out of a stack buffer, or gives "/" when the call fails.
 */
#include "platform/qt/controls/CurrentFolder.h"

#include <unistd.h>
#include <climits>

namespace nomvex::qtui {

std::string CurrentFolder() {
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
}

}  // namespace nomvex::qtui
