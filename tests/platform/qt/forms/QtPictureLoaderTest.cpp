// Picture files as descriptions and the preview tool name them: which become bitmaps and
// which icons, and which image of an ICO is taken.

#include "platform/gdi/Gdi.h"
#include "platform/qt/forms/PictureSource.h"
#include "platform/qt/forms/QtPictureLoader.h"

#include "tests/support/TempFolder.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

#include <string>

using namespace nomvex;
using Type = forms::Picture::Type;

class QtPictureLoaderTest : public QObject {
    Q_OBJECT

    // A 4 x 4 red image, with the pixel (0, 0) of the alpha given.
    static QImage Red(int alpha) {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(qRgba(255, 0, 0, 255));
        image.setPixel(0, 0, qRgba(0, 0, 255, alpha));
        return image;
    }

private slots:
    void filesBecomeBitmapsOrIconsByTheirContent() {
        test::TempFolder folder;
        const auto save = [&](const QImage& image, const char* name, const char* format) {
            QVERIFY(image.save(QString::fromStdString(folder.PathOf(name)), format));
        };
        save(Red(255).convertToFormat(QImage::Format_RGB32), "opaque.png", "PNG");
        save(Red(0), "holes.png", "PNG");
        save(Red(200), "faint.png", "PNG");  // no pixel less than half opaque
        save(Red(0), "holes.bmp", "BMP");
        save(Red(255), "red.jpg", "JPEG");
        save(Red(255), "png-named.ico", "PNG");  // the content decides, not the name
        qtui::PictureSource source(QString::fromStdString(folder.Path()));
        qtui::QtPictureLoader loader(source);

        struct Case {
            const char* name;
            Type type;
        };
        for (const Case& c : {Case{"opaque.png", Type::Bitmap}, Case{"holes.png", Type::Icon},
                              Case{"faint.png", Type::Bitmap}, Case{"holes.bmp", Type::Bitmap},
                              Case{"red.jpg", Type::Bitmap}, Case{"png-named.ico", Type::Bitmap}}) {
            std::string error;
            const auto picture = loader.Load(c.name, error);
            QVERIFY2(picture, error.c_str());
            QVERIFY2(picture->GetType() == c.type, c.name);
            QCOMPARE(picture->Width(), forms::PixelsToHimetric(4));
        }

        // An icon's transparency is its mask; the image is black there.
        std::string error;
        const auto icon = loader.Load("holes.png", error);
        gdi::ICONINFO info;
        QVERIFY(gdi::GetIconInfo(icon->Icon(), &info));
        QCOMPARE(info.hbmMask->Value(0, 0), 1u);
        QCOMPARE(info.hbmMask->Value(1, 0), 0u);
        QCOMPARE(info.hbmColor->ColorAt(0, 0), gdi::RGB(0, 0, 0));
        QCOMPARE(info.hbmColor->ColorAt(1, 0), gdi::RGB(255, 0, 0));
        // A bitmap drops it.
        const auto bitmap = loader.Load("holes.bmp", error);
        QVERIFY(bitmap && bitmap->Bitmap());

        QVERIFY(!loader.Load("missing.png", error));
        QVERIFY(error.find("missing.png") != std::string::npos);
    }

