// The committed pictures, as the program reads them.

#include "platform/qt/forms/Twips.h"

#include <QImageReader>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace nomvex;

namespace {

QString Asset(const char* path) {
    return QStringLiteral(NOMVEX_ASSETS "/") + QString::fromLatin1(path);
}

// WCAG 2 relative luminance of an sRGB colour.
double Luminance(QRgb rgb) {
    const auto channel = [](int v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Whether a picture has real transparency: clear corners and an opaque middle.
bool ClearAroundOpaqueMiddle(const QImage& image) {
    const int w = image.width(), h = image.height();
    return image.hasAlphaChannel() && qAlpha(image.pixel(0, 0)) == 0 &&
           qAlpha(image.pixel(w - 1, 0)) == 0 && qAlpha(image.pixel(0, h - 1)) == 0 &&
           qAlpha(image.pixel(w - 1, h - 1)) == 0 && qAlpha(image.pixel(w / 2, h / 2)) == 255;
}

}  // namespace

class AssetsTest : public QObject {
    Q_OBJECT

private slots:
    // The splash window's labels lie over the shared background in their own colours and
    // without a background of their own; every pixel under each label must give its text a
    // contrast of at least 4.5:1.
    void theSplashTextsStandOutFromTheBackground_data() {
        QTest::addColumn<QRect>("place");  // twips: left, top, width, height
        QTest::addColumn<QRgb>("text");
        const QRgb purple = qRgb(192, 0, 192), orange = qRgb(255, 128, 0);
        QTest::newRow("Label1, the maker") << QRect(3110, -50, 2655, 615) << purple;
        QTest::newRow("Label2, the product") << QRect(3120, 600, 1575, 255) << orange;
        QTest::newRow("Label3, the rights") << QRect(3120, 840, 2895, 255) << orange;
        QTest::newRow("Label5, the address") << QRect(3120, 1080, 1935, 255) << orange;
        QTest::newRow("Label6, loading") << QRect(3840, 2400, 1935, 255) << orange;
    }
    void theSplashTextsStandOutFromTheBackground() {
        QFETCH(QRect, place);
        QFETCH(QRgb, text);
        QImageReader reader(Asset("backgrounds/nomvex.jpg"));
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage background = reader.read();
        QCOMPARE(background.size(), QSize(401, 200));
        const QRect label =
            qtui::PlaceToPixels({place.x(), place.y(), place.width(), place.height()}) &
            background.rect();
        QVERIFY(!label.isEmpty());
        double worst = 21;
        QPoint at;
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x) {
                const double c = Contrast(text, background.pixel(x, y));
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
};

QTEST_MAIN(AssetsTest)
#include "AssetsTest.moc"
