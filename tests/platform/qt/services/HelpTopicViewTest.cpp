// The help viewer's page: its links readable in the palette the desktop gives the program
// (Qt's light one, or with NOMVEX_TEST_PALETTE=darker qt6ct's "darker" scheme, set up by
// CMake's environment for that run), long unbroken text, and the work of laying a large
// page out growing in proportion to it.

#include "platform/qt/services/HelpTopicView.h"

#include "platform/forms/helpbook/HelpBookReader.h"
#include "platform/qt/forms/Application.h"
#include "tests/platform/qt/support/TextContrast.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

using namespace nomvex;

namespace {

bool Darker() {
    const char* palette = std::getenv("NOMVEX_TEST_PALETTE");
    return palette != nullptr && std::string(palette) == "darker";
}

qtui::HelpBookPointer Book(const std::string& body) {
    auto read = forms::HelpBookReader::Read(
        "nomvex-help 1\n[book]\ntitle = Test\nhome = page\n\n[topic page]\ncontext = 1\n"
        "title = Page\n\n" +
            body + "\n\n[topic other]\ncontext = 2\ntitle = Other\n\nText.\n",
        "test.hlp");
    if (!read.Ok()) {
        qFatal("%s", read.error.message.c_str());
    }
    return std::make_shared<const forms::HelpBook>(std::move(*read.book));
}

// Where the link to href is drawn, in the viewport's coordinates: one line of it.
QRect LinkArea(qtui::HelpTopicView& view, const QString& href) {
    QTextDocument* document = view.document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() == href) {
                QTextCursor cursor(document);
                cursor.setPosition(fragment.position());
                const QRect start = view.cursorRect(cursor);
                cursor.setPosition(fragment.position() + fragment.length());
                const QRect end = view.cursorRect(cursor);
                return QRect(start.topLeft(), end.bottomRight()).adjusted(1, 0, -1, 0);
            }
        }
    }
    return {};
}

double HueDistance(const QColor& a, const QColor& b) {
    const double d = std::abs(a.hslHueF() - b.hslHueF()) * 360;
    return std::min(d, 360 - d);
}

QByteArray Told(const char* what, const test::TextContrast& c) {
    return QByteArray(what) + ": " + QByteArray::number(c.ratio, 'f', 2) + ":1, core " +
           c.core.name().toLatin1() + ", " + QByteArray::number(c.textPixels) + " pixels";
}

// The work of laying a page out, counted as the characters that Qt's line breaking looks at:
// for each line, from its start to the first break opportunity at or after its end, since
// it looks on to there before it breaks the line (for a line of a run it may not break, the
// run's end). Of the page of a topic of n links side by side with no space between them,
// laid out whole at the view's width (a copy, as the pop-up measures its height).
long long LayoutWork(int n) {
    std::string body;
    for (int i = 0; i < n; ++i) {
        body += i % 2 ? "{w|popup:other}" : "{w|other}";
    }
    qtui::HelpTopicView view;
    view.resize(400, 300);
    view.ShowTopic(Book(body), 0);
    const std::unique_ptr<QTextDocument> page(view.document()->clone());
    page->setTextWidth(view.viewport()->width());
    (void)page->size();
    long long work = 0;
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const int end = line.textStart() + line.textLength();
            breaks.setPosition(end);
            qsizetype next = breaks.isAtBoundary() ? end : breaks.toNextBoundary();
            if (next < 0) {
                next = text.size();
            }
            work += next - line.textStart();
        }
    }
    return work;
}

}  // namespace

class HelpTopicViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        qtui::ApplyDesktopLook();
        if (Darker()) {
            QCOMPARE(QApplication::palette().color(QPalette::Base), QColor(0x3d, 0x3d, 0x3d));
            QCOMPARE(QApplication::palette().color(QPalette::Link), QColor(0x09, 0x86, 0xd3));
        }
    }

    void linksReadOnTheBaseInTheirOwnHue() {
        qtui::HelpTopicView view;
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // After a long page, which has its scroll bar from the start, as any page after it.
        std::string many;
        for (int i = 0; i < 5000; ++i) {
            many += "{w|other} ";
        }
        view.ShowTopic(Book(many), 0);
        QVERIFY(view.verticalScrollBar()->isVisible());
        view.ShowTopic(Book("See {the other topic|other} or {a word|popup:other}."), 0);
        QVERIFY(!view.verticalScrollBar()->isVisible());
        const QImage page = view.viewport()->grab().toImage();
        const QColor link = QApplication::palette().color(QPalette::Link);
        const QColor green(0x1b, 0x6e, 0x20);  // the viewer's pop-up links
        const struct {
            const char* what;
            QString href;
            QColor design;
        } links[] = {{"jump", "jump:other", link}, {"pop-up", "popup:other", green}};
        for (const auto& l : links) {
            const QRect area = LinkArea(view, l.href);
            QVERIFY2(!area.isEmpty(), l.what);
            const auto contrast = test::MeasureTextOnPlain(page, area);
            QVERIFY2(contrast.textPixels > 20, Told(l.what, contrast));
            QVERIFY2(contrast.ratio >= 4.5, Told(l.what, contrast));
            QVERIFY2(HueDistance(contrast.core, l.design) < 5, Told(l.what, contrast));
            if (!Darker()) {
                // Readable on white as they are: drawn as designed.
                QCOMPARE(contrast.core, l.design);
            }
        }
    }

    void aLongUnbrokenWordWrapsAndReadsAsWritten() {
        const std::string word(5000, 'x');
        qtui::HelpTopicView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.ShowTopic(Book("Before " + word + " after {w|other}{w|other}."), 0);
        QString text = view.toPlainText();
        text.remove(QChar(0x200B));  // the break opportunities, which show as nothing
        QCOMPARE(text, QString::fromStdString("Page\nBefore " + word + " after ww."));
        QCOMPARE(view.horizontalScrollBar()->maximum(), 0);
        const QTextBlock paragraph = view.document()->begin().next();
        QVERIFY(paragraph.layout()->lineCount() > 10);
    }

    void buildingAPageGrowsInProportionToItsLinks() {
        const long long small = LayoutWork(10000);
        const long long large = LayoutWork(40000);
        // At least every character once.
        QVERIFY2(small >= 10000, QByteArray::number(small));
        // Four times the links: four times the work, not sixteen.
        QVERIFY2(large <= 5 * small, QByteArray::number(small) + " for 10,000 links, " +
                                         QByteArray::number(large) + " for 40,000");
    }
};

QTEST_MAIN(HelpTopicViewTest)
#include "HelpTopicViewTest.moc"
