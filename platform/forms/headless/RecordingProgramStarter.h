#pragma once

#include "../ProgramStarter.h"

#include <cstddef>

namespace nomvex::forms {

// Starts nothing: it keeps each argument vector, and a test decides how each start ends.
class RecordingProgramStarter final : public ProgramStarter {
public:
    struct Call {
        std::vector<std::string> argv;
        Done done;
    };

    void Start(const std::vector<std::string>& argv, Done done) override {
        m_calls.push_back({argv, std::move(done)});
    }

    const std::vector<Call>& Calls() const { return m_calls; }

    // Ends start number i with the given outcome, as the user-interface thread would see it.
    void Finish(std::size_t i, const StartOutcome& outcome) {
        if (m_calls.at(i).done) {
            m_calls.at(i).done(outcome);
        }
    }

private:
    std::vector<Call> m_calls;
};

}  // namespace nomvex::forms
