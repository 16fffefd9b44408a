#pragma once

#include "platform/qt/controls/PictureSizes.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <optional>
#include <string>

namespace nomvex::qtui {

// Where the pictures that descriptions name are read from. A description names a picture
// by its path relative to the assets folder ("toolbar/rename.png"); the source puts one root
// before it: a Qt resource prefix such as ":/assets", where the program compiles its
// pictures in, or a folder on disk, as tests and tools use. Files are read by their content:
// a JPEG through libjpeg directly (JpegReader), PNG, BMP, ICO and the rest through Qt's image
// readers.
class PictureSource {
public:
    explicit PictureSource(QString root = QStringLiteral(":/assets"));

    const QString& Root() const { return m_root; }
    // The file a path stands for.
    QString FileOf(const std::string& path) const;
    // The picture; a null image and why when it cannot be read.
    QImage Read(const std::string& path, std::string& why) const;
    // The picture and, when larger is asked for and a file of the same name with "@2x"
    // before its extension is there ("toolbar/rename@2x.png"), the same picture twice as
    // large from it; a null picture and why when either cannot be read or the larger is not
    // twice the size.
    PictureSizes ReadSizes(const std::string& path, std::string& why, bool larger) const;
    // The same, with the larger picture only while a screen has more than one device pixel
    // to the pixel: on the others it would be read for nothing (the splash's background
    // takes four times as long to decode). A window made then keeps its one size when moved
    // to a denser screen that is connected later.
    PictureSizes ReadSizes(const std::string& path, std::string& why) const;
    // The larger picture beside one already read from path, as ReadSizes reads it.
    PictureSizes WithLarger(QImage one, const std::string& path, std::string& why,
                            bool withLarger) const;
    static bool LargerWanted();
    // The name of a picture's larger file.
    static std::string LargerOf(const std::string& path);
    // The same, of a file that holds several (an ICO), the one whose larger side is nearest
    // side (the larger of two as near, then the first); format receives the reader's name for
    // the file's format, such as "png" or "ico", found from its content.
    QImage ReadNearest(const std::string& path, int side, QByteArray& format,
                       std::string& why) const;
    // The sizes an icon file holds (an ICO holds several) up to kLargestWindowIcon pixels
    // times the largest device pixel ratio of the screens, rounded up, for a window's icon;
    // the smallest when it holds none that small.
    QIcon ReadIcon(const std::string& path, std::string& why) const;
    static constexpr int kLargestWindowIcon = 64;

private:
    bool Named(const std::string& path, std::string& why) const;
    // The file's content; false, with why, when it cannot be read.
    bool Bytes(const std::string& path, QByteArray& bytes, std::string& why) const;
    // The image of a JPEG, null with why when it is damaged; nothing for other data.
    static std::optional<QImage> ReadJpeg(const std::string& path, const QByteArray& bytes,
                                          std::string& why);

    QString m_root;
};

}  // namespace nomvex::qtui
