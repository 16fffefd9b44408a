#pragma once

#include "platform/forms/objects/PictureLoader.h"
#include "platform/qt/forms/PictureSource.h"

#include <QImage>

namespace nomvex::qtui {

// Makes the picture objects of custom controls from the pictures a description names, read
// from the windows' picture source, by their content. An ICO becomes an icon picture of its
// image nearest 32 pixels, and so does a PNG with transparent pixels, its transparency the
// icon's mask; a BMP, a JPEG and a PNG without transparency become bitmap pictures.
class QtPictureLoader final : public forms::PictureLoader {
public:
    explicit QtPictureLoader(const PictureSource& source) : m_source(source) {}
    forms::PictureRef Load(const std::string& path, std::string& error) override;

private:
    const PictureSource& m_source;
};

// A bitmap picture of the image's pixels, with the larger image's as its larger bitmap when
// one twice the size is given; an icon picture when asked for, with a mask from the image's
// transparency (a pixel less than half opaque is left out), and no larger one.
forms::PictureRef PictureFromImage(const QImage& image, bool icon, std::string source = {},
                                   const QImage& larger = {});

}  // namespace nomvex::qtui
