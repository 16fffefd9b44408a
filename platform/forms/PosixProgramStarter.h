#pragma once

#include "ProgramStarter.h"
#include "UiDispatcher.h"

#include <memory>

namespace nomvex::forms {

// Starts programs with posix_spawnp in a session of their own, so that they outlive this
// process and its terminal. A small thread per program waits for it to end and posts the
// outcome to the user-interface thread; the thread is detached, so quitting never waits
// for a program the user still has open.
class PosixProgramStarter final : public ProgramStarter {
public:
    explicit PosixProgramStarter(std::shared_ptr<UiDispatcher> dispatcher);
    ~PosixProgramStarter() override;

    void Start(const std::vector<std::string>& argv, Done done) override;

private:
    std::shared_ptr<UiDispatcher> m_dispatcher;
    // Read and written on the user-interface thread only; outcomes posted after the starter
    // is gone find it false and are dropped.
    std::shared_ptr<bool> m_alive;
};

}  // namespace nomvex::forms
