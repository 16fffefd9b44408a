// Draws the program's pictures and writes them into the assets folder given:
//   backgrounds/nomvex.jpg        the splash and about windows' background, 401 x 200
//   icons/nomvex-<n>.png          the program's icon, n = 16, 24, 32, 48, 64, 128, 256
//   icons/nomvex.ico              the same sizes in one file, for the windows' icon
//   toolbar/{rename,help,exit}.png  the main window's toolbar pictures, 32 x 32
//   progress/*.png                the progress bar's looks, its blank and its frame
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
    bool ok = Save(Background(), assets.filePath("backgrounds/nomvex.jpg"), "JPEG", 95);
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
    ok = Save(RenamePicture(), assets.filePath("toolbar/rename.png"), "PNG") && ok;
    ok = Save(HelpPicture(), assets.filePath("toolbar/help.png"), "PNG") && ok;
    ok = Save(ExitPicture(), assets.filePath("toolbar/exit.png"), "PNG") && ok;
    for (const auto& picture : ProgressPictures()) {
        ok = Save(picture.image, assets.filePath(picture.path), "PNG") && ok;
    }
    return ok ? 0 : 1;
}
