// Looks at the screen for the program's end-to-end test, as a user's eyes would: it saves what
// the screen shows, finds a picture on it, counts the pixels of a colour in a rectangle, and
// tells the colours that Qt's palette gives every program on this display, the program's own
// included (the program takes the desktop's colours, not a fixed table), and reads what another
// program put on the clipboard (a message box copies its text there on Ctrl+C).
//
//   screen-probe grab FILE [X Y W H]            the screen or a rectangle of it, as PNG
//   screen-probe find PICTURE X Y W H           the centre of the picture within the rectangle
//   screen-probe count X Y W H RRGGBB [TOL]     pixels within TOL (default 24) of the colour
//   screen-probe count-hue X Y W H RRGGBB       pixels of the colour's hue (within 8 degrees),
//                                               any lightness, not grey: text drawn in a shade
//                                               of a colour that reads on its background
//   screen-probe palette ROLE                   RRGGBB of a palette role: highlight, window, ...
//   screen-probe clipboard                      the clipboard's text
//
// With --shot FILE first, find and count look at that screenshot instead of the screen: a
// Wayland compositor lets no client read the screen, but weston saves it to a file.

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

QString shotFile;

QImage Grab(int x, int y, int w, int h) {
    if (!shotFile.isEmpty()) {
        return QImage(shotFile).convertToFormat(QImage::Format_RGB32).copy(x, y, w, h);
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen
               ? screen->grabWindow(0, x, y, w, h).toImage().convertToFormat(QImage::Format_RGB32)
               : QImage();
}

bool Near(QRgb a, QRgb b, int tolerance) {
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Where the picture's opaque pixels all match: its centre in screen coordinates.
bool Find(const QImage& picture, const QImage& screen, int left, int top, int& cx, int& cy) {
    for (int y = 0; y + picture.height() <= screen.height(); ++y) {
        for (int x = 0; x + picture.width() <= screen.width(); ++x) {
            bool all = true;
            int opaque = 0;
            for (int py = 0; py < picture.height() && all; ++py) {
                for (int px = 0; px < picture.width() && all; ++px) {
                    const QRgb p = picture.pixel(px, py);
                    if (qAlpha(p) != 255) {
                        continue;
                    }
                    ++opaque;
                    all = Near(p, screen.pixel(x + px, y + py), 8);
                }
            }
            if (all && opaque > 0) {
                cx = left + x + picture.width() / 2;
                cy = top + y + picture.height() / 2;
                return true;
            }
        }
    }
    return false;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: screen-probe grab FILE [X Y W H] | [--shot FILE] find PICTURE X Y W H | "
                 "[--shot FILE] count X Y W H RRGGBB [TOL] | count-hue X Y W H RRGGBB | "
                 "palette ROLE | clipboard\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--shot") == 0) {
        shotFile = QString::fromLocal8Bit(argv[2]);
        if (QImage(shotFile).isNull()) {
            std::fprintf(stderr, "screen-probe: cannot read %s\n", argv[2]);
            return 2;
        }
        // The rest reads the command as if the option were not there.
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    if (argc < 2) {
        return Usage();
    }
    const std::string command = argv[1];
    if (command == "clipboard" && argc == 2) {
        const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stdout);
        return 0;
    }
    if (command == "grab" && (argc == 3 || argc == 7)) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) {
            return 1;
        }
        const QPixmap shot = argc == 7
                                 ? screen->grabWindow(0, std::atoi(argv[3]), std::atoi(argv[4]),
                                                      std::atoi(argv[5]), std::atoi(argv[6]))
                                 : screen->grabWindow(0);
        return shot.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
    }
    if (command == "find" && argc == 7) {
        QImage picture(QString::fromLocal8Bit(argv[2]));
        if (picture.isNull()) {
            std::fprintf(stderr, "screen-probe: cannot read %s\n", argv[2]);
            return 2;
        }
        picture = picture.convertToFormat(QImage::Format_ARGB32);
        const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
        const QImage screen = Grab(x, y, std::atoi(argv[5]), std::atoi(argv[6]));
        int cx = 0, cy = 0;
        if (!Find(picture, screen, x, y, cx, cy)) {
            return 1;
        }
        std::printf("%d %d\n", cx, cy);
        return 0;
    }
    if (command == "count" && (argc == 7 || argc == 8)) {
        const QImage screen =
            Grab(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
        const QRgb colour = 0xFF000000u | static_cast<QRgb>(std::strtoul(argv[6], nullptr, 16));
        const int tolerance = argc == 8 ? std::atoi(argv[7]) : 24;
        long count = 0;
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                count += Near(screen.pixel(x, y), colour, tolerance) ? 1 : 0;
            }
        }
        std::printf("%ld\n", count);
        return 0;
    }
    if (command == "count-hue" && argc == 7) {
        const QImage screen =
            Grab(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
        const QColor colour(QRgb(std::strtoul(argv[6], nullptr, 16)));
        long count = 0;
        for (int y = 0; y < screen.height(); ++y) {
            for (int x = 0; x < screen.width(); ++x) {
                const QColor pixel(screen.pixel(x, y));
                const int apart = std::abs(pixel.hsvHue() - colour.hsvHue());
                count += pixel.hsvSaturation() >= 64 && std::min(apart, 360 - apart) <= 8 ? 1 : 0;
            }
        }
        std::printf("%ld\n", count);
        return 0;
    }
    if (command == "palette" && argc == 3) {
        const std::map<std::string, QPalette::ColorRole> roles = {
            {"highlight", QPalette::Highlight},   {"window", QPalette::Window},
            {"windowtext", QPalette::WindowText}, {"button", QPalette::Button},
            {"buttontext", QPalette::ButtonText}, {"base", QPalette::Base}};
        const auto role = roles.find(argv[2]);
        if (role == roles.end()) {
            return Usage();
        }
        const QColor colour = QApplication::palette().color(role->second);
        std::printf("%02X%02X%02X\n", colour.red(), colour.green(), colour.blue());
        return 0;
    }
    return Usage();
}
