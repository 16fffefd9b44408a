#pragma once

#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>

#include <string>

namespace nomvex::demo {

inline std::string ReadDemoResource(const char* path) {
    QFile file(QString::fromLatin1(path));
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

// The demo windows' descriptions, compiled into the demo library as Qt resources, as the
// program's own windows are: a demo window with every standard kind of control and a custom
// DemoBox, as the main window of the program has them, and a small modal window with a close
// button of its own.
inline const std::string& DemoWindowText() {
    static const std::string text = ReadDemoResource(":/forms/frmDemo.form");
    return text;
}
inline const std::string& DemoAboutText() {
    static const std::string text = ReadDemoResource(":/forms/frmDemoAbout.form");
    return text;
}

// Writes the pictures the demo windows name under an assets folder: PNG, BMP, JPEG, ICO.
inline bool WriteDemoPictures(const QString& assets) {
    const auto picture = [](int w, int h, QColor color) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(color);
        return image;
    };
    return picture(400, 300, QColor(0, 0, 128)).save(assets + "/back.bmp", "BMP") &&
           picture(32, 32, QColor(200, 0, 0)).save(assets + "/icons/demo.ico", "ICO") &&
           picture(16, 16, Qt::red).save(assets + "/toolbar/one.png", "PNG") &&
           picture(16, 16, Qt::green).save(assets + "/toolbar/two.png", "PNG") &&
           picture(32, 32, Qt::blue).save(assets + "/toolbar/three.png", "PNG") &&
           picture(32, 32, Qt::yellow).save(assets + "/photo.jpg", "JPEG");
}

}  // namespace nomvex::demo
