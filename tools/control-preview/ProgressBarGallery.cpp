/*
 * Fills a window with live bars, a row for each look and a column for each style, and animates
 * them from one timer. Every cell pairs an off-screen bar with the label that shows it; Show
 * copies the bar's current image into that label, once while the grid is built and again after
 * every Step. The cells, the timer and the window are locals that stay alive because the event
 * loop runs inside the function.
 */
#include "ProgressBarGallery.h"

#include "ProgressBarPreview.h"
#include "platform/qt/forms/Application.h"
#include "platform/qt/hosting/BitmapImages.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace nomvex::tools {

namespace {

constexpr int kZoom = 3;  // sharp pixels, large enough to see them

struct Cell {
    // Held by pointer because the preview's host keeps a callback bound to its address: moving a
    // Cell must not move the bar.
    std::unique_ptr<ProgressBarPreview> bar;
    QLabel* picture = nullptr;
};

void Show(Cell& cell) {
    const auto rendered = cell.bar->Image();
    const QImage image = qtui::ImageWithShape(*rendered.image, nullptr);
    cell.picture->setPixmap(QPixmap::fromImage(image.scaled(image.size() * kZoom)));
}

}  // namespace

int ProgressBarGallery(int argc, char** argv, const PreviewRequest& request) {
    qtui::PrepareHighDensity();
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("control-preview: Xp_ProgressBar"));
    auto* grid = new QGridLayout(&window);
    grid->addWidget(new QLabel(QStringLiteral("fill (Style 0)")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("block (Style 1)")), 0, 2);
    std::vector<Cell> cells;
    for (int look = 0; look < controls::Xp_ProgressBar::kLooks; ++look) {
        grid->addWidget(new QLabel(QStringLiteral("%1 %2").arg(look).arg(QString::fromUtf8(
                            controls::LookPictures::Holder(look).data(),
                            static_cast<int>(controls::LookPictures::Holder(look).size())))),
                        look + 1, 0);
        for (int style = 0; style < 2; ++style) {
            // A fresh copy for each cell, so its look and style replace the request's own without
            // reaching the next cell.
            auto r = request;
            r.properties.Set("progresslook", std::int32_t{look});
            r.properties.Set("style", std::int32_t{style});
            Cell cell{std::make_unique<ProgressBarPreview>(r), new QLabel};
            for (const std::int32_t value : request.values) {
                cell.bar->Assign(value);
            }
            grid->addWidget(cell.picture, look + 1, style + 1);
            Show(cell);
            cells.push_back(std::move(cell));
        }
    }
    QTimer timer;
    // Captures the vector by reference, so cells is declared before the timer and outlives it.
    QObject::connect(&timer, &QTimer::timeout, [&cells] {
        for (auto& cell : cells) {
            cell.bar->Step();
            Show(cell);
        }
    });
    timer.start(25);
    window.show();
    return app.exec();
}

}  // namespace nomvex::tools
