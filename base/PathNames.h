#pragma once

#include <string>
#include <string_view>

namespace nomvex::base {

// Joins a folder and an entry name with '/'. The root folder "/" already ends in the
// separator, so it is not doubled there.
std::string JoinPath(std::string_view folder, std::string_view name);

// True when the name stands for one entry of a folder and nothing else: not empty, no '/'
// or NUL, and not "." or "..". Anything else could reach outside the folder.
bool IsPlainFileName(std::string_view name);

}  // namespace nomvex::base
