// Pictures with a larger size, as the windows show them on the screen's device pixels. Run at
// one, one and a half and two device pixels to the pixel (QT_SCALE_FACTOR).

#include "platform/qt/controls/PictureSizes.h"
#include "platform/qt/controls/QtImage.h"
#include "platform/qt/controls/QtImageList.h"
#include "platform/qt/forms/FormWindow.h"
#include "platform/qt/forms/PictureSource.h"

#include <QTest>

#include <algorithm>
#include <functional>

using namespace nomvex;

namespace {

constexpr QRgb kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u;

// The picture: 8 x 6, red. Its larger picture: 16 x 12, blue and green in a checkerboard of
// single pixels, which no enlargement of the red one makes.
QImage One() {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(kRed);
    return image;
}

QImage Two() {
    QImage image(16, 12, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, (x + y) % 2 ? kBlue : kGreen);
        }
    }
    return image;
}

// The pixels alone, whatever ratio the image is marked with.
QImage Rgb(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1);
    return pixels;
}

}  // namespace

class PictureSizesTest : public QObject {
    Q_OBJECT

    double ratio = 1;

    // What a widget showing the picture shows, at the screen's device pixels.
    void CheckShown(QWidget& widget, bool larger) {
        widget.resize(8, 6);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const QImage shown = Rgb(widget.grab().toImage());
        QCOMPARE(shown.size(), QSize(qRound(8 * ratio), qRound(6 * ratio)));
        if (!larger || ratio == 1) {
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    QCOMPARE(shown.pixel(x, y), kRed);
                }
            }
        } else if (ratio == 2) {
            QCOMPARE(shown, Two());
        } else {
            // Reduced from the larger: blue and green mixed, no red in it.
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    QCOMPARE(qRed(shown.pixel(x, y)), 0);
                    QVERIFY(qGreen(shown.pixel(x, y)) + qBlue(shown.pixel(x, y)) > 200);
                }
            }
        }
    }

private slots:
    void initTestCase() {
        QWidget probe;
        ratio = probe.devicePixelRatioF();
        qInfo("device pixels to the pixel: %g", ratio);
    }

    void eachWidgetDrawsThePictureForTheScreen_data() {
        QTest::addColumn<bool>("larger");
        QTest::newRow("with a larger picture") << true;
        QTest::newRow("without one, the picture itself") << false;
    }
    void eachWidgetDrawsThePictureForTheScreen() {
        QFETCH(bool, larger);
        const qtui::PictureSizes picture(One(), larger ? Two() : QImage());
        qtui::FormClient client;
        client.SetPicture(picture);
        CheckShown(client, larger);
        qtui::QtImage image;
        image.SetPicture(picture);
        CheckShown(image, larger);
        qtui::QtImage stretched;
        stretched.SetStretch(true);
        stretched.SetPicture(picture);
        CheckShown(stretched, larger);
        // A toolbar's button takes an icon, from which Qt chooses by the device's pixels.
        const QImage icon = Rgb(picture.Icon().pixmap(QSize(8, 6), 2.0).toImage());
        QCOMPARE(icon, larger ? Two() : One());
        QCOMPARE(Rgb(picture.Icon().pixmap(QSize(8, 6), 1.0).toImage()), One());
    }

    void theChoiceFollowsTheRatio() {
        const qtui::PictureSizes picture(One(), Two());
        QCOMPARE(picture.For(1).size(), QSize(8, 6));
        QCOMPARE(picture.For(1.25).size(), QSize(16, 12));
        QCOMPARE(picture.For(1.25).devicePixelRatio(), 2.0);
        QCOMPARE(picture.For(2).deviceIndependentSize(), QSizeF(8, 6));
        QCOMPARE(picture.For(3).size(), QSize(16, 12));
        QCOMPARE(qtui::PictureSizes(One()).For(2).size(), QSize(8, 6));
    }

    // A window's icon holds the program's icon sizes up to 64 pixels times the ratio, rounded
    // up: 16 to 64 at 1, and 128 too at 1.5 and 2 (the icon file holds 16 to 256).
    void aWindowsIconHoldsTheSizesTheRatioWants() {
        const qtui::PictureSource assets(QStringLiteral(NOMVEX_ASSETS));
        std::string why;
        const QIcon icon = assets.ReadIcon("icons/nomvex.ico", why);
        QList<QSize> expected{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
        if (ratio > 1) {
            expected.append({128, 128});
        }
        QList<QSize> sizes = icon.availableSizes();
        std::sort(sizes.begin(), sizes.end(),
                  [](const QSize& a, const QSize& b) { return a.width() < b.width(); });
        QCOMPARE(sizes, expected);
    }

    // An image list of another size brings both to it: the larger to twice its size.
    void anImageListScalesBothSizes() {
        qtui::QtImageList list(QSize(4, 3));
        list.Add(qtui::PictureSizes(One(), Two()));
        list.Add(One());
        QCOMPARE(list.Image(1).size(), QSize(4, 3));
        QCOMPARE(list.Sizes(1).For(2).size(), QSize(8, 6));
        QCOMPARE(list.Sizes(1).For(2).devicePixelRatio(), 2.0);
        QVERIFY(!list.Sizes(2).HasLarger());
        QCOMPARE(qRed(list.Image(1).pixel(1, 1)), 255);
        QCOMPARE(qRed(list.Sizes(1).For(2).pixel(1, 1)), 0);
    }
};

QTEST_MAIN(PictureSizesTest)
#include "PictureSizesTest.moc"
