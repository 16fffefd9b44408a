#include "Pictures.h"

#include <QColor>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace nomvex::pictures {

namespace {

constexpr int kChunkWidth = 8, kChunkHeight = 10;
constexpr int kFrameWidth = 59, kFrameHeight = 13;

// One look: the holder that names its files, and the colour of its chunks' middle rows.
// The metal looks shine harder: brighter highlights and a deeper core.
struct Look {
    const char* holder;
    QColor core;
    bool metal;
};

const std::array<Look, 8> kLooks{{
    {"master", QColor(40, 180, 50), false},    // green
    {"blue", QColor(30, 110, 240), false},     // bright blue
    {"bluemet", QColor(52, 82, 128), true},    // dark steel blue
    {"goldmet", QColor(210, 170, 25), true},   // gold
    {"grmet", QColor(105, 135, 100), true},    // grey-green
    {"greymet", QColor(125, 125, 128), true},  // grey
    {"orangemet", QColor(245, 150, 0), true},  // amber
    {"redmet", QColor(225, 70, 25), true},     // red-orange
}};

// The rod's shading from the top row to the bottom one: above 0 a share of white mixed in,
// below 0 a share of the colour taken away. Light falls from above: a bright highlight just
// under the top edge, the colour's core below the middle, and a softer reflection along the
// bottom.
constexpr std::array<double, kChunkHeight> kPlainRod{0.60,  0.52,  0.42,  0.30, -0.02,
                                                     -0.10, -0.12, -0.06, 0.10, 0.30};
constexpr std::array<double, kChunkHeight> kMetalRod{0.70,  0.60,  0.46,  0.30, -0.10,
                                                     -0.22, -0.26, -0.16, 0.12, 0.40};

// How pale each column of the two fading chunks is, as a share of white. Side by side in the
// moving block (palest, fading, full) they make one run from nearly white to the full colour.
constexpr std::array<double, kChunkWidth> kPalest{0.86, 0.82, 0.77, 0.73, 0.68, 0.64, 0.59, 0.55};
constexpr std::array<double, kChunkWidth> kFading{0.50, 0.43, 0.36, 0.29, 0.22, 0.15, 0.08, 0.02};

int Channel(double value) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

QColor Shade(const QColor& color, double shade) {
    const auto one = [shade](int c) {
        return shade >= 0 ? c + (255 - c) * shade : c * (1 + shade);
    };
    return QColor(Channel(one(color.red())), Channel(one(color.green())),
                  Channel(one(color.blue())));
}

QColor Mix(const QColor& from, const QColor& to, double share) {
    return QColor(Channel(from.red() + (to.red() - from.red()) * share),
                  Channel(from.green() + (to.green() - from.green()) * share),
                  Channel(from.blue() + (to.blue() - from.blue()) * share));
}

// A row's or a column's value at device pixel i of a picture drawn scale times larger: the
// values of the one-size picture are taken at the pixels' centres and joined by straight
// lines, held at the ends. At scale 1 each pixel has its own value exactly.
template <std::size_t N>
double Sample(const std::array<double, N>& values, int i, int scale) {
    const double at = std::clamp((i + 0.5) / scale - 0.5, 0.0, static_cast<double>(N - 1));
    const auto low = static_cast<std::size_t>(at);
    const std::size_t high = std::min(low + 1, N - 1);
    const double share = at - static_cast<double>(low);
    return values[low] * (1 - share) + values[high] * share;
}

QImage Chunk(const Look& look, int element, int scale) {
    QImage image(kChunkWidth * scale, kChunkHeight * scale, QImage::Format_RGB32);
    const auto& rod = look.metal ? kMetalRod : kPlainRod;
    for (int y = 0; y < image.height(); ++y) {
        const QColor full = Shade(look.core, Sample(rod, y, scale));
        for (int x = 0; x < image.width(); ++x) {
            double pale = 0;
            if (element == 0) {
                pale = Sample(kPalest, x, scale);
            } else if (element == 1) {
                pale = Sample(kFading, x, scale);
            }
            image.setPixelColor(x, y, Mix(full, Qt::white, pale));
        }
    }
    return image;
}

// The ground the bar stands on, where its corners round off: the classic button face, which
// the control clears itself to before it draws the frame.
const QColor kGround(212, 208, 200);
// The frame's three lines from the outside in. The light falls from above: the inner lines
// are darkest under the top edge and lightest over the bottom edge.
const QColor kOuter(96, 96, 96);
const QColor kMiddleTop(160, 160, 160), kMiddleSide(176, 176, 176), kMiddleBottom(200, 200, 200);
const QColor kInnerTop(208, 208, 208), kInnerSide(226, 226, 226), kInnerBottom(240, 240, 240);

// One corner's 3 x 3 pixels, seen from the top-left, the middle and inner lines of its
// horizontal edge given: the outer line curves through the corner, the corner pixel itself
// half ground.
void Corner(QImage& image, int left, int top, bool mirrorX, bool mirrorY, const QColor& middle,
            const QColor& inner) {
    const QColor rows[3][3] = {
        {Mix(kGround, kOuter, 0.45), kOuter, kOuter},
        {kOuter, Mix(kOuter, middle, 0.5), middle},
        {kOuter, kMiddleSide, Mix(inner, kInnerSide, 0.5)},
    };
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            image.setPixelColor(left + (mirrorX ? 2 - x : x), top + (mirrorY ? 2 - y : y),
                                rows[y][x]);
        }
    }
}

