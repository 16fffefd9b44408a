// Draws the program's pictures and writes them into the assets folder given:
//   backgrounds/nomvex.jpg        the splash and about windows' background, 401 x 200
//   icons/nomvex-<n>.png          the program's icon, n = 16, 24, 32, 48, 64, 128, 256
//   icons/nomvex.ico              the same sizes in one file, for the windows' icon
//   toolbar/{rename,help,exit}.png  the main window's toolbar pictures, 32 x 32
//   progress/*.png                the progress bar's looks, its blank and its frame
// and, beside each but the icon, the same drawn twice as large, named with "@2x" before the
// extension (backgrounds/nomvex@2x.jpg, 802 x 400), for screens of two device pixels to the
// pixel; the icon's larger sizes serve them.
// Run by hand, or as the build target `pictures`; the results are committed.

#include "Pictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace nomvex::pictures;

namespace {

bool Save(const QImage& image, const QString& path, const char* format, int quality = -1) {
    if (!image.save(path, format, quality)) {
        std::fprintf(stderr, "make-pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-pictures ASSETS-FOLDER\n");
        return 2;
    }
    // Draws without a display; the fonts are the machine's, through fontconfig.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir assets(QString::fromLocal8Bit(argv[1]));
    for (const char* folder : {"backgrounds", "icons", "toolbar", "progress"}) {
        if (!assets.mkpath(QString::fromLatin1(folder))) {
            std::fprintf(stderr, "make-pictures: cannot make %s in %s\n", folder, argv[1]);
            return 1;
        }
    }
    bool ok = Save(Background(1), assets.filePath("backgrounds/nomvex.jpg"), "JPEG", 95);
    ok = Save(Background(2), assets.filePath("backgrounds/nomvex@2x.jpg"), "JPEG", 95) && ok;
    QList<QImage> sizes;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        sizes.append(ProgramIcon(size));
        ok = Save(sizes.back(), assets.filePath(QStringLiteral("icons/nomvex-%1.png").arg(size)),
                  "PNG") &&
             ok;
    }
    QString why;
    if (WriteIco(assets.filePath("icons/nomvex.ico"), sizes, why)) {
        std::printf("%s\n", qPrintable(assets.filePath("icons/nomvex.ico")));
    } else {
        std::fprintf(stderr, "make-pictures: %s\n", qPrintable(why));
        ok = false;
    }
    for (int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        const auto toolbar = [&](const char* name) {
            return assets.filePath(
                QStringLiteral("toolbar/%1%2.png").arg(QString::fromLatin1(name), suffix));
        };
        ok = Save(RenamePicture(scale), toolbar("rename"), "PNG") && ok;
        ok = Save(HelpPicture(scale), toolbar("help"), "PNG") && ok;
        ok = Save(ExitPicture(scale), toolbar("exit"), "PNG") && ok;
        for (const auto& picture : ProgressPictures(scale)) {
            ok = Save(picture.image, assets.filePath(picture.path), "PNG") && ok;
        }
    }
    return ok ? 0 : 1;
}
