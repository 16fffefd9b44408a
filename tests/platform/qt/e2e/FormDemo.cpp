// A demo program for the end-to-end test: the demo window, run for real on a display. Every
// event that reaches a handler is written to standard output as one line, and so are the
// screen places of the controls the test clicks, so that a test driving it with real input
// can tell what happened.
//
//   form-demo FOLDER    FOLDER gets the demo's pictures and is where its lists start

#include "platform/qt/controls/QtComboBox.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtFolderList.h"
#include "platform/qt/controls/QtMenu.h"
#include "platform/qt/controls/QtTextBox.h"
#include "platform/qt/controls/QtToolbar.h"
#include "platform/qt/forms/QtForm.h"

#include "tests/platform/qt/demo/DemoBox.h"
#include "tests/platform/qt/demo/DemoForms.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>
#include <cstdio>

using namespace nomvex;

namespace {

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Standard output into a pipe is buffered in blocks, so without the flush a reader waiting for
    // a line would not get it in time.
    std::fflush(stdout);
}

// Where a widget's centre is on the screen, for the test to click.
void SayPlace(const std::string& name, QWidget* widget, QPoint at = {-1, -1}) {
    // A negative x, as in the default, asks for the centre; otherwise the point is taken in the
    // widget's own coordinates.
    const QPoint local = at.x() < 0 ? widget->rect().center() : at;
    const QPoint global = widget->mapToGlobal(local);
    Say("at " + name + " " + std::to_string(global.x()) + " " + std::to_string(global.y()));
}

}  // namespace

// Returns 2 when the argument or the folder cannot be used, 1 when a window cannot be loaded or
// shown, and otherwise the event loop's status.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: form-demo FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Saving an image does not create folders, so the ones the pictures go into are made first.
    QDir().mkpath(folder + "/assets/icons");
    QDir().mkpath(folder + "/assets/toolbar");
    QApplication application(argc, argv);
    if (!demo::WriteDemoPictures(folder + "/assets") || ::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "form-demo: cannot prepare %s\n", argv[1]);
        return 2;
    }

    qtui::QtServices services;
    qtui::QtFormEnvironment environment(services, qtui::PictureSource(folder + "/assets"));
    environment.AddCustomControl("DemoBox", demo::DemoBox::Make);
    // From the descriptions compiled in as Qt resources, as the program loads its windows.
    auto loadedMain = qtui::QtForm::FromFile(environment, QStringLiteral(":/forms/frmDemo.form"));
    auto loadedAbout =
        qtui::QtForm::FromFile(environment, QStringLiteral(":/forms/frmDemoAbout.form"));
    if (!loadedMain || !loadedAbout) {
        // When both windows fail, only the main window's error is told.
        std::fprintf(stderr, "form-demo: %s\n",
                     (!loadedMain ? loadedMain.Error() : loadedAbout.Error()).ToString().c_str());
        return 1;
    }
    // The handlers below capture these references; the loaded results own what they refer to and
    // live until main returns, after the event loop has ended.
    qtui::QtForm& main = *loadedMain.Value();
    qtui::QtForm& about = *loadedAbout.Value();

    // Handlers are attached on loading, because a window that is not loaded has no controls to
    // find yet.
    about.OnLoad = [&] {
        about.Find<demo::DemoBox>("Command2")->OnClick = [&] {
            Say("Command2.Click");
            about.Unload();
        };
    };

    main.OnLoad = [&] {
        auto* text = main.Find<qtui::QtTextBox>("Text1");
        // The pointer is captured by value: it is a local of OnLoad, which has returned by the
        // time the text changes.
        text->OnChange = [text] { Say("Text1.Change " + text->Text()); };
        auto* combo = main.Find<qtui::QtComboBox>("Combo1");
        auto* files = main.Find<qtui::QtFileList>("File1");
        // Both the change and the click handler pass the combo's text on as the pattern, so the
        // file list follows either event.
        combo->OnChange = [combo, files] {
            Say("Combo1.Change " + combo->Text());
            files->SetPattern(combo->Text());
        };
        combo->OnClick = [combo, files] {
            Say("Combo1.Click " + combo->Text());
            files->SetPattern(combo->Text());
        };
        files->OnClick = [files] { Say("File1.Click " + files->FileName()); };
        main.Find<demo::DemoBox>("Box1")->OnClick = [] { Say("Box1.Click"); };
        main.Find<qtui::QtToolbar>("Toolbar1")->OnButtonClick = [&](int index) {
            Say("Toolbar1.ButtonClick " + std::to_string(index));
            // Button numbers start at 1, so this is the third button; it closes the main window as
            // mnuexit does.
            if (index == 3) {
                main.Unload();
            }
        };
        main.Find<qtui::QtMenu>("mnurename")->OnClick = [] { Say("mnurename.Click"); };
        main.Find<qtui::QtMenu>("mnuexit")->OnClick = [&] {
            Say("mnuexit.Click");
            main.Unload();
        };
        main.Find<qtui::QtMenu>("mnuabout")->OnClick = [&] {
            Say("mnuabout.Click");
            // Started before ShowModal, since the lines after that call wait until the window is
            // closed. The timer fires while it is open, and says nothing if it has been closed
            // within the 300 ms.
            QTimer::singleShot(300, [&] {
                if (about.IsVisible()) {
                    SayPlace("Command2", about.Find<QWidget>("Command2"));
                    Say("about shown");
                }
            });
            about.ShowModal(&main);
            Say("about returned");
        };
        // Applies the combo's initial text, as no event has done so yet.
        files->SetPattern(combo->Text());
    };
    main.OnUnload = [&] {
        Say("frmDemo.Unload");
        // The quit waits for the next turn of the event loop, so the code that is unloading the
        // window finishes first. A direct quit would also be lost if the loop had not started.
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    };

    if (auto shown = main.Show(); !shown) {
        std::fprintf(stderr, "form-demo: %s\n", shown.Error().ToString().c_str());
        return 1;
    }
    // The delay gives the window time to be placed and laid out before positions are read. "ready"
    // comes last, so a test that waits for it has every place above it.
    QTimer::singleShot(500, [&] {
        SayPlace("Text1", main.Find<QWidget>("Text1"));
        SayPlace("Box1", main.Find<QWidget>("Box1"));
        auto* toolbar = main.Find<qtui::QtToolbar>("Toolbar1");
        for (int i = 1; i <= toolbar->ButtonCount(); ++i) {
            SayPlace("Button" + std::to_string(i), toolbar->ButtonWidget(i));
        }
        auto* files = main.Find<qtui::QtFileList>("File1");
        // Rows count from 0, so row 1 is the second file. Its rectangle is in the viewport's
        // coordinates, which is why the viewport, not the list, maps it to the screen.
        SayPlace("File1.row1", files->viewport(),
                 files->visualRect(files->model()->index(1, 0)).center());
        Say("ready");
    });
    const int status = application.exec();
    // A plain quit gives status 0, so a normal run ends with the line "exit 0".
    Say("exit " + std::to_string(status));
    return status;
}
