#pragma once

#include <string>

namespace nomvex::test {

// What the fixtures that mount file systems or start servers share.

bool PathExists(const std::string& path);
// A program by its name in the system's folders of programs, which a test's PATH may leave
// out (/usr/sbin, /sbin, /usr/libexec); empty when it is not installed.
std::string FindTool(const std::string& name);
// A program's output without the line ends and spaces it closes with.
std::string Trimmed(std::string text);
// A fresh folder of the fixture's own under TMPDIR (or /tmp), named after prefix; empty,
// with why set, when it cannot be made.
std::string MakeWorkFolder(const std::string& prefix, std::string& why);

}  // namespace nomvex::test
