// The cost of a button's leave watch: a hosted "Open File" button on a real X display (Xvfb),
// the pointer put on it and left there for ten seconds, while the button's 10 ms timer looks
// for the pointer's leaving. Prints the ticks of the watch and the process's CPU time as a
// share of one core. Run by bench/hover-cpu.sh.

#include "controls/button/XpBs.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/qt/hosting/QtControlHost.h"
#include "platform/qt/services/QtServices.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <cstdio>
#include <string_view>

namespace {

// The desktop, with its answers to "which window is under the pointer" counted: one per
// tick of the leave watch.
class CountingDesktop final : public nomvex::forms::Desktop {
public:
    explicit CountingDesktop(nomvex::forms::Desktop& inner) : m_inner(inner) {}
    std::optional<nomvex::forms::ScreenPoint> CursorPos() const override {
        return m_inner.CursorPos();
    }
    nomvex::forms::WindowHandle WindowUnderPointer() const override {
        ++asked;
        return m_inner.WindowUnderPointer();
    }
    void ProcessPendingEvents() override { m_inner.ProcessPendingEvents(); }
    mutable long asked = 0;

private:
    nomvex::forms::Desktop& m_inner;
};

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
           usage.ru_stime.tv_usec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    nomvex::qtui::QtServices services;
    auto view = services.All();
    CountingDesktop desktop(view.desktop);
    nomvex::forms::Services counted{
        view.messageBoxes, view.screenPointer, view.shell,      view.sound, view.help,
        view.timers,       view.programs,      view.hyperlinks, desktop,    view.app};
    QWidget window;
    window.resize(200, 80);
    nomvex::controls::XpBs* button = nullptr;
    auto* host = new nomvex::qtui::QtControlHost(
        &window, services, counted,
        [&](nomvex::forms::ControlSurface& surface) {
            auto made = std::make_unique<nomvex::controls::XpBs>(surface);
            button = made.get();
            return made;
        },
        81, 25);
    host->move(60, 28);
    nomvex::forms::PropertyBag bag;
    bag.Set("caption", std::string("Open File"));
    bag.Set("buttonstyle", std::int32_t{3});
    bag.Set("soundclick", std::string());
    host->Site().Load(bag);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "hover-cpu: the window was not shown\n");
        return 1;
    }
    QCursor::setPos(host->mapToGlobal(QPoint(40, 12)));
    QElapsedTimer waited;
    waited.start();
    while (!button->OverTimerOn() && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!button->OverTimerOn()) {
        std::fprintf(stderr, "hover-cpu: the pointer never reached the button\n");
        return 1;
    }
    // For comparison, the same program with the pointer away and the watch ended, alone
    // ("idle") or with a bare 10 ms timer that does nothing ("timer"): what any ten-millisecond
    // timer costs on this machine.
    const char* compare = std::getenv("HOVER_COMPARE");
    QTimer bare;
    long bareTicks = 0;
    if (compare) {
        QCursor::setPos(QPoint(1000, 700));
        while (button->OverTimerOn()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        if (std::string_view(compare) == "timer") {
            bare.setTimerType(Qt::PreciseTimer);
            QObject::connect(&bare, &QTimer::timeout, [&] { ++bareTicks; });
            bare.start(10);
        }
    }
    const long ticksBefore = desktop.asked;
    const double cpuBefore = CpuSeconds();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    const double wall = clock.elapsed() / 1000.0;
    const double cpu = CpuSeconds() - cpuBefore;
    std::printf("%s for %.2f s\n",
                !compare                               ? "pointer resting on the button"
                : std::string_view(compare) == "timer" ? "a bare 10 ms timer, pointer away"
                                                       : "pointer away, nothing running",
                wall);
    std::printf("leave-watch ticks: %ld (%.1f per second)\n", desktop.asked - ticksBefore,
                (desktop.asked - ticksBefore) / wall);
    if (bareTicks) {
        std::printf("bare timer ticks: %ld\n", bareTicks);
    }
    std::printf("process CPU time: %.1f ms, %.3f%% of one core\n", cpu * 1000, 100 * cpu / wall);
    std::printf("still hot at the end: %s\n", button->State().mouseOver ? "yes" : "no");
    return 0;
}
