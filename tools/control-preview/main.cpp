// control-preview: renders a custom control to a PNG file, or shows it in every state.

#include "ControlPreview.h"
#include "ProgressBarGallery.h"

#include "platform/gdi/PngWriter.h"
#include "platform/qt/forms/QtPictureLoader.h"
#include "platform/qt/hosting/BitmapImages.h"

#include "platform/qt/forms/Application.h"

#include <QApplication>
#include <QDir>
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
    return nomvex::qtui::ImageWithShape(*rendered.image,
                                        rendered.region ? &*rendered.region : nullptr);
}

int ButtonGallery(int argc, char** argv, const nomvex::tools::PreviewRequest& request) {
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
    const State states[] = {
        {"at rest", false, false, false, false, false},
        {"hot", true, false, false, false, false},
        {"pressed", true, true, false, false, false},
        {"focus", false, false, true, false, false},
        {"focus, hot", true, false, true, false, false},
        {"disabled", false, false, false, false, true},
        {"design", false, false, false, true, false},
    };
    int row = 0;
    for (const auto& state : states) {
        auto r = request;
        r.hot = state.hot;
        r.pressed = state.pressed;
        r.focus = state.focus;
        r.design = state.design;
        if (state.disabled) {
            r.properties.Set("enabled", false);
        }
        std::string error;
        const auto rendered = nomvex::tools::RenderPreview(r, error);
        if (!rendered.image) {
            std::fprintf(stderr, "control-preview: %s\n", error.c_str());
            return 1;
        }
        grid->addWidget(new QLabel(QString::fromUtf8(state.name)), row, 0);
        auto* picture = new QLabel;
        const QImage image = ToImage(rendered);
        picture->setPixmap(QPixmap::fromImage(image.scaled(image.size() * 3)));  // sharp pixels
        grid->addWidget(picture, row, 1);
        ++row;
    }
    window.show();
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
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
    nomvex::qtui::PictureSource files(QDir::currentPath());
    nomvex::qtui::QtPictureLoader pictures(files);
    auto resolved = *request;
    for (const auto& [key, value] : request->properties.Entries()) {
        const auto* text = std::get_if<std::string>(&value);
        if (text && text->size() > 1 && (*text)[0] == '@') {
            auto picture = pictures.Load(text->substr(1), error);
            if (!picture) {
                std::fprintf(stderr, "control-preview: %s\n", error.c_str());
                return 2;
            }
            resolved.properties.Set(key, picture);
        }
    }
    if (resolved.output.empty()) {
        return resolved.control == "Xp_ProgressBar"
                   ? nomvex::tools::ProgressBarGallery(argc, argv, resolved)
                   : ButtonGallery(argc, argv, resolved);
    }
    const auto rendered = nomvex::tools::RenderPreview(resolved, error);
    if (!rendered.image) {
        std::fprintf(stderr, "control-preview: %s\n", error.c_str());
        return 2;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "control-preview: %s\n", error.c_str());
    }
    if (!nomvex::gdi::PngWriter::Write(resolved.output, *rendered.image,
                                       rendered.region ? &*rendered.region : nullptr, &error)) {
        std::fprintf(stderr, "control-preview: cannot write %s: %s\n", resolved.output.c_str(),
                     error.c_str());
        return 1;
    }
    return 0;
}
