// A hosted custom control's load errors are its window's: a key that is none of the
// control's, or a picture that cannot be read, named with the file and line, whether the kind
// was registered with the control's keys or the control gives them as it loads.

#include "controls/button/XpBs.h"
#include "controls/progress/Xp_ProgressBar.h"
#include "platform/qt/forms/QtForm.h"
#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/services/QtServices.h"

#include <QFile>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

using namespace nomvex;

namespace {

// Builds one-control windows around two real controls and checks what a bad property key or an
// unreadable picture is reported as. Each case runs twice: with the control's keys registered
// beside its kind, so that reading the description can reject a key, and without them, so that the
// error appears only when the window loads. Register() sets up the environment for one of the two
// ways and has to run before any description is read. A last test reads the program's own
// descriptions with the keys registered.
template <typename Control>
forms::ControlSite::Factory Make() {
    return [](forms::ControlSurface& surface) { return std::make_unique<Control>(surface); };
}

// The bag's lines are the description's lines 5 and 6.
std::string Window(const std::string& kind, const std::string& first, const std::string& second) {
    // The expected messages hold line numbers, so a line added or removed ahead of the bag would
    // shift them all. Each argument fills one line but may hold several keys.
    return "window w {\n"
           "    client-size = 3000, 1500\n"
           "    control C : " +
           kind +
           " {\n"
           "        properties {\n"
           "            " +
           first + "\n            " + second +
           "\n"
           "        }\n"
           "    }\n"
           "}\n";
}

}  // namespace

// The services are made for each row, but the environment only in Register(), because its contents
// depend on whether the row wants the keys.
class HostedLoadErrorsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<qtui::QtServices> services;
    std::unique_ptr<qtui::QtFormEnvironment> environment;

    void Register(bool withKeys) {
        // A fresh environment each time, so that kinds registered without keys never meet an
        // earlier registration with them.
        environment = std::make_unique<qtui::QtFormEnvironment>(*services);
        using OptionalKeys = std::optional<std::vector<forms::PropertyKey>>;
        // No value means the keys are not known yet, which is different from an empty list, a
        // control with no keys at all. Both arms are written as the optional type so that the
        // conditional has one type.
        qtui::AddHostedControl(
            *environment, "XpBs", Make<controls::XpBs>(),
            withKeys ? OptionalKeys(controls::XpBs::Properties().Keys()) : std::nullopt);
        qtui::AddHostedControl(
            *environment, "Xp_ProgressBar", Make<controls::Xp_ProgressBar>(),
            withKeys ? OptionalKeys(controls::Xp_ProgressBar::Properties().Keys()) : std::nullopt);
    }

private slots:
    void init() { services = std::make_unique<qtui::QtServices>(); }

    void cleanup() {
        // The environment refers to the services, so it goes first.
        environment.reset();
        services.reset();
    }

    void aLoadErrorNamesTheFileTheLineAndTheCause_data() {
        QTest::addColumn<bool>("withKeys");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("message");  // empty: it loads
        // Seven cases, each under both ways of registering, make fourteen rows. The prefix keeps
        // their names apart.
        for (const bool withKeys : {true, false}) {
            const char* how = withKeys ? "by the kind's keys: " : "by the control's keys: ";
            // Fills the first column and hands back the row, so that the remaining four can be
            // streamed on at the call.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow((std::string(how) + name).c_str()) << withKeys;
            };
            row("a misspelt button key") << "XpBs"
                                         << "caption = \"Open\""
                                         << "buttonstlye = 3"
                                         << "w.form:6: buttonstlye is not a property of a XpBs";
            row("a progress bar's key on a button")
                << "XpBs"
                << "progresslook = 1"
                << "caption = \"Open\""
                << "w.form:5: progresslook is not a property of a XpBs";
            row("a misspelt progress bar key")
                << "Xp_ProgressBar"
                << "min = 0"
                << "progreslook = 1"
                << "w.form:6: progreslook is not a property of a Xp_ProgressBar";
            row("a button's key on a progress bar")
                << "Xp_ProgressBar"
                << "caption = \"x\""
                << "max = 10"
                << "w.form:5: caption is not a property of a Xp_ProgressBar";
            // Only the place and the file name are required here; the wording of the cause is left
            // open.
            row("a missing picture") << "XpBs"
                                     << "caption = \"Open\""
                                     << "picture = picture \"missing-open.png\""
                                     << "w.form:6: missing-open.png";
            row("keys in any case, and the container's extent") << "XpBs"
                                                                << "ButtonStyle = 3"
                                                                << "_extentx = 2143"
                                                                << "";
            // Five keys on two lines, so several keys on one line are covered as well.
            row("every key of the bar") << "Xp_ProgressBar"
                                        << "progresslook = 1 style = 1"
                                        << "min = 0 max = 5 value = 2"
                                        << "";
        }
    }

    void aLoadErrorNamesTheFileTheLineAndTheCause() {
        QFETCH(bool, withKeys);
        QFETCH(QString, kind);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, message);
        Register(withKeys);
        auto made = qtui::QtForm::FromText(
            *environment, Window(kind.toStdString(), first.toStdString(), second.toStdString()),
            "w.form");
        // Checked with the description when the kind has the keys, else as the window loads.
        std::optional<forms::DescriptionError> error;
        if (!made) {
            error = made.Error();
            // Without registered keys the description must read without complaint, since nothing
            // can be checked against them yet. An error this early is accepted only when the keys
            // were given.
            QVERIFY2(withKeys, qPrintable(message));
        } else {
            // Reached only when the description was read. If loading succeeds too, the error stays
            // empty.
            if (auto loaded = made.Value()->Load(); !loaded) {
                error = loaded.Error();
            }
        }
        if (message.isEmpty()) {
            QVERIFY2(!error, error ? error->ToString().c_str() : "");
            return;
        }
        QVERIFY(error);
        const QString told = QString::fromStdString(error->ToString());
        // The expected text is split at its first space. For "w.form:6: buttonstlye is not..." the
        // message must begin with "w.form:6:", while the rest may stand anywhere after it.
        QVERIFY2(told.startsWith(message.section(' ', 0, 0)), qPrintable(told));
        QVERIFY2(told.contains(message.section(' ', 1)), qPrintable(told));
        // The cause itself must be told, not wrapped in a general statement that the control
        // failed.
        QVERIFY2(!told.contains("could not be made"), qPrintable(told));
    }

    // The program's own descriptions name only keys their controls have.
    void theProgramsDescriptionsHoldOnlyTheirControlsKeys() {
        // With the keys registered, FromText alone finds a wrong key, so these windows are never
        // loaded or shown.
        Register(true);
        for (const char* name : {"frmSplash.form", "frmnomvex.form", "frmAbout.form"}) {
            QFile file(QStringLiteral(NOMVEX_APP_FORMS "/") + QString::fromUtf8(name));
            // A description that cannot be opened fails the test here, under its name, and is not
            // read as an empty text.
            QVERIFY2(file.open(QIODevice::ReadOnly), name);
            const QByteArray text = file.readAll();
            auto made = qtui::QtForm::FromText(*environment, text.toStdString(), name);
            QVERIFY2(made, made ? "" : made.Error().ToString().c_str());
        }
    }
};

QTEST_MAIN(HostedLoadErrorsTest)
#include "HostedLoadErrorsTest.moc"
