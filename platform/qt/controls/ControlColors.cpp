/*
 * Writes colour values into widget palettes and adjusts text colours so that they stay legible.
 * Explicit RGB values are used as given; values above 24 bits count as system colours and, in
 * SetTextPaletteColor, are corrected against the background. The ReadableOn variants reduce a
 * background, one colour or an image area, to its darkest and lightest colour and leave the
 * correction to ReadableOver.
 */
#include "platform/qt/controls/ControlColors.h"

#include "base/ReadableColor.h"
#include "platform/qt/forms/ColorFromValue.h"

#include <algorithm>

namespace nomvex::qtui {

void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, std::uint32_t value) {
    QPalette palette = widget.palette();
    const QColor color = ColorFromValue(value);
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    if (role != QPalette::WindowText && role != QPalette::Text) {
        palette.setColor(QPalette::Disabled, role, color);  // disabled text stays grey
    }
    widget.setPalette(palette);
}

namespace {

Rgb ToRgb(const QColor& color) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
}

}  // namespace

bool IsSystemColor(std::uint32_t value) {
    // RGB fills the low 24 bits, so white, 0x00FFFFFF, is the largest value that still counts as
    // RGB.
    return value > 0x00FFFFFFu;
}

QColor ReadableOver(const QColor& text, const QColor& darkest, const QColor& lightest) {
    const Rgb readable = nomvex::ReadableOver(ToRgb(text), ToRgb(darkest), ToRgb(lightest));
    return QColor(readable.r, readable.g, readable.b);
}

QColor ReadableOn(const QColor& text, const QColor& back) {
    return ReadableOver(text, back, back);
}

QColor ReadableOnPixels(const QColor& text, const QImage& image, const QRect& area) {
    // Clipping to the image keeps the scan inside its pixels; with nothing left, there is no
    // background to judge by and the text colour is returned unchanged.
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty()) {
        return text;
    }
    // In this format each scan line can be read as an array of QRgb.
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    Rgb darkest{255, 255, 255};
    Rgb lightest{0, 0, 0};
    // Luminance runs from 0 to 1, so the first pixel replaces both of these starting bounds.
    double low = 2;
    double high = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const Rgb pixel{static_cast<std::uint8_t>(qRed(line[x])),
                            static_cast<std::uint8_t>(qGreen(line[x])),
                            static_cast<std::uint8_t>(qBlue(line[x]))};
            const double luminance = RelativeLuminance(pixel);
            if (luminance < low) {
                low = luminance;
                darkest = pixel;
            }
            if (luminance > high) {
                high = luminance;
                lightest = pixel;
            }
        }
    }
    return ReadableOver(text, QColor(darkest.r, darkest.g, darkest.b),
                        QColor(lightest.r, lightest.g, lightest.b));
}

void SetTextPaletteColor(QWidget& widget, QPalette::ColorRole role, std::uint32_t value,
                         const QColor& back) {
    QPalette palette = widget.palette();
    const QColor design = ColorFromValue(value);
    const QColor color = IsSystemColor(value) ? ReadableOn(design, back) : design;
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
    if (role != QPalette::WindowText && role != QPalette::Text) {
        // Disabled takes the uncorrected colour; WindowText and Text keep whatever the palette
        // already has for it.
        palette.setColor(QPalette::Disabled, role, design);
    }
    widget.setPalette(palette);
}

}  // namespace nomvex::qtui
