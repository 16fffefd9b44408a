/*
 * Drives qtui::QtHelpEngine through its Call method and checks the windows, topics and answers
 * that come of it. A new temporary folder with kBook in it is made before each test, and most
 * calls pass that book's path, with ">name" behind it when a secondary window is meant. The
 * outcome is read back from the engine's own window accessors, and Shown accepts the null that
 * stands for a window not made yet. The engine keeps windows, history, placements and the last tab
 * between calls, so tests of a sequence keep one engine while the table of commands makes a new
 * one per row.
 */
#include "platform/qt/services/QtHelpEngine.h"

#include "platform/forms/services/HelpWinInfo.h"

#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace nomvex;
using Engine = forms::HelpEngine;

namespace {

// A small book with a topic of each kind the tests look for; its windows: HlpWnd02 placed
// over the right half of the screen, HlpWnd03 left to the viewer.
constexpr const char* kBook = R"(nomvex-help 1
[book]
title = Test Help
home = welcome

[window main]
caption = Test Help Main

[window HlpWnd02]
caption = Keys Window
place = 512, 0, 512, 1024

[window HlpWnd03]
caption = Examples Window

[contents]
welcome
  rename
  keys

[topic welcome]
context = 64000
title = Welcome
keywords = welcome; overview

Welcome text. See {renaming|rename} and the {base name|popup:base}.

[topic rename]
context = 100
title = Renaming files
keywords = rename; change list; changing names

Text about renaming.

[topic keys]
context = 600
title = Keys
keywords = keys

Ctrl+R renames.

[topic base]
context = 900
title = Base name
keywords = base name

The base name is what you type. See {the keys|keys}.
)";

// A record for the placement command, as the Help module makes it, with a name of any length.
std::vector<std::uint8_t> Record(int x, int y, int dx, int dy, int show,
                                 const std::string& name = {}) {
    // Fields not set here keep the defaults of HelpWinInfo. The four numbers are in 1024ths of the
    // screen, the unit that OnScreen turns into pixels for the comparison.
    forms::HelpWinInfo info;
    info.x = x;
    info.y = y;
    info.dx = dx;
    info.dy = dy;
    info.wMax = show;
    auto bytes = info.NarrowBytes();
    if (!name.empty()) {
        // Cuts the record where its name begins, then adds the name and a closing zero, so the
        // name may be longer or shorter than the record's own field. "HlpWnd03" adds 8 + 1 = 9
        // bytes after kNameOffset.
        bytes.resize(forms::HelpWinInfo::kNameOffset);
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.push_back(0);
        // The first byte holds the length of the whole record, so it is set last, once the name
        // and its zero are in. One byte counts to 255, which bounds the names a test can pass.
        bytes[0] = static_cast<std::uint8_t>(bytes.size());
    }
    return bytes;
}

// Turns 1024ths of the primary screen into pixels. On a screen of 1920 by 1080 at the origin,
// (512, 0, 512, 1024) becomes x = 960, y = 0, width 960, height 1080. Each value is multiplied
// first and then cut to a whole number; QCOMPARE on the result is exact, so the engine has to
// round the same way.
QRect OnScreen(int x, int y, int dx, int dy) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    return {screen.x() + x * screen.width() / 1024, screen.y() + y * screen.height() / 1024,
            dx * screen.width() / 1024, dy * screen.height() / 1024};
}

// Null counts as not shown, so a check for an absent window passes both when the engine never made
// it and when it made it and hid it.
bool Shown(const QWidget* widget) {
    return widget && widget->isVisible();
}

// Gives an empty string when the view has no topic, so a comparison with a topic id fails with a
// readable text and no null is followed.
QString TopicId(const qtui::HelpTopicView* view) {
    const auto* topic = view->CurrentTopic();
    return topic ? QString::fromStdString(topic->id) : QString();
}

// Where the link to href is drawn in the view, in its viewport's coordinates.
std::optional<QPoint> LinkPoint(qtui::HelpTopicView* view, const QString& href) {
    // Goes through the text block by block and, within a block, through its runs of equal format;
    // the target of a link is part of the format. The first run with this target wins.
    QTextDocument* document = view->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() == href) {
                QTextCursor cursor(document);
                // Half the run's length puts the cursor inside the link, clear of its edges: 4
                // characters in for a run of 8. The cursor's rectangle is in viewport coordinates,
                // which is what the click needs, so the link has to lie in the part of the text
                // that is on view.
                cursor.setPosition(fragment.position() + fragment.length() / 2);
                return view->cursorRect(cursor).center();
            }
        }
    }
    return std::nullopt;
}

