/*
 * Decides, for a call about to be passed on, whether to delay it, fail it or hold it back. Before
 * sleeps first, numbers the call within its kind, then looks for a failure and only after that for
 * a hang, where Block polls the control folder. The settings stay as constructed, while the
 * control files are looked up anew for each counted call that gets that far, so a test can change
 * them in between.
 */
#include "SlowCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

namespace nomvex::test::slowfs {

namespace {

constexpr std::pair<const char*, int> kErrors[] = {
    {"EIO", EIO},       {"ENOTCONN", ENOTCONN},
    {"ENOSPC", ENOSPC}, {"EACCES", EACCES},
    {"EPERM", EPERM},   {"EROFS", EROFS},
    {"EEXIST", EEXIST}, {"ENOENT", ENOENT},
    {"EINVAL", EINVAL}, {"EBUSY", EBUSY},
    {"EXDEV", EXDEV},   {"ETIMEDOUT", ETIMEDOUT},
    {"ENOSYS", ENOSYS}, {"ENAMETOOLONG", ENAMETOOLONG},
};

}  // namespace

int SlowCalls::ErrorNamed(const std::string& text) {
    std::string name = text;
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) {
        name.pop_back();
    }
    for (const auto& [known, value] : kErrors) {
        if (name == known) {
            return value;
        }
    }
    // A number must fill the whole text and lie between 1 and 4095: "28" gives 28, while "28x",
    // "0" and "4096" give 0.
    char* end = nullptr;
    const long number = std::strtol(name.c_str(), &end, 10);
    return !name.empty() && *end == '\0' && number > 0 && number < 4096 ? static_cast<int>(number)
                                                                        : 0;
}

bool SlowCalls::ControlHas(const std::string& name) const {
    struct stat st;
    return !m_settings.control.empty() &&
           ::stat((m_settings.control + "/" + name).c_str(), &st) == 0;
}

std::string SlowCalls::ControlRead(const std::string& name) const {
    std::ifstream in(m_settings.control + "/" + name);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool SlowCalls::Block(Kind kind, long number, bool held) {
    const std::string hold = std::string("hold-") + kNames[static_cast<std::size_t>(kind)];
    const std::string marker =
        m_settings.control + "/hung-" + kNames[static_cast<std::size_t>(kind)];
    if (!m_settings.control.empty()) {
        // Written whole under another name first, so that a test never reads half of it.
        const std::string part = marker + ".part";
        {
            std::ofstream out(part);
            out << number << '\n';
        }
        ::rename(part.c_str(), marker.c_str());
    }
    // Without a control folder only the end of the file system ends the wait.
    bool ended = false;
    // A hang set by number waits for go alone; a held call also goes on once its hold file is
    // gone. m_ended is asked last, so ended stays false when a control file let the call go.
    while (!ControlHas("go") && (!held || ControlHas(hold)) && !(ended = m_ended())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!m_settings.control.empty()) {
        ::unlink(marker.c_str());
    }
    return !ended;
}

int SlowCalls::Before(Kind kind, bool counted) {
    const auto k = static_cast<std::size_t>(kind);
    const bool delayed = kind == Kind::Rename ||
                         (m_settings.delayLinks && (kind == Kind::Link || kind == Kind::Unlink));
    // The delay falls on uncounted calls too.
    if (delayed && m_settings.delay.count() > 0) {
        std::this_thread::sleep_for(m_settings.delay);
    }
    if (!counted) {
        return 0;
    }
    // Numbers start at 1, so a trigger left at 0 never matches. With failAt at 3 and ENOSPC for
    // renames, the third counted rename fails, and the next is number 4 and gets past this check.
    const long number = ++m_counts[k];
    if (m_settings.failAt[k].at == number) {
        return m_settings.failAt[k].error;
    }
    if (!m_settings.control.empty()) {
        const std::string fail = std::string("fail-") + kNames[k];
        if (ControlHas(fail)) {
            // A text that names no error fails nothing, and the call goes on to the hang checks.
            if (const int error = ErrorNamed(ControlRead(fail)); error != 0) {
                return error;
            }
        }
    }
    bool goOn = true;
    if (m_settings.hangAt[k] == number && !ControlHas("go")) {
        goOn = Block(kind, number, false);
    } else if (ControlHas(std::string("hold-") + kNames[k]) && !ControlHas("go")) {
        goOn = Block(kind, number, true);
    }
    return goOn ? 0 : ENOTCONN;
}

}  // namespace nomvex::test::slowfs
