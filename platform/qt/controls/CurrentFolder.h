#pragma once

#include <string>

namespace nomvex::qtui {

// The process's current folder, where the drive, folder and file lists start; the root when
// it cannot be told (it was removed, or its path is longer than PATH_MAX).
std::string CurrentFolder();

}  // namespace nomvex::qtui
