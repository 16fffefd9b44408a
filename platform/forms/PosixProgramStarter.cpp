#include "PosixProgramStarter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <thread>

extern char** environ;

namespace nomvex::forms {

namespace {

StartOutcome OutcomeOf(int status) {
    if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        return code == 0 ? StartOutcome{} : StartOutcome{StartOutcome::Kind::Failed, code};
    }
    return {StartOutcome::Kind::Signalled, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

// Spawns argv with stdin from /dev/null, an empty signal mask and default signal actions,
// in a new session. Returns 0 and the pid, or the errno value.
int Spawn(const std::vector<std::string>& argv, pid_t& pid) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
    const int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

}  // namespace

PosixProgramStarter::PosixProgramStarter(std::shared_ptr<UiDispatcher> dispatcher)
    : m_dispatcher(std::move(dispatcher)), m_alive(std::make_shared<bool>(true)) {
    assert(m_dispatcher);
}

PosixProgramStarter::~PosixProgramStarter() {
    *m_alive = false;
}

void PosixProgramStarter::Start(const std::vector<std::string>& argv, Done done) {
    auto deliver = [alive = m_alive, done = std::move(done)](const StartOutcome& outcome) {
        if (*alive && done) {
            done(outcome);
        }
    };
    pid_t pid = 0;
    const int rc = argv.empty() ? EINVAL : Spawn(argv, pid);
    if (rc != 0) {
        m_dispatcher->Post([deliver = std::move(deliver), rc] {
            deliver({StartOutcome::Kind::NotStarted, rc});
        });
        return;
    }
    std::thread([pid, dispatcher = m_dispatcher, deliver = std::move(deliver)] {
        int status = 0;
        pid_t waited;
        do {
            waited = ::waitpid(pid, &status, 0);
        } while (waited < 0 && errno == EINTR);
        // Another part of the process may have reaped it first; it did start, and nothing
        // says it failed, so no failure is reported.
        const StartOutcome outcome = waited == pid ? OutcomeOf(status) : StartOutcome{};
        // Moved, so that what the handler holds is released on the user-interface thread.
        dispatcher->Post([deliver = std::move(deliver), outcome] { deliver(outcome); });
    }).detach();
}

}  // namespace nomvex::forms
