// Windows built from descriptions as a screen reader is told of them: which windows are
// dialogs, and the names their controls take from the frames that hold them.

#include "platform/qt/forms/WindowAccessibility.h"

#include "platform/qt/forms/QtForm.h"
#include "platform/qt/services/QtServices.h"

#include <QAccessible>
#include <QTest>

#include <memory>
#include <string>

using namespace nomvex;

// Loads small window descriptions from text, asks Qt for the accessible interface of the widgets
// they produce, and compares the role or name it reports. Both tests are driven by rows: each row
// gives border settings or a frame caption, which is spliced into a description and passed through
// Loaded(). The services and the environment are shared by all rows, while each form lives only as
// long as its own row. The accessibility support is installed once, before any row asks for an
// interface.
class WindowAccessibilityTest : public QObject {
    Q_OBJECT

    qtui::QtServices m_services;
    // Must stay declared after m_services, which it is built from: members are made in this order
    // and destroyed in reverse.
    qtui::QtFormEnvironment m_environment{m_services};

    std::unique_ptr<qtui::QtForm> Loaded(const std::string& text) {
        auto form = qtui::QtForm::FromText(m_environment, text, "t.form");
        // The value is asked for only once parsing has succeeded. A failure to parse and a failure
        // to load both end as null, so callers check the pointer before using the form.
        if (!form || !form.Value()->Load()) {
            return nullptr;
        }
        return std::move(form.Value());
    }

private slots:
    void initTestCase() { qtui::InstallAccessibility(); }

    void aDialogBorderWithATitleBarIsADialog_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("role");
        QTest::newRow("fixed dialog with a caption")
            << R"(caption = "Find" border = "fixed-dialog")" << int(QAccessible::Dialog);
        // Differs from the next row only in control-box: with no caption in either, the box alone
        // decides between Dialog and Window.
        QTest::newRow("fixed dialog with only a close box")
            << R"(border = "fixed-dialog")" << int(QAccessible::Dialog);
        QTest::newRow("fixed dialog without a title bar")
            << R"(border = "fixed-dialog" control-box = false)" << int(QAccessible::Window);
        QTest::newRow("fixed single")
            << R"(caption = "Main" border = "fixed-single")" << int(QAccessible::Window);
        QTest::newRow("sizable") << R"(caption = "Main")" << int(QAccessible::Window);
        QTest::newRow("tool window")
            << R"(caption = "Tools" border = "fixed-tool-window")" << int(QAccessible::Window);
    }

    void aDialogBorderWithATitleBarIsADialog() {
        QFETCH(QString, settings);
        QFETCH(int, role);
        auto form = Loaded("window frmTest {\n    " + settings.toStdString() + "\n}\n");
        QVERIFY(form);
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form->Widget());
        QVERIFY(window);
        QCOMPARE(int(window->role()), role);
    }

    // The caption as it reads: "&&" shows one '&', a single '&' marks the key after it.
    void controlsInAFrameAreNamedByItsCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "File extention"
                               << "File extention";
        QTest::newRow("access key") << "&Name:"
                                    << "Name:";
        QTest::newRow("a shown ampersand") << "Save && &Load"
                                           << "Save & Load";
        // A single '&' with no character after it marks no key and is still dropped.
        QTest::newRow("an ampersand at the end") << "Size&"
                                                 << "Size";
    }

    void controlsInAFrameAreNamedByItsCaption() {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        // The caption goes between the quotes unescaped, so a row's caption must not contain a
        // double quote.
        auto form = Loaded(R"(window frmTest {
    control Frame1 : frame { place = 0, 0, 3000, 1000 caption = ")" +
                           caption.toStdString() + R"(" }
    control Text1 : textbox in Frame1 { place = 120, 240, 2000, 315 }
    control Dir1 : folderlist in Frame1 { place = 120, 600, 2000, 300 }
    control Text2 : textbox { place = 0, 1200, 2000, 315 }
}
)");
        QVERIFY(form);
        // Neither control has a caption of its own in the description, so the expected name can
        // only come from Frame1.
        for (const char* inside : {"Text1", "Dir1"}) {
            QAccessibleInterface* control =
                QAccessible::queryAccessibleInterface(form->FindObject(inside));
            QVERIFY(control);
            QCOMPARE(control->text(QAccessible::Name), name);
        }
        // Outside the frame nothing names it.
        QAccessibleInterface* outside =
            QAccessible::queryAccessibleInterface(form->FindObject("Text2"));
        QVERIFY(outside);
        QCOMPARE(outside->text(QAccessible::Name), QString());
    }
};

QTEST_MAIN(WindowAccessibilityTest)
#include "WindowAccessibilityTest.moc"
