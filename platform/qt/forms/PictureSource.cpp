/*
 * Turns a path in the assets folder into an image, a pair of single and double size, or a window
 * icon. Whole-picture reads load the file's bytes first, offer them to the JPEG decoder, and pass
 * them to Qt's reader only when the decoder says they are no JPEG; icons go straight from the file
 * to Qt's reader. A failure comes back as a null or empty result with the reason in why, and
 * callers pass both on unchanged. The only state is the root, fixed at construction.
 */
#include "platform/qt/forms/PictureSource.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/forms/JpegReader.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace nomvex::qtui {

namespace {

std::string Unreadable(const std::string& path, const std::string& reason) {
    return "the picture " + path + " cannot be read: " + reason;
}

// Call this only after a read has failed: the reader's text describes its last error.
std::string Unreadable(const std::string& path, const QImageReader& reader) {
    return Unreadable(path, BytesFromText(reader.errorString()));
}

}  // namespace

// FileOf adds the slash between root and path, so those at the end go: "assets//" becomes
// "assets". A root of "/" alone keeps its one character.
PictureSource::PictureSource(QString root) : m_root(std::move(root)) {
    while (m_root.size() > 1 && m_root.endsWith(QLatin1Char('/'))) {
        m_root.chop(1);
    }
}

QString PictureSource::FileOf(const std::string& path) const {
    return m_root + QLatin1Char('/') + TextFromBytes(path);
}

// Refuses an empty path and one that starts with a slash. Bytes and ReadIcon ask this before
// opening a file; FileOf does not check.
bool PictureSource::Named(const std::string& path, std::string& why) const {
    if (path.empty() || path[0] == '/') {
        why = "a picture is named by its path in the assets folder, such as \"splash.jpg\"";
        return false;
    }
    return true;
}

bool PictureSource::Bytes(const std::string& path, QByteArray& bytes, std::string& why) const {
    if (!Named(path, why)) {
        return false;
    }
    QFile file(FileOf(path));
    if (!file.open(QIODevice::ReadOnly)) {
        why = Unreadable(path, BytesFromText(file.errorString()));
        return false;
    }
    bytes = file.readAll();
    // readAll cannot report a failure itself and may return only part of the content, so the
    // file's error state decides. An empty file passes here and is left to the decoders.
    if (file.error() != QFileDevice::NoError) {
        why = Unreadable(path, BytesFromText(file.errorString()));
        return false;
    }
    return true;
}

// Three results: no value means the data is not a JPEG and leaves why alone, so the caller goes on
// to Qt's reader; a null image means a damaged JPEG and ends the read there; otherwise it is the
// picture.
std::optional<QImage> PictureSource::ReadJpeg(const std::string& path, const QByteArray& bytes,
                                              std::string& why) {
    std::string reason;
    std::optional<QImage> image = JpegReader::Decode(bytes, reason);
    if (image && image->isNull()) {
        why = Unreadable(path, reason);
    }
    return image;
}

QImage PictureSource::ReadNearest(const std::string& path, int side, QByteArray& format,
                                  std::string& why) const {
    QByteArray bytes;
    if (!Bytes(path, bytes, why)) {
        return {};
    }
    // A JPEG holds one image.
    if (std::optional<QImage> jpeg = ReadJpeg(path, bytes, why)) {
        format = "jpeg";
        return *jpeg;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // Asked before the first read, and set even if no image can then be decoded.
    format = reader.format();
    QImage best;
    const auto distance = [side](const QImage& image) {
        return std::abs(std::max(image.width(), image.height()) - side);
    };
    const auto larger = [](const QImage& a, const QImage& b) {
        return std::max(a.width(), a.height()) > std::max(b.width(), b.height());
    };
    // Qt gives 0 for a format that cannot tell its count, so at least one read is tried.
    const int count = std::max(reader.imageCount(), 1);
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) {
            break;
        }
        const QImage image = reader.read();
        // One damaged image does not spoil the rest; the read fails only when none could be
        // decoded.
        if (image.isNull()) {
            continue;
        }
        // With side 48, images of 32 and 64 are both 16 away and the 64 wins. Of two with equal
        // larger sides the first stays, as neither test holds for the second.
        if (best.isNull() || distance(image) < distance(best) ||
            (distance(image) == distance(best) && larger(image, best))) {
            best = image;
        }
    }
    if (best.isNull()) {
        why = Unreadable(path, reader);
    }
    return best;
}

