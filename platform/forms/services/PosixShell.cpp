#include "PosixShell.h"

#include "Spawn.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <cerrno>
#include <chrono>
#include <thread>

namespace nomvex::forms {

namespace {

// A target without a scheme ("https:", "mailto:") is a path on this machine.
bool IsLocalPath(std::string_view target) {
    const auto colon = target.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return true;
    }
    for (const char c : target.substr(0, colon)) {
        const bool schemeChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!schemeChar) {
            return true;
        }
    }
    return false;
}

}  // namespace

Shell::Result PosixShell::Open(WindowHandle, std::string_view target) {
    const std::string text(target);
    if (text.empty()) {
        return {kFileNotFound, ENOENT};
    }
    if (IsLocalPath(text)) {
        struct stat st;
        if (::stat(text.c_str(), &st) != 0) {
            return {kFileNotFound, ENOENT};
        }
    }
    // xdg-open would read a path starting with '-' as an option.
    const std::string argument = (text[0] == '-' && IsLocalPath(text)) ? "./" + text : text;
    pid_t pid = 0;
    const int rc = SpawnProgram({"xdg-open", argument}, pid);
    if (rc != 0) {
        return {0, rc};  // no xdg-open: the call cannot be made
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_patience);
    int status = 0;
    while (true) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            break;
        }
        if (done < 0 && errno != EINTR) {
            return {kSucceeded, 0};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            // Still running: reap it whenever it ends, so it leaves no zombie behind.
            std::thread([pid] {
                int ignored;
                while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
                }
            }).detach();
            return {kSucceeded, 0};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!WIFEXITED(status)) {
        return {kNoAssociation, 0};
    }
    switch (WEXITSTATUS(status)) {
        case 0:
            return {kSucceeded, 0};
        case 2:  // xdg-open: the file does not exist
            return {kFileNotFound, ENOENT};
        default:  // no program for it, or the program failed
            return {kNoAssociation, 0};
    }
}

}  // namespace nomvex::forms
