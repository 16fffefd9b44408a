#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace nomvex::test {

// A program started with its standard output and error caught in files of their own, and
// waited for by Wait (or, if never waited for, by the destructor), so that several can run at
// once and none is left behind.
class ChildProgram {
public:
    struct Outcome {
        int status = -1;  // the exit status; -1 when it did not exit normally
        std::string out, err;
    };

    // environment: changes to this process's own, "NAME=value" to set one and "NAME" alone
    // to leave it out.
    explicit ChildProgram(const std::vector<std::string>& argv,
                          const std::vector<std::string>& environment = {});
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    Outcome Wait();
    // For a signal to the program while it runs.
    pid_t Pid() const { return m_pid; }

    // Starts the program and waits for it.
    static Outcome Run(const std::vector<std::string>& argv,
                       const std::vector<std::string>& environment = {});

private:
    pid_t m_pid = -1;
    std::string m_out, m_err;  // the files
};

}  // namespace nomvex::test
