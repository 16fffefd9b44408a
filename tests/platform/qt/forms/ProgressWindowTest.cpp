// The progress window's words and numbers, and its three ways to cancel.

#include "platform/qt/forms/ProgressWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <functional>

using nomvex::qtui::ProgressWindow;

class ProgressWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The singular goes by the total, not by the count done: 0 of 1 still says "file".
    void countsAreGroupedInThousandsAndTheTimeLeftIsRounded() {
        QCOMPARE(ProgressWindow::Caption("Renaming", 1234, 20000),
                 std::string("Renaming 1,234 of 20,000 files"));
        QCOMPARE(ProgressWindow::Caption("Undoing", 0, 1), std::string("Undoing 0 of 1 file"));
        // The rows sit where grouping changes: 999 has no comma, 1000 is the first with one,
        // 1234567 needs two, and 100000 keeps its zeros after the comma.
        const struct {
            std::size_t n;
            const char* text;
        } counts[] = {{0, "0"},          {999, "999"},           {1000, "1,000"},
                      {32767, "32,767"}, {1234567, "1,234,567"}, {100000, "100,000"}};
        for (const auto& c : counts) {
            QCOMPARE(ProgressWindow::CountText(c.n), std::string(c.text));
        }
        // The value is rounded to the nearest whole unit: 89 seconds are 1.48 minutes and give 1,
        // while 150 seconds are 2.5 minutes and give 3. A result of 1 takes the singular unit.
        const struct {
            double seconds;
            const char* text;
        } times[] = {{0.2, "Less than a second left"}, {1.4, "About 1 second left"},
                     {15.4, "About 15 seconds left"},  {89, "About 1 minute left"},
                     {150, "About 3 minutes left"},    {7200, "About 2 hours left"}};
        for (const auto& t : times) {
            QCOMPARE(ProgressWindow::TimeLeftText(t.seconds), std::string(t.text));
        }
    }

    void showsTheCountsOnItsBarAndOnlyATimeOnceKnown() {
        QWidget owner;
        owner.show();
        ProgressWindow window(&owner, "Renaming");
        window.show();
        auto* bar = window.findChild<QProgressBar*>();
        const auto labels = window.findChildren<QLabel*>();
        QVERIFY(bar != nullptr);
        // The checks below tell the labels apart by position: the first holds the counts, the
        // second the time left.
        QCOMPARE(labels.size(), qsizetype{2});
        window.SetProgress(false, 0, 0, -1);
        QCOMPARE(bar->maximum(), 0);  // a busy bar until the folder is listed
        window.SetProgress(true, 250, 1000, -1);
        QCOMPARE(labels[0]->text(), QStringLiteral("Renaming 250 of 1,000 files"));
        // 250 of 1,000 is a quarter, so four times the value must be the maximum. This leaves the
        // bar's own scale open.
        QCOMPARE(bar->value() * 4, bar->maximum());
        // A time left of -1 means it is not known yet, and the label stays empty rather than
        // showing a guess.
        QVERIFY(labels[1]->text().isEmpty());
        window.SetProgress(true, 500, 1000, 30);
        QCOMPARE(labels[1]->text(), QStringLiteral("About 30 seconds left"));
        QVERIFY(window.isModal() || window.windowModality() != Qt::NonModal);
    }

    // Cancel, Esc and the close box each cancel, once, and the window stays until its owner
    // takes it away, telling that it stops.
    void cancelEscAndTheCloseBoxCancelOnce() {
        const std::function<void(ProgressWindow&)> ways[] = {
            [](ProgressWindow& w) {
                QTest::mouseClick(w.findChild<QPushButton*>(), Qt::LeftButton);
            },
            [](ProgressWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); },
            [](ProgressWindow& w) { w.close(); },
        };
        // Each way gets a window of its own, because a window that has been cancelled once ignores
        // later cancels.
        for (const auto& way : ways) {
            QWidget owner;
            owner.show();
            ProgressWindow window(&owner, "Undoing");
            int cancels = 0;
            window.OnCancel = [&] { ++cancels; };
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            way(window);
            QCOMPARE(cancels, 1);
            QVERIFY(window.isVisible());
            QVERIFY(window.Stopping());
            QVERIFY(!window.findChild<QPushButton*>()->isEnabled());
            // The window is stopping by now, so neither another Esc nor another close may call
            // OnCancel again.
            QTest::keyClick(&window, Qt::Key_Escape);
            window.close();
            QCOMPARE(cancels, 1);
        }
    }
};

QTEST_MAIN(ProgressWindowTest)
#include "ProgressWindowTest.moc"
