/*
 * Checks the Qt side of the platform services: message boxes, the pointer shape, timers, links,
 * window handles, pointer tracking and system colours. A message box holds its caller until it is
 * answered, so a test first queues a zero timer that reads the box and presses a button from
 * within the box's own event loop. The window tests rest on WindowRegistry, whose non-zero handles
 * QtDesktop reports and QtMessageBoxes takes as owners. The override cursor, the URL handlers and
 * the system colour table belong to the whole process, so the tests that change them set them back
 * at their end.
 */
#include "platform/forms/objects/SystemColors.h"
#include "platform/gdi/SysColors.h"
#include "platform/qt/forms/ColorFromValue.h"
#include "platform/qt/forms/WindowRegistry.h"
#include "platform/qt/services/DesktopColors.h"
#include "platform/qt/services/QtServices.h"

#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <unistd.h>
#include <memory>
#include <optional>

using namespace nomvex;

// Lets the three enums travel through the columns of a data table, which stores its values by meta
// type. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(forms::MessageBoxes::Buttons)
Q_DECLARE_METATYPE(forms::MessageBoxes::Answer)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// Catches the addresses that QDesktopServices would hand to the browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // In the order of arrival, which hyperlinksOpenTheAddressGiven relies on.
    QList<QUrl> urls;
public slots:
    // QDesktopServices calls this by its name, given as the text "open", so it has to stay a slot
    // that takes one QUrl. A new name here would show up only at run time.
    void open(const QUrl& url) { urls.append(url); }
};

// Runs once the message box is up: records what it shows and presses a button.
struct BoxReader {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Added to and not cleared, so a reader serves one box; tests that show several make a new
    // reader for each.
    QList<QMessageBox::StandardButton> buttons;
    bool modal = false;

    // Has to be called before Show, which does not return until the box is answered. The timer
    // keeps a pointer to this reader, so the reader has to live until then.
    void PressWhenShown(QMessageBox::StandardButton press) {
        QTimer::singleShot(0, [this, press] {
            // Show hands out no pointer to its box, so it is found as the active modal widget.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                return;
            }
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            modal = box->windowModality() == Qt::ApplicationModal;
            for (auto* button : box->buttons()) {
                // Turns the button object into its enum value, so tests can compare without
                // knowing the captions, which depend on style and language.
                buttons.append(box->standardButton(button));
            }
            // Comes last, since the click ends the box and lets Show return; all that is wanted
            // from the box has been copied by then.
            box->button(press)->click();
        });
    }
};

}  // namespace

