#pragma once

#include "ProgramStarter.h"

namespace nomvex::forms {

// Starts nothing and reports nothing, for a program with no one to show a started program
// to, such as a command-line run: a request to start one is dropped, and its done never runs.
class NoProgramStarter final : public ProgramStarter {
public:
    void Start(const std::vector<std::string>&, Done) override {}
};

}  // namespace nomvex::forms
