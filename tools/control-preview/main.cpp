// control-preview: renders a custom control to a PNG file, or shows it in every state.

#include "ControlPreview.h"
#include "ProgressBarGallery.h"

#include "platform/gdi/PngWriter.h"
#include "platform/qt/forms/PictureSource.h"
#include "platform/qt/forms/QtPictureLoader.h"
#include "platform/qt/hosting/BitmapImages.h"

#include "platform/qt/forms/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The rendered image as Qt shows it, transparent outside the window region.
QImage ToImage(const nomvex::tools::Rendered& rendered) {
    // The caller must have checked that the image exists, as it is dereferenced here. Without a
    // region the null pointer means no shape is applied, and the region's address is needed only
    // during this call.
    return nomvex::qtui::ImageWithShape(*rendered.image,
                                        rendered.region ? &*rendered.region : nullptr);
}

// A picture file, named relative to the current folder or by its full path; of the kind its
// content makes it (a bitmap, or an icon), or always a bitmap, as a window's background is.
nomvex::forms::PictureRef LoadPictureFile(const std::string& path, bool asBitmap,
                                          std::string& error) {
    // Split into folder and name because the picture source is built on a folder and asked for a
    // name inside it: started in /work, "art/ok.ico" gives the folder /work/art and the name
    // "ok.ico".
    const QFileInfo file(QString::fromStdString(path));
    const nomvex::qtui::PictureSource folder(file.absolutePath());
    if (asBitmap) {
        const QImage image = folder.Read(file.fileName().toStdString(), error);
        // A null picture tells the caller of the failure; the reason is left to the reader, which
        // gets error.
        return image.isNull() ? nullptr : nomvex::qtui::PictureFromImage(image, false, path);
    }
    nomvex::qtui::QtPictureLoader pictures(folder);
    return pictures.Load(file.fileName().toStdString(), error);
}

// Reads every "@FILE" value of the bag, and the container's picture. A picture given without
// its stored own size takes the picture's, as assigning it does.
bool ResolvePictures(nomvex::tools::PreviewRequest& request, std::string& error) {
    auto& bag = request.properties;
    const auto given = bag.Entries();  // the loop adds to the bag
    for (const auto& [key, value] : given) {
        const auto* text = std::get_if<std::string>(&value);
        // Values of other types, plain texts and a lone "@" stay as they are; "@ok.bmp" goes on
        // with the path "ok.bmp".
        if (!text || text->size() < 2 || (*text)[0] != '@') {
            continue;
        }
        auto picture = LoadPictureFile(text->substr(1), false, error);
        if (!picture) {
            return false;
        }
        // Only this property has a stored size beside it. The picture measures itself in HIMETRIC,
        // hundredths of a millimetre, so its size is converted to pixels first. Width and height
        // are tested separately: a request that gives only the width keeps it and takes the height
        // from the picture.
        if (key == "picture") {
            const auto pixels = [](std::int32_t himetric) {
                return nomvex::forms::HimetricToPixels(himetric);
            };
            if (!bag.Has("originalpicsizew")) {
                bag.Set("originalpicsizew", pixels(picture->Width()));
            }
            if (!bag.Has("originalpicsizeh")) {
                bag.Set("originalpicsizeh", pixels(picture->Height()));
            }
        }
        // The picture takes the place of the "@" text under the same key, so code that reads the
        // bag afterwards finds a picture there. If a later file fails, the bag is left partly
        // resolved, and main then stops instead of using it.
        bag.Set(key, picture);
    }
    // The container's file is named without an "@", since it is a field of its own and not a
    // property that could also hold plain text.
    if (!request.containerFile.empty()) {
        request.containerPicture = LoadPictureFile(request.containerFile, true, error);
        if (!request.containerPicture) {
            return false;
        }
    }
    return true;
}

