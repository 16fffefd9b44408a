// The texts of the program's windows, measured over their pixels, in the palette the desktop
// gives the program: Qt's own light palette, or (NOMVEX_TEST_PALETTE=darker, with the
// environment that CMake sets for that run) qt6ct's "darker" scheme with the Fusion style, as
// a user who picked it in qt6ct has it. No palette is set here: the program takes the
// desktop's at start, as main() does.

#include "tests/app/ProgramFixture.h"
#include "tests/platform/qt/support/TextContrast.h"

#include "controls/button/XpBs.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtLabel.h"
#include "platform/qt/controls/QtMenu.h"
#include "platform/qt/controls/QtTextBox.h"
#include "platform/qt/forms/Application.h"
#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/hosting/QtControlHost.h"

#include <QApplication>
#include <QGroupBox>
#include <QProxyStyle>
#include <QStyle>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace nomvex;

namespace {

// An unset variable, or any other value, means the light palette. The null check must come first,
// since a std::string cannot be made from a null pointer.
bool Darker() {
    const char* palette = std::getenv("NOMVEX_TEST_PALETTE");
    return palette != nullptr && std::string(palette) == "darker";
}

// Paints the widget and its children into an image, so other windows lying over it do not show.
QImage Grab(QWidget* widget) {
    return widget->grab().toImage();
}

// Hues lie on a circle, so the shorter way round counts. Hues of 0.98 and 0.01 are 0.97 * 360 =
// 349.2 degrees apart one way and 10.8 the other; the result is 10.8.
double HueDistance(const QColor& a, const QColor& b) {
    const double d = std::abs(a.hslHueF() - b.hslHueF()) * 360;
    return std::min(d, 360 - d);
}

// The message of a failed check: a ratio of 4.5 is written as "4.50:1", followed by the text's
// core colour as hex and the number of pixels taken for text.
QByteArray Told(const char* what, const test::TextContrast& c) {
    return QByteArray(what) + ": " + QByteArray::number(c.ratio, 'f', 2) + ":1, core " +
           c.core.name().toLatin1() + ", " + QByteArray::number(c.textPixels) + " pixels";
}

}  // namespace

