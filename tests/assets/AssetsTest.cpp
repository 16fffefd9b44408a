// The committed pictures, as the program reads them.

#include "platform/qt/forms/Twips.h"
#include "tests/platform/qt/support/TextContrast.h"

#include <QImageReader>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace nomvex;

namespace {

// NOMVEX_ASSETS is joined to "/" at compile time, so it has to be a string literal. The path is
// read as Latin-1.
QString Asset(const char* path) {
    return QStringLiteral(NOMVEX_ASSETS "/") + QString::fromLatin1(path);
}

// Whether a picture has real transparency: clear corners and an opaque middle.
bool ClearAroundOpaqueMiddle(const QImage& image) {
    // Five pixels decide: the four corners must be wholly clear and the middle, (16, 16) in a 32 x
    // 32 picture, wholly opaque. A picture that failed to load has no alpha channel, so the test
    // is false before any pixel is read.
    const int w = image.width(), h = image.height();
    return image.hasAlphaChannel() && qAlpha(image.pixel(0, 0)) == 0 &&
           qAlpha(image.pixel(w - 1, 0)) == 0 && qAlpha(image.pixel(0, h - 1)) == 0 &&
           qAlpha(image.pixel(w - 1, h - 1)) == 0 && qAlpha(image.pixel(w / 2, h / 2)) == 255;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the table whose rows the
// slot of the same name then fetches one by one.
class AssetsTest : public QObject {
    Q_OBJECT

private slots:
    // The splash window's labels lie over the shared background in their own colours and
    // without a background of their own; every pixel under each label must give its text a
    // contrast of at least 4.5:1.
    void theSplashTextsStandOutFromTheBackground_data() {
        QTest::addColumn<QRect>("place");  // twips: left, top, width, height
        QTest::addColumn<QRgb>("text");
        QTest::addColumn<int>("scale");  // the background's own, or its larger one's
        const QRgb purple = qRgb(192, 0, 192), orange = qRgb(255, 128, 0);
        for (int scale : {1, 2}) {
            // Returns the row by reference so that the values can be streamed into it in column
            // order: place, text, scale.
            const auto row = [scale](const char* name) -> QTestData& {
                return QTest::addRow("%s at %dx", name, scale);
            };
            // The top lies above the picture's edge, so the test clips this label to the
            // background before reading pixels.
            row("Label1, the maker") << QRect(3110, -50, 2655, 615) << purple << scale;
            row("Label2, the product") << QRect(3120, 600, 1575, 255) << orange << scale;
            row("Label3, the rights") << QRect(3120, 840, 2895, 255) << orange << scale;
            row("Label5, the address") << QRect(3120, 1080, 1935, 255) << orange << scale;
            row("Label6, loading") << QRect(3840, 2400, 1935, 255) << orange << scale;
        }
    }
    void theSplashTextsStandOutFromTheBackground() {
        QFETCH(QRect, place);
        QFETCH(QRgb, text);
        QFETCH(int, scale);
        QImageReader reader(
            Asset(scale == 1 ? "backgrounds/nomvex.jpg" : "backgrounds/nomvex@2x.jpg"));
        // The format is asked before read(), since the reader may not be able to tell it
        // afterwards.
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage background = reader.read();
        QCOMPARE(background.size(), QSize(401, 200) * scale);
        // The place is converted once at the background's own size and then multiplied, so at
        // scale 2 the label covers exactly the doubled pixels of scale 1, with no second rounding.
        const QRect pixels =
            qtui::PlaceToPixels({place.x(), place.y(), place.width(), place.height()});
        const QRect label =
            QRect(pixels.topLeft() * scale, pixels.size() * scale) & background.rect();
        // An empty rectangle would skip the loops, leave worst at 21 and pass without looking at a
        // pixel.
        QVERIFY(!label.isEmpty());
        // 21:1, black on white, is the highest contrast there is, so the first lower ratio
        // replaces it.
        double worst = 21;
        QPoint at;
        // QRect's bottom() and right() are the last row and column inside it, hence <=.
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x) {
                const double c = test::Ratio(text, background.pixel(x, y));
                if (c < worst) {
                    worst = c;
                    at = {x, y};
                }
            }
        }
        QVERIFY2(
            worst >= 4.5,
            qPrintable(
                QStringLiteral("%1:1 at (%2, %3)").arg(worst, 0, 'f', 2).arg(at.x()).arg(at.y())));
    }

    void theIconComesInEverySizeWithTransparency() {
        // Kept in ascending order, because the sorted widths from the icon file are compared with
        // this list.
        const QList<int> sizes{16, 24, 32, 48, 64, 128, 256};
        for (int size : sizes) {
            const QImage icon(Asset(qPrintable(QStringLiteral("icons/nomvex-%1.png").arg(size))));
            QCOMPARE(icon.size(), QSize(size, size));
            QVERIFY2(ClearAroundOpaqueMiddle(icon), qPrintable(QString::number(size)));
        }
        // The windows' icon file holds them all.
        QImageReader ico(Asset("icons/nomvex.ico"));
        QCOMPARE(ico.imageCount(), sizes.size());
        QList<int> found;
        for (int i = 0; i < ico.imageCount(); ++i) {
            QVERIFY(ico.jumpToImage(i));
            const QImage image = ico.read();
            QVERIFY2(ClearAroundOpaqueMiddle(image), qPrintable(QString::number(image.width())));
            found.append(image.width());
        }
        // The order of pictures within the icon file does not matter. With the counts equal, a
        // size that is missing or there twice fails the comparison.
        std::sort(found.begin(), found.end());
        QCOMPARE(found, sizes);
    }

