#pragma once

#include "app/Program.h"

#include "platform/forms/headless/HeadlessServices.h"
#include "platform/qt/forms/QtFormEnvironment.h"
#include "platform/qt/services/QtServices.h"
#include "tests/support/StateHome.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QTest>

#include <unistd.h>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace nomvex::test {

// The program's windows on the offscreen platform, started in a folder of their own. The
// controls reach Qt's services; the main window's own calls (help, the web link, the editor)
// go to headless services that write them down, and its messages are kept in place of
// being shown. Two folders stand for two drives. The journal of the runs is kept in a state
// folder of the fixture's own.
class ProgramFixture {
public:
    // Every window's description is read at once unless only the splash window's is asked
    // for, as the program itself reads them.
    enum class Read { kAllWindows, kSplashOnly };
    explicit ProgramFixture(Read read = Read::kAllWindows,
                            app::Program::Descriptions descriptions = app::Program::Descriptions())
        : m_environment(m_services) {
        char cwd[PATH_MAX];
        m_previous = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
        folder.MakeFolder("album");
        otherDrive.MakeFolder("docs");
        (void)::chdir(folder.Path().c_str());
        m_environment.volumes = [this] {
            return std::vector<forms::Volume>{{folder.Path(), "", "tmpfs", "one"},
                                              {otherDrive.Path(), "", "tmpfs", "two"},
                                              {folder.PathOf("no-such-drive"), "", "tmpfs", "x"}};
        };
        auto made = app::Program::Create(m_environment, headless.All(), std::move(descriptions));
        if (!made) {
            error = made.Error().ToString();
            return;
        }
        program = std::move(made.Value());
        program->OnEnd = [this] { ++ended; };
        if (read == Read::kSplashOnly) {
            return;
        }
        if (auto read = program->ReadLaterWindows(); !read) {
            error = read.Error().ToString();
            program.reset();
            return;
        }
        program->Main()->OnMessage = [this](std::string_view text) { messages.emplace_back(text); };
    }
    ~ProgramFixture() {
        program.reset();
        (void)::chdir(m_previous.c_str());
    }
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    // Loads and shows the main window as the splash window would.
    bool ShowMain() {
        if (!program || program->Main() == nullptr || !program->Main()->Show()) {
            return false;
        }
        return QTest::qWaitForWindowExposed(program->Main()->Form().Widget());
    }
    qtui::QtForm& Main() { return program->Main()->Form(); }
    template <typename T>
    T* Control(const char* name) {
        return Main().Find<T>(name);
    }

    StateHome state;        // XDG_STATE_HOME, from before the program is made
    TempFolder folder;      // the current folder: the first drive
    TempFolder otherDrive;  // the second drive
    forms::HeadlessServices headless;
    std::unique_ptr<app::Program> program;
    std::string error;  // why the program could not be made
    std::vector<std::string> messages;
    int ended = 0;

private:
    std::string m_previous;
    qtui::QtServices m_services;
    qtui::QtFormEnvironment m_environment;
};

}  // namespace nomvex::test
