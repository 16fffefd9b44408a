// Start-up of Nomvex Pro.

#include "app/CommandLine.h"
#include "app/Program.h"
#include "app/WorkerRun.h"
#include "base/LeakCheck.h"

#include "platform/forms/services/AppSettings.h"
#include "platform/qt/controls/BytesText.h"
#include "platform/qt/forms/Application.h"
#include "platform/qt/forms/CaretRest.h"
#include "platform/qt/forms/FontRules.h"
#include "platform/qt/forms/QtFormEnvironment.h"
#include "platform/qt/forms/TerminationSignals.h"
#include "platform/qt/services/QtServices.h"

#include <QApplication>
#include <QMessageBox>

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef NOMVEX_MARK_MOMENTS
#include "app/Moments.h"
#endif

namespace {

// Qt ends the process when it cannot reach a display, so the missing display is told here
// first, in words.
bool HasDisplay(const nomvex::app::CommandLine& line) {
    if (line.PlatformChosen()) {
        return true;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && *platform != '\0') {
        return true;  // chosen by the user, offscreen included
    }
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

void TellFailure(const nomvex::forms::DescriptionError& error) {
    const std::string text = "Nomvex Pro cannot show its windows: " + error.ToString();
    std::fprintf(stderr, "%s\n", text.c_str());
    QMessageBox::critical(nullptr, QStringLiteral("Nomvex Pro"), nomvex::qtui::TextFromBytes(text));
}

}  // namespace

int main(int argc, char** argv) {
    using nomvex::app::CommandLine;
    CommandLine line(argc, argv);
    switch (line.What()) {
        case CommandLine::Action::Help:
            std::fputs(CommandLine::Usage(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::fputs(CommandLine::VersionLine(), stdout);
            return 0;
        case CommandLine::Action::Wrong:
            std::fprintf(stderr, "nomvex: %s\n%s", line.Error().c_str(), CommandLine::Usage());
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    if (!HasDisplay(line)) {
        std::fputs(
            "Nomvex Pro is a desktop program and needs a graphical display, but none was found\n"
            "(neither DISPLAY nor WAYLAND_DISPLAY is set). Start it from a desktop session.\n"
            "To rename the files of a folder without a window, use nomvex-rename.\n",
            stderr);
        return 2;
    }
    // The free faces that stand for the Windows faces the windows name; without the rules
    // the windows still work, in whatever faces the desktop offers.
    std::string why;
    if (!nomvex::qtui::UseFontRules(
            nomvex::forms::AppSettings::ProgramFolder() + "/nomvex-fonts.conf", why)) {
        std::fprintf(stderr, "Nomvex Pro: %s; the windows use the desktop's faces.\n", why.c_str());
    }
    // The lists start on the current folder: a FOLDER given makes that folder current. A
    // folder that cannot be used is told once there is a toolkit to tell it with.
    std::string folderError;
    if (!line.Folder().empty()) {
        const std::string folder = CommandLine::StartFolder(line.Folder(), folderError);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
            folderError = "cannot use the folder " + line.Folder() + ": " + std::strerror(errno);
        }
    }
    nomvex::qtui::PrepareHighDensity();
    QApplication application(line.QtArgumentCount(), line.QtArguments());
    QApplication::setApplicationName(QStringLiteral("Nomvex Pro"));
    // The desktop entry the install puts in share/applications, by which a desktop shows the
    // running program with its name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("nomvex"));
    nomvex::qtui::ApplyDesktopLook();
    // The program ends when its main window is unloaded, not when the splash window goes
    // before the main window is up.
    QApplication::setQuitOnLastWindowClosed(false);
    // A window nobody uses runs no timer: not even the caret's blinking, after a while.
    new nomvex::qtui::CaretRest(&application);
    if (!folderError.empty()) {
        const std::string text = "Nomvex Pro: " + folderError;
        std::fprintf(stderr, "%s\n", text.c_str());
        QMessageBox::critical(nullptr, QStringLiteral("Nomvex Pro"),
                              nomvex::qtui::TextFromBytes(text));
        return 1;
    }

    int status = 0;
    {
        nomvex::qtui::QtServices services;
        nomvex::qtui::QtFormEnvironment environment(services);
        auto program = nomvex::app::Program::Create(environment);
        if (!program) {
            TellFailure(program.Error());
            return 1;
        }
        nomvex::app::Program& running = *program.Value();
        running.OnEnd = [] { QCoreApplication::exit(0); };
        running.OnFailure = [](const nomvex::forms::DescriptionError& error) {
            TellFailure(error);
            QCoreApplication::exit(1);
        };
#ifdef NOMVEX_MARK_MOMENTS
        nomvex::app::MarkMoments(running);
#endif
        if (auto started = running.Start(); !started) {
            TellFailure(started.Error());
            return 1;
        }
        // A session's end, or a kill, ends the program as its close box does.
        nomvex::qtui::TerminationSignals termination;
        termination.OnSignal = [&running](int) { running.Terminate(); };
        status = QApplication::exec();
        if (nomvex::app::WorkerRun::SomeThreadGivenUp()) {
            // A run's thread is blocked in a call of a folder that stopped answering: what it
            // did is written, and the windows it could still reach must not go first.
            std::fflush(nullptr);
            std::_Exit(status);
        }
    }
    // Once everything of the program's own is gone, while Qt's threads idle.
    nomvex::base::LookForLeaksNow();
    return status;
}
