#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>

namespace nomvex::test::slowfs {

// What the slow file system does to the calls it passes on: a fixed delay, and a failure or a
// hang at the n-th call of a kind, given on the command line or, while it runs, by files in a
// control folder outside the mount:
//   hold-<kind>     while it is there, every counted call of that kind blocks
//   fail-<kind>     while it is there, every counted call of that kind fails with the error
//                   it names (such as "EIO")
//   go              once it is there, every blocked call goes on, and no later one blocks
//   hung-<kind>     written by the file system while a call of that kind is blocked: the
//                   call's number; removed when the call goes on
// A call is counted only when no name it is given starts with a dot, so the program's hidden
// probes and steps are not counted and the n-th rename is the n-th visible file's.
class SlowCalls {
public:
    enum class Kind { Rename, Link, Unlink, Create, Write, Fsync };
    static constexpr std::size_t kKinds = 6;
    static constexpr std::array<const char*, kKinds> kNames = {"rename", "link",  "unlink",
                                                               "create", "write", "fsync"};

    struct Trigger {
        long at = 0;    // the call's number, from 1; 0 for none
        int error = 0;  // for a failure
    };

    struct Settings {
        std::chrono::milliseconds delay{0};  // of each rename
        bool delayLinks = false;             // and of each link and unlink
        std::array<Trigger, kKinds> failAt{};
        std::array<long, kKinds> hangAt{};
        std::string control;  // the control folder; empty for none
    };

    // ended: whether the file system is being taken down; a blocked call then fails with
    // ENOTCONN, so that the daemon's threads can end.
    SlowCalls(Settings settings, std::function<bool()> ended)
        : m_settings(std::move(settings)), m_ended(std::move(ended)) {}

    // Called before a call is passed on: waits out the delay and any hang, and gives the error
    // (a positive errno) to answer in the call's place, or 0 to pass it on.
    int Before(Kind kind, bool counted);

    // "EIO", "ENOSPC", ... or a number; 0 for a text that names no error.
    static int ErrorNamed(const std::string& text);

private:
    bool ControlHas(const std::string& name) const;
    std::string ControlRead(const std::string& name) const;
    // False when the file system ended first.
    bool Block(Kind kind, long number, bool held);

    Settings m_settings;
    std::function<bool()> m_ended;
    std::array<std::atomic<long>, kKinds> m_counts{};
};

}  // namespace nomvex::test::slowfs