// Contrast is measured in two ways: by comparing a grab with the text to one without it, or from a
// single image where the text lies on a plain ground. In both cases the number of text pixels is
// checked before the ratio, because a ratio says nothing if hardly any text was found.
class ReadableTextTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the look is in place before any window is
    // made. If a check here fails, the tests are not run.
    void initTestCase() {
        qtui::ApplyDesktopLook();
        if (Darker()) {
            // The scheme reached the program: else every check below would be of the light one.
            QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x22, 0x20, 0x20));
            QCOMPARE(QApplication::palette().color(QPalette::Highlight), QColor(0x12, 0x60, 0x8a));
            // qt6ct wraps the style it names in a proxy of its own.
            QStyle* style = QApplication::style();
            // One proxy is taken off at most. A style that is not wrapped is compared as it is.
            if (auto* proxy = qobject_cast<QProxyStyle*>(style)) {
                style = proxy->baseStyle();
            }
            QCOMPARE(style->name().toLower(), QStringLiteral("fusion"));
        }
    }

    void thePromptAfterARunReadsAtFourAndAHalfToOneInTheHighlightsHue() {
        test::ProgramFixture f;
        // The file is written before the window is shown, so that there is something in the
        // current folder to rename.
        f.folder.Write("IMG_0001.JPG");
        QVERIFY2(f.ShowMain(), f.error.c_str());
        auto* prompt = f.Control<qtui::QtLabel>("Label1");
        // Grabbed before the run changes the caption, to serve as the ground that the later grab
        // is compared with.
        const QImage before = Grab(prompt);
        f.Control<qtui::QtTextBox>("Text1")->SetText("walk");
        // Triggers the menu item's action, the same signal a user's choice of the item would give.
        f.Control<qtui::QtMenu>("mnurename")->Action()->trigger();
        QTRY_COMPARE(prompt->Caption(), std::string("See a list of the renamed files?"));
        const auto contrast = test::MeasureText(Grab(prompt), before);
        QVERIFY2(contrast.textPixels > 100, Told("prompt", contrast));
        QVERIFY2(contrast.ratio >= 4.5, Told("prompt", contrast));
        // The scheme's highlight, darker or lighter: not some other colour.
        const QColor highlight = QApplication::palette().color(QPalette::Highlight);
        // The core is the colour measured for the text itself. Only its hue is compared, within 5
        // degrees, so it may be made darker or lighter to reach the ratio above.
        QVERIFY2(HueDistance(contrast.core, highlight) < 5, Told("prompt", contrast));
    }

    void everyOtherTextOfTheMainWindowReads() {
        test::ProgramFixture f;
        f.folder.Write("IMG_0001.JPG");
        QVERIFY2(f.ShowMain(), f.error.c_str());
        f.Control<qtui::QtTextBox>("Text1")->SetText("walk");
        f.Control<qtui::QtMenu>("mnurename")->Action()->trigger();
        QWidget* open = qtui::FindHosted(f.Main(), "buttonopen");
        // The grab must wait for the button to be enabled after the run; otherwise it could be
        // measured in its disabled look. The cast relies on buttonopen being an XpBs, the kind the
        // program demands of it.
        QTRY_VERIFY(
            static_cast<controls::XpBs&>(qtui::FindHosted(f.Main(), "buttonopen")->Control())
                .Enabled());
        // One image serves all the texts, so every area below has to be given in the client area's
        // coordinates.
        const QImage window = Grab(f.Main().Client());
        const auto place = [&](const char* name) {
            QWidget* w = f.Control<QWidget>(name);
            return QRect(w->mapTo(f.Main().Client(), QPoint(0, 0)), w->size());
        };
        // A frame's caption: in the gap of its line, from 8 pixels in, on the band above it.
        const auto caption = [&](const char* name) {
            auto* frame = f.Control<QGroupBox>(name);
            const QFontMetrics metrics(frame->font());
            // Starts one pixel before the text and ends one after it. A title 40 pixels wide takes
            // 8 to 47, and the area 7 to 48, which is 42 wide.
            return QRect(place(name).topLeft() + QPoint(7, 0),
                         QSize(metrics.horizontalAdvance(frame->title()) + 2, metrics.height()));
        };
        struct Text {
            const char* what;
            QRect area;
        };
        // The areas are drawn in from the controls' edges to keep borders from being taken for
        // text. The combo boxes lose 22 pixels on the right, where the arrow is.
        const Text texts[] = {
            {"Frame1", caption("Frame1")},
            {"Frame2", caption("Frame2")},
            {"Frame3", caption("Frame3")},
            {"File1", place("File1").adjusted(3, 3, -3, -3)},
            {"Text1", place("Text1").adjusted(3, 3, -3, -3)},
            {"Dir1", place("Dir1").adjusted(3, 3, -3, -3)},
            {"Combo1", place("Combo1").adjusted(3, 3, -22, -3)},
            {"Drive1", place("Drive1").adjusted(3, 3, -22, -3)},
            {"buttonopen", QRect(open->mapTo(f.Main().Client(), QPoint(0, 0)), open->size())
                               .adjusted(4, 4, -4, -4)},
        };
        for (const auto& text : texts) {
            const auto contrast = test::MeasureTextOnPlain(window, text.area);
            // The limit is lower than for the prompt because some of these texts are only a short
            // word or two.
            QVERIFY2(contrast.textPixels > 20, Told(text.what, contrast));
            QVERIFY2(contrast.ratio >= 4.5, Told(text.what, contrast));
        }
    }

    void theSplashWindowsTextsReadOverItsPicture() {
        test::ProgramFixture f;
        QVERIFY2(f.program, f.error.c_str());
        QVERIFY(f.program->Start());
        qtui::QtForm& splash = f.program->Splash().Form();
        QVERIFY(QTest::qWaitForWindowExposed(splash.Widget()));
        for (const char* name : {"Label1", "Label2", "Label3", "Label5", "Label6"}) {
            auto* label = splash.Find<qtui::QtLabel>(name);
            const QRect area(label->mapTo(splash.Client(), QPoint(0, 0)), label->size());
            // Grabbed from the client area, not from the label, so that the picture behind the
            // label is in the image. Hiding the label then gives the same area without its text,
            // and the two images differ only there.
            const QImage with = splash.Client()->grab(area).toImage();
            label->hide();
            const QImage without = splash.Client()->grab(area).toImage();
            // Shown again before the next label is measured, so that each is taken from the whole
            // window.
            label->show();
            const auto contrast = test::MeasureText(with, without);
            QVERIFY2(contrast.textPixels > 20, Told(name, contrast));
            QVERIFY2(contrast.ratio >= 4.5, Told(name, contrast));
        }
    }

    void theAboutWindowsTextsRead() {
        test::ProgramFixture f;
        QVERIFY2(f.ShowMain(), f.error.c_str());
        qtui::QtForm& about = f.program->About()->Form();
        struct Measured {
            const char* what;
            test::TextContrast contrast;
        };
        std::vector<Measured> texts;
        // Queued before the key is pressed, because keyClick does not return while the About
        // window is up; this handler runs inside that wait. It captures by reference, which holds
        // since the locals outlive the key press.
        QTimer::singleShot(0, [&] {
            // Measured while the window is up, which it is until the end of this handler.
            if (QTest::qWaitForWindowExposed(about.Widget())) {
                const QImage window = Grab(about.Client());
                // The widget's area in the client's coordinates, drawn in by the given number of
                // pixels on each side.
                const auto place = [&](QWidget* w, int in) {
                    return QRect(w->mapTo(about.Client(), QPoint(0, 0)), w->size())
                        .adjusted(in, in, -in, -in);
                };
                texts.push_back(
                    {"Command2", test::MeasureTextOnPlain(
                                     window, place(qtui::FindHosted(about, "Command2"), 4))});
                for (const char* label : {"Label2", "Label3"}) {
                    texts.push_back(
                        {label, test::MeasureTextOnPlain(
                                    window, place(about.Find<qtui::QtLabel>(label), 2))});
                }
            }
            // Outside the if on purpose: the window must be closed even if it was never exposed,
            // or the key press below would not return. For the same reason the handler makes no
            // checks, since a failing QVERIFY would leave it before this line.
            about.Widget()->close();
        });
        QTest::keyClick(f.Main().Widget(), Qt::Key_F4);  // returns once it is closed
        // The button and the two labels make three. An empty list means the window was not exposed
        // in time, and the loop below would then pass without checking anything.
        QCOMPARE(texts.size(), std::size_t{3});
        for (const auto& text : texts) {
            QVERIFY2(text.contrast.textPixels > 20, Told(text.what, text.contrast));
            QVERIFY2(text.contrast.ratio >= 4.5, Told(text.what, text.contrast));
        }
    }
};

QTEST_MAIN(ReadableTextTest)
#include "ReadableTextTest.moc"
