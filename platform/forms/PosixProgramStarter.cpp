#include "PosixProgramStarter.h"

#include "services/Spawn.h"

#include <sys/wait.h>
#include <cassert>
#include <cerrno>
#include <thread>

namespace nomvex::forms {

namespace {

StartOutcome OutcomeOf(int status) {
    if (WIFEXITED(status)) {
        const int code = WEXITSTATUS(status);
        return code == 0 ? StartOutcome{} : StartOutcome{StartOutcome::Kind::Failed, code};
    }
    return {StartOutcome::Kind::Signalled, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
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
    const int rc = SpawnProgram(argv, pid);
    if (rc != 0) {
        m_dispatcher->Post([deliver = std::move(deliver), rc] {
            deliver({StartOutcome::Kind::NotStarted, rc});
        });
        return;
    }
    std::thread([pid, dispatcher = m_dispatcher, deliver = std::move(deliver)]() mutable {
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