QImage PictureSource::Read(const std::string& path, std::string& why) const {
    QByteArray bytes;
    if (!Bytes(path, bytes, why)) {
        return {};
    }
    if (std::optional<QImage> jpeg = ReadJpeg(path, bytes, why)) {
        return *jpeg;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        why = Unreadable(path, reader);
    }
    return image;
}

std::string PictureSource::LargerOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "icons.v2/logo" has no extension and
    // becomes "icons.v2/logo@2x".
    const bool extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return extension ? path.substr(0, dot) + "@2x" + path.substr(dot) : path + "@2x";
}

bool PictureSource::LargerWanted() {
    // The application's ratio is the highest among its screens. Without an application object the
    // answer is no.
    return qGuiApp && qGuiApp->devicePixelRatio() > 1;
}

PictureSizes PictureSource::ReadSizes(const std::string& path, std::string& why) const {
    return ReadSizes(path, why, LargerWanted());
}

PictureSizes PictureSource::ReadSizes(const std::string& path, std::string& why,
                                      bool withLarger) const {
    QImage one = Read(path, why);
    if (one.isNull()) {
        return {};
    }
    return WithLarger(std::move(one), path, why, withLarger);
}

PictureSizes PictureSource::WithLarger(QImage one, const std::string& path, std::string& why,
                                       bool withLarger) const {
    const std::string larger = LargerOf(path);
    // A missing larger file is no error: the single picture is returned and why stays as it was.
    // Once the file exists, though, failing to read it fails the whole call.
    if (!withLarger || !QFile::exists(FileOf(larger))) {
        return {std::move(one)};
    }
    QImage two = Read(larger, why);
    if (two.isNull()) {
        return {};
    }
    // Both sides must be exactly double: 24 by 24 needs 48 by 48, and 48 by 47 is refused.
    if (two.size() != one.size() * 2) {
        why = "the picture " + larger + " is not twice the size of " + path;
        return {};
    }
    return {std::move(one), std::move(two)};
}

QIcon PictureSource::ReadIcon(const std::string& path, std::string& why) const {
    if (!Named(path, why)) {
        return {};
    }
    // One reader for every size: the file is opened and its header read once.
    QImageReader reader(FileOf(path));
    reader.setDecideFormatFromContent(true);
    QImage first = reader.read();
    if (first.isNull()) {
        why = Unreadable(path, reader);
        return {};
    }
    std::vector<QImage> sizes{std::move(first)};
    // The first image was read without a jump, so a format that gives no count still yields one. A
    // failed jump ends the loop, while an image that cannot be decoded is only left out.
    for (int i = 1; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        QImage more = reader.read();
        if (!more.isNull()) {
            sizes.push_back(std::move(more));
        }
    }
    // A window shows its icon in its title bar, the taskbar and the window switcher, at 64
    // pixels at the most; a desktop takes larger ones from the icons the install puts in its
    // icon theme. The X server is handed every size the window has, which for 128 and 256
    // pixels costs the program more memory than some of its windows.
    // On a screen of more device pixels to the pixel the same places take larger icons.
    const int largest =
        kLargestWindowIcon *
        static_cast<int>(std::ceil(std::max(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0, 1.0)));
    // Both sides must fit. A ratio of 1.5 rounds up to 2, so images up to 128 pixels a side are
    // kept.
    const auto small = [largest](const QImage& image) {
        return image.width() <= largest && image.height() <= largest;
    };
    QIcon icon;
    for (const QImage& image : sizes) {
        if (small(image)) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    // Nothing fitted, as with an icon holding only 128 and 256 at ratio 1; the 128 is then used.
    // sizes holds at least the first image, so there is always a smallest.
    if (icon.isNull()) {
        const auto smallest =
            std::min_element(sizes.begin(), sizes.end(), [](const QImage& a, const QImage& b) {
                return a.width() * a.height() < b.width() * b.height();
            });
        icon.addPixmap(QPixmap::fromImage(*smallest));
    }
    return icon;
}

}  // namespace nomvex::qtui
