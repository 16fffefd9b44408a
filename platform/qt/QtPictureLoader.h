#pragma once

#include "platform/forms/objects/PictureLoader.h"

#include <QImage>
#include <QString>

namespace nomvex::qtui {

// Reads the pictures a description names, relative to an assets folder (a folder on disk or
// a Qt resource prefix such as ":/assets"), with Qt's image readers: PNG, BMP, JPEG and ICO.
// An .ico file becomes an icon picture whose mask leaves out its transparent pixels; any
// other file a bitmap picture.
class QtPictureLoader final : public forms::PictureLoader {
public:
    explicit QtPictureLoader(QString root) : m_root(std::move(root)) {}
    forms::PictureRef Load(const std::string& path, std::string& error) override;

private:
    QString m_root;
};

// A bitmap picture of the image's pixels; an icon picture when asked for, with a mask from
// the image's transparency.
forms::PictureRef PictureFromImage(const QImage& image, bool icon, std::string source = {});

}  // namespace nomvex::qtui
