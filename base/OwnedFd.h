#pragma once

#include <unistd.h>

#include <cassert>
#include <utility>

namespace nomvex::base {

// The system's close: how a descriptor goes when no other way is given.
struct CloseFd {
    int operator()(int fd) const noexcept { return ::close(fd); }
};

// One open file descriptor, closed once, through Close, when it is reset or goes; -1 when none
// is held. Close is called as close(fd) and its result handed back by Reset. It is kept by
// value, so a way of closing that needs state (the calls a descriptor came from, so that a
// seam sees every close) carries it, and moves with the descriptor.
template <typename Close = CloseFd>
class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd, Close close = Close()) : m_close(std::move(close)), m_fd(fd) {}
    ~OwnedFd() { Reset(); }
    OwnedFd(OwnedFd&& other) noexcept
        : m_close(std::move(other.m_close)), m_fd(std::exchange(other.m_fd, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        if (this != &other) {
            Reset();
            m_close = std::move(other.m_close);
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closes the descriptor held, if any, and holds fd from then on: Close's own result, or 0
    // when nothing was open. On Linux a descriptor is gone even when its close fails, so it is
    // never held again.
    int Reset(int fd = -1) {
        assert(fd < 0 || fd != m_fd);  // the same descriptor twice would be closed under us
        const int old = std::exchange(m_fd, fd);
        return old >= 0 ? m_close(old) : 0;
    }
    // Hands the descriptor over unclosed, to whatever closes it from then on (fdopendir's
    // stream, another owner); -1 when none was held.
    [[nodiscard]] int Release() { return std::exchange(m_fd, -1); }

private:
    [[no_unique_address]] Close m_close{};
    int m_fd = -1;
};

}  // namespace nomvex::base
