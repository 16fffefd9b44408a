#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>
#include <string>

namespace nomvex::qtui {

// JPEG images read straight through libjpeg, the library Qt's own JPEG reader uses, with the
// settings that reader decodes with, so that the pixels are the same. Qt reaches its reader
// only through its image-format plugins, and the first picture it reads that way loads every
// plugin installed (GIF, ICO, JPEG, SVG and whatever else the system holds), which the
// splash window's background need not wait for.
class JpegReader {
public:
    // The image of a grey or colour JPEG, as 32-bit RGB; a null image, with why set to
    // libjpeg's reason, for a JPEG whose header is damaged or breaks off. A scan that breaks
    // off gives the rows that were read and grey for the rest, as Qt's reader does.
    // Nothing for data that is no JPEG, or a JPEG in CMYK or YCCK, which are left to Qt's
    // reader and its own conversion of those colours.
    static std::optional<QImage> Decode(const QByteArray& data, std::string& why);
};

}  // namespace nomvex::qtui