// Every style, without and with a picture, in every state.
int ButtonGallery(int argc, char** argv, const nomvex::tools::PreviewRequest& request) {
    // Comes before the application object, because Qt takes its high-density settings into account
    // while that object is built.
    nomvex::qtui::PrepareHighDensity();
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("control-preview: ") +
                          QString::fromStdString(request.control));
    auto* grid = new QGridLayout(&window);
    struct State {
        const char* name;
        bool hot, pressed, focus, design, disabled;
    };
    // The order here is the order of the rows. "pressed" sets hot as well, as a button held down
    // by the mouse has the pointer over it.
    const State states[] = {
        {"at rest", false, false, false, false, false},
        {"hot", true, false, false, false, false},
        {"pressed", true, true, false, false, false},
        {"focus", false, false, true, false, false},
        {"focus, hot", true, false, true, false, false},
        {"disabled", false, false, false, false, true},
        {"design", false, false, false, true, false},
    };
    // One control gets a set of columns derived from the request; the others get a single untitled
    // column with the request as it is. With several columns the pictures are enlarged 2 times
    // instead of 3, to keep the window narrower: an 80-pixel button takes 160 pixels in a column
    // instead of 240.
    const auto columns = request.control == "XpBs"
                             ? nomvex::tools::ButtonGalleryColumns(request)
                             : std::vector<nomvex::tools::GalleryColumn>{{"", request}};
    const int scale = columns.size() > 1 ? 2 : 3;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const int at = static_cast<int>(column) + 1;
        grid->addWidget(new QLabel(QString::fromStdString(columns[column].title)), 0, at);
        int row = 1;
        for (const auto& state : states) {
            // Copied anew for every state, so "enabled" set to false for the disabled row does not
            // carry over into the design row. In the other rows the request's own "enabled" value,
            // if it has one, stays in force.
            auto r = columns[column].request;
            r.hot = state.hot;
            r.pressed = state.pressed;
            r.focus = state.focus;
            r.design = state.design;
            if (state.disabled) {
                r.properties.Set("enabled", false);
            }
            std::string error;
            const auto rendered = nomvex::tools::RenderPreview(r, error);
            // One failed rendering ends the whole gallery before its window is shown. The test
            // also has to come before ToImage, which dereferences the image.
            if (!rendered.image) {
                std::fprintf(stderr, "control-preview: %s\n", error.c_str());
                return 1;
            }
            // The state names stand once, at the left of the grid, so only the first column's pass
            // adds them.
            if (column == 0) {
                grid->addWidget(new QLabel(QString::fromUtf8(state.name)), row, 0);
            }
            auto* picture = new QLabel;
            const QImage image = ToImage(rendered);
            picture->setPixmap(QPixmap::fromImage(image.scaled(image.size() * scale)));  // sharp
            grid->addWidget(picture, row, at);
            ++row;
        }
    }
    window.show();
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Asking for help is a success: usage on stdout and exit code 0. Running with no arguments is
    // a usage error: the same text on stderr and exit code 2.
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::fputs(nomvex::tools::kPreviewUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    std::string error;
    const auto request = nomvex::tools::ParsePreviewArguments(args, error);
    if (!request) {
        std::fprintf(stderr, "control-preview: %s\n\n%s", error.c_str(),
                     nomvex::tools::kPreviewUsage);
        return 2;
    }
    // Pictures named "@file" are read from files, with Qt's image readers.
    QCoreApplication* core = request->output.empty() ? nullptr : new QCoreApplication(argc, argv);
    std::unique_ptr<QCoreApplication> owned(core);
    // A copy, because the parsed request is const and resolving the pictures rewrites its
    // properties.
    auto resolved = *request;
    if (!ResolvePictures(resolved, error)) {
        std::fprintf(stderr, "control-preview: %s\n", error.c_str());
        return 2;
    }
    if (resolved.output.empty()) {
        return resolved.control == "Xp_ProgressBar"
                   ? nomvex::tools::ProgressBarGallery(argc, argv, resolved)
                   : ButtonGallery(argc, argv, resolved);
    }
    // The image decides between success and failure, not the error text: a progress bar that
    // refused a value still returns its image along with a message. Such a message is printed
    // below as a warning, and the file is still written.
    const auto rendered = nomvex::tools::RenderPreview(resolved, error);
    if (!rendered.image) {
        std::fprintf(stderr, "control-preview: %s\n", error.c_str());
        return 2;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "control-preview: %s\n", error.c_str());
    }
    // Exit code 1 marks a failed write; unusable arguments, pictures and renderings end with 2.
    if (!nomvex::gdi::PngWriter::Write(resolved.output, *rendered.image,
                                       rendered.region ? &*rendered.region : nullptr, &error)) {
        std::fprintf(stderr, "control-preview: cannot write %s: %s\n", resolved.output.c_str(),
                     error.c_str());
        return 1;
    }
    return 0;
}
