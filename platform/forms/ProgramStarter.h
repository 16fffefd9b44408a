#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nomvex::forms {

// How a started program ended, or why it did not start.
struct StartOutcome {
    enum class Kind {
        Succeeded,   // ran and ended with status 0
        NotStarted,  // could not be started; code is the errno value (ENOENT: not found)
        Failed,      // ended with a non-zero status; code is the status
        Signalled,   // ended by a signal; code is the signal number
    };
    Kind kind = Kind::Succeeded;
    int code = 0;

    bool Ok() const { return kind == Kind::Succeeded; }
};

// Starts programs with an argument vector, never through a shell, so that no character of an
// argument has a meaning of its own. Start returns at once; the program runs on its own.
class ProgramStarter {
public:
    using Done = std::function<void(const StartOutcome&)>;

    virtual ~ProgramStarter() = default;

    // argv[0] is looked up on PATH. done runs later on the user-interface thread, once the
    // program has ended or failed to start; never inside Start, and never after the starter
    // is destroyed.
    virtual void Start(const std::vector<std::string>& argv, Done done) = 0;
};

}  // namespace nomvex::forms
