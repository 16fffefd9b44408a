// The windows' JPEG pictures, read through libjpeg without Qt's image plugins: the pixels
// Qt's own JPEG reader gives for the same file, and damaged files refused with their cause.

#include "platform/qt/forms/JpegReader.h"
#include "platform/qt/forms/PictureSource.h"

#include "tests/support/TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTest>

#include <fstream>
#include <sstream>
#include <string>

using namespace nomvex;

namespace {

const QString kBackground = QStringLiteral(NOMVEX_ASSETS "/backgrounds/nomvex.jpg");

QByteArray BytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The image as Qt's own JPEG reader gives it, as 32-bit RGB.
QImage AsQtReadsIt(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// The first pixel where two images differ, or "" when they are the same.
QString FirstDifference(const QImage& ours, const QImage& qts) {
    if (ours.size() != qts.size()) {
        return QStringLiteral("sizes %1x%2 and %3x%4")
            .arg(ours.width())
            .arg(ours.height())
            .arg(qts.width())
            .arg(qts.height());
    }
    for (int y = 0; y < ours.height(); ++y) {
        for (int x = 0; x < ours.width(); ++x) {
            if (ours.pixel(x, y) != qts.pixel(x, y)) {
                return QStringLiteral("(%1, %2): %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(ours.pixel(x, y), 8, 16)
                    .arg(qts.pixel(x, y), 8, 16);
            }
        }
    }
    return {};
}

bool AnImagePluginIsLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::ostringstream text;
    text << maps.rdbuf();
    return text.str().find("/imageformats/") != std::string::npos;
}

// A picture with detail in every colour, so that a difference in the colour planes'
// upsampling or the transform shows.
QImage Pattern() {
    QImage image(37, 23, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb((x * 53) % 256, (y * 97) % 256, ((x ^ y) * 31) % 256));
        }
    }
    return image;
}

QByteArray Written(const QImage& image, bool progressive) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? buffer.data() : QByteArray();
}

}  // namespace

class JpegReaderTest : public QObject {
    Q_OBJECT

private slots:
    // First in this process, before anything here has read a picture through Qt.
    void theSplashBackgroundIsReadWithoutImagePluginsWithQtsPixels() {
        QVERIFY(!AnImagePluginIsLoaded());
        qtui::PictureSource assets(QStringLiteral(NOMVEX_ASSETS));
        std::string why;
        const QImage ours = assets.Read("backgrounds/nomvex.jpg", why);
        QVERIFY2(!ours.isNull(), why.c_str());
        QCOMPARE(ours.size(), QSize(401, 200));
        QVERIFY(!AnImagePluginIsLoaded());
        QByteArray format;
        const QImage nearest = assets.ReadNearest("backgrounds/nomvex.jpg", 32, format, why);
        QCOMPARE(format, QByteArray("jpeg"));
        QCOMPARE(nearest, ours);
        QVERIFY(!AnImagePluginIsLoaded());

        const QString difference = FirstDifference(ours, AsQtReadsIt(BytesOf(kBackground)));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void otherKindsOfJpegGiveQtsPixels_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("colour, baseline") << Written(Pattern(), false);
        QTest::newRow("colour, progressive") << Written(Pattern(), true);
        QTest::newRow("grey") << Written(Pattern().convertToFormat(QImage::Format_Grayscale8),
                                         false);
        // The rows that were read, and what libjpeg fills the rest with.
        QTest::newRow("a scan that breaks off") << BytesOf(kBackground).left(9000);
    }
    void otherKindsOfJpegGiveQtsPixels() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        std::string why;
        const std::optional<QImage> ours = qtui::JpegReader::Decode(bytes, why);
        QVERIFY(ours);
        QVERIFY2(!ours->isNull(), why.c_str());
        QCOMPARE(ours->format(), QImage::Format_RGB32);
        const QString difference = FirstDifference(*ours, AsQtReadsIt(bytes));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void aDamagedJpegIsRefusedWithItsCause_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = BytesOf(kBackground);
        QTest::newRow("the start-of-image marker alone") << whole.left(3);
        QTest::newRow("a header that breaks off") << whole.left(200);
        QByteArray noWidth = whole;
        // The frame header (FF C0) holds the height and the width after its length and depth.
        const qsizetype frame = noWidth.indexOf(QByteArray("\xFF\xC0", 2));
        QVERIFY(frame > 0);
        noWidth[frame + 7] = 0;
        noWidth[frame + 8] = 0;
        QTest::newRow("a width of 0") << noWidth;
    }
    void aDamagedJpegIsRefusedWithItsCause() {
        QFETCH(QByteArray, bytes);
        std::string why;
        const std::optional<QImage> decoded = qtui::JpegReader::Decode(bytes, why);
        QVERIFY(decoded);
        QVERIFY(decoded->isNull());
        QVERIFY(!why.empty());

        // Through the picture source, the message names the picture.
        test::TempFolder folder;
        folder.Write("damaged.jpg", bytes.toStdString());
        qtui::PictureSource source(QString::fromStdString(folder.Path()));
        std::string message;
        QVERIFY(source.Read("damaged.jpg", message).isNull());
        QVERIFY2(message.find("damaged.jpg") != std::string::npos &&
                     message.find(why) != std::string::npos,
                 message.c_str());
    }

    // What is no JPEG is left to Qt's readers, by its content whatever its name.
    void otherPicturesAreNotTakenForJpegs() {
        std::string why;
        QVERIFY(!qtui::JpegReader::Decode(QByteArray("\x89PNG\r\n\x1a\n", 8), why));
        QVERIFY(!qtui::JpegReader::Decode(QByteArray(), why));
        QVERIFY(why.empty());

        test::TempFolder folder;
        QImage red(3, 2, QImage::Format_RGB32);
        red.fill(qRgb(255, 0, 0));
        QVERIFY(red.save(QString::fromStdString(folder.PathOf("red.jpg")), "PNG"));
        qtui::PictureSource source(QString::fromStdString(folder.Path()));
        const QImage read = source.Read("red.jpg", why);
        QVERIFY2(!read.isNull(), why.c_str());
        QCOMPARE(read.pixel(2, 1), qRgb(255, 0, 0));
    }
};

QTEST_MAIN(JpegReaderTest)
#include "JpegReaderTest.moc"