// The frame drawn scale times larger: each pixel of the one-size frame a square of scale
// pixels, so that every line is scale pixels wide, and each outermost corner pixel, the
// half-ground one, shaded across its square along the curve: lighter toward the corner,
// darker toward the lines it joins.
QImage Larger(const QImage& frame, int scale) {
    QImage large(frame.width() * scale, frame.height() * scale, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x) {
            large.setPixel(x, y, frame.pixel(x / scale, y / scale));
        }
    }
    const int right = frame.width() - 1, bottom = frame.height() - 1;
    for (const auto& [cx, cy] : {std::pair{0, 0}, {right, 0}, {0, bottom}, {right, bottom}}) {
        for (int j = 0; j < scale; ++j) {
            for (int i = 0; i < scale; ++i) {
                // Steps away from the frame's very corner, across and down.
                const int across = cx == 0 ? i : scale - 1 - i;
                const int down = cy == 0 ? j : scale - 1 - j;
                const double share = std::min(1.0, 0.45 * (across + down + 1) * 2.0 / scale);
                large.setPixelColor(cx * scale + i, cy * scale + j, Mix(kGround, kOuter, share));
            }
        }
    }
    return large;
}

// The name of a picture drawn scale times larger, as Qt names them: "@2x" before the
// extension.
QString Named(const QString& stem, int scale) {
    return scale == 1 ? stem + QStringLiteral(".png")
                      : stem + QStringLiteral("@%1x.png").arg(scale);
}

}  // namespace

QList<NamedPicture> ProgressPictures(int scale) {
    QList<NamedPicture> pictures;
    for (const Look& look : kLooks) {
        for (int element = 0; element < 3; ++element) {
            pictures.append({Named(QStringLiteral("progress/%1-%2")
                                       .arg(QString::fromLatin1(look.holder))
                                       .arg(element),
                                   scale),
                             Chunk(look, element, scale)});
        }
    }
    QImage blank(kChunkWidth * scale, kChunkHeight * scale, QImage::Format_RGB32);
    blank.fill(Qt::white);
    pictures.append({Named(QStringLiteral("progress/blank"), scale), blank});

    QImage frame(kFrameWidth, kFrameHeight, QImage::Format_RGB32);
    frame.fill(Qt::white);
    const int right = kFrameWidth - 1, bottom = kFrameHeight - 1;
    for (int x = 3; x < kFrameWidth - 3; ++x) {
        frame.setPixelColor(x, 0, kOuter);
        frame.setPixelColor(x, 1, kMiddleTop);
        frame.setPixelColor(x, 2, kInnerTop);
        frame.setPixelColor(x, bottom - 2, kInnerBottom);
        frame.setPixelColor(x, bottom - 1, kMiddleBottom);
        frame.setPixelColor(x, bottom, kOuter);
    }
    for (int y = 3; y < kFrameHeight - 3; ++y) {
        for (const int x : {0, right}) {
            frame.setPixelColor(x, y, kOuter);
        }
        frame.setPixelColor(1, y, kMiddleSide);
        frame.setPixelColor(right - 1, y, kMiddleSide);
        frame.setPixelColor(2, y, kInnerSide);
        frame.setPixelColor(right - 2, y, kInnerSide);
    }
    Corner(frame, 0, 0, false, false, kMiddleTop, kInnerTop);
    Corner(frame, right - 2, 0, true, false, kMiddleTop, kInnerTop);
    Corner(frame, 0, bottom - 2, false, true, kMiddleBottom, kInnerBottom);
    Corner(frame, right - 2, bottom - 2, true, true, kMiddleBottom, kInnerBottom);
    pictures.append(
        {Named(QStringLiteral("progress/img"), scale), scale == 1 ? frame : Larger(frame, scale)});
    return pictures;
}

}  // namespace nomvex::pictures
