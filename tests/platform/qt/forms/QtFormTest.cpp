/*
 * Builds windows from text descriptions through QtForm, drives them with simulated keys and
 * clicks, and compares geometry, focus, order of handlers and reported errors with what the
 * descriptions ask for. Apart from the icon test, the tests start from a Demo, which lays out
 * folders and pictures on disk and makes the form environment. Demo::Form only reads the text; the
 * controls exist from Load or Show until Unload, which is why handlers are bound in OnLoad or
 * after showing. The Demo is declared before its forms, so it is destroyed after them. It also
 * changes the working folder of the process, and puts it back at its end.
 */
#include "platform/qt/controls/QtComboBox.h"
#include "platform/qt/controls/QtDriveList.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtFolderList.h"
#include "platform/qt/controls/QtFrame.h"
#include "platform/qt/controls/QtImage.h"
#include "platform/qt/controls/QtLabel.h"
#include "platform/qt/controls/QtMenu.h"
#include "platform/qt/controls/QtTextBox.h"
#include "platform/qt/controls/QtTimer.h"
#include "platform/qt/controls/QtToolbar.h"
#include "platform/qt/forms/QtForm.h"

#include "tests/platform/qt/demo/DemoBox.h"
#include "tests/platform/qt/demo/DemoForms.h"
#include "tests/support/TempFolder.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <unistd.h>
#include <climits>
#include <cstdlib>

using namespace nomvex;
using qtui::QtForm;

namespace {

// Resolves symbolic links, since getcwd reports the resolved path and the tests compare paths
// under the root with what the lists took from the current folder. A path that cannot be resolved
// is returned unchanged.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// A demo world: pictures in an assets folder, two volumes made of temporary folders, the
// current folder inside the first, and the demo windows.
struct Demo {
    // The order of these members matters, as they are initialised from top to bottom: the root
    // needs the folder, and the environment needs both the services and the root.
    test::TempFolder folder;
    std::string root = RealPath(folder.Path());
    std::string previousFolder;
    qtui::QtServices services;
    qtui::QtFormEnvironment environment{
        services, qtui::PictureSource(QString::fromStdString(root + "/assets"))};

    Demo() {
        // Parents are named before what lies in them. Zeta and beta differ in case so that a sort
        // that minds case would put them the other way round, and .hidden is there to be left out.
        for (const char* name :
             {"assets", "assets/icons", "assets/toolbar", "alpha", "alpha/work", "alpha/work/Zeta",
              "alpha/work/beta", "alpha/work/.hidden", "beta", "beta/Photos"}) {
            folder.MakeFolder(name);
        }
        // The extensions are in mixed case and some files are not pictures, so a pattern such as
        // *.jpg has both something to match regardless of case and something to leave out.
        for (const char* name : {"alpha/work/a.jpg", "alpha/work/B.JPG", "alpha/work/notes.txt",
                                 "alpha/work/beta/in-beta.jpg", "beta/one.jpg", "beta/two.txt",
                                 "beta/Photos/holiday.JPG"}) {
            folder.Write(name, "x");
        }
        WriteOk(demo::WriteDemoPictures(QString::fromStdString(root + "/assets")));
        // Registered before a form is made, because a description that names an unknown kind of
        // control is refused.
        environment.AddCustomControl("DemoBox", demo::DemoBox::Make);
        // The function keeps a pointer to this Demo, so a Demo must stay where it was made and not
        // be copied.
        environment.volumes = [this] {
            return std::vector<forms::Volume>{{root + "/alpha", "Alpha", "ext4", "/dev/sdx1"},
                                              {root + "/beta", "Beta", "vfat", "/dev/sdy1"}};
        };
        char cwd[PATH_MAX];
        // Noted before the chdir below, so that the destructor can go back. The drive, folder and
        // file lists start from the current folder, which makes alpha/work the place where each
        // window opens.
        previousFolder = ::getcwd(cwd, sizeof cwd) ? cwd : "/";
        WriteOk(::chdir((root + "/alpha/work").c_str()) == 0);
    }
    // This body runs before the members are destroyed: the process leaves the temporary folder
    // while it still exists, and windows waiting to be deleted go while the services and the
    // environment are still there.
    ~Demo() {
        [[maybe_unused]] const int ignored = ::chdir(previousFolder.c_str());
        // Windows unloaded during the test go once the event loop has them back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Ends the process when the demo world cannot be made. A QVERIFY in the constructor would only
    // return from the constructor, and the test would go on in a half-made world.
    static void WriteOk(bool ok) {
        if (!ok) {
            std::abort();
        }
    }

    // Reads a description that is expected to be good; a failure prints the error and ends the
    // process, so callers need not check for null. Errors found only when the controls are made
    // still come from Load or Show.
    std::unique_ptr<QtForm> Form(const char* text, const char* file = "demo.form") {
        auto form = QtForm::FromText(environment, text, file);
        if (!form) {
            qFatal("%s", form.Error().ToString().c_str());
        }
        return std::move(form.Value());
    }
};

// The control that has the keyboard focus: the widget itself or the one it is part of.
QString FocusedControl(const QtForm& form) {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        const std::string name = w->objectName().toStdString();
        // The pointers are compared, not just the names, so a widget inside a control that happens
        // to share a name with another control is not taken for it. The climb then goes on to its
        // parent.
        if (form.Find<QWidget>(name) == w) {
            return w->objectName();
        }
    }
    return QStringLiteral("(none)");
}

// Gives the names in list order, in a type QCOMPARE can print. They are read as UTF-8, so the test
// of names in other bytes asks the list itself instead.
QStringList Entries(const qtui::QtFileList& list) {
    QStringList names;
    for (const auto& entry : list.Entries()) {
        names << QString::fromStdString(std::string(entry));
    }
    return names;
}

}  // namespace

