/*
 * Packs square images into one ICO file: a 6-byte header, a 16-byte directory record per image,
 * then the image data in the same order. WriteIco encodes the images first, because the directory
 * must state the size and offset of data that comes after it. A 256-pixel image becomes PNG data
 * and a smaller one goes through BitmapEntry. The file is opened only once all the bytes are
 * ready, so a refused image leaves an existing file untouched.
 */
#include "Pictures.h"

#include <QBuffer>
#include <QFile>

#include <cstdint>

namespace nomvex::pictures {

namespace {

void Put16(QByteArray& out, std::uint16_t v) {
    // Low byte first on any machine, as the format requires: 0x0120 goes out as 20 01.
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void Put32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// A 32-bit bitmap as an ICO entry holds it: the header with twice the height (image and
// mask), the rows bottom up in B, G, R, A, then the mask, 1 where the image is transparent.
QByteArray BitmapEntry(const QImage& source) {
    // Icons drawn with premultiplied alpha are turned back into straight colour here, and the scan
    // lines can then be read as QRgb.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // Mask rows hold one bit a pixel, padded to 4 bytes: 16 pixels take 4 bytes, 48 take 8.
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(h * 2));
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits a pixel
    Put32(out, 0);   // no compression
    Put32(out, static_cast<std::uint32_t>(w * h * 4 + maskStride * h));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(static_cast<char>(qBlue(row[x])));
            out.append(static_cast<char>(qGreen(row[x])));
            out.append(static_cast<char>(qRed(row[x])));
            out.append(static_cast<char>(qAlpha(row[x])));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray mask(maskStride, '\0');
        for (int x = 0; x < w; ++x) {
            if (qAlpha(row[x]) == 0) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                mask[x / 8] = static_cast<char>(mask[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out.append(mask);
    }
    return out;
}

}  // namespace

bool WriteIco(const QString& path, const QList<QImage>& images, QString& why) {
    QList<QByteArray> entries;
    for (const QImage& image : images) {
        // A null image has width 0 and is refused here too.
        if (image.width() != image.height() || image.width() < 1 || image.width() > 256) {
            why = QStringLiteral("an ICO image must be square, 1 to 256 pixels");
            return false;
        }
        if (image.width() == 256) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            if (!image.save(&buffer, "PNG")) {
                why = QStringLiteral("the 256-pixel image cannot be encoded as PNG");
                return false;
            }
            entries.append(png);
        } else {
            entries.append(BitmapEntry(image));
        }
    }
    QByteArray out;
    Put16(out, 0);
    Put16(out, 1);  // an icon
    Put16(out, static_cast<std::uint16_t>(images.size()));
    // Data starts right after the directory: with three images the first lies at 6 + 48 = 54, and
    // each later one follows its predecessor's last byte.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const int side = images[i].width();
        out.append(static_cast<char>(side == 256 ? 0 : side));  // 0 stands for 256
        out.append(static_cast<char>(side == 256 ? 0 : side));
        out.append('\0');  // no palette
        out.append('\0');
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<std::uint32_t>(entries[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const QByteArray& entry : entries) {
        out.append(entry);
    }
    QFile file(path);
    // Flushing matters because QFile buffers: a full disk may show only then.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.flush()) {
        why = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

}  // namespace nomvex::pictures
