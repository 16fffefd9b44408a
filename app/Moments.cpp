#include "app/Moments.h"

#include "app/Program.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <time.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace nomvex::app {

namespace {

// The process's peak resident memory so far, in KiB; -1 when the kernel does not say.
long PeakKibibytes() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) {
        return -1;
    }
    long peak = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1) {
            break;
        }
    }
    std::fclose(status);
    return peak;
}

void Mark(const char* name) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "moment %s %lld\npeak %s %ld\n", name,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, name,
                 PeakKibibytes());
    std::fflush(stderr);
}

// Whether NOMVEX_MOMENTS_END names this moment, where the program is to end.
bool EndsAt(const char* name) {
    const char* end = std::getenv("NOMVEX_MOMENTS_END");
    return end != nullptr && std::strcmp(end, name) == 0;
}

// Marks the first paint of a window's inside.
class FirstPaint final : public QObject {
public:
    FirstPaint(const char* name, bool end) : m_name(name), m_end(end) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            Mark(m_name);
            if (m_end) {
                // Once this paint is done.
                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const char* m_name;
    bool m_end;
    bool m_seen = false;
};

}  // namespace

void MarkMoments(Program& program) {
    static FirstPaint splash("splash-painted", false);
    static FirstPaint main("main-painted", true);
    Mark("start");  // the application and the splash window's description are ready
    auto splashLoad = program.Splash().Form().OnLoad;
    program.Splash().Form().OnLoad = [&program, splashLoad] {
        splashLoad();
        program.Splash().Form().Client()->installEventFilter(&splash);
    };
    // The main window exists once its description has been read, after the splash's paint.
    program.OnStep = [&program](std::string_view step) {
        if (step == "splash-painted" && EndsAt("splash-painted")) {
            // The paint has gone to the display; ended without the exit's own work, so that
            // an instruction count stops at the first pixels.
            std::fflush(nullptr);
            std::_Exit(0);
        }
        if (step != "windows-read") {
            return;
        }
        Mark("windows-read");
        auto mainLoad = program.Main()->Form().OnLoad;
        program.Main()->Form().OnLoad = [&program, mainLoad] {
            Mark("main-made");
            mainLoad();
            program.Main()->Form().Client()->installEventFilter(&main);
        };
    };
}

}  // namespace nomvex::app
