// The program given descriptions that lack a control its windows use, or give one another
// kind: each is refused with the window, the control and the kind it needs, and the start-up
// tells it and goes on without a crash.

#include "tests/app/ProgramFixture.h"

#include "platform/qt/controls/QtTimer.h"
#include "tests/support/TempFolder.h"

#include <QFile>

#include <algorithm>
#include <string>
#include <vector>

using namespace nomvex;

namespace {

// Reads a description from the resources built into the test. A name that cannot be opened gives
// an empty text; Changed then finds nothing to replace and returns an empty path, which the first
// test reports.
std::string Compiled(const std::string& name) {
    QFile file(QStringLiteral(":/forms/") + QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

// The 1-based line that holds at, in text.
int LineOf(const std::string& text, std::size_t at) {
    // With two newlines before at the result is 3, and with at 0 it is 1. at must lie within the
    // text, so the caller has to rule out npos first, as Changed does.
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
}

}  // namespace

// Each test writes an altered copy of one compiled description to a temporary folder and gives its
// path to the fixture through Descriptions. The first test has the fixture read all windows and
// expects no program, only an error. The second reads just the splash window, so the program is
// made and meets the bad main window while it runs.
class ProgramTest : public QObject {
    Q_OBJECT

    // A copy of the compiled description of file with from replaced by to (from and the
    // block it opens removed when to is empty), in folder; its path. line is set to the line
    // the change is at.
    static QString Changed(const test::TempFolder& folder, const std::string& file,
                           const std::string& from, const std::string& to, int& line) {
        std::string text = Compiled(file);
        // Only the first match is changed, so from has to be specific enough to hit the control's
        // own declaration: "control Combo1 :" rather than the bare name.
        const std::size_t at = text.find(from);
        if (at == std::string::npos) {
            return {};
        }
        // Taken before the edit, but good for the copy as well: neither branch below touches the
        // text before at.
        line = LineOf(text, at);
        if (to.empty()) {
            // A brace alone on a line, indented by four spaces, closes a control of the window. A
            // deeper brace, or one that ends a line of properties, does not match.
            const std::string end = "\n    }\n";
            // The count runs from at through the newline after the closing brace. With at 100 and
            // the end found at 180, its 7 characters make 180 + 7 - 100 = 87 characters to erase.
            // No blank line is left behind, as from begins with the control's indentation.
            text.erase(at, text.find(end, at) + end.size() - at);
        } else {
            text.replace(at, from.size(), to);
        }
        folder.Write(file, text);
        return QString::fromStdString(folder.PathOf(file));
    }

private slots:
    // The rows break the windows in three ways: a control renamed, removed, or turned into another
    // kind. An empty "to" is what tells Changed to remove the block. Only a control of another
    // kind is still there to point at, so only those rows expect a line.
    void aMissingControlOrOneOfAnotherKindIsRefusedNamingIt_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("atItsLine");  // of another kind: told at the control's line

        QTest::newRow("main: the pattern box renamed") << "frmnomvex.form"
                                                       << "control Combo1 :"
                                                       << "control Combo9 :"
                                                       << "frmnomvex"
                                                       << "Combo1"
                                                       << "combobox" << false;
        QTest::newRow("main: the base-name box a label") << "frmnomvex.form"
                                                         << "control Text1 : textbox"
                                                         << "control Text1 : label"
                                                         << "frmnomvex"
                                                         << "Text1"
                                                         << "textbox" << true;
        QTest::newRow("main: Open File removed") << "frmnomvex.form"
                                                 << "    control buttonopen : XpBs {"
                                                 << ""
                                                 << "frmnomvex"
                                                 << "buttonopen"
                                                 << "XpBs" << false;
        // The new name differs only in the case of one letter and must still be refused: names are
        // matched with regard to case.
        QTest::newRow("main: the undo item renamed") << "frmnomvex.form"
                                                     << "control mnuundo :"
                                                     << "control mnuUndo :"
                                                     << "frmnomvex"
                                                     << "mnuundo"
                                                     << "menu" << false;
        QTest::newRow("splash: the timer renamed") << "frmSplash.form"
                                                   << "control Timer1 :"
                                                   << "control Timer2 :"
                                                   << "frmSplash"
                                                   << "Timer1"
                                                   << "timer" << false;
        // The text replaced reaches over the properties, so the label is not left with
        // progresslook and the refusal is about the kind alone. Line breaks and indentation must
        // match the description exactly.
        QTest::newRow("splash: the progress bar a label")
            << "frmSplash.form"
            << "control Xp_Pro : Xp_ProgressBar {\n        place = 3840, 2640, 2055, 255\n"
               "        properties { progresslook = 1 }"
            << "control Xp_Pro : label {\n        place = 3840, 2640, 2055, 255"
            << "frmSplash"
            << "Xp_Pro"
            << "Xp_ProgressBar" << true;
        QTest::newRow("about: Exit removed") << "frmAbout.form"
                                             << "    control Command2 : XpBs {"
                                             << ""
                                             << "frmAbout"
                                             << "Command2"
                                             << "XpBs" << false;
    }

    void aMissingControlOrOneOfAnotherKindIsRefusedNamingIt() {
        QFETCH(QString, file);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, kind);
        QFETCH(bool, atItsLine);
        // Declared before the fixture, so the folder outlives the program that reads from it.
        test::TempFolder forms;
        int line = 0;
        const QString path =
            Changed(forms, file.toStdString(), from.toStdString(), to.toStdString(), line);
        QVERIFY2(!path.isEmpty(), "the description holds no such text");
        // One path is set, for the window the row changes. A file name that is neither the splash
        // window's nor the About window's falls through to the main window.
        app::Program::Descriptions descriptions;
        (file == "frmSplash.form"  ? descriptions.splash
         : file == "frmAbout.form" ? descriptions.about
                                   : descriptions.main) = path;

        // Whether making the program or reading the later windows fails, the fixture ends up
        // without a program and with the reason in error.
        test::ProgramFixture f(test::ProgramFixture::Read::kAllWindows, descriptions);
        QVERIFY(!f.program);
        const QString told = QString::fromStdString(f.error);
        // The message opens with path and line. A control that is absent has no line, so 0 stands
        // there: the path, then ":0: ".
        const QString where = path + ":" + QString::number(atItsLine ? line : 0) + ": ";
        QVERIFY2(told.startsWith(where), qPrintable(told));
        // The comma is part of the match, so the kind must end there and a longer word would not
        // pass.
        QVERIFY2(told.contains("the window " + window + " needs a control " + control +
                               " of the kind " + kind + ","),
                 qPrintable(told));
    }

