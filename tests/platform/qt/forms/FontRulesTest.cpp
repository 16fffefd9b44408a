// The program's face rules, as the program loads them: before the application exists.

#include "platform/forms/description/Settings.h"
#include "platform/forms/objects/FontObject.h"
#include "platform/gdi/Gdi.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/forms/FontFromDescription.h"
#include "platform/qt/forms/FontRules.h"

#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include <cstdio>
#include <string>

using namespace nomvex;

Q_DECLARE_METATYPE(forms::FontDescription)

namespace {

forms::FontDescription Described(const char* name, double points, bool bold, int charset = 1) {
    forms::FontDescription font;
    font.name = name;
    font.size = points;
    font.bold = bold;
    font.weight = bold ? 700 : 400;  // as a description without a weight reads
    font.charset = charset;
    return font;
}

// Qt names no file for a font, but a font file's 'head' table (its checksum and dates) and
// 'name' table single it out: the font Qt draws with came from the file when both match.
bool QtDrawsFrom(const QFont& font, const std::string& file) {
    const QRawFont drawn = QRawFont::fromFont(font);
    const QRawFont fromFile(QString::fromStdString(file), drawn.pixelSize());
    if (!drawn.isValid() || !fromFile.isValid()) {
        return false;
    }
    return drawn.fontTable("head") == fromFile.fontTable("head") &&
           drawn.fontTable("name") == fromFile.fontTable("name");
}

// The characters [from, from + length) of a text as the font lays it out: the faces they are
// drawn from, each with whether it has a glyph for them (glyph 0 is a face's box for a
// missing character).
struct Drawn {
    QString face;
    bool hasGlyph;
};
std::vector<Drawn> LaidOut(const QString& text, const QFont& font, int from, int length) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<Drawn> drawn;
    for (const QGlyphRun& run : layout.glyphRuns(from, length)) {
        for (const quint32 glyph : run.glyphIndexes()) {
            drawn.push_back({run.rawFont().familyName(), glyph != 0});
        }
    }
    return drawn;
}

// Pixels whose channels differ by more than a grey text's antialiasing gives.
int ColouredPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += std::max({c.red(), c.green(), c.blue()}) -
                                 std::min({c.red(), c.green(), c.blue()}) >
                             60
                         ? 1
                         : 0;
        }
    }
    return count;
}

}  // namespace

class FontRulesTest : public QObject {
    Q_OBJECT

private slots:
    void aFaceNameGivesTheSameFileToQtAndTheRasterLayer_data() {
        QTest::addColumn<forms::FontDescription>("font");
        QTest::newRow("splash title") << Described("Tahoma", 27.75, true);
        QTest::newRow("about window") << Described("Tahoma", 8.25, false);
        QTest::newRow("about button") << Described("Tahoma", 8.25, true);
        QTest::newRow("splash and prompt labels") << Described("MS Sans Serif", 8.25, true);
        QTest::newRow("open button") << Described("MS Sans Serif", 8.25, false);
        QTest::newRow("frames") << Described("Verdana", 8.25, false, 162);
        QTest::newRow("no font written") << forms::FontDescription{};
    }
    void aFaceNameGivesTheSameFileToQtAndTheRasterLayer() {
        QFETCH(forms::FontDescription, font);
        const std::string file = forms::FontObject(font).CreateGdiFont()->MatchedFile();
        QVERIFY(!file.empty());
        const QFont qfont = qtui::FontFromDescription(font);
        QVERIFY2(QtDrawsFrom(qfont, file),
                 qPrintable(QStringLiteral("the raster layer draws from %1, Qt with %2 %3")
                                .arg(QString::fromStdString(file),
                                     QRawFont::fromFont(qfont).familyName(),
                                     QRawFont::fromFont(qfont).styleName())));
    }

    // The stock GUI font that controls draw with when given none, and the font a description
    // without one gives a Qt control: both the system's dialog face.
    void theDefaultGuiFaceIsTheSameInBoth() {
        const auto stock = gdi::GetStockObject(gdi::DEFAULT_GUI_FONT);
        const auto* font = dynamic_cast<const gdi::Font*>(stock.get());  // a stock font
        QVERIFY(font);
        QVERIFY(
            QtDrawsFrom(qtui::FontFromDescription(forms::FontDescription{}), font->MatchedFile()));
    }

    // "Tarnwick" in its face must fit the splash's 177-pixel label (2655 twips), in the
    // label's own drawing and as the raster layer measures it.
    void theSplashTitleFitsItsLabel() {
        const auto title = Described("Tahoma", 27.75, true);
        QVERIFY(QFontMetrics(qtui::FontFromDescription(title)).horizontalAdvance("Tarnwick") <=
                177);
        auto dc = gdi::CreateCompatibleDC(nullptr);
        gdi::SelectObject(dc, forms::FontObject(title).CreateGdiFont());
        gdi::SIZE size{};
        QVERIFY(gdi::GetTextExtentPoint32A(dc, "Tarnwick", -1, &size));
        QVERIFY2(size.cx <= 177, qPrintable(QString::number(size.cx)));
    }

