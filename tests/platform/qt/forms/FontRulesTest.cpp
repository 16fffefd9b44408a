// The program's face rules, as the program loads them: before the application exists.

#include "platform/forms/description/Settings.h"
#include "platform/forms/objects/FontObject.h"
#include "platform/gdi/Gdi.h"
#include "platform/qt/forms/FontFromDescription.h"
#include "platform/qt/forms/FontRules.h"

#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QFontMetrics>
#include <QRawFont>
#include <QTest>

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