    // As the program starts: the splash window shows, the main window's description is
    // refused once its paint is done, told once, and the hundredth tick shows nothing.
    void theStartUpTellsARefusedMainWindowOnceAndGoesOn() {
        test::TempFolder forms;
        int line = 0;
        app::Program::Descriptions descriptions;
        descriptions.main =
            Changed(forms, "frmnomvex.form", "control File1 :", "control File2 :", line);
        // Reading only the splash window lets the program be made in spite of the bad description.
        // With all windows read, the fixture would drop the program and there would be no start-up
        // to follow.
        test::ProgramFixture f(test::ProgramFixture::Read::kSplashOnly, descriptions);
        QVERIFY2(f.program, f.error.c_str());
        std::vector<std::string> told;
        // Set before Start, so that a refusal told at any point of the start-up is caught.
        f.program->OnFailure = [&](const forms::DescriptionError& error) {
            told.push_back(error.ToString());
        };
        QVERIFY(f.program->Start());
        // The refusal comes from the event loop, after the splash window's paint, so it has to be
        // waited for. told[0] may be read only after this.
        QTRY_COMPARE(told.size(), std::size_t{1});
        QVERIFY2(told[0].find("the window frmnomvex needs a control File1 of the kind filelist") !=
                     std::string::npos,
                 told[0].c_str());
        auto& splash = f.program->Splash();
        QVERIFY(splash.Form().IsVisible());
        // The ticks given here, in place of the timer's.
        splash.Form().Find<qtui::QtTimer>("Timer1")->SetEnabled(false);
        // The hundredth tick is the one that hands over to the main window. Here there is none to
        // show, yet the splash window must still go.
        for (int tick = 1; tick <= 100; ++tick) {
            splash.Tick();
        }
        QVERIFY(!splash.Form().IsLoaded());
        // Still one: the ticks must not tell the same refusal again.
        QCOMPARE(told.size(), std::size_t{1});
        QCOMPARE(f.ended, 0);
        // Asking again is refused again. It comes last, so that nothing this call may tell is
        // counted above.
        QVERIFY(!f.program->ReadLaterWindows());
    }
};

QTEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