// Answers false when the topic has no such link, so a QVERIFY around the call tells a missing link
// from a click without effect.
bool ClickLink(qtui::HelpTopicView* view, const QString& href) {
    const auto point = LinkPoint(view, href);
    if (!point) {
        return false;
    }
    // Scroll areas take their mouse events on the viewport; the point from LinkPoint is relative
    // to it as well.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, *point);
    return true;
}

// Lists the first column of the top level only, in the tree's order. Children are left out, which
// is why the contents check counts them apart.
QStringList Items(const QTreeWidget* tree) {
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        texts << tree->topLevelItem(i)->text(0);
    }
    return texts;
}

}  // namespace

class QtHelpEngineTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempFolder> m_folder;
    // Path of the book in m_folder, good until cleanup. Tests add ">name" to a copy of it to
    // choose a window.
    std::string m_file;

private slots:
    void init() {
        // A folder per test matters because some tests overwrite the book; the next one has to
        // start from kBook again.
        m_folder = std::make_unique<test::TempFolder>();
        m_folder->Write("NOMVEX.HLP", kBook);
        m_file = m_folder->PathOf("NOMVEX.HLP");
    }
    void cleanup() { m_folder.reset(); }

    // One row per command of the Help module, each with the effect a user sees.
    void everyCommandShowsItsEffect() {
        struct Row {
            const char* what;
            // Added to the book's path: ">HlpWnd02" aims the command at that window, an empty
            // suffix at none by name.
            std::string suffix;
            std::uint32_t command;
            // The kind of value held counts as well as the value. The rows therefore spell out
            // std::uint32_t or std::string, and the last row passes the text "100" where kContext
            // takes a number, to see it refused.
            Engine::Data data;
            // What Call has to return. False does not mean that nothing appears: for a context the
            // book lacks, the main window still comes up with a note.
            bool answer;
            // Runs right after Call, on the same engine, while the windows are still up.
            std::function<void(qtui::QtHelpEngine&)> check;
        };
        const Row rows[] = {
            {"contents", "", Engine::kContents, std::uint32_t{0}, true,
             [](qtui::QtHelpEngine& e) {
                 auto* main = e.MainWindow();
                 QVERIFY(Shown(main));
                 // The title comes from the caption in [window main], not from the book's own
                 // title, "Test Help".
                 QCOMPARE(main->windowTitle(), QStringLiteral("Test Help Main"));
                 QCOMPARE(main->CurrentTab(), qtui::HelpViewerWindow::Tab::Contents);
                 // In [contents] only "welcome" starts at the margin; "rename" and "keys" are
                 // indented below it and become its two children.
                 QCOMPARE(Items(main->ContentsTree()), QStringList{"Welcome"});
                 QCOMPARE(main->ContentsTree()->topLevelItem(0)->childCount(), 2);
                 QCOMPARE(TopicId(main->TopicView()), QStringLiteral("welcome"));
             }},
            {"topic by context", "", Engine::kContext, std::uint32_t{100}, true,
             [](qtui::QtHelpEngine& e) {
                 auto* main = e.MainWindow();
                 QVERIFY(Shown(main));
                 QCOMPARE(TopicId(main->TopicView()), QStringLiteral("rename"));
                 const QString text = main->TopicView()->toPlainText();
                 QVERIFY(text.contains("Renaming files") && text.contains("Text about renaming."));
                 // The contents tree follows the topic on show, though the topic was asked for by
                 // number and not picked in the tree.
                 QCOMPARE(main->ContentsTree()->currentItem()->text(0),
                          QStringLiteral("Renaming files"));
             }},
            {"a context the book lacks", "", Engine::kContext, std::uint32_t{12345}, false,
             [](qtui::QtHelpEngine& e) {
                 // An unknown number is told inside the help window itself; the separate message
                 // is kept for books that cannot be read.
                 QVERIFY(Shown(e.MainWindow()));
                 QVERIFY(e.MainWindow()->TopicView()->toPlainText().contains(
                     "no topic with the context number 12345"));
                 QVERIFY(!Shown(e.Message()));
             }},
            {"topic in HlpWnd02", ">HlpWnd02", Engine::kContext, std::uint32_t{600}, true,
             [](qtui::QtHelpEngine& e) {
                 auto* window = e.SecondaryWindow("HlpWnd02");
                 QVERIFY(Shown(window));
                 QVERIFY(!Shown(e.MainWindow()));
                 QVERIFY(window->isWindow());
                 QCOMPARE(window->windowTitle(), QStringLiteral("Keys Window"));
                 QCOMPARE(TopicId(window->TopicView()), QStringLiteral("keys"));
                 // The book places this window at 512, 0, 512, 1024, the right half of the screen.
                 QCOMPARE(window->geometry(), OnScreen(512, 0, 512, 1024));
             }},
            {"topic in HlpWnd03", ">HlpWnd03", Engine::kContext, std::uint32_t{100}, true,
             [](qtui::QtHelpEngine& e) {
                 auto* window = e.SecondaryWindow("HlpWnd03");
                 QVERIFY(Shown(window));
                 // Secondary windows are made when first used, so a name that no call has aimed at
                 // gives null, even if the book defines it.
                 QCOMPARE(e.SecondaryWindow("HlpWnd02"), nullptr);
                 QCOMPARE(window->windowTitle(), QStringLiteral("Examples Window"));
                 QCOMPARE(TopicId(window->TopicView()), QStringLiteral("rename"));
             }},
            {"topic in a window the book does not define", ">Other", Engine::kContext,
             std::uint32_t{100}, true,
             [](qtui::QtHelpEngine& e) {
                 auto* window = e.SecondaryWindow("Other");
                 QVERIFY(Shown(window));
                 // With no [window Other] in the book there is no caption to take, and the book's
                 // title stands in.
                 QCOMPARE(window->windowTitle(), QStringLiteral("Test Help"));
             }},
            {"pop-up", "", Engine::kContextPopup, std::uint32_t{900}, true,
             [](qtui::QtHelpEngine& e) {
                 auto* popup = e.Popup();
                 QVERIFY(Shown(popup));
                 QVERIFY(!Shown(e.MainWindow()));
                 QCOMPARE(popup->windowType(), Qt::Popup);
                 QVERIFY(popup->windowFlags().testFlag(Qt::FramelessWindowHint));
                 QVERIFY(popup->TopicView()->toPlainText().contains("The base name is"));
                 QTest::keyClick(popup->TopicView(), Qt::Key_Escape);
                 QVERIFY(!popup->isVisible());
             }},
            {"index, empty key", "", Engine::kPartialKey, std::string(), true,
             [](qtui::QtHelpEngine& e) {
                 auto* main = e.MainWindow();
                 QVERIFY(Shown(main));
                 QCOMPARE(main->CurrentTab(), qtui::HelpViewerWindow::Tab::Index);
                 QCOMPARE(main->IndexField()->text(), QString());
                 // Qt reports a focus widget only while one of the program's windows is active, so
                 // the focus check below has to wait for that.
                 QVERIFY(QTest::qWaitForWindowActive(main));
                 QCOMPARE(QApplication::focusWidget(), main->IndexField());
                 // The seven keywords of all four topics, sorted, whatever their order in the
                 // book. "base name" is among them although its topic is not in [contents].
                 QCOMPARE(Items(main->IndexList()),
                          (QStringList{"base name", "change list", "changing names", "keys",
                                       "overview", "rename", "welcome"}));
             }},
            {"index, partial key", "", Engine::kPartialKey, std::string("CHAN"), true,
             [](qtui::QtHelpEngine& e) {
                 auto* main = e.MainWindow();
                 QCOMPARE(main->IndexField()->text(), QStringLiteral("CHAN"));
                 // Upper and lower case are taken as equal: "CHAN" finds both entries that begin
                 // with "chan", while the field keeps the text as it was given.
                 QCOMPARE(Items(main->IndexList()), (QStringList{"change list", "changing names"}));
                 QCOMPARE(main->IndexList()->currentItem()->text(0), QStringLiteral("change list"));
                 QCOMPARE(TopicId(main->TopicView()), QStringLiteral("welcome"));  // the home
             }},
            {"index, a whole keyword", "", Engine::kPartialKey, std::string("keys"), true,
             [](qtui::QtHelpEngine& e) {
                 // A key equal to a whole keyword opens its topic at once; the partial key in the
                 // row before only selects an entry and leaves the home topic on show.
                 QCOMPARE(TopicId(e.MainWindow()->TopicView()), QStringLiteral("keys"));
             }},
            {"help on help", "", Engine::kHelpOnHelp, std::uint32_t{0}, true,
             [](qtui::QtHelpEngine& e) {
                 auto* main = e.MainWindow();
                 QVERIFY(Shown(main));
                 QCOMPARE(main->windowTitle(), QStringLiteral("How to Use Help"));
                 // Neither this topic nor the title above is in kBook: the viewer brings a book of
                 // its own for this command, whatever path it is given.
                 QCOMPARE(TopicId(main->TopicView()), QStringLiteral("using-help"));
                 QVERIFY(main->ContentsTree()->topLevelItem(0)->childCount() > 0);
             }},
            {"finder", "", Engine::kFinder, std::uint32_t{0}, true,
             [](qtui::QtHelpEngine& e) {
                 auto* main = e.MainWindow();
                 QVERIFY(Shown(main));
                 // A new engine has no tab to come back to and starts with the contents. The
                 // return to a tab used earlier is checked in theContentsAndTheIndexOpenTopics.
                 QCOMPARE(main->CurrentTab(), qtui::HelpViewerWindow::Tab::Contents);
                 QCOMPARE(TopicId(main->TopicView()), QStringLiteral("welcome"));
             }},
            {"placement", "", Engine::kSetWinPos, Record(256, 256, 512, 512, 0), true,
             [](qtui::QtHelpEngine& e) {
                 auto* main = e.MainWindow();
                 QVERIFY(Shown(main));
                 QVERIFY(!main->isMaximized() && !main->isMinimized());
                 // On a screen of 1920 by 1080 at the origin the record (256, 256, 512, 512) gives
                 // 480, 270, 960, 540.
                 QCOMPARE(main->geometry(), OnScreen(256, 256, 512, 512));
             }},
            {"placement, maximised", "", Engine::kSetWinPos, Record(0, 0, 300, 300, 3), true,
             [](qtui::QtHelpEngine& e) { QVERIFY(e.MainWindow()->isMaximized()); }},
            {"jump macro", "", Engine::kCommand,
             std::string("JumpContext(`NOMVEX.HLP>HlpWnd02', 100)"), true,
             [](qtui::QtHelpEngine& e) {
                 // The macro gives the book without a folder and the window behind ">", quoted
                 // with a backquote and an apostrophe. Its target goes to HlpWnd02 although the
                 // call itself named no window.
                 QVERIFY(Shown(e.SecondaryWindow("HlpWnd02")));
                 QCOMPARE(TopicId(e.SecondaryWindow("HlpWnd02")->TopicView()),
                          QStringLiteral("rename"));
             }},
            {"a command the viewer does not know", "", 257, std::string("keys"), false,
             [](qtui::QtHelpEngine& e) { QVERIFY(!Shown(e.MainWindow())); }},
            {"data of another kind", "", Engine::kContext, std::string("100"), false,
             [](qtui::QtHelpEngine& e) { QVERIFY(!Shown(e.MainWindow())); }},
        };
        for (const auto& row : rows) {
            // A new engine per row keeps windows left by one command from satisfying or spoiling
            // the checks of the next.
            qtui::QtHelpEngine engine;
            const bool answer = engine.Call(7, m_file + row.suffix, row.command, row.data);
            QVERIFY2(answer == row.answer, row.what);
            row.check(engine);
            // A failed QVERIFY inside a row's lambda returns from the lambda alone. Without this
            // test the loop would run on, and the log would not say which row failed.
            if (QTest::currentTestFailed()) {
                qWarning("in the row: %s", row.what);
                return;
            }
        }
    }

    void macrosCloseTheWindowsTheyName() {
        qtui::QtHelpEngine engine;
        engine.Call(7, m_file, Engine::kContents, std::uint32_t{0});
        engine.Call(7, m_file + ">HlpWnd02", Engine::kContext, std::uint32_t{600});
        QVERIFY(Shown(engine.SecondaryWindow("HlpWnd02")));
        QVERIFY(engine.Call(7, m_file, Engine::kCommand,
                            std::string("CloseWindow(`hlpwnd02'); Ignored(1, \"x\")")));
        // The macro wrote the name in lower case, so window names match without regard to case.
        // The unknown macro after the semicolon is passed over, and the call still answers true.
        QVERIFY(!Shown(engine.SecondaryWindow("HlpWnd02")));
        QVERIFY(Shown(engine.MainWindow()));
        QVERIFY(engine.Call(7, m_file, Engine::kCommand, std::string("CloseWindow(\"main\")")));
        // Here the argument stands in plain double quotes, and "main" names the main window, which
        // has no name in a path.
        QVERIFY(!Shown(engine.MainWindow()));
        // A macro's book is found beside the one it runs in; one that is not there is told.
        QVERIFY(!engine.Call(7, m_file, Engine::kCommand, std::string("JC(`OTHER.HLP', 1)")));
        // The macro's book is missing, so the call fails and a message appears; it gives the full
        // path beside NOMVEX.HLP, not just the name in the macro.
        QVERIFY(Shown(engine.Message()));
        QVERIFY(engine.Message()->informativeText().contains(
            QString::fromStdString(m_folder->PathOf("OTHER.HLP"))));
    }

    void quitClosesEveryHelpWindowAndNeverTellsOfAMissingBook() {
        qtui::QtHelpEngine engine;
        engine.Call(7, m_file, Engine::kContents, std::uint32_t{0});
        engine.Call(7, m_file + ">HlpWnd02", Engine::kContext, std::uint32_t{600});
        engine.Call(7, m_file + ">HlpWnd03", Engine::kContext, std::uint32_t{100});
        // The book does not exist, so this call brings up the message, the fourth of the five
        // windows gathered below.
        engine.Call(7, m_folder->PathOf("missing.hlp"), Engine::kContents, std::uint32_t{0});
        engine.Call(7, m_file, Engine::kContextPopup, std::uint32_t{900});
        // These pointers are read again after kQuit, so the test relies on the engine hiding its
        // windows and keeping them alive until it is destroyed itself.
        const QWidget* all[] = {engine.MainWindow(), engine.SecondaryWindow("HlpWnd02"),
                                engine.SecondaryWindow("HlpWnd03"), engine.Message(),
                                engine.Popup()};
        for (const auto* window : all) {
            QVERIFY(Shown(window));
        }
        QVERIFY(all[1] != all[2] && all[1] != all[0]);  // a window of its own per name

        // The length is given so that the string really holds four zero bytes; a literal would end
        // at the first one.
        QVERIFY(engine.Call(7, std::string(m_file), Engine::kQuit, std::string(4, '\0')));
        for (const auto* window : all) {
            QVERIFY(!Shown(window));
        }

        // Help opened again starts afresh: nothing to go back to.
        engine.Call(7, m_file, Engine::kContext, std::uint32_t{100});
        // The contents call above had shown "welcome" in this window. Had kQuit kept the history,
        // Back would lead there.
        QVERIFY(!engine.MainWindow()->TopicView()->CanGoBack());

        // The book is spoilt before a second engine sees it, so any attempt to read it while
        // quitting would have something to complain about.
        m_folder->Write("NOMVEX.HLP", "not a book");
        qtui::QtHelpEngine fresh;
        QVERIFY(fresh.Call(7, m_file, Engine::kQuit, std::string(4, '\0')));
        QCOMPARE(fresh.Message(), nullptr);
        // Makes sure the loop below has widgets to look at; with none it would pass without
        // checking anything. The first engine is still alive here and its hidden message is
        // allowed, as only a visible box counts against the test.
        QVERIFY(QApplication::topLevelWidgets().size() > 0);
        for (auto* widget : QApplication::topLevelWidgets()) {
            QVERIFY(!qobject_cast<QMessageBox*>(widget) || !widget->isVisible());
        }
    }

    void aMissingOrMalformedBookIsToldWhenHelpIsAskedFor() {
        struct Case {
            const char* what;
            const char* content;  // null: no file
            // A part of the reason the message has to give. For "malformed" it is the line of the
            // [topic a] heading, the second of that text.
            QString says;
        };
        const Case cases[] = {
            {"missing", nullptr, QStringLiteral(" was not found.")},
            {"malformed", "nomvex-help 1\n[topic a]\ncontext = 1\n", QStringLiteral("line 2")},
            {"not a book", "\x3F\x5F\x03",
             QStringLiteral("line 1: this is not a Nomvex help book")},
        };
        for (const auto& c : cases) {
            test::TempFolder folder;
            // Without content no file is written, and the path below points at nothing.
            if (c.content) {
                folder.Write("NOMVEX.HLP", c.content);
            }
            const std::string file = folder.PathOf("NOMVEX.HLP");
            qtui::QtHelpEngine engine;
            QVERIFY2(!engine.Call(7, file, Engine::kContents, std::uint32_t{0}), c.what);
            auto* message = engine.Message();
            QVERIFY2(Shown(message), c.what);
            // Help must not hold up the program that asked for it: Call has already returned while
            // the message stays up, and the other windows remain usable.
            QCOMPARE(message->windowModality(), Qt::NonModal);
            QCOMPARE(message->text(), QStringLiteral("Help cannot be shown."));
            // The details name the book by its full path and then say what is wrong with it, so
            // both parts are looked for.
            QVERIFY2(message->informativeText().contains(QString::fromStdString(file)), c.what);
            QVERIFY2(message->informativeText().contains(c.says),
                     qPrintable(message->informativeText()));
            QVERIFY(!Shown(engine.MainWindow()));
        }
    }

    void aChangedBookIsReadAgain() {
        qtui::QtHelpEngine engine;
        engine.Call(7, m_file, Engine::kContents, std::uint32_t{0});
        QCOMPARE(engine.MainWindow()->windowTitle(), QStringLiteral("Test Help Main"));
        std::string changed = kBook;
        // The search lands on the caption of [window main], as the title line holds only "Test
        // Help". 14 is the length of the old caption; the new one has 12 letters, so the file
        // changes in size too.
        changed.replace(changed.find("Test Help Main"), 14, "Changed Help");
        m_folder->Write("NOMVEX.HLP", changed);
        // Same engine, same path and no kQuit between: the engine has to notice the new file by
        // itself and renew the title of the window that is already open.
        engine.Call(7, m_file, Engine::kContents, std::uint32_t{0});
        QCOMPARE(engine.MainWindow()->windowTitle(), QStringLiteral("Changed Help"));
    }

    void linksJumpAndPopUpAndBackReturns() {
        qtui::QtHelpEngine engine;
        engine.Call(7, m_file, Engine::kContents, std::uint32_t{0});
        auto* main = engine.MainWindow();
        // Clicks on links need a window that is really up, with its text laid out; LinkPoint would
        // otherwise measure an unfinished layout.
        QVERIFY(QTest::qWaitForWindowExposed(main));
        auto* view = main->TopicView();
        QVERIFY(!main->BackButton()->isEnabled());

        // The viewer turns {renaming|rename} into the target "jump:rename" and {base
        // name|popup:base} into "popup:base"; LinkPoint looks for these forms.
        QVERIFY(ClickLink(view, "jump:rename"));
        QCOMPARE(TopicId(view), QStringLiteral("rename"));
        QVERIFY(main->BackButton()->isEnabled());
        QTest::mouseClick(main->BackButton(), Qt::LeftButton);
        QCOMPARE(TopicId(view), QStringLiteral("welcome"));
        // The first topic has nothing before it, so going back to it turns the button off again.
        QVERIFY(!main->BackButton()->isEnabled());

        QVERIFY(ClickLink(view, "popup:base"));
        auto* popup = engine.Popup();
        QVERIFY(Shown(popup));
        QCOMPARE(TopicId(popup->TopicView()), QStringLiteral("base"));
        QCOMPARE(TopicId(view), QStringLiteral("welcome"));  // the window keeps its topic
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        // A jump in the pop-up closes it and shows its topic in the window it came from.
        QVERIFY(ClickLink(popup->TopicView(), "jump:keys"));
        // The pop-up has no history to jump in; its link {the keys|keys} is handed to the window
        // below.
        QVERIFY(!popup->isVisible());
        QCOMPARE(TopicId(view), QStringLiteral("keys"));
    }

    // Back goes at most 200 places back, also when the reader met notes of the viewer's own
    // (a context the book lacks) on the way.
    void theHistoryKeepsItsLastTwoHundredPlaces() {
        qtui::QtHelpEngine engine;
        // 600 calls that switch between a topic and a note, so that no two in a row show the same
        // place and each one counts.
        for (int i = 0; i < 300; ++i) {
            engine.Call(7, m_file, Engine::kContext, std::uint32_t{100});
            engine.Call(7, m_file, Engine::kContext, std::uint32_t{12345});
        }
        auto* view = engine.MainWindow()->TopicView();
        int steps = 0;
        // The limit of 1000 ends the loop should CanGoBack stay true. It lies above the 600 visits
        // made, so a history that is merely too long still shows its true length in the
        // comparison.
        for (; view->CanGoBack() && steps < 1000; ++steps) {
            view->GoBack();
        }
        QCOMPARE(steps, 200);
    }

    void aClickOutsideThePopupClosesIt() {
        qtui::QtHelpEngine engine;
        engine.Call(7, m_file, Engine::kContextPopup, std::uint32_t{900});
        auto* popup = engine.Popup();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        // An open pop-up receives clicks made outside it, in its own coordinates, so the point is
        // mapped to them. For a pop-up of 300 by 200 it is (319, 219), just past the lower right
        // corner.
        const QPoint outside =
            popup->mapFromGlobal(popup->geometry().bottomRight() + QPoint(20, 20));
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, outside);
        // The click travels through the window system's queue, so the closing is waited for and
        // not expected at once.
        QTRY_VERIFY(!popup->isVisible());
    }

    void theContentsAndTheIndexOpenTopics() {
        qtui::QtHelpEngine engine;
        engine.Call(7, m_file, Engine::kPartialKey, std::string());
        auto* main = engine.MainWindow();
        QVERIFY(QTest::qWaitForWindowActive(main));
        QTest::keyClicks(main->IndexField(), "nam");
        // Within words too ("rename"); none starts with it, so the first is chosen.
        QCOMPARE(Items(main->IndexList()), (QStringList{"base name", "changing names", "rename"}));
        // Return opens the chosen entry, "base name", whose topic is "base".
        QTest::keyClick(main->IndexField(), Qt::Key_Return);
        QCOMPARE(TopicId(main->TopicView()), QStringLiteral("base"));

        engine.Call(7, m_file, Engine::kContents, std::uint32_t{0});
        // The second child of "Welcome", as "keys" follows "rename" in [contents]. The contents
        // command before it brings the tree to the front, without which it could not be clicked.
        auto* keys = main->ContentsTree()->topLevelItem(0)->child(1);
        QCOMPARE(keys->text(0), QStringLiteral("Keys"));
        // An item under a closed parent has no place on view, so the click also depends on the
        // tree coming up with "Welcome" open.
        const QRect place = main->ContentsTree()->visualItemRect(keys);
        QTest::mouseClick(main->ContentsTree()->viewport(), Qt::LeftButton, {}, place.center());
        QCOMPARE(TopicId(main->TopicView()), QStringLiteral("keys"));

        // The finder comes back to the tab used last.
        main->findChild<QTabWidget*>()->setCurrentIndex(1);
        engine.Call(7, m_file, Engine::kFinder, std::uint32_t{0});
        // kContents would have gone to the contents tab; kFinder keeps the index that was chosen
        // by hand.
        QCOMPARE(main->CurrentTab(), qtui::HelpViewerWindow::Tab::Index);
    }

    void aPlacementForASecondaryWindowHoldsWhenItComesUp() {
        qtui::QtHelpEngine engine;
        QVERIFY(
            engine.Call(7, m_file, Engine::kSetWinPos, Record(0, 512, 512, 512, 0, "HlpWnd03")));
        // The name inside the record chooses the window here, as the path has no suffix. The
        // placement is kept until a topic opens that window.
        QCOMPARE(engine.SecondaryWindow("HlpWnd03"), nullptr);  // nothing to show yet
        engine.Call(7, m_file + ">HlpWnd03", Engine::kContext, std::uint32_t{100});
        QCOMPARE(engine.SecondaryWindow("HlpWnd03")->geometry(), OnScreen(0, 512, 512, 512));
        // Once up, a new placement moves it at once.
        QVERIFY(
            engine.Call(7, m_file + ">HlpWnd03", Engine::kSetWinPos, Record(512, 0, 256, 256, 0)));
        // This record has no name, so the suffix of the path chooses the window. The new place
        // replaces the stored one.
        QCOMPARE(engine.SecondaryWindow("HlpWnd03")->geometry(), OnScreen(512, 0, 256, 256));
    }
};

// Makes the QApplication and runs the private slots as tests, with init and cleanup around each.
// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(QtHelpEngineTest)
#include "QtHelpEngineTest.moc"