class QtServicesTest : public QObject {
    Q_OBJECT

private slots:
    void messageBoxShowsTitleAndTextExactlyAndIsModal() {
        qtui::QtMessageBoxes boxes;
        BoxReader reader;
        reader.PressWhenShown(QMessageBox::Ok);
        const auto answer =
            boxes.Show("error Opening Link to <b>T</b>\r\n\r\n2", forms::MessageBoxes::kOk,
                       forms::MessageBoxes::kNoIcon, "ExecuteLink");
        QCOMPARE(answer, forms::MessageBoxes::kAnswerOk);
        QCOMPARE(reader.title, QStringLiteral("ExecuteLink"));
        // The markup-like target stays text; each CR LF is one line break.
        QCOMPARE(reader.text, QStringLiteral("error Opening Link to <b>T</b>\n\n2"));
        // kNoIcon has to stay without an icon, also for a text that begins with "error".
        QCOMPARE(reader.icon, QMessageBox::NoIcon);
        QCOMPARE(reader.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
        QVERIFY(reader.modal);
    }

    // As a Windows message box does: its title, its text and its buttons, between lines.
    void ctrlCCopiesAMessageBoxsWords() {
        qtui::QtMessageBoxes boxes;
        QString copied;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A failure here leaves only the lambda, not the test function around it.
            QVERIFY(box);
            // The key press goes to the focus widget, and there is none until the box is the
            // active window.
            QVERIFY(QTest::qWaitForWindowActive(box));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
            // Read before the click below, while the box is still open; the comparison is made
            // after Show has returned.
            copied = QGuiApplication::clipboard()->text();
            box->button(QMessageBox::Cancel)->click();
        });
        QCOMPARE(
            boxes.Show("Renamed 1 of the 2 files listed.\r\nSecond line",
                       forms::MessageBoxes::kOkCancel, forms::MessageBoxes::kNoIcon, "Nomvex Pro"),
            forms::MessageBoxes::kAnswerCancel);
        // Lines end in LF alone, also where the text had CR LF. Each caption on the button line is
        // followed by three spaces, the last one too, and carries no mnemonic mark.
        QCOMPARE(copied, QStringLiteral("---------------------------\n"
                                        "Nomvex Pro\n"
                                        "---------------------------\n"
                                        "Renamed 1 of the 2 files listed.\n"
                                        "Second line\n"
                                        "---------------------------\n"
                                        "OK   Cancel   \n"
                                        "---------------------------\n"));
    }

    // Over the window it is given, whichever is active; its extra button answers apart, is
    // copied with the others, and Escape leaves it unchosen.
    void aBoxStaysOverItsOwnerAndItsExtraButtonAnswersApart() {
        qtui::WindowRegistry registry;
        QWidget owner;
        QWidget active;
        owner.show();
        active.show();
        // A second window is made active on purpose: if the box took the active window as its
        // parent, the check against owner would fail.
        active.activateWindow();
        const forms::WindowHandle handle = registry.Register(&owner);
        // The registry turns the handle in Box back into a widget. The tests that name no owner
        // build QtMessageBoxes without one.
        qtui::QtMessageBoxes boxes(&registry);
        const forms::MessageBoxes::Box asked{.text = "Pending files hold back the run before.",
                                             .buttons = forms::MessageBoxes::kOk,
                                             .icon = forms::MessageBoxes::kExclamation,
                                             .title = "Nomvex Pro",
                                             .owner = handle,
                                             .extraButton = "Undo Earlier Run"};
        // The same box twice: first answered with the extra button, then with Escape.
        for (const bool extra : {true, false}) {
            QWidget* parent = nullptr;
            QString copied;
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                // Taken while the box exists; after Show only the pointer to the parent is
                // compared.
                parent = box->parentWidget();
                QVERIFY(QTest::qWaitForWindowActive(box));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
                copied = QGuiApplication::clipboard()->text();
                if (extra) {
                    for (QAbstractButton* button : box->buttons()) {
                        // The extra button is none of the standard ones, so button() cannot find
                        // it; its action role tells it from OK.
                        if (box->buttonRole(button) == QMessageBox::ActionRole) {
                            button->click();
                        }
                    }
                } else {
                    // Escape has to count as OK, the one standard button, although the box shows
                    // two buttons.
                    QTest::keyClick(box, Qt::Key_Escape);
                }
            });
            QCOMPARE(boxes.Show(asked),
                     extra ? forms::MessageBoxes::kAnswerExtra : forms::MessageBoxes::kAnswerOk);
            QCOMPARE(parent, &owner);
            // Only the end of the copy is compared: the button line lists OK first and the extra
            // button after it, in the same form as the standard ones.
            QVERIFY2(copied.endsWith(QStringLiteral("---------------------------\n"
                                                    "OK   Undo Earlier Run   \n"
                                                    "---------------------------\n")),
                     qPrintable(copied));
        }
    }

    // Qt Test pairs this function with the test of the same name without "_data" and runs that
    // test once per row.
    void messageBoxButtonsAndAnswers_data() {
        QTest::addColumn<forms::MessageBoxes::Buttons>("buttons");
        QTest::addColumn<QMessageBox::StandardButton>("press");
        QTest::addColumn<forms::MessageBoxes::Answer>("answer");
        // The number of buttons for the whole set, so a box with one too many fails even when the
        // pressed button answers rightly.
        QTest::addColumn<int>("buttonCount");
        QTest::newRow("ok") << forms::MessageBoxes::kOk << QMessageBox::Ok
                            << forms::MessageBoxes::kAnswerOk << 1;
        QTest::newRow("ok-cancel, cancel") << forms::MessageBoxes::kOkCancel << QMessageBox::Cancel
                                           << forms::MessageBoxes::kAnswerCancel << 2;
        QTest::newRow("yes-no, yes") << forms::MessageBoxes::kYesNo << QMessageBox::Yes
                                     << forms::MessageBoxes::kAnswerYes << 2;
        QTest::newRow("yes-no, no") << forms::MessageBoxes::kYesNo << QMessageBox::No
                                    << forms::MessageBoxes::kAnswerNo << 2;
    }
    void messageBoxButtonsAndAnswers() {
        // The names and types have to match the columns above; a mismatch is found when the test
        // runs, not when it is built.
        QFETCH(forms::MessageBoxes::Buttons, buttons);
        QFETCH(QMessageBox::StandardButton, press);
        QFETCH(forms::MessageBoxes::Answer, answer);
        QFETCH(int, buttonCount);
        qtui::QtMessageBoxes boxes;
        BoxReader reader;
        reader.PressWhenShown(press);
        // The reader was armed in the line before, so its press is what ends this call and yields
        // the answer.
        QCOMPARE(boxes.Show("Sure?", buttons, forms::MessageBoxes::kQuestion, "Q"), answer);
        QCOMPARE(reader.buttons.size(), buttonCount);
        QCOMPARE(reader.icon, QMessageBox::Question);
    }

    void messageBoxIcons() {
        // The Qt names differ from those of the service: kStop is Critical and kExclamation is
        // Warning. No icon and the question mark are checked in the tests above.
        const std::pair<forms::MessageBoxes::Icon, QMessageBox::Icon> cases[] = {
            {forms::MessageBoxes::kStop, QMessageBox::Critical},
            {forms::MessageBoxes::kExclamation, QMessageBox::Warning},
            {forms::MessageBoxes::kInformation, QMessageBox::Information},
        };
        for (const auto& [icon, expected] : cases) {
            qtui::QtMessageBoxes boxes;
            BoxReader reader;
            reader.PressWhenShown(QMessageBox::Ok);
            boxes.Show("x", forms::MessageBoxes::kOk, icon, "Error");
            QCOMPARE(reader.icon, expected);
        }
    }

    void screenPointerOverridesWithoutStacking() {
        qtui::QtScreenPointer pointer;
        // Holds only if no earlier test left an override behind, as the cursor belongs to the
        // whole application.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        pointer.Set(forms::ScreenPointer::kWait);
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Get gives the number of the shape, and kWait is 11.
        QCOMPARE(pointer.Get(), 11);
        pointer.Set(forms::ScreenPointer::kWait);  // twice, as a caller may
        pointer.Set(forms::ScreenPointer::kDefault);
        // Qt stacks override cursors, and each one needs a restore of its own. Two waits that were
        // simply passed on would leave the wait cursor up here, so Set has to replace the one in
        // force.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);  // one default undoes both
        QCOMPARE(pointer.Get(), 0);

        pointer.Set(3);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
        pointer.Set(99);  // no shape of its own: the default
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        // The fallback is stored as well: Get reports 0, not the 99 that was asked for.
        QCOMPARE(pointer.Get(), 0);
    }

    void timersTickOnTheUiThreadOnlyWhileEnabledWithAnInterval() {
        qtui::QtTimerService timers;
        int ticks = 0;
        auto timer = timers.Create(5, [&] {
            // Tick handlers touch widgets in real use, and Qt allows that on the application's
            // thread alone.
            QCOMPARE(QThread::currentThread(), QCoreApplication::instance()->thread());
            ++ticks;
        });
        // Six times the interval of 5 ms, enough for a timer that was wrongly running from the
        // start to show itself.
        QTest::qWait(30);
        QCOMPARE(ticks, 0);  // created off
        timer->SetEnabled(true);
        // Waiting for a second tick proves that the timer repeats; a single shot would stop at 1.
        QTRY_VERIFY(ticks >= 2);
        timer->SetEnabled(false);
        // Taken after the timer is switched off; any tick beyond this number came from a timer
        // that should have been silent.
        const int stopped = ticks;
        QTest::qWait(30);
        QCOMPARE(ticks, stopped);

        // A bare QTimer with an interval of 0 fires on each pass of the event loop, so the service
        // has to treat this value apart.
        timer->SetInterval(0);
        timer->SetEnabled(true);  // enabled, but an interval of 0 never ticks
        QTest::qWait(30);
        QCOMPARE(ticks, stopped);
        // Enabled tells what was asked for, not whether ticks come. That is why the new interval
        // below is enough to start the timer, without another SetEnabled.
        QVERIFY(timer->Enabled());
        timer->SetInterval(5);
        QTRY_VERIFY(ticks > stopped);
    }

    void aTimerMayStopOrDestroyItselfInItsOwnTick() {
        qtui::QtTimerService timers;
        int ticks = 0;
        // Declared before Create is called because the handler refers to it; the timer starts off
        // disabled, so no tick can meet an empty pointer.
        std::unique_ptr<forms::Timer> stopping;
        stopping = timers.Create(1, [&] {
            ++ticks;
            stopping->SetEnabled(false);
        });
        stopping->SetEnabled(true);
        QTRY_COMPARE(ticks, 1);
        // Twenty intervals long, so a tick already queued when the timer stopped itself would be
        // counted.
        QTest::qWait(20);
        QCOMPARE(ticks, 1);

        int destroyedTicks = 0;
        std::unique_ptr<forms::Timer> destroying;
        destroying = timers.Create(1, [&] {
            // Counted before the reset, as the handler's captures may be gone once the timer is.
            // For the same reason the service must not use the timer or the handler after the call
            // returns.
            ++destroyedTicks;
            destroying.reset();  // the handler itself goes with the timer
        });
        destroying->SetEnabled(true);
        // The pointer becomes empty in the first tick, which shows that the handler ran to its
        // reset.
        QTRY_VERIFY(!destroying);
        QTest::qWait(20);
        QCOMPARE(destroyedTicks, 1);
    }

    void hyperlinksOpenTheAddressGiven() {
        UrlCatcher catcher;
        // With a handler for the scheme QDesktopServices calls the catcher and starts no browser.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        QDesktopServices::setUrlHandler("http", &catcher, "open");
        qtui::QtHyperlinks links;
        links.NavigateTo("https://tarnwick.example/a path?q=1");
        links.NavigateTo("tarnwick.example");
        links.NavigateTo("");
        // The handlers apply to the whole process and the catcher is a local object, so they are
        // removed before it goes out of scope.
        QDesktopServices::unsetUrlHandler("https");
        QDesktopServices::unsetUrlHandler("http");
        QCOMPARE(catcher.urls.size(), 2);
        QCOMPARE(catcher.urls[0], QUrl("https://tarnwick.example/a%20path?q=1"));
        QCOMPARE(catcher.urls[1], QUrl("http://tarnwick.example"));
    }

    void servicesShareOneRegistry() {
        // In this mode the window is found from the pointer's place on the screen, so the test
        // needs a real, exposed window and a pointer that can be moved.
        qtui::QtServices services(qtui::QtDesktop::Pointer::Stacking);
        QWidget window;
        const auto handle = services.Registry().Register(&window);
        window.setGeometry(100, 100, 50, 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The window covers 100 to 149 both ways, so (125, 125) is inside it.
        QCursor::setPos(125, 125);
        auto all = services.All();
        // The widget was registered through services.Registry(), and the desktop knows its handle
        // only if both use the same registry.
        QCOMPARE(all.desktop.WindowUnderPointer(), handle);
        QCOMPARE(all.desktop.CursorPos(), (forms::ScreenPoint{125, 125}));
    }

    void registryGivesDistinctHandlesAndForgetsDestroyedWidgets() {
        qtui::WindowRegistry registry;
        // On the heap, so that the test can delete it while the registry still knows it.
        auto* a = new QWidget;
        QWidget b;
        const auto ha = registry.Register(a);
        const auto hb = registry.Register(&b);
        // 0 is kept for "no window", so a real handle must not be 0.
        QVERIFY(ha != 0 && hb != 0 && ha != hb);
        QCOMPARE(registry.Register(a), ha);  // once per widget
        QCOMPARE(registry.WidgetOf(ha), a);
        QCOMPARE(registry.HandleOf(&b), hb);
        delete a;
        // Nobody called Unregister: the registry notices the deletion itself, and the old handle
        // leads to null and not to a dead widget.
        QCOMPARE(registry.WidgetOf(ha), nullptr);
        QWidget c;
        const auto hc = registry.Register(&c);
        // If numbers were used again, a caller still holding ha would reach c with it.
        QVERIFY(hc != ha);  // never given twice
        registry.Unregister(&c);
        // Unregister clears both directions, from widget to handle and from handle to widget,
        // while c itself lives on.
        QCOMPARE(registry.HandleOf(&c), 0u);
        QCOMPARE(registry.WidgetOf(hc), nullptr);
    }

    void theWidgetOnTopAtAPointIsTheWindowUnderIt() {
        qtui::WindowRegistry registry;
        QWidget window;
        // The points below are screen points: take 200 from each to get the place inside the
        // window.
        window.setGeometry(200, 200, 100, 100);
        auto* lower = new QWidget(&window);
        lower->setGeometry(0, 0, 60, 60);
        auto* upper = new QWidget(&window);  // made later, so it lies over the lower one
        upper->setGeometry(40, 40, 40, 40);
        auto* inner = new QLabel(QStringLiteral("x"), upper);  // part of upper, no handle
        inner->setGeometry(0, 0, 20, 20);
        // The label gets no handle, so a hit on it has to climb through its parents to the first
        // registered widget, which is upper.
        const auto hw = registry.Register(&window);
        const auto hl = registry.Register(lower);
        const auto hu = registry.Register(upper);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // (10, 10) in the window lies in lower alone, which covers 0 to 59; upper starts at 40.
        QCOMPARE(registry.HandleAt(QPoint(210, 210)), hl);
        QCOMPARE(registry.HandleAt(QPoint(250, 250)), hu);  // where both are: the upper one
        QCOMPARE(registry.HandleAt(QPoint(245, 245)), hu);  // inside upper's own part
        // (95, 5) in the window is outside both children, so the window itself answers.
        QCOMPARE(registry.HandleAt(QPoint(295, 205)), hw);
        QCOMPARE(registry.HandleAt(QPoint(50, 50)), 0u);  // none of ours
    }

    void withoutAGlobalPlaceEnterAndLeaveDecide() {
        qtui::WindowRegistry registry;
        // For platforms that do not tell a program where the pointer is. The desktop then knows
        // only what enter and leave events say, which this test sends by hand to widgets that are
        // not even shown.
        qtui::QtDesktop desktop(registry, qtui::QtDesktop::Pointer::EnterLeave);
        QWidget window;
        auto* control = new QWidget(&window);
        auto* part = new QWidget(control);
        const auto hw = registry.Register(&window);
        const auto hc = registry.Register(control);
        // Empty rather than (0, 0), which would pass for a real place.
        QCOMPARE(desktop.CursorPos(), std::nullopt);
        QCOMPARE(desktop.WindowUnderPointer(), 0u);

        const auto send = [](QWidget* w, QEvent::Type type) {
            if (type == QEvent::Enter) {
                // An enter event has a class of its own that carries positions. The values do not
                // matter here; the widget that receives it does.
                QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
                QApplication::sendEvent(w, &e);
            } else {
                QEvent e(type);
                QApplication::sendEvent(w, &e);
            }
        };
        send(&window, QEvent::Enter);
        QCOMPARE(desktop.WindowUnderPointer(), hw);
        send(control, QEvent::Enter);
        send(part, QEvent::Enter);
        QCOMPARE(desktop.WindowUnderPointer(), hc);  // a part counts as its control
        send(part, QEvent::Leave);
        // Leaving the part does not leave the control around it, which has had no leave of its
        // own.
        QCOMPARE(desktop.WindowUnderPointer(), hc);
        send(control, QEvent::Leave);
        // Qt sends the window no second enter when the pointer moves from a child back to it, so
        // the desktop has to fall back to the parent by itself.
        QCOMPARE(desktop.WindowUnderPointer(), hw);
        send(control, QEvent::Enter);
        // Leaving the window tells the control first, then the window.
        send(control, QEvent::Leave);
        send(&window, QEvent::Leave);
        QCOMPARE(desktop.WindowUnderPointer(), 0u);
    }

    void aHeldButtonsMovesOutsideItsWidgetCountAsElsewhere() {
        qtui::WindowRegistry registry;
        qtui::QtDesktop desktop(registry);
        // The window is left unregistered, so outside the control the answer is 0 and not a handle
        // of the window.
        QWidget window;
        window.resize(100, 100);
        auto* control = new QWidget(&window);
        control->setGeometry(10, 10, 40, 20);
        const auto hc = registry.Register(control);
        {
            // Tells the desktop that the pointer is over the control; the moves below start from
            // that state.
            QEnterEvent e(QPointF(1, 1), QPointF(11, 11), QPointF(11, 11));
            QApplication::sendEvent(control, &e);
        }
        QCOMPARE(desktop.WindowUnderPointer(), hc);
        // While a button is held Qt keeps sending moves to the widget that was pressed, with
        // places in its coordinates that may lie outside it.
        const auto move = [&](QPointF at, Qt::MouseButtons buttons) {
            QMouseEvent e(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, buttons,
                          Qt::NoModifier);
            QApplication::sendEvent(control, &e);
        };
        // The control is 40 wide, so x = 60 is beyond its right edge.
        move(QPointF(60, 5), Qt::LeftButton);  // dragged out: no leave comes until release
        QCOMPARE(desktop.WindowUnderPointer(), 0u);
        move(QPointF(5, 5), Qt::LeftButton);  // and back in
        QCOMPARE(desktop.WindowUnderPointer(), hc);
        // Cuts off the first two columns, x = 0 and x = 1. The point (0, 5) below is within the
        // rectangle but not within the mask, so the rectangle alone must not decide.
        control->setMask(QRegion(2, 0, 38, 20));
        move(QPointF(0, 5), Qt::LeftButton);  // in a part the mask leaves out
        QCOMPARE(desktop.WindowUnderPointer(), 0u);
    }

    void processingPendingEventsRunsWhatWaitsAndReturns() {
        qtui::WindowRegistry registry;
        qtui::QtDesktop desktop(registry);
        bool ran = false;
        // Queued, as a direct call on the same thread would run at once and prove nothing; the
        // check below makes sure that it is still waiting.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { ran = true; }, Qt::QueuedConnection);
        QVERIFY(!ran);
        desktop.ProcessPendingEvents();
        QVERIFY(ran);
        desktop.ProcessPendingEvents();  // nothing waits: it returns at once
    }

    void systemColoursFollowTheDesktopsPalette() {
        QPalette palette;
        palette.setColor(QPalette::Active, QPalette::Button, QColor(1, 2, 3));
        palette.setColor(QPalette::Active, QPalette::Highlight, QColor(4, 5, 6));
        palette.setColor(QPalette::Active, QPalette::Shadow, QColor(7, 8, 9));
        // Grey text is taken from the disabled group, unlike the three active colours above, so a
        // reader of the wrong group would miss this value.
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(10, 11, 12));
        // Writes into the process-wide colour table, which ColorFromValue reads for system
        // colours.
        qtui::ApplyDesktopColors(palette);
        namespace syscolor = forms::syscolor;
        QCOMPARE(qtui::ColorFromValue(syscolor::kButtonFace), QColor(1, 2, 3));
        QCOMPARE(qtui::ColorFromValue(syscolor::kHighlight), QColor(4, 5, 6));
        QCOMPARE(qtui::ColorFromValue(syscolor::k3DDarkShadow), QColor(7, 8, 9));
        QCOMPARE(qtui::ColorFromValue(syscolor::kGrayText), QColor(10, 11, 12));
        QCOMPARE(qtui::ColorFromValue(0x80000001), QColor(58, 110, 165));  // no role: the table's
        // Puts the defaults back, since colourValues runs later in the same process and expects
        // them; the next line confirms it with the default button face.
        gdi::ReplaceSysColorTable(gdi::DefaultSysColorTable());
        QCOMPARE(qtui::ColorFromValue(syscolor::kButtonFace), QColor(212, 208, 200));
    }

    void colourValues_data() {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QColor>("expected");
        // The lowest byte is red, then green, then blue: 0x000080FF has FF, 80 and 00, so 255,
        // 128, 0. Read the other way round it would be blue.
        QTest::newRow("rgb, red in the low byte") << 0x000080FFu << QColor(255, 128, 0);
        QTest::newRow("light blue") << 0x00FFC0C0u << QColor(192, 192, 255);
        // A top byte other than 0 makes the value a system colour, and the low byte is its index:
        // 0x8000000F is entry 0x0F of the table.
        QTest::newRow("button face") << 0x8000000Fu << QColor(212, 208, 200);
        QTest::newRow("button shadow") << 0x80000010u << QColor(128, 128, 128);
        QTest::newRow("highlight") << 0x8000000Du << QColor(10, 36, 106);
        QTest::newRow("window") << 0x80000005u << QColor(255, 255, 255);
        QTest::newRow("window text") << 0x80000008u << QColor(0, 0, 0);
        QTest::newRow("button text") << 0x80000012u << QColor(0, 0, 0);
        QTest::newRow("3D dark shadow") << 0x80000015u << QColor(64, 64, 64);
        QTest::newRow("3D light") << 0x80000016u << QColor(212, 208, 200);
        QTest::newRow("3D highlight") << 0x80000014u << QColor(255, 255, 255);
        // The same index 0x0F under the top byte 01 gives the same colour as under 80.
        QTest::newRow("any top byte is a system colour") << 0x0100000Fu << QColor(212, 208, 200);
        // An index without an entry gives black and must not read past the table.
        QTest::newRow("unknown index") << 0x800000FFu << QColor(0, 0, 0);
    }
    void colourValues() {
        QFETCH(quint32, value);
        QFETCH(QColor, expected);
        // Needs the default colour table in force, as the expected system colours are its entries.
        QCOMPARE(qtui::ColorFromValue(value), expected);
    }
};

// Supplies main with a QApplication, which the widgets, the clipboard and the timers need. The moc
// output below covers both classes with Q_OBJECT, UrlCatcher included.
QTEST_MAIN(QtServicesTest)
#include "QtServicesTest.moc"
