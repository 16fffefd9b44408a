/*
 * Checks that ControlBinder points a struct's members at a form's controls and tells the first one
 * that does not fit. Each test parses kWindow under the name t.form and passes the form with a
 * Controls, whose own Bind lists the members, names and kinds wanted. Binding before Load succeeds
 * but leaves the pointers null; after Load they are the controls that Find gives.
 */
#include "platform/qt/forms/ControlBinder.h"

#include "platform/qt/controls/QtLabel.h"
#include "platform/qt/controls/QtTimer.h"
#include "platform/qt/services/QtServices.h"

#include <QTest>

#include <string>

using namespace nomvex;

namespace {

constexpr const char* kWindow = R"(window frmTest {
    control Label1 : label { place = 0, 0, 600, 300 }
    control Timer1 : timer { interval = 25 }
}
)";

// The names and the label's kind are fields so that a data row can spoil one of them. They are
// borrowed pointers, and their order is the order of the braces that fill them.
struct Controls {
    const char* labelName = "Label1";
    const char* labelKind = "label";
    const char* timerName = "Timer1";
    qtui::QtLabel* label = nullptr;
    qtui::QtTimer* timer = nullptr;

    void Bind(qtui::ControlBinder& binder) {
        // The label is bound first, which decides the error told when both are missing.
        binder.Bind(label, labelName, labelKind).Bind(timer, timerName, "timer");
    }
};

}  // namespace

class ControlBinderTest : public QObject {
    Q_OBJECT

    qtui::QtServices m_services;
    // Declared after the services it is built from, so it is also destroyed before them.
    qtui::QtFormEnvironment m_environment{m_services};

private slots:
    // Unloaded, the description alone is checked; loaded, each pointer is its control.
    void bindsTheLoadedWindowsControlsAndChecksTheDescriptionBefore() {
        auto form = qtui::QtForm::FromText(m_environment, kWindow, "t.form");
        QVERIFY(form);
        Controls controls;
        QVERIFY(qtui::ControlBinder::Bind(*form.Value(), controls));
        QCOMPARE(controls.label, nullptr);
        QVERIFY(form.Value()->Load());
        QVERIFY(qtui::ControlBinder::Bind(*form.Value(), controls));
        QCOMPARE(controls.label, form.Value()->Find<qtui::QtLabel>("Label1"));
        QCOMPARE(controls.timer, form.Value()->Find<qtui::QtTimer>("Timer1"));
        QVERIFY(controls.label && controls.timer);
    }

    void aMissingControlOrOneOfAnotherKindIsTheFirstError_data() {
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<QString>("labelKind");
        QTest::addColumn<QString>("timerName");
        QTest::addColumn<QString>("told");
        // A control that is missing has no line to name, so its error says 0, while one of another
        // kind is told at its own line.
        QTest::newRow("missing") << "Label9"
                                 << "label"
                                 << "Timer1"
                                 << "t.form:0: the window frmTest needs a control Label9 of the "
                                    "kind label, and it is not in the description";
        QTest::newRow("another kind") << "Label1"
                                      << "textbox"
                                      << "Timer1"
                                      << "t.form:2: the window frmTest needs a control Label1 of "
                                         "the kind textbox, and it is described as label";
        QTest::newRow("two missing: the first told")
            << "Label9"
            << "label"
            << "Timer9"
            << "t.form:0: the window frmTest needs a control Label9 of the kind label, and it is "
               "not in the description";
    }
    void aMissingControlOrOneOfAnotherKindIsTheFirstError() {
        QFETCH(QString, labelName);
        QFETCH(QString, labelKind);
        QFETCH(QString, timerName);
        QFETCH(QString, told);
        auto form = qtui::QtForm::FromText(m_environment, kWindow, "t.form");
        QVERIFY(form);
        QVERIFY(form.Value()->Load());
        // Named strings, because Controls keeps only their characters' addresses and a temporary
        // would be gone before Bind reads them.
        const std::string name = labelName.toStdString();
        const std::string kind = labelKind.toStdString();
        const std::string timer = timerName.toStdString();
        Controls controls{name.c_str(), kind.c_str(), timer.c_str()};
        const auto bound = qtui::ControlBinder::Bind(*form.Value(), controls);
        QVERIFY(!bound);
        QCOMPARE(QString::fromStdString(bound.Error().ToString()), told);
        QCOMPARE(controls.label, nullptr);
        // In the first two rows Timer1 itself fits, yet its pointer stays null: a failed bind sets
        // neither.
        QCOMPARE(controls.timer, nullptr);
    }
};

QTEST_MAIN(ControlBinderTest)
#include "ControlBinderTest.moc"