// Each slot makes its own folders and forms, so none relies on what another left behind. A slot
// whose name ends in _data supplies the rows for the slot of the same name without it.
class QtFormTest : public QObject {
    Q_OBJECT

private slots:
    // Fifteen twips make a pixel here, and fractions go to the nearest pixel: 15.33 becomes 15 and
    // 8.53 becomes 9.
    void placesAndSizesComeFromTwips() {
        Demo demo;
        auto form = demo.Form(demo::DemoWindowText().c_str());
        QVERIFY(form->Load());
        QCOMPARE(form->Client()->size(), QSize(400, 300));  // 6000 x 4500 twips
        // Fixed single border: the user cannot resize it; the menu bar comes on top.
        QWidget* window = form->Widget();
        // The window is loaded but not shown, so its layout has to be settled by hand before its
        // sizes are compared.
        window->adjustSize();
        QCOMPARE(window->minimumSize(), window->maximumSize());
        auto* menuBar = window->findChild<QMenuBar*>();
        QVERIFY(menuBar);
        QCOMPARE(window->height(), 300 + menuBar->sizeHint().height());
        QCOMPARE(form->Client()->mapTo(window, QPoint(0, 0)).y(), menuBar->sizeHint().height());

        // A widget's geometry counts from its parent, so Text1's 8, 15 is measured from the corner
        // of Frame1 and not from the window's.
        const std::pair<const char*, QRect> places[] = {
            {"Frame1", QRect(120, 0, 280, 41)},
            {"Text1", QRect(8, 15, 260, 19)},  // in Frame1; 230 twips are 15.33 pixels
            {"Drive1", QRect(8, 16, 176, 21)},
            {"Combo1", QRect(8, 16, 168, 21)},
            {"Dir1", QRect(8, 104, 192, 120)},
            {"File1", QRect(208, 104, 184, 120)},
            {"Label1", QRect(207, 230, 177, 20)},  // 3110 twips are 207.33 pixels
            {"Image1", QRect(9, 230, 32, 32)},     // 128 twips are 8.53 pixels
            {"Box1", QRect(50, 230, 100, 25)},
            {"Toolbar1", QRect(0, 0, 400, 30)},  // docked: full width, 450 twips high
        };
        for (const auto& [name, place] : places) {
            auto* widget = form->Find<QWidget>(name);
            QVERIFY2(widget, name);
            QCOMPARE(widget->geometry(), place);
        }
        QCOMPARE(form->Find<QWidget>("Text1")->parentWidget(), form->Find<QWidget>("Frame1"));
        // The scale stays in twips, the unit of the description: 400 pixels times 15 are 6000.
        QCOMPARE(form->ScaleWidth(), 6000);
        QCOMPARE(form->ScaleHeight(), 4500);
    }

