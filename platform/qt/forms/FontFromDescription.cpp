/*
 * Builds a QFont from a described font, keeping size and weight within the ranges Qt accepts.
 */
#include "platform/qt/forms/FontFromDescription.h"

#include <algorithm>
#include <cmath>

namespace nomvex::qtui {

QFont FontFromDescription(const forms::FontDescription& font) {
    QFont qfont(QString::fromStdString(font.name));
    // 10 points come to 13.33 and give 13 pixels; a size that rounds to 0 is raised to 1, since Qt
    // refuses pixel sizes below that.
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    qfont.setStrikeOut(font.strikethrough);
    return qfont;
}

}  // namespace nomvex::qtui
