#include "Palette.h"
#include "Pictures.h"

#include <QPainterPath>

namespace nomvex::pictures {

namespace {

// A sheet with its top right corner folded over, in the icon's 32-unit grid.
void DrawSheet(QPainter& p, QRectF box, double fold, const QColor& lit, const QColor& shaded,
               double pen) {
    QPainterPath sheet;
    sheet.moveTo(box.left(), box.top());
    sheet.lineTo(box.right() - fold, box.top());
    sheet.lineTo(box.right(), box.top() + fold);
    sheet.lineTo(box.right(), box.bottom());
    sheet.lineTo(box.left(), box.bottom());
    sheet.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawPath(sheet.translated(0.8, 0.8));
    QPen outline(kInk, pen);
    outline.setJoinStyle(Qt::RoundJoin);
    p.setPen(outline);
    p.setBrush(Lit(box.topLeft(), box.bottomRight(), lit, shaded));
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(box.right() - fold, box.top());
    corner.lineTo(box.right() - fold, box.top() + fold);
    corner.lineTo(box.right(), box.top() + fold);
    corner.closeSubpath();
    p.setBrush(shaded.darker(112));
    p.drawPath(corner);
}

}  // namespace

QImage ProgramIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = size / 32.0;
    p.scale(scale, scale);
    // One pixel at 32 and below, one unit of the grid above.
    const double pen = size <= 32 ? 1.0 / scale : 1.0;
    const double half = pen / 2;
    const bool small = size < 24;

    // The tile, lit from above, with a bright rim along its top.
    const QRectF tile(0.5 + half, 0.5 + half, 31 - pen, 31 - pen);
    p.setPen(QPen(QColor(0x0B, 0x12, 0x26), pen));
    p.setBrush(Lit(tile.topLeft(), tile.bottomLeft(), kNavyLight, kNavyDark));
    p.drawRoundedRect(tile, 6, 6);
    p.setPen(QPen(QColor(255, 255, 255, 60), pen));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(tile.adjusted(pen, pen, -pen, -pen), 5, 5);

    // The batch: sheets fanned behind the one in front.
    const QRectF front(10, 6.5, 15.5, 20);
    p.save();
    p.translate(16, 17);
    p.rotate(-14);
    p.translate(-16, -17);
    DrawSheet(p, front.translated(-3.5, 0.5), 4, QColor(0xC9, 0xD5, 0xE8), QColor(0x93, 0xA6, 0xC6),
              pen);
    p.restore();
    if (!small) {
        p.save();
        p.translate(16, 17);
        p.rotate(-6);
        p.translate(-16, -17);
        DrawSheet(p, front.translated(-1.5, 0.2), 4, QColor(0xE4, 0xEA, 0xF4),
                  QColor(0xB3, 0xC2, 0xDA), pen);
        p.restore();
    }
    DrawSheet(p, front, 4, kPaper, kPaperShade, pen);

    // The names on the front sheet, each with its number tag.
    const QList<double> rows = small ? QList<double>{13, 19} : QList<double>{12.5, 16.8, 21.1};
    for (double y : rows) {
        const double tag = small ? 3.2 : 2.6;
        p.setPen(Qt::NoPen);
        p.setBrush(Lit({0, y - tag / 2}, {0, y + tag / 2}, kOrangeLight, kOrangeDark));
        p.drawRoundedRect(QRectF(12.2, y - tag / 2, tag + 0.6, tag), 0.6, 0.6);
        p.setPen(QPen(kLine, small ? 2.0 / scale : 1.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(12.2 + tag + 2, y), QPointF(y > 20 ? 19.5 : 22.5, y));
    }
    return image;
}

}  // namespace nomvex::pictures