    void theToolbarPicturesAre32PixelsWithTransparency() {
        for (const char* name : {"toolbar/rename.png", "toolbar/help.png", "toolbar/exit.png"}) {
            const QImage picture(Asset(name));
            QCOMPARE(picture.size(), QSize(32, 32));
            QVERIFY2(ClearAroundOpaqueMiddle(picture), name);
        }
    }

    // Every larger picture is the same picture drawn at twice the size: each 2 x 2 block of
    // it, averaged, is near the pixel of the picture it stands for (colours weighed by their
    // opacity, and the opacity itself), well within what drawing at another size moves, and
    // far from what another or a misplaced drawing gives.
    void eachLargerPictureIsThePictureAtTwiceTheSize_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<double>("mostMean");  // the mean difference over all pixels, of 255
        QTest::addColumn<int>("mostAny");      // the largest difference at any pixel
        QTest::newRow("the background") << "backgrounds/nomvex.jpg" << 6.0 << 160;
        for (const char* name : {"rename", "help", "exit"}) {
            // No difference can exceed 255, so for these pictures the mean alone decides.
            QTest::addRow("toolbar %s", name)
                << QStringLiteral("toolbar/%1.png").arg(QLatin1String(name)) << 12.0 << 255;
        }
        for (const char* look :
             {"master", "blue", "bluemet", "goldmet", "grmet", "greymet", "orangemet", "redmet"}) {
            for (int element = 0; element < 3; ++element) {
                QTest::addRow("progress %s-%d", look, element)
                    << QStringLiteral("progress/%1-%2.png").arg(QLatin1String(look)).arg(element)
                    << 4.0 << 24;
            }
        }
        // Zero for both leaves no room: each block must average to exactly its pixel.
        QTest::newRow("progress blank") << "progress/blank.png" << 0.0 << 0;
        QTest::newRow("progress frame") << "progress/img.png" << 2.0 << 60;
    }
    void eachLargerPictureIsThePictureAtTwiceTheSize() {
        QFETCH(QString, path);
        QFETCH(double, mostMean);
        QFETCH(int, mostAny);
        const QImage one = QImage(Asset(qPrintable(path))).convertToFormat(QImage::Format_ARGB32);
        const int dot = path.lastIndexOf(QLatin1Char('.'));
        const QString largerPath = path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
        const QImage two =
            QImage(Asset(qPrintable(largerPath))).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!two.isNull(), qPrintable(largerPath));
        // Also keeps the loops below in range, and fails if the smaller picture did not load, as
        // its size is then 0 x 0; so the division for the mean never meets zero pixels.
        QCOMPARE(two.size(), one.size() * 2);
        if (path.startsWith(QLatin1String("toolbar/"))) {
            QVERIFY(ClearAroundOpaqueMiddle(two));
        }
        double sum = 0;
        int worst = 0;
        for (int y = 0; y < one.height(); ++y) {
            for (int x = 0; x < one.width(); ++x) {
                const QRgb p = one.pixel(x, y);
                // Colours are weighed by opacity so that the colour hidden in clear pixels does
                // not count. Two opaque pixels of red 200 and two clear ones give alpha 127.5 and
                // red 2 * 200 * 255 / 1020 = 100; a pixel of red 200 at alpha 128 weighs 100.4, so
                // they differ by about 0.5 at most.
                double alpha = 0, channels[3] = {0, 0, 0};
                for (int dy = 0; dy < 2; ++dy) {
                    for (int dx = 0; dx < 2; ++dx) {
                        const QRgb q = two.pixel(2 * x + dx, 2 * y + dy);
                        alpha += qAlpha(q) / 4.0;
                        channels[0] += qRed(q) * qAlpha(q) / (4.0 * 255);
                        channels[1] += qGreen(q) * qAlpha(q) / (4.0 * 255);
                        channels[2] += qBlue(q) * qAlpha(q) / (4.0 * 255);
                    }
                }
                const double a = qAlpha(p) / 255.0;
                const double d[4] = {
                    std::abs(alpha - qAlpha(p)), std::abs(channels[0] - qRed(p) * a),
                    std::abs(channels[1] - qGreen(p) * a), std::abs(channels[2] - qBlue(p) * a)};
                for (double v : d) {
                    // The four differences, opacity and three colours, count a quarter each in the
                    // mean, while worst takes the largest single one, rounded: 24.4 still passes a
                    // limit of 24.
                    sum += v / 4;
                    worst = std::max(worst, static_cast<int>(std::lround(v)));
                }
            }
        }
        const double mean = sum / (one.width() * one.height());
        QVERIFY2(mean <= mostMean && worst <= mostAny,
                 qPrintable(QStringLiteral("mean %1, worst %2").arg(mean).arg(worst)));
    }
};

// The class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(AssetsTest)
#include "AssetsTest.moc"