    // A picture's larger size is the file of the same name with "@2x" before its extension,
    // exactly twice as wide and high; a picture without one is still a picture.
    void aPictureIsReadWithItsLargerSizeWhereThereIsOne() {
        test::TempFolder folder;
        const auto save = [&](int side, const char* name) {
            QVERIFY(Red(255)
                        .scaled(side, side)
                        .save(QString::fromStdString(folder.PathOf(name)), "PNG"));
        };
        folder.MakeFolder("toolbar");
        save(4, "toolbar/both.png");
        save(8, "toolbar/both@2x.png");
        save(4, "alone.png");
        save(4, "wrong.png");
        save(6, "wrong@2x.png");
        save(4, "damaged.png");
        folder.Write("damaged@2x.png", "not a picture");
        const qtui::PictureSource source(QString::fromStdString(folder.Path()));

        struct Case {
            const char* name;
            bool read;
            bool larger;
            const char* why;  // a part of the reason a picture is not read
        };
        for (const Case& c :
             {Case{"toolbar/both.png", true, true, ""}, Case{"alone.png", true, false, ""},
              Case{"wrong.png", false, false, "wrong@2x.png is not twice the size"},
              Case{"damaged.png", false, false, "damaged@2x.png cannot be read"},
              Case{"missing.png", false, false, "missing.png"}}) {
            std::string why;
            const qtui::PictureSizes sizes = source.ReadSizes(c.name, why, true);
            QVERIFY2(sizes.IsNull() != c.read, c.name);
            QVERIFY2(sizes.HasLarger() == c.larger, c.name);
            QVERIFY2(why.find(c.why) != std::string::npos,
                     (std::string(c.name) + ": " + why).c_str());
            if (c.read) {
                QCOMPARE(sizes.Size(), QSize(4, 4));
            }
        }

        std::string why;
        QVERIFY(!source.ReadSizes("toolbar/both.png", why, false).HasLarger());
        // Where a screen has more device pixels to the pixel (the test runs at 1 and at 2), a
        // control's bitmap picture carries the larger one, and a larger one that cannot be
        // read fails the picture, as it fails a window's; elsewhere neither is read.
        const bool dense = qGuiApp->devicePixelRatio() > 1;
        QCOMPARE(qtui::PictureSource::LargerWanted(), dense);
        qtui::QtPictureLoader loader(source);
        std::string error;
        const auto picture = loader.Load("toolbar/both.png", error);
        QVERIFY2(picture, error.c_str());
        QCOMPARE(picture->Bitmap()->Width(), 4);
        QCOMPARE(static_cast<bool>(picture->Larger()), dense);
        if (dense) {
            QCOMPARE(picture->Larger()->Width(), 8);
        }
        QVERIFY(!loader.Load("alone.png", error)->Larger());
        QCOMPARE(static_cast<bool>(loader.Load("damaged.png", error)), !dense);
        if (dense) {
            QVERIFY2(error.find("damaged@2x.png") != std::string::npos, error.c_str());
        }

        QCOMPARE(qtui::PictureSource::LargerOf("toolbar/rename.png"), "toolbar/rename@2x.png");
        QCOMPARE(qtui::PictureSource::LargerOf("a.b.jpg"), "a.b@2x.jpg");
        QCOMPARE(qtui::PictureSource::LargerOf("old.v2/name"), "old.v2/name@2x");
    }

    // The program's icon holds 16, 24, 32, 48, 64, 128 and 256 pixels, the smallest first.
    void anIcoGivesItsImageNearestThirtyTwoPixels() {
        qtui::PictureSource assets(QStringLiteral(NOMVEX_ASSETS));
        qtui::QtPictureLoader loader(assets);
        std::string error;
        const auto icon = loader.Load("icons/nomvex.ico", error);
        QVERIFY2(icon, error.c_str());
        QCOMPARE(icon->GetType(), Type::Icon);
        QCOMPARE(icon->Icon()->Width(), 32);
        QCOMPARE(icon->Icon()->Height(), 32);
        QCOMPARE(icon->Width(), forms::PixelsToHimetric(32));

        // The same pixels as the 32-pixel picture beside it, with its transparent corner out.
        const QImage png(QStringLiteral(NOMVEX_ASSETS "/icons/nomvex-32.png"));
        QVERIFY(!png.isNull() && qAlpha(png.pixel(0, 0)) == 0);
        gdi::ICONINFO info;
        gdi::GetIconInfo(icon->Icon(), &info);
        QCOMPARE(info.hbmMask->Value(0, 0), 1u);
        QCOMPARE(info.hbmMask->Value(16, 16), 0u);
        const QRgb middle = png.pixel(16, 16);
        QCOMPARE(info.hbmColor->ColorAt(16, 16),
                 gdi::RGB(qRed(middle), qGreen(middle), qBlue(middle)));
    }
};

QTEST_MAIN(QtPictureLoaderTest)
#include "QtPictureLoaderTest.moc"
