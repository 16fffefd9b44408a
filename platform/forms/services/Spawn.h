#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace nomvex::forms {

// Starts argv[0], looked up on PATH, with the arguments as they are and no shell; stdin from
// /dev/null, an empty signal mask and default signal actions, in a session of its own so it
// outlives this process and its terminal. Returns 0 and the pid, or the errno value.
int SpawnProgram(const std::vector<std::string>& argv, pid_t& pid);

}  // namespace nomvex::forms
