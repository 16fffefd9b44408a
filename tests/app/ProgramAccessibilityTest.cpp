// The program's windows as Qt's accessibility tree gives them to a screen reader (the
// AT-SPI bridge reads this tree): each window's role, each control's role and name as the
// screen names it, the press and the value of the custom controls. The installed program
// over a real AT-SPI bus is tests/app/e2e/accessibility_e2e.sh.

#include "tests/app/ProgramFixture.h"

#include "app/ProgressBar.h"
#include "platform/qt/controls/QtToolbar.h"
#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/hosting/QtControlHost.h"

#include <QAccessible>
#include <QToolButton>

#include <algorithm>

using namespace nomvex;

namespace {

// A null object gives a null interface, so a lookup result can be passed straight in and checked
// once on the way out. Qt keeps the interface and owns it; callers must not delete it.
QAccessibleInterface* Accessible(QObject* object) {
    return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
}

// The names of what labels the control (its relations of the kind Label).
QStringList LabelledBy(QAccessibleInterface* accessible) {
    QStringList names;
    // Each pair holds the interface at the other end of the relation and the relation's flags. The
    // flags are not looked at again, since only Label relations were asked for.
    for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
        names << other->text(QAccessible::Name);
    }
    return names;
}

}  // namespace

// Each test makes a fixture of its own, so a window closed or a program ended in one is not met by
// the next. A test finds a control by its name in the window's description, asks for its
// accessible interface and compares what a screen reader would be given, not the control's own
// properties.
class ProgramAccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void windowsAreAFrameAndADialog() {
        test::ProgramFixture f;
        QVERIFY2(f.program, f.error.c_str());
        QVERIFY(f.ShowMain());
        QAccessibleInterface* main = Accessible(f.Main().Widget());
        QVERIFY(main);
        QCOMPARE(main->role(), QAccessible::Window);  // AT-SPI's "frame"
        QCOMPARE(main->text(QAccessible::Name), QStringLiteral("Nomvex Pro v1 By Tarnwick"));

