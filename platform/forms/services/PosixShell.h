#pragma once

#include "Shell.h"

namespace nomvex::forms {

// The desktop's "open" through xdg-open, started without a shell. A local path that does
// not exist fails at once with 2. Otherwise xdg-open is given a moment to report: it ends
// quickly when the desktop has an opener, and its statuses say "nothing to open it with" or
// "no such file". When it is still running after that moment (a browser it waits for), the
// open counts as started and the program is left to run on its own.
class PosixShell final : public Shell {
public:
    explicit PosixShell(int patienceMilliseconds = 1500) : m_patience(patienceMilliseconds) {}
    Result Open(WindowHandle owner, std::string_view target) override;

private:
    int m_patience;
};

}  // namespace nomvex::forms
