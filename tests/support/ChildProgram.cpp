/*
 * Runs a program with posix_spawnp, its input taken from /dev/null and its output and error each
 * sent to a temporary file. The constructor makes the files and spawns, Wait reaps the child and
 * reads them, and the destructor waits if nobody has and then removes them. With files in place of
 * pipes, a child that writes much does not block while nobody reads.
 */
#include "ChildProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace nomvex::test {

namespace {

std::string NewFile() {
    const char* base = std::getenv("TMPDIR");
    std::string path = std::string(base && *base ? base : "/tmp") + "/nomvex-child-XXXXXX";
    // mkstemp puts the real name into path in place of the X's; the child later opens the file by
    // that name.
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        throw std::runtime_error("mkstemp " + path);
    }
    ::close(fd);
    return path;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string NameOf(const std::string& setting) {
    return setting.substr(0, setting.find('='));
}

// This process's environment with the changes made.
std::vector<std::string> Changed(const std::vector<std::string>& changes) {
    std::vector<std::string> result;
    for (char** at = environ; *at != nullptr; ++at) {
        const std::string setting = *at;
        bool changed = false;
        for (const auto& change : changes) {
            // Whole names are compared, so a change to "PATH" drops "PATH=/bin" but keeps
            // "PATHS=x".
            changed = changed || NameOf(change) == NameOf(setting);
        }
        if (!changed) {
            result.push_back(setting);
        }
    }
    for (const auto& change : changes) {
        // With {"HOME=/x", "LANG"} both inherited settings are dropped above, and just HOME=/x
        // comes back here.
        if (change.find('=') != std::string::npos) {
            result.push_back(change);
        }
    }
    return result;
}

}  // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& argv,
                           const std::vector<std::string>& environment)
    : m_out(NewFile()), m_err(NewFile()) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, m_out.c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, m_err.c_str(), O_WRONLY | O_TRUNC, 0);
    std::vector<char*> args;
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    std::vector<std::string> settings = Changed(environment);
    std::vector<char*> env;
    for (auto& setting : settings) {
        // These pointers lead into settings, which must stay unchanged until the spawn returns.
        env.push_back(setting.data());
    }
    env.push_back(nullptr);
    const int rc = ::posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // Makes Wait return the default outcome: status -1 and no text.
        m_pid = -1;
    }
}

ChildProgram::~ChildProgram() {
    Wait();
    ::unlink(m_out.c_str());
    ::unlink(m_err.c_str());
}

ChildProgram::Outcome ChildProgram::Wait() {
    Outcome outcome;
    if (m_pid < 0) {
        return outcome;
    }
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Marks the child as reaped, so a later Wait, the destructor's included, returns at once with
    // a default outcome. The first call alone gets the result.
    m_pid = -1;
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = Slurp(m_out);
    outcome.err = Slurp(m_err);
    return outcome;
}

ChildProgram::Outcome ChildProgram::Run(const std::vector<std::string>& argv,
                                        const std::vector<std::string>& environment) {
    return ChildProgram(argv, environment).Wait();
}

}  // namespace nomvex::test