        // Load is enough here: the interfaces asked for below need the window's widgets to exist,
        // not to be exposed on a screen.
        qtui::QtForm& about = f.program->About()->Form();
        QVERIFY(about.Load());
        QAccessibleInterface* dialog = Accessible(about.Widget());
        QVERIFY(dialog);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        // The blank at the start belongs to the expected title, as the comparison is exact.
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral(" About Nomvex Pro"));
        QAccessibleInterface* exit = Accessible(about.FindObject("Command2"));
        QVERIFY(exit);
        QCOMPARE(exit->role(), QAccessible::Button);
        QCOMPARE(exit->text(QAccessible::Name), QStringLiteral("Exit"));
        // The press goes through the accessible action in place of a mouse click. The next check
        // does not run the event loop, so the window must be unloaded before doAction returns. The
        // interface may go with its window and is not used after this.
        exit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!about.IsLoaded());
    }

    void mainWindowControlsAreNamedAsTheScreenNamesThem_data() {
        QTest::addColumn<QString>("control");
        // The role is carried as an int and the interface's role is cast the same way, so a
        // mismatch is told as two numbers.
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::newRow("base name, in its frame")
            << "Text1" << int(QAccessible::EditableText) << "Name:";
        QTest::newRow("folders, named by nothing on screen")
            << "Dir1" << int(QAccessible::List) << "Folders";
        QTest::newRow("files, named by nothing on screen")
            << "File1" << int(QAccessible::List) << "Files";
        QTest::newRow("Open File") << "buttonopen" << int(QAccessible::Button) << "Open File";
    }

    // Runs once for each row above, with a new program and main window each time.
    void mainWindowControlsAreNamedAsTheScreenNamesThem() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        test::ProgramFixture f;
        QVERIFY2(f.program, f.error.c_str());
        QVERIFY(f.ShowMain());
        QAccessibleInterface* accessible = Accessible(f.Main().FindObject(control.toStdString()));
        QVERIFY(accessible);
        QCOMPARE(int(accessible->role()), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    // Qt gives a combo box on Linux its text as its name; its frame labels it.
    void comboBoxesAreLabelledByTheirFrames() {
        test::ProgramFixture f;
        QVERIFY2(f.program, f.error.c_str());
        QVERIFY(f.ShowMain());
        // Pairs a combo box with the title of the frame around it. Titles are matched letter for
        // letter, so a change of spelling on the screen must be made here too.
        const struct {
            const char* control;
            const char* frame;
        } combos[] = {{"Drive1", "Harddrives and CD-drives"}, {"Combo1", "File extention"}};
        for (const auto& combo : combos) {
            QAccessibleInterface* accessible = Accessible(f.Main().FindObject(combo.control));
            QVERIFY(accessible);
            QCOMPARE(accessible->role(), QAccessible::ComboBox);
            // Other labels may be there as well; the frame's title only has to be among them. When
            // it is not, the message lists the labels that were found.
            QVERIFY2(LabelledBy(accessible).contains(QString::fromLatin1(combo.frame)),
                     qPrintable(LabelledBy(accessible).join(", ")));
        }
    }

    void toolbarButtonsAreNamedByTheirToolTips() {
        test::ProgramFixture f;
        QVERIFY2(f.program, f.error.c_str());
        QVERIFY(f.ShowMain());
        auto* toolbar = f.Control<qtui::QtToolbar>("Toolbar1");
        QVERIFY(toolbar);
        const char* tips[] = {"Rename all files in selected folder", "Open help file",
                              "Exit program"};
        // The toolbar counts its buttons from 1 and the array from 0: button 3 is compared with
        // tips[2], "Exit program".
        for (int index = 1; index <= 3; ++index) {
            QAccessibleInterface* button = Accessible(toolbar->ButtonWidget(index));
            QVERIFY(button);
            QCOMPARE(button->role(), QAccessible::Button);
            QCOMPARE(button->text(QAccessible::Name), QString::fromLatin1(tips[index - 1]));
        }
        // Pressed through its action, as a screen reader presses it: button 3 ends the program.
        Accessible(toolbar->ButtonWidget(3))
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        // The fixture's OnEnd handler counts the end. The wait runs the event loop, so the program
        // may end some time after the press has returned.
        QTRY_COMPARE(f.ended, 1);
    }

    void splashProgressBarGivesItsValueInItsRange() {
        // The splash window's description is all this test needs, so the other windows are left
        // unread.
        test::ProgramFixture f(test::ProgramFixture::Read::kSplashOnly);
        QVERIFY2(f.program, f.error.c_str());
        QVERIFY(f.program->Start());
        qtui::QtForm& splash = f.program->Splash().Form();
        QAccessibleInterface* window = Accessible(splash.Widget());
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        // The host is the QObject that Qt's accessibility is asked about, and also what the
        // progress functions below take.
        qtui::QtControlHost* bar = qtui::FindHosted(splash, "Xp_Pro");
        QVERIFY(bar);
        QAccessibleInterface* accessible = Accessible(bar);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::ProgressBar);
        QAccessibleValueInterface* value = accessible->valueInterface();
        QVERIFY(value);
        // The value is set through the program's own function and read back through the interface,
        // which ties the two together. 37 lies inside the range of 0 to 100.
        app::SetProgressValue(*bar, 37);
        QCOMPARE(value->currentValue().toDouble(), 37.0);
        QCOMPARE(value->minimumValue().toDouble(), 0.0);
        QCOMPARE(value->maximumValue().toDouble(), 100.0);
        // Read only: the bar's value is set through its own checks.
        value->setCurrentValue(250);
        // 250 is past the maximum, so the bar must still hold 37: neither 250 nor a value cut down
        // to 100.
        QCOMPARE(app::ProgressValue(*bar), 37);
    }
};

// Supplies main with a QApplication. The .moc file is included after it because the Q_OBJECT class
// is declared in this .cpp and not in a header.
QTEST_MAIN(ProgramAccessibilityTest)
#include "ProgramAccessibilityTest.moc"