    // File names in scripts that none of the substitutes cover come from the fallback faces
    // the rules name, as the file list draws them: the CJK face for the ideographs, the
    // colour emoji face for an emoji, never a face's box; a symbol that a text face has too
    // stays in a text face, the emoji face being the last. The names' Latin letters keep the
    // list's own face.
    void cjkAndEmojiNamesAreDrawnWithGlyphsInTheFileList() {
        test::TempFolder folder;
        const QString cjk = QString::fromUtf8("\xe5\x86\x99\xe7\x9c\x9f.jpg");  // 写真
        const QString emoji = QString::fromUtf8("\xf0\x9f\x8e\x89.jpg");        // 🎉
        const QString symbol = QString::fromUtf8("\xe2\x98\x83.jpg");           // ☃
        const QString boxes = QString::fromUtf8("\xcd\xb8\xcd\xb8.jpg");        // unassigned
        for (const QString& name : {cjk, emoji, symbol, boxes}) {
            folder.Write(name.toStdString());
        }
        QWidget window;
        window.resize(220, 120);
        window.setFont(qtui::FontFromDescription(forms::FontDescription{}));
        auto* list = new qtui::QtFileList("*.jpg", &window);
        list->setGeometry(0, 0, 200, 100);
        list->SetPath(folder.Path());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(list->ListCount(), std::size_t{4});
        const QImage shown = list->viewport()->grab().toImage();
        std::map<QString, QImage> rows;
        for (std::size_t i = 0; i < list->ListCount(); ++i) {
            const QRect row = list->visualRect(list->model()->index(static_cast<int>(i), 0));
            rows[list->ShownText(i)] = shown.copy(row);
        }
        QCOMPARE(rows.size(), std::size_t{4});

        const QFont& font = list->font();
        const QString ownFace = QRawFont::fromFont(font).familyName();
        struct Piece {
            QString name;
            int length;  // UTF-16 units before ".jpg"
            QString face;
        };
        const Piece pieces[] = {{cjk, 2, "WenQuanYi Micro Hei"}, {emoji, 2, "Noto Color Emoji"}};
        for (const Piece& piece : pieces) {
            const auto fallback = LaidOut(piece.name, font, 0, piece.length);
            QVERIFY2(!fallback.empty(), qPrintable(piece.name));
            for (const Drawn& drawn : fallback) {
                QVERIFY2(drawn.hasGlyph, qPrintable(piece.name));
                QCOMPARE(drawn.face, piece.face);
            }
            const auto extension = LaidOut(piece.name, font, piece.length, 4);
            QCOMPARE(extension.size(), std::size_t{4});
            for (const Drawn& drawn : extension) {
                QVERIFY(drawn.hasGlyph);
                QCOMPARE(drawn.face, ownFace);
            }
        }
        const auto snowman = LaidOut(symbol, font, 0, 1);
        QCOMPARE(snowman.size(), std::size_t{1});
        QVERIFY(snowman[0].hasGlyph);
        QVERIFY2(snowman[0].face != "Noto Color Emoji", qPrintable(snowman[0].face));
        // What a name in a script the machine has no face for looks like: boxes.
        const auto missing = LaidOut(boxes, font, 0, 2);
        QVERIFY(!missing.empty() && !missing[0].hasGlyph);

        // A colour face draws in colour; the list's black text, boxes included, in greys.
        QVERIFY(ColouredPixels(rows[emoji]) > 20);
        QCOMPARE(ColouredPixels(rows[cjk]), 0);
        QCOMPARE(ColouredPixels(rows[symbol]), 0);
        QCOMPARE(ColouredPixels(rows[boxes]), 0);
        // The ideographs are drawn, not boxed: their row differs from the boxes' row.
        QVERIFY(rows[cjk] != rows[boxes]);
    }

    // Checked before anything is loaded, so the application may exist already.
    void aMissingOrBrokenRuleFileIsAnError() {
        test::TempFolder folder;
        folder.Write("broken.conf", "<fontconfig><alias><family>Tahoma");
        for (const std::string& file :
             {folder.PathOf("missing.conf"), folder.PathOf("broken.conf")}) {
            std::string why;
            QVERIFY(!qtui::UseFontRules(file, why));
            QVERIFY2(why.find(file) != std::string::npos, why.c_str());
        }
    }
};

int main(int argc, char** argv) {
    std::string why;
    if (!qtui::UseFontRules(NOMVEX_FONT_RULES, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    QApplication application(argc, argv);
    FontRulesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FontRulesTest.moc"
