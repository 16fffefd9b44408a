// A demo program for the button's end-to-end test: two style-3 buttons on a window, run for
// real on a display. Every event the buttons raise is written to standard output as a line,
// and so are the screen places the test points at.

#include "controls/button/XpBs.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/qt/hosting/ControlAccessibility.h"
#include "platform/qt/hosting/QtControlHost.h"
#include "platform/qt/services/QtServices.h"

#include "platform/qt/forms/Application.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string>

using namespace nomvex;

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void SayPlace(const std::string& name, QWidget* widget, QPoint at) {
    const QPoint global = widget->mapToGlobal(at);
    Say("at " + name + " " + std::to_string(global.x()) + " " + std::to_string(global.y()));
}

qtui::QtControlHost* Button(QWidget* window, qtui::QtServices& services, const std::string& name,
                            const std::string& caption, QPoint at) {
    auto* host = new qtui::QtControlHost(
        window, services,
        [](forms::ControlSurface& surface) { return std::make_unique<controls::XpBs>(surface); },
        81, 25);
    host->move(at);
    host->ambient.displayName = name;
    forms::PropertyBag bag;
    bag.Set("caption", caption);
    bag.Set("buttonstyle", std::int32_t{3});
    bag.Set("soundclick", std::string());
    host->Site().Load(bag);
    host->OnAnyEvent = [name](std::string_view event, forms::EventArgs& args) {
        if (event == "MouseMove" || event == "KeyPress") {
            return;  // too many to be of use
        }
        std::string line = name + "." + std::string(event);
        if (event == "MouseDown" || event == "MouseUp") {
            line += " " + std::to_string(args.Int(0));
        }
        Say(line);
    };
    return host;
}

}  // namespace

int main(int argc, char** argv) {
    nomvex::qtui::PrepareHighDensity();
    QApplication application(argc, argv);
    qtui::InstallControlAccessibility();
    qtui::QtServices services;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Button Demo"));
    window.resize(240, 120);
    auto* open = Button(&window, services, "Open", "Open File", QPoint(20, 20));
    auto* exit = Button(&window, services, "Exit", "E&xit", QPoint(20, 70));
    exit->On("Click", [&](forms::EventArgs&) {
        QTimer::singleShot(200, &application, &QCoreApplication::quit);
    });
    window.show();
    QTimer::singleShot(500, [&] {
        SayPlace("Open", open, open->rect().center());
        SayPlace("Open.corner", open, QPoint(0, 0));  // cut away by the button's region
        SayPlace("Away", &window, QPoint(200, 100));
        Say("ready");
    });
    const int status = application.exec();
    Say("exit " + std::to_string(status));
    return status;
}
