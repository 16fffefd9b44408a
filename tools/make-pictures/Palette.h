#pragma once

// The colours and strokes every picture of the program shares, so that the icon, the toolbar
// pictures and the window background read as one family: light from the top left, a one-pixel
// navy outline at 32 pixels (scaled with the picture), and one palette.

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>
#include <QPointF>

namespace nomvex::pictures {

inline const QColor kInk(0x1B, 0x26, 0x45);         // outlines
inline const QColor kNavyLight(0x2E, 0x46, 0x7A);   // tiles and depths, lit side
inline const QColor kNavyDark(0x11, 0x19, 0x33);    // tiles and depths, shaded side
inline const QColor kPaper(0xFF, 0xFF, 0xFF);       // sheets, lit side
inline const QColor kPaperShade(0xD5, 0xDE, 0xEC);  // sheets, shaded side
inline const QColor kLine(0x8C, 0x9F, 0xC0);        // text lines on sheets
inline const QColor kBlueLight(0x78, 0xAE, 0xF5);   // the help disc, lit side
inline const QColor kBlue(0x2F, 0x6F, 0xD0);
inline const QColor kBlueDark(0x17, 0x46, 0x98);
inline const QColor kOrangeLight(0xFF, 0xB8, 0x5C);  // the accent: the splash's orange
inline const QColor kOrange(0xFF, 0x80, 0x00);
inline const QColor kOrangeDark(0xC8, 0x5A, 0x00);
inline const QColor kPurple(0xC0, 0x00, 0xC0);  // the maker's purple
inline const QColor kPurpleLight(0xE0, 0x9A, 0xE0);

// A gradient lit from the top left across the box from (x0, y0) to (x1, y1).
inline QLinearGradient Lit(QPointF from, QPointF to, const QColor& lit, const QColor& shaded) {
    QLinearGradient g(from, to);
    g.setColorAt(0, lit);
    g.setColorAt(1, shaded);
    return g;
}

// The outline of a picture drawn at a size: one pixel at 32 and below, thicker above.
inline QPen Outline(double size, const QColor& color = kInk) {
    QPen pen(color, size <= 32 ? 1.0 : size / 32.0);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

}  // namespace nomvex::pictures
