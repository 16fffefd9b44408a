#pragma once

// Contrast of drawn text, measured over its pixels: the pixels that the text changed against
// the same place drawn without it; its core colour, that of the pixel that differs most from
// what lies under it (the glyphs' full ink; their edges are blends with the background); and
// the worst WCAG 2 ratio of that colour against the pixel under each pixel drawn in it. Worked out here on its own, not with the program's
// rule.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace nomvex::test {

inline double Luminance(QRgb pixel) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) +
           0.0722 * linear(qBlue(pixel));
}

inline double Ratio(QRgb one, QRgb other) {
    const double a = Luminance(one);
    const double b = Luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct TextContrast {
    int textPixels = 0;  // that differ from what lies under them
    int corePixels = 0;  // drawn in the core colour
    QColor core;
    double ratio = 0;  // the worst of the core against what lies under it
};

// with and without: the same area, drawn with the text and without it.
inline TextContrast MeasureText(const QImage& withText, const QImage& withoutText) {
    const QImage a = withText.convertToFormat(QImage::Format_RGB32);
    const QImage b = withoutText.convertToFormat(QImage::Format_RGB32);
    TextContrast result;
    QRgb core = 0;
    double most = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const QRgb drawn = a.pixel(x, y) | 0xFF000000u;
            const QRgb under = b.pixel(x, y) | 0xFF000000u;
            if (drawn != under) {
                ++result.textPixels;
                if (const double ratio = Ratio(drawn, under); ratio > most) {
                    most = ratio;
                    core = drawn;
                }
            }
        }
    }
    result.core = QColor(core);
    result.ratio = 21;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            if ((a.pixel(x, y) | 0xFF000000u) == core && (b.pixel(x, y) | 0xFF000000u) != core) {
                ++result.corePixels;
                result.ratio = std::min(result.ratio, Ratio(core, b.pixel(x, y)));
            }
        }
    }
    return result;
}

// The text of area on a plain background: the colour that covers most of area.
inline TextContrast MeasureTextOnPlain(const QImage& image, const QRect& area) {
    const QImage part = image.copy(area).convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            ++counts[part.pixel(x, y) | 0xFF000000u];
        }
    }
    QRgb back = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            back = it.key();
        }
    }
    QImage plain(part.size(), QImage::Format_RGB32);
    plain.fill(back);
    return MeasureText(part, plain);
}

}  // namespace nomvex::test
