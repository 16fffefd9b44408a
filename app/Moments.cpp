#include "app/Moments.h"

#include "app/Program.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <time.h>
#include <cstdio>

namespace nomvex::app {

namespace {

void Mark(const char* name) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "moment %s %lld\n", name,
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stderr);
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
    auto splashLoad = program.Splash().Form().OnLoad;
    program.Splash().Form().OnLoad = [&program, splashLoad] {
        splashLoad();
        program.Splash().Form().Client()->installEventFilter(&splash);
    };
    auto mainLoad = program.Main().Form().OnLoad;
    program.Main().Form().OnLoad = [&program, mainLoad] {
        mainLoad();
        program.Main().Form().Client()->installEventFilter(&main);
    };
}

}  // namespace nomvex::app