    // From a file with sizes 16 to 256, those up to 64 are kept and 128 and 256 are dropped. If a
    // file has only large pictures, the smallest of them is kept so that the window still has an
    // icon.
    void aWindowIconKeepsTheSizesAWindowShows() {
        // An ICO of PNG pictures, one of each size given.
        const auto ico = [](const QString& file, const QList<int>& sizes) {
            // The pictures are encoded first, because the directory in front of them must state
            // the length and offset of each.
            QList<QByteArray> pngs;
            for (int size : sizes) {
                QImage image(size, size, QImage::Format_ARGB32);
                image.fill(QColor(200, 0, 0));
                QBuffer buffer;
                buffer.open(QIODevice::WriteOnly);
                image.save(&buffer, "PNG");
                pngs << buffer.data();
            }
            QByteArray bytes;
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setByteOrder(QDataStream::LittleEndian);
            // The ICO header is three 16-bit numbers, little-endian: a reserved 0, the type 1 for
            // icons, and the count of pictures.
            out << quint16(0) << quint16(1) << quint16(sizes.size());
            // The first picture follows the 6-byte header and one 16-byte entry per picture: with
            // five sizes that is 6 + 80 = 86.
            quint32 offset = 6 + 16 * sizes.size();
            for (int i = 0; i < sizes.size(); ++i) {
                // The side is a single byte, which cannot hold 256; the format writes that size as
                // 0.
                const quint8 side = sizes[i] >= 256 ? 0 : quint8(sizes[i]);
                // One 16-byte entry: width, height, colour count and a reserved byte, then planes
                // and bits per pixel in two bytes each, then length and offset in four bytes each.
                out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
                    << quint32(pngs[i].size()) << offset;
                offset += pngs[i].size();
            }
            for (const auto& png : pngs) {
                // Written raw, because streaming a QByteArray with << would put its length in
                // front and shift the pictures away from their offsets.
                out.writeRawData(png.constData(), png.size());
            }
            QFile f(file);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        test::TempFolder folder;
        const QString root = QString::fromStdString(folder.Path());
        QVERIFY(ico(root + "/all.ico", {16, 32, 64, 128, 256}));
        QVERIFY(ico(root + "/large.ico", {256, 128}));
        const qtui::PictureSource pictures(root);
        std::string why;
        QCOMPARE(pictures.ReadIcon("all.ico", why).availableSizes(),
                 (QList<QSize>{{16, 16}, {32, 32}, {64, 64}}));
        // The larger picture comes first in this file, so taking simply the first one would give
        // 256 and fail.
        QCOMPARE(pictures.ReadIcon("large.ico", why).availableSizes(), (QList<QSize>{{128, 128}}));
    }

    void windowAndControlSettings() {
        Demo demo;
        auto form = demo.Form(demo::DemoWindowText().c_str());
        QVERIFY(form->Load());
        QWidget* window = form->Widget();
        QCOMPARE(window->windowTitle(), QStringLiteral("Form Demo"));
        QVERIFY(!window->windowIcon().isNull());
        QCOMPARE(form->Client()->palette().color(QPalette::Window), QColor(0, 0, 0));
        QVERIFY(form->BackgroundPicture());
        QCOMPARE(form->BackgroundPicture()->size(), QSize(400, 300));
        QCOMPARE(form->BackgroundPicturePath(), std::optional<std::string>("back.bmp"));

        // A frame's font is its own: the controls in it keep the window's.
        QCOMPARE(form->Find<QWidget>("Frame3")->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(form->Find<QWidget>("Drive1")->font().family(), QStringLiteral("Tahoma"));
        // At 96 dots per inch, 8.25 points are 8.25 * 96 / 72 = 11 pixels exactly.
        QCOMPARE(form->Find<QWidget>("Drive1")->font().pixelSize(), 11);  // 8.25 points

        auto* label = form->Find<qtui::QtLabel>("Label1");
        QVERIFY(label->font().bold());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(10, 36, 106));
        QVERIFY(!label->autoFillBackground());  // transparent
        QVERIFY(label->alignment() & Qt::AlignHCenter);
        QVERIFY(label->frameShape() == QFrame::Box);

        auto* combo = form->Find<qtui::QtComboBox>("Combo1");
        QCOMPARE(combo->Text(), std::string("*.jpg"));
        QCOMPARE(combo->ListCount(), 3);
        QCOMPARE(combo->List(1), std::string("*.Txt"));  // in the order written
        QCOMPARE(form->Find<qtui::QtImage>("Image1")->Picture().size(), QSize(32, 32));
        QCOMPARE(form->Find<qtui::QtTimer>("Timer1")->Interval(), 25);
        // The timer starts disabled, so no tick comes in a test that does not turn it on.
        QVERIFY(!form->Find<qtui::QtTimer>("Timer1")->Enabled());
        QCOMPARE(form->Find<QWidget>("Combo1")->palette().color(QPalette::Base),
                 QColor(255, 255, 255));
        QCOMPARE(form->Find<qtui::QtLabel>("Timer1"), nullptr);  // a name of another kind
    }

    void titleBarsBordersAndTheTaskbar_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<bool>("frameless");
        QTest::addColumn<bool>("tool");
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<bool>("minBox");
        QTest::addColumn<bool>("maxBox");
        QTest::addColumn<bool>("resizable");
        // With no caption, no control box and no buttons there is nothing to put in a title bar,
        // so this fixed-dialog window is expected without a frame.
        QTest::newRow("splash") << R"(border = "fixed-dialog" control-box = false
            min-button = false max-button = false show-in-taskbar = false)"
                                << true << true << false << false << false << false;
        // The caption makes the difference from the splash row: the title bar stays, and being
        // kept out of the taskbar makes it a tool window.
        QTest::newRow("about") << R"(caption = " About" border = "fixed-dialog"
            min-button = false max-button = false show-in-taskbar = false)"
                               << false << true << true << false << false << false;
        QTest::newRow("main") << R"(caption = "Main" border = "fixed-single" max-button = false)"
                              << false << false << true << true << false << false;
        // Nothing is said about the buttons here, so this row also holds the defaults: close,
        // minimise and maximise are all present.
        QTest::newRow("sizable") << R"(caption = "S" border = "sizable")" << false << false << true
                                 << true << true << true;
        // Without a control box the minimise and maximise buttons go too, although the description
        // does not turn them off. The caption alone keeps the title bar.
        QTest::newRow("no control box, no buttons")
            << R"(caption = "Only a title" border = "fixed-single" control-box = false)" << false
            << false << false << false << false << false;
        QTest::newRow("no border")
            << R"(caption = "x" border = "none")" << true << false << true << true << true << false;
    }
    void titleBarsBordersAndTheTaskbar() {
        QFETCH(QString, settings);
        QFETCH(bool, frameless);
        QFETCH(bool, tool);
        QFETCH(bool, closeBox);
        QFETCH(bool, minBox);
        QFETCH(bool, maxBox);
        QFETCH(bool, resizable);
        Demo demo;
        // The row's settings are put into a minimal window whose client area of 1500 twips is 100
        // pixels each way, the size checked at the end.
        const std::string text =
            "window w {\n" + settings.toStdString() + "\nclient-size = 1500, 1500\n}\n";
        auto form = demo.Form(text.c_str());
        QVERIFY(form->Load());
        const Qt::WindowFlags flags = form->Widget()->windowFlags();
        QCOMPARE(bool(flags & Qt::FramelessWindowHint), frameless);
        // The window type is a value of several bits, and Tool shares bits with other types. A
        // plain flags & Qt::Tool would be true for an ordinary window as well, so the whole masked
        // type is compared.
        QCOMPARE((flags & Qt::WindowType_Mask) == Qt::Tool, tool);
        // A frameless window has no title bar for buttons, so the three button columns are not
        // looked at in the splash and no border rows.
        if (!frameless) {
            QCOMPARE(bool(flags & Qt::WindowCloseButtonHint), closeBox);
            QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), minBox);
            QCOMPARE(bool(flags & Qt::WindowMaximizeButtonHint), maxBox);
        }
        form->Widget()->adjustSize();
        // A window counts as fixed when its minimum and maximum sizes are the same, which leaves
        // the user no room to drag its edges.
        QCOMPARE(form->Widget()->minimumSize() != form->Widget()->maximumSize(), resizable);
        QCOMPARE(form->Client()->size(), QSize(100, 100));
    }

    void everyWindowAndControlHasItsOwnHandle() {
        Demo demo;
        auto form = demo.Form(demo::DemoWindowText().c_str());
        QVERIFY(form->Load());
        auto& registry = demo.environment.Registry();
        // The set begins with the window's own handle, so a control that shared it would be caught
        // like one that shared another control's.
        QSet<forms::WindowHandle> seen{form->Handle()};
        QVERIFY(form->Handle() != 0);
        QCOMPARE(registry.WidgetOf(form->Handle()), form->Widget());
        for (const char* name : {"Toolbar1", "Frame1", "Text1", "Drive1", "Combo1", "Dir1", "File1",
                                 "Label1", "Image1", "Box1"}) {
            const auto handle = form->HandleOf(name);
            QVERIFY2(handle != 0, name);
            QVERIFY2(!seen.contains(handle), name);
            seen.insert(handle);
            QCOMPARE(registry.WidgetOf(handle), form->Find<QWidget>(name));
        }
        // The custom control could ask for its window while it was being made.
        auto* box = form->Find<demo::DemoBox>("Box1");
        QCOMPARE(box->formHandleAtMaking, form->Handle());
        QCOMPARE(box->formWidgetAtMaking, form->Widget());
        QCOMPARE(&box->Form(), form.get());

        // Both handles are noted before Unload, since afterwards the controls can no longer be
        // found by name.
        const auto handle = form->Handle();
        const auto boxHandle = form->HandleOf("Box1");
        form->Unload();
        // The registry must forget the handles as soon as Unload returns. The event loop has not
        // run in between, so this does not wait for the widgets to be deleted.
        QCOMPARE(registry.WidgetOf(handle), nullptr);
        QCOMPARE(registry.WidgetOf(boxHandle), nullptr);
        QCOMPARE(form->Find<QWidget>("Box1"), nullptr);
    }

    void eventsReachTheirHandlers() {
        Demo demo;
        auto form = demo.Form(demo::DemoWindowText().c_str());
        QStringList seen;
        // The controls are made by loading, so this is the earliest point at which their handlers
        // can be bound. The control pointers are captured by value, because these local variables
        // are gone when the handlers run.
        form->OnLoad = [&] {
            seen << "Load";
            auto* text = form->Find<qtui::QtTextBox>("Text1");
            text->OnChange = [&, text] { seen << "Text1 " + QString::fromStdString(text->Text()); };
            auto* combo = form->Find<qtui::QtComboBox>("Combo1");
            combo->OnChange = [&, combo] {
                seen << "Combo1 Change " + QString::fromStdString(combo->Text());
            };
            combo->OnClick = [&, combo] {
                seen << "Combo1 Click " + QString::fromStdString(combo->Text());
            };
            auto* files = form->Find<qtui::QtFileList>("File1");
            files->OnClick = [&, files] {
                seen << "File1 " + QString::fromStdString(files->FileName());
            };
            form->Find<demo::DemoBox>("Box1")->OnClick = [&] { seen << "Box1"; };
            form->Find<qtui::QtTimer>("Timer1")->OnTimer = [&] {
                // The timer goes on ticking every 25 ms while the test waits, so only the first
                // tick is noted and the list compares equal however many come.
                if (!seen.contains("Timer1")) {
                    seen << "Timer1";
                }
            };
        };
        form->OnUnload = [&] { seen << "Unload"; };
        QVERIFY(form->Show());
        QVERIFY(QTest::qWaitForWindowExposed(form->Widget()));
        // The handlers are bound by now, yet showing the window has called none of them.
        QCOMPARE(seen, QStringList{"Load"});
        seen.clear();

        QTest::keyClicks(form->Find<QWidget>("Text1"), "ho");
        QCOMPARE(seen, (QStringList{"Text1 h", "Text1 ho"}));
        seen.clear();

        // Every keystroke is a Change; a pick from the list is a Click and no Change.
        auto* combo = form->Find<qtui::QtComboBox>("Combo1");
        // Clearing from code is not typing: the first Change expected below is the one for "*",
        // with none for the empty text.
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), "*.t");
        QCOMPARE(seen, (QStringList{"Combo1 Change *", "Combo1 Change *.", "Combo1 Change *.t"}));
        seen.clear();
        combo->showPopup();
        QAbstractItemView* popup = combo->view();
        QTRY_VERIFY(popup->isVisible());
        // The click goes to the popup's viewport, where an item view takes its mouse input. Rows
        // count from 0, so row 1 is the second pattern, *.Txt.
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                          popup->visualRect(popup->model()->index(1, 0)).center());
        QCOMPARE(seen, QStringList{"Combo1 Click *.Txt"});
        seen.clear();

        auto* files = form->Find<qtui::QtFileList>("File1");
        // The wider pattern adds notes.txt after the two pictures, which leaves B.JPG in row 1 for
        // the click below.
        files->SetPattern("*.*");
        QCOMPARE(seen, QStringList{});  // reading the folder selects nothing
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                          files->visualRect(files->model()->index(1, 0)).center());
        QCOMPARE(seen, QStringList{"File1 B.JPG"});
        QCOMPARE(files->ListIndex(), 1);
        seen.clear();

        QTest::mouseClick(form->Find<QWidget>("Box1"), Qt::LeftButton);
        QCOMPARE(seen, QStringList{"Box1"});
        seen.clear();

        form->Find<qtui::QtTimer>("Timer1")->SetEnabled(true);
        QTRY_COMPARE(seen, QStringList{"Timer1"});
        seen.clear();
        // The timer is still enabled, so the clear, the close and the check follow each other
        // without a wait; a further tick would add to the list.
        form->Widget()->close();  // the close box
        QCOMPARE(seen, QStringList{"Unload"});
        QVERIFY(!form->IsLoaded());
    }

    void theListsKeepInStep() {
        Demo demo;
        auto form = demo.Form(demo::DemoWindowText().c_str());
        // Wired as the main window wires them.
        form->OnLoad = [&] {
            auto* drives = form->Find<qtui::QtDriveList>("Drive1");
            auto* folders = form->Find<qtui::QtFolderList>("Dir1");
            auto* files = form->Find<qtui::QtFileList>("File1");
            auto* combo = form->Find<qtui::QtComboBox>("Combo1");
            // The lists are chained through their change handlers: a new drive moves the folder
            // list, whose own change then moves the file list. No handler reaches past its
            // neighbour.
            drives->OnChange = [=] { folders->SetPath(drives->Drive()); };
            folders->OnChange = [=] { files->SetPath(folders->Path()); };
            combo->OnChange = [=] {
                files->SetPattern(combo->Text());
                files->Refresh();
            };
            // A pick from the list raises Click and no Change, so both need the same handler for
            // the pattern to follow either way of choosing.
            combo->OnClick = combo->OnChange;
            // Called once by hand, since loading raises no Change: the file list has to start with
            // the pattern the combo box already shows.
            combo->OnChange();
        };
        QVERIFY(form->Show());
        QVERIFY(QTest::qWaitForWindowExposed(form->Widget()));
        auto* drives = form->Find<qtui::QtDriveList>("Drive1");
        auto* folders = form->Find<qtui::QtFolderList>("Dir1");
        auto* files = form->Find<qtui::QtFileList>("File1");
        const std::string work = demo.root + "/alpha/work";

        // At start: the drive of the current folder, the folder itself, its *.jpg files.
        QCOMPARE(drives->Drive(), demo.root + "/alpha");
        QCOMPARE(drives->currentText(), QString::fromStdString(demo.root + "/alpha [Alpha]"));
        QCOMPARE(folders->Path(), work);
        QCOMPARE(files->Path(), work);
        // B.JPG matches *.jpg because case is ignored, and it sorts after a.jpg for the same
        // reason.
        QCOMPARE(Entries(*files), (QStringList{"a.jpg", "B.JPG"}));

        // The folder list: the ancestors from the root, the folder, then its subfolders
        // sorted with case ignored, the hidden one left out.
        const int current = folders->CurrentFolderRow();
        QCOMPARE(folders->Entry(0), std::string("/"));
        QCOMPARE(folders->Entry(current), work);
        // Rows 0 to current hold the ancestors and the folder itself, which makes current + 1
        // rows; beta and Zeta add two more.
        QCOMPARE(folders->Count(), current + 3);
        QCOMPARE(folders->Entry(current + 1), work + "/beta");
        QCOMPARE(folders->Entry(current + 2), work + "/Zeta");
        // A row shows only the last part of the path, while Entry gives the whole path.
        QCOMPARE(folders->item(current + 2)->text(), QStringLiteral("Zeta"));

        // Opening a subfolder by a double click moves the file list there.
        QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {},
                           folders->visualItemRect(folders->item(current + 1)).center());
        QCOMPARE(folders->Path(), work + "/beta");
        QCOMPARE(Entries(*files), QStringList{"in-beta.jpg"});
        // Enter on the folder above opens it.
        folders->setCurrentRow(folders->CurrentFolderRow() - 1);
        QTest::keyClick(folders, Qt::Key_Return);
        QCOMPARE(folders->Path(), work);

        // The user picks the other drive: the folder list and the file list follow.
        drives->setFocus();
        // Down moves from the first volume to the second. The folder list then opens at the
        // volume's root, as SetPath is given the drive's own path.
        QTest::keyClick(drives, Qt::Key_Down);
        QCOMPARE(drives->Drive(), demo.root + "/beta");
        QCOMPARE(folders->Path(), demo.root + "/beta");
        QCOMPARE(Entries(*files), QStringList{"one.jpg"});

        // Typing a pattern applies it as it is typed.
        auto* combo = form->Find<qtui::QtComboBox>("Combo1");
        combo->lineEdit()->clear();
        // *.t matches nothing in beta, so the list empties while the pattern is incomplete. Two
        // more letters make it *.txt, which finds two.txt.
        QTest::keyClicks(combo->lineEdit(), "*.t");
        QCOMPARE(files->Pattern(), std::string("*.t"));
        QCOMPARE(Entries(*files), QStringList{});
        QTest::keyClicks(combo->lineEdit(), "xt");
        QCOMPARE(Entries(*files), QStringList{"two.txt"});

        // A folder that is not there leaves the list where it is.
        QVERIFY(!folders->SetPath(demo.root + "/none"));
        QCOMPARE(folders->Path(), demo.root + "/beta");
    }

    void fileNamesThatAreNotUtf8KeepTheirBytes() {
        Demo demo;
        demo.folder.MakeFolder("latin");
        demo.folder.Write("latin/caf\xE9.jpg", "x");
        demo.folder.Write("latin/line\nbreak.jpg", "x");
        // This list stands alone, without a form or a parent widget, and is destroyed at the end
        // of the test.
        qtui::QtFileList files("*.jpg", nullptr);
        files.SetPath(demo.root + "/latin");
        QCOMPARE(files.ListCount(), std::size_t(2));
        // The byte E9 is not valid UTF-8 on its own. List must give the name exactly as it is on
        // disk, or the file could not be opened by it.
        QCOMPARE(files.List(0), std::string("caf\xE9.jpg"));
        // For showing only, the stray byte is read as Latin-1, where E9 is é.
        QCOMPARE(files.ShownText(0), QStringLiteral("café.jpg"));
        QCOMPARE(files.List(1), std::string("line\nbreak.jpg"));
        // A line break in a name is shown as the symbol U+240A, so the entry stays on one line.
        QCOMPARE(files.ShownText(1), QStringLiteral("line\u240Abreak.jpg"));
        QVERIFY(files.isEnabled());
        files.setEnabled(false);
        QVERIFY(!files.isEnabled());
    }

    void tabOrderAndFirstFocus() {
        Demo demo;
        auto form = demo.Form(demo::DemoWindowText().c_str());
        QVERIFY(form->Show());
        // A widget has the keyboard focus only in an active window, so waiting until the window is
        // merely exposed would not be enough.
        QVERIFY(QTest::qWaitForWindowActive(form->Widget()));
        QCOMPARE(FocusedControl(*form), QStringLiteral("Combo1"));
        // By tab index; the toolbar is one stop, its buttons none of their own.
        QStringList order;
        // There are seven stops, so seven Tabs go once round and end where they began, at Combo1.
        // The key is sent to whichever widget has the focus at that moment, as it moves with each
        // press.
        for (int i = 0; i < 7; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << FocusedControl(*form);
        }
        QCOMPARE(order,
                 (QStringList{"Drive1", "Toolbar1", "Text1", "File1", "Dir1", "Box1", "Combo1"}));
    }

    void theToolbarsButtonsAreReachedByKeys() {
        Demo demo;
        auto form = demo.Form(demo::DemoWindowText().c_str());
        QVERIFY(form->Show());
        QVERIFY(QTest::qWaitForWindowActive(form->Widget()));
        auto* toolbar = form->Find<qtui::QtToolbar>("Toolbar1");
        QList<int> clicked;
        toolbar->OnButtonClick = [&](int index) { clicked << index; };
        // Button 2 is disabled so that moving from 1 to 3 shows the arrows pass over it.
        toolbar->Button(2)->setEnabled(false);
        // Buttons count from 1; 0 means that none is marked, as here while the toolbar does not
        // have the focus.
        QCOMPARE(toolbar->MarkedButton(), 0);

        form->Find<QWidget>("Drive1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(toolbar->hasFocus());
        QCOMPARE(toolbar->MarkedButton(), 1);
        // Space presses the marked button, 1, and Return below presses 3, which gives the clicks 1
        // and 3 compared further down. The arrows only move the mark.
        QTest::keyClick(toolbar, Qt::Key_Space);
        // The arrows pass over the disabled button, and wrap around.
        QTest::keyClick(toolbar, Qt::Key_Right);
        QCOMPARE(toolbar->MarkedButton(), 3);
        QTest::keyClick(toolbar, Qt::Key_Return);
        QTest::keyClick(toolbar, Qt::Key_Right);
        QCOMPARE(toolbar->MarkedButton(), 1);
        QTest::keyClick(toolbar, Qt::Key_Left);
        QCOMPARE(toolbar->MarkedButton(), 3);
        QCOMPARE(clicked, (QList<int>{1, 3}));

        // A marked button that becomes disabled hands the mark on.
        toolbar->Button(3)->setEnabled(false);
        // With 2 and 3 both disabled, button 1 is the only one left to take the mark.
        QCOMPARE(toolbar->MarkedButton(), 1);
        // Shift+Tab from the next stop comes back to the button marked before.
        toolbar->Button(3)->setEnabled(true);
        QTest::keyClick(toolbar, Qt::Key_Tab);
        QCOMPARE(FocusedControl(*form), QStringLiteral("Text1"));
        // The mark is hidden while the focus is elsewhere, but the toolbar remembers which button
        // had it.
        QCOMPARE(toolbar->MarkedButton(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(toolbar->hasFocus());
        QCOMPARE(toolbar->MarkedButton(), 1);  // kept from before
        // A click on a button does not take the focus.
        QTest::keyClick(toolbar, Qt::Key_Tab);
        QTest::mouseClick(toolbar->ButtonWidget(3), Qt::LeftButton);
        QCOMPARE(FocusedControl(*form), QStringLiteral("Text1"));
        // The third entry is the mouse click: it reached the button although the focus stayed in
        // Text1.
        QCOMPARE(clicked, (QList<int>{1, 3, 3}));
    }

    void theFirstFocusSkipsControlsThatTakeNone() {
        Demo demo;
        // T1 and T2 come first by tab index, but one is disabled and the other hidden. T4 comes
        // next with index 2, but is no tab stop. That leaves T3, although its index is the
        // highest.
        auto form = demo.Form(R"(window w {
            client-size = 3000, 3000
            control T1 : textbox { place = 0, 0, 1500, 300 tab-index = 0 enabled = false }
            control T2 : textbox { place = 0, 400, 1500, 300 tab-index = 1 visible = false }
            control T3 : textbox { place = 0, 800, 1500, 300 tab-index = 3 }
            control T4 : textbox { place = 0, 1200, 1500, 300 tab-index = 2 tab-stop = false }
        })");
        QVERIFY(form->Show());
        QVERIFY(QTest::qWaitForWindowActive(form->Widget()));
        QCOMPARE(FocusedControl(*form), QStringLiteral("T3"));
        // isHidden asks whether the control itself was hidden, whatever the state of its window.
        QVERIFY(form->Find<QWidget>("T2")->isHidden());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusedControl(*form), QStringLiteral("T3"));  // T4 is no tab stop
    }

    void aModalWindowBlocksItsOwnerUntilUnloaded() {
        Demo demo;
        auto main = demo.Form(demo::DemoWindowText().c_str(), "main.form");
        auto about = demo.Form(demo::DemoAboutText().c_str(), "about.form");
        QStringList seen;
        QVERIFY(main->Show());
        QVERIFY(QTest::qWaitForWindowActive(main->Widget()));
        main->Find<qtui::QtMenu>("mnurename")->OnClick = [&] { seen << "rename"; };
        main->Find<demo::DemoBox>("Box1")->OnClick = [&] { seen << "Box1"; };

        // The about window has no controls until ShowModal loads it, so its handlers are bound
        // from OnLoad.
        about->OnLoad = [&] {
            about->Find<demo::DemoBox>("Command2")->OnClick = [&] {
                seen << "Exit";
                about->Unload();
                seen << "after Unload";  // the handler goes on; its control is still there
                QVERIFY(about->Find<QWidget>("Command2") == nullptr);
            };
        };
        about->OnUnload = [&] { seen << "about Unload"; };

        // A failed QVERIFY in the function below leaves only that function. This flag, set after
        // the refusals have been checked, shows the test that they were really reached.
        bool checked = false;
        // Queued before ShowModal, which does not return until the window is unloaded. The
        // function runs inside the modal window's own event loop.
        QTimer::singleShot(0, [&] {
            QVERIFY(QTest::qWaitForWindowExposed(about->Widget()));
            QCOMPARE(QApplication::activeModalWidget(), about->Widget());
            // Real input to the owner is refused: its shortcut and its button.
            QWindow* owner = main->Widget()->windowHandle();
            // The input goes to the QWindow and not to a widget, so that it takes Qt's path for
            // window input, where a modal window blocks the others. An event sent straight to the
            // widget would pass that by.
            QTest::keyClick(owner, Qt::Key_R, Qt::ControlModifier);
            auto* box = main->Find<QWidget>("Box1");
            QTest::mouseClick(owner, Qt::LeftButton, {},
                              box->mapTo(main->Widget(), box->rect().center()));
            QCOMPARE(seen, QStringList{});
            checked = true;
            auto* exit = about->Find<QWidget>("Command2");
            QTest::mouseClick(about->Widget()->windowHandle(), Qt::LeftButton, {},
                              exit->mapTo(about->Widget(), exit->rect().center()));
        });
        QVERIFY(about->ShowModal(main.get()));
        seen << "returned";
        QVERIFY(checked);
        // OnUnload runs within the call of Unload, the Exit handler then finishes, and only after
        // that does ShowModal return to its caller.
        QCOMPARE(seen, (QStringList{"Exit", "about Unload", "after Unload", "returned"}));
        QVERIFY(!about->IsLoaded());

        // The owner takes input again.
        seen.clear();
        QVERIFY(QTest::qWaitForWindowActive(main->Widget()));
        QTest::keyClick(main->Widget()->windowHandle(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(seen, QStringList{"rename"});
    }

    void eachShowingStartsAfresh() {
        Demo demo;
        auto about = demo.Form(demo::DemoAboutText().c_str());
        QVERIFY(about->Show());
        auto* label = about->Find<qtui::QtLabel>("Label2");
        label->SetCaption("changed");
        // A QPointer turns null when its widget is destroyed, so the deletion can be checked
        // without touching a dangling pointer.
        QPointer<QWidget> first = about->Widget();
        const auto firstHandle = about->Handle();
        about->Unload();
        QVERIFY(!about->IsLoaded());
        // Unload leaves the widgets to a deferred deletion, since it may be called from one of
        // their own handlers. Here the deletion is carried out at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first.isNull());  // destroyed

        QVERIFY(about->Show());
        // The changed caption is gone because each Show makes the controls again from the
        // description. Code that sets up controls must therefore do so at every load.
        QCOMPARE(about->Find<qtui::QtLabel>("Label2")->Caption(), std::string("About this demo"));
        QVERIFY(about->Handle() != firstHandle);
    }

    void unloadingFromATickStopsTheTimer() {
        Demo demo;
        auto form = demo.Form(demo::DemoWindowText().c_str());
        int ticks = 0;
        form->OnLoad = [&] {
            auto* timer = form->Find<qtui::QtTimer>("Timer1");
            timer->OnTimer = [&, timer] {
                ++ticks;
                form->Unload();
                timer->SetInterval(1);  // still safe to touch while its tick runs
            };
            timer->SetEnabled(true);
        };
        QVERIFY(form->Show());
        QTRY_VERIFY(!form->IsLoaded());
        // Leaves room for more ticks, whether at the 25 ms of the description or at the 1 ms set
        // in the handler, so that a timer still running would be counted.
        QTest::qWait(60);
        QCOMPARE(ticks, 1);
    }

    // Each row gives a description, the line its error must name, counted from 1, and words its
    // message must contain.
    void malformedDescriptionsAreRejectedWithTheirLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("syntax") << "window w {\n  caption = \n}\n" << 3 << "";
        QTest::newRow("wrong type") << "window w {\n\n  caption = 12\n}\n"
                                    << 3 << "caption needs text";
        QTest::newRow("unknown kind") << "window w {\n  control X : slider { }\n}\n"
                                      << 2 << "no kind of control";
        QTest::newRow("missing picture")
            << "window w {\n  client-size = 1500, 1500\n  picture = picture \"none.png\"\n}\n"
            << 3 << "none.png";
        QTest::newRow("not a picture")
            << "window w {\n  control I : image {\n    picture = picture \"text.png\"\n  }\n}\n"
            << 3 << "text.png";
        QTest::newRow("bad shortcut") << "window w {\n  control m : menu {\n    caption = \"&M\"\n"
                                         "    shortcut = \"Ctrl+Nothing\"\n  }\n}\n"
                                      << 4 << "Ctrl+Nothing";
        // Controls are made in the order written, so a list that follows the toolbar does not
        // exist yet when the toolbar asks for it. The error names the line of the reference, not
        // that of the list.
        QTest::newRow("image list after the toolbar")
            << "window w {\n  control T : toolbar {\n    image-list = \"L\"\n  }\n"
               "  control L : imagelist { }\n}\n"
            << 3 << "imagelist described before";
        // The list holds one picture and the button asks for a second. Pictures count from 1, and
        // the line is the button's.
        QTest::newRow("picture not in the list")
            << "window w {\n  control L : imagelist { image = picture \"toolbar/one.png\" }\n"
               "  control T : toolbar {\n    image-list = \"L\"\n    button { picture = 2 }\n"
               "  }\n}\n"
            << 5 << "picture 2";
        QTest::newRow("custom control that cannot be made")
            << "window w {\n  control B : Broken { }\n}\n"
            << 2 << "could not be made";
    }
    void malformedDescriptionsAreRejectedWithTheirLine() {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(QString, message);
        Demo demo;
        demo.folder.Write("assets/text.png", "not a picture");
        // A maker that returns null stands for a custom control that fails; the form must turn
        // this into an error instead of going on without the control.
        demo.environment.AddCustomControl(
            "Broken", [](const forms::ControlDescription&, QtForm&, QWidget*) -> QWidget* {
                return nullptr;
            });
        // Counted before the form is read, so that a window left over from a failed load shows up
        // as one too many at the end.
        const int windowsBefore = QApplication::topLevelWidgets().size();
        const std::string source = text.toStdString();
        auto form = QtForm::FromText(demo.environment, source, "broken.form");
        std::optional<forms::DescriptionError> error;
        // Some mistakes are found while the text is read and others only when Show makes the
        // controls and reads the pictures. Either stage may give the error, and both must give it
        // in the same form.
        if (!form) {
            error = form.Error();
        } else {
            if (auto shown = form.Value()->Show(); !shown) {
                error = shown.Error();
            }
            QVERIFY(!form.Value()->IsLoaded());
        }
        QVERIFY(error.has_value());
        QCOMPARE(error->file, std::string("broken.form"));
        QCOMPARE(error->line, line);
        QVERIFY2(QString::fromStdString(error->message).contains(message), error->message.c_str());
        QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);  // nothing half-made
    }

    void aDescriptionFileThatIsMissingSaysSo() {
        Demo demo;
        // The path is one in Qt's resources. The failure comes from FromFile itself, and the error
        // carries the path as it was given.
        auto form = QtForm::FromFile(demo.environment, QStringLiteral(":/no/such.form"));
        QVERIFY(!form);
        QCOMPARE(form.Error().file, std::string(":/no/such.form"));
    }

    void menuShortcutsAndAccessKeys() {
        Demo demo;
        auto form = demo.Form(demo::DemoWindowText().c_str());
        QStringList seen;
        form->OnLoad = [&] {
            for (const char* name : {"mnuexit", "mnurename", "mnusearch", "mnuweb", "mnuabout"}) {
                // The name is captured by value because the loop variable changes, while seen is
                // shared by all five handlers.
                form->Find<qtui::QtMenu>(name)->OnClick = [&seen, name] { seen << name; };
            }
        };
        QVERIFY(form->Show());
        QVERIFY(QTest::qWaitForWindowActive(form->Widget()));
        QWindow* window = form->Widget()->windowHandle();
        // The keys go to the window and not to a control, so they reach the menu only as
        // shortcuts. Their order gives the names below: Ctrl+R is mnurename, F1 mnusearch, F12
        // mnuweb, F4 mnuabout and Ctrl+E mnuexit.
        QTest::keyClick(window, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_F1);
        QTest::keyClick(window, Qt::Key_F12);
        QTest::keyClick(window, Qt::Key_F4);
        QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier);
        QCOMPARE(seen, (QStringList{"mnurename", "mnusearch", "mnuweb", "mnuabout", "mnuexit"}));
        seen.clear();

        QVERIFY(form->Find<qtui::QtMenu>("mnuline")->IsSeparator());
        QCOMPARE(form->Find<qtui::QtMenu>("Mnuedit")->Action()->text(), QStringLiteral("&Edit"));

        // Alt+E opens the Edit menu; R, its item's access key, chooses the item.
        QTest::keyClick(window, Qt::Key_E, Qt::AltModifier);
        QMenu* edit = form->Find<qtui::QtMenu>("Mnuedit")->Items();
        // The menu has to be open before it can take the access key, which is sent to the menu
        // itself rather than to the window.
        QTRY_VERIFY(edit->isVisible());
        QTest::keyClick(edit, Qt::Key_R);
        QCOMPARE(seen, QStringList{"mnurename"});
        QTRY_VERIFY(!edit->isVisible());
    }

    void toolbarButtonsGiveTheirIndexFromOne() {
        Demo demo;
        auto form = demo.Form(demo::DemoWindowText().c_str());
        QVERIFY(form->Show());
        QVERIFY(QTest::qWaitForWindowExposed(form->Widget()));
        auto* toolbar = form->Find<qtui::QtToolbar>("Toolbar1");
        QList<int> clicked;
        toolbar->OnButtonClick = [&](int index) { clicked << index; };
        QCOMPARE(toolbar->ButtonCount(), 3);
        // Clicked out of order, so that a handler given a running count instead of the button's
        // own index would fail.
        for (int index : {3, 1, 2}) {
            QTest::mouseClick(toolbar->ButtonWidget(index), Qt::LeftButton);
        }
        QCOMPARE(clicked, (QList<int>{3, 1, 2}));
        QCOMPARE(toolbar->Button(1)->toolTip(),
                 QStringLiteral("Rename all files in selected folder"));
        QCOMPARE(toolbar->Button(3)->toolTip(), QStringLiteral("Exit program"));
        QCOMPARE(toolbar->ButtonWidget(2)->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(!toolbar->Button(2)->icon().isNull());
        // The buttons take no focus themselves: the toolbar is the one tab stop and moves its mark
        // among them.
        QCOMPARE(toolbar->ButtonWidget(1)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(toolbar->iconSize(), QSize(16, 16));
        // Frame1, made later, lies over the toolbar's band and takes the clicks there.
        const QPoint overlap = form->Client()->mapToGlobal(QPoint(200, 10));
        // The point 200, 10 lies in both: the toolbar covers the top 30 pixels across the window,
        // and Frame1 starts at 120, 0 and is 41 high. HandleAt must give the one on top.
        QCOMPARE(demo.environment.Registry().HandleAt(overlap), form->HandleOf("Frame1"));
    }
};

// Makes the QApplication that widgets need and runs the slots in the order they are declared.
QTEST_MAIN(QtFormTest)
#include "QtFormTest.moc"
