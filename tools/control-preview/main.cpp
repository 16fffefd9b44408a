// control-preview: renders a custom control to a PNG file, or shows it in every state.

#include "ControlPreview.h"

#include "platform/gdi/PngWriter.h"

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstring>

namespace {

// The rendered image as Qt shows it, transparent outside the window region.
QImage ToImage(const nomvex::tools::Rendered& rendered) {
    const auto& bitmap = *rendered.image;
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.Width(); ++x) {
            const bool shown = !rendered.region || rendered.region->Contains(x, y);
            line[x] = (shown ? 0xFF000000u : 0u) | (bitmap.Row(y)[x] & 0x00FFFFFFu);
        }
    }
    return image;
}

int Gallery(int argc, char** argv, const nomvex::tools::PreviewRequest& request) {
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
    if (request->output.empty()) {
        return Gallery(argc, argv, *request);
    }
    const auto rendered = nomvex::tools::RenderPreview(*request, error);
    if (!rendered.image) {
        std::fprintf(stderr, "control-preview: %s\n", error.c_str());
        return 2;
    }
    if (!nomvex::gdi::PngWriter::Write(request->output, *rendered.image,
                                       rendered.region ? &*rendered.region : nullptr, &error)) {
        std::fprintf(stderr, "control-preview: cannot write %s: %s\n", request->output.c_str(),
                     error.c_str());
        return 1;
    }
    return 0;
}
