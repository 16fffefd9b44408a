#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace nomvex::test {

// The tests' slow file system (tests/support/slowfs) mounted on a fresh folder over another
// fresh folder, with a control folder beside them, and taken down when the object goes, also
// when the test fails or a call is still blocked: every blocked call is let go, the mount is
// unmounted (lazily and its connection aborted when something still holds it), and the daemon
// is waited for. Where the machine cannot mount it (no root, no /dev/fuse), Missing() says so.
class SlowFileSystem {
public:
    // options: the daemon's own, such as {"--delay-ms", "5"} (slowfs --help lists them); the
    // control folder is given by the fixture.
    static SlowFileSystem Mount(const std::vector<std::string>& options = {});

    ~SlowFileSystem();
    SlowFileSystem(SlowFileSystem&& other) noexcept;
    SlowFileSystem& operator=(SlowFileSystem&&) = delete;
    SlowFileSystem(const SlowFileSystem&) = delete;
    SlowFileSystem& operator=(const SlowFileSystem&) = delete;

    // Empty when mounted; otherwise what was missing or refused.
    const std::string& Missing() const { return m_missing; }
    const std::string& Path() const { return m_mountPoint; }
    std::string PathOf(const std::string& name) const { return m_mountPoint + "/" + name; }
    // The folder the mount shows, to look at without going through the daemon.
    const std::string& Underneath() const { return m_underneath; }

    // Every later call of the kind ("rename", "link", ...) blocks, until Release or Unhold.
    void Hold(const std::string& kind) const;
    void Unhold(const std::string& kind) const;
    // Every blocked call goes on, and none blocks after. A program blocked on the mount must be
    // let go before it is waited for: the mount's own end comes only after.
    void Release() const;
    // Every later call of the kind fails with the error ("EIO", "ENOSPC", ...), until
    // StopFailing.
    void FailEach(const std::string& kind, const std::string& error) const;
    void StopFailing(const std::string& kind) const;
    // Waits up to the timeout for a call of the kind to be blocked; gives its number (counted
    // from 1), or 0 when none was blocked by then.
    long WaitUntilBlocked(const std::string& kind, int timeoutMs = 30000) const;
    bool Blocked(const std::string& kind) const;

private:
    SlowFileSystem();
    void TakeDown();

    std::string m_work;  // holds the three folders and the daemon's output
    std::string m_mountPoint, m_underneath, m_control;
    pid_t m_daemon = -1;
    bool m_mounted = false;
    std::string m_missing;
};

}  // namespace nomvex::test
