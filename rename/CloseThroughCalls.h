#pragma once

#include "FileCalls.h"
#include "base/OwnedFd.h"

#include <cassert>

namespace nomvex::rename {

// Closes a descriptor through the calls it came from, so that a seam standing in for the
// system sees every close.
class CloseThroughCalls {
public:
    CloseThroughCalls() = default;
    explicit CloseThroughCalls(FileCalls& calls) : m_calls(&calls) {}
    int operator()(int fd) const {
        assert(m_calls != nullptr);  // a descriptor is only ever held with its calls
        return m_calls->Close(fd);
    }

private:
    FileCalls* m_calls = nullptr;
};

// The engine's open descriptors: Reset returns the close's errno value, 0 when it succeeded or
// nothing was open.
using CallsFd = base::OwnedFd<CloseThroughCalls>;

}  // namespace nomvex::rename
