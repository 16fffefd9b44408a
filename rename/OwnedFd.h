#pragma once

#include "FileCalls.h"

#include <utility>

namespace nomvex::rename {

// A descriptor that is closed, through the calls it came from, when the object goes.
class OwnedFd {
public:
    OwnedFd() = default;
    OwnedFd(FileCalls& calls, int fd) : m_calls(&calls), m_fd(fd) {}
    ~OwnedFd() { Reset(); }
    OwnedFd(OwnedFd&& other) noexcept
        : m_calls(other.m_calls), m_fd(std::exchange(other.m_fd, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        if (this != &other) {
            Reset();
            m_calls = other.m_calls;
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closes now; the close's own result, or 0 when nothing was open.
    int Reset() {
        const int fd = std::exchange(m_fd, -1);
        return fd >= 0 ? m_calls->Close(fd) : 0;
    }

private:
    FileCalls* m_calls = nullptr;
    int m_fd = -1;
};

}  // namespace nomvex::rename
