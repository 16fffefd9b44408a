#include "Palette.h"
#include "Pictures.h"

#include <QFont>
#include <QPainterPath>
#include <QRadialGradient>

namespace nomvex::pictures {

namespace {

QImage Blank(int scale) {
    QImage image(32 * scale, 32 * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Draws in the 32-pixel grid whatever the picture's size; at 1 the painter is left as it is,
// so that the pictures drawn before there were larger ones keep every pixel.
void Grid(QPainter& p, int scale) {
    p.setRenderHint(QPainter::Antialiasing);
    if (scale != 1) {
        p.scale(scale, scale);
    }
}

// A soft shadow down and to the right of a shape, as the light from the top left casts it.
void Shadow(QPainter& p, const QPainterPath& shape) {
    p.save();
    p.translate(1.0, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 46));
    p.drawPath(shape);
    p.restore();
}

// A sheet of paper with its top right corner folded over.
QPainterPath Sheet(double left, double top, double right, double bottom, double fold) {
    QPainterPath sheet;
    sheet.moveTo(left, top);
    sheet.lineTo(right - fold, top);
    sheet.lineTo(right, top + fold);
    sheet.lineTo(right, bottom);
    sheet.lineTo(left, bottom);
    sheet.closeSubpath();
    return sheet;
}

void DrawSheet(QPainter& p, double left, double top, double right, double bottom, double fold,
               double size) {
    const QPainterPath sheet = Sheet(left, top, right, bottom, fold);
    Shadow(p, sheet);
    p.setPen(Outline(size));
    p.setBrush(Lit({left, top}, {right, bottom}, kPaper, kPaperShade));
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    corner.closeSubpath();
    p.setBrush(
        Lit({right - fold, top}, {right, top + fold}, kPaperShade, QColor(0xA9, 0xB8, 0xD0)));
    p.drawPath(corner);
}

// A pencil lying along the x axis from its point at the origin to its end at length,
// width across; drawn in the painter's coordinates, which the caller turns.
void DrawPencil(QPainter& p, double length, double width, double size) {
    const double h = width / 2, cone = width * 1.15, ferrule = width * 0.55, eraser = width * 0.6;
    const double body = length - cone - ferrule - eraser;
    QPainterPath outline;
    outline.moveTo(0, 0);
    outline.lineTo(cone, -h);
    outline.lineTo(length, -h);
    outline.lineTo(length, h);
    outline.lineTo(cone, h);
    outline.closeSubpath();
    Shadow(p, outline);

    p.setPen(Qt::NoPen);
    // The body: lit along its upper edge.
    p.setBrush(Lit({0, -h}, {0, h}, kOrangeLight, kOrangeDark));
    p.drawRect(QRectF(cone, -h, body, width));
    // The bare wood of the cone and its graphite point.
    QPainterPath wood;
    wood.moveTo(0, 0);
    wood.lineTo(cone, -h);
    wood.lineTo(cone, h);
    wood.closeSubpath();
    p.setBrush(Lit({0, -h}, {0, h}, QColor(0xFB, 0xE3, 0xB8), QColor(0xD9, 0xAE, 0x74)));
    p.drawPath(wood);
    QPainterPath lead;
    lead.moveTo(0, 0);
    lead.lineTo(cone * 0.38, -h * 0.38);
    lead.lineTo(cone * 0.38, h * 0.38);
    lead.closeSubpath();
    p.setBrush(kInk);
    p.drawPath(lead);
    // The metal band and the eraser.
    p.setBrush(Lit({0, -h}, {0, h}, QColor(0xEE, 0xF1, 0xF6), QColor(0x8D, 0x99, 0xAE)));
    p.drawRect(QRectF(cone + body, -h, ferrule, width));
    p.setBrush(Lit({0, -h}, {0, h}, kPurpleLight, QColor(0xA8, 0x4F, 0xA8)));
    p.drawRect(QRectF(cone + body + ferrule, -h, eraser, width));

    p.setBrush(Qt::NoBrush);
    p.setPen(Outline(size));
    p.drawPath(outline);
}

}  // namespace

QImage RenamePicture(int scale) {
    QImage image = Blank(scale);
    QPainter p(&image);
    Grid(p, scale);
    DrawSheet(p, 4.5, 2.5, 23.5, 29.5, 6, 32);
    // Lines of text, the first one the name being written.
    p.setPen(QPen(kLine, 2, Qt::SolidLine, Qt::FlatCap));
    for (int y : {13, 17, 21, 25}) {
        p.drawLine(QPointF(8, y), QPointF(y == 25 ? 14 : 19, y));
    }
    p.setPen(QPen(kOrange, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(8, 9), QPointF(14, 9));
    // The pencil writes from the lower left, across the sheet's right edge.
    p.translate(13.5, 26.5);
    p.rotate(-50);
    DrawPencil(p, 23, 5.2, 32);
    return image;
}

QImage HelpPicture(int scale) {
    QImage image = Blank(scale);
    QPainter p(&image);
    Grid(p, scale);
    const QRectF disc(2.5, 2.5, 27, 27);
    QPainterPath round;
    round.addEllipse(disc);
    Shadow(p, round);
    QRadialGradient shade(QPointF(11, 9), 22);
    shade.setColorAt(0, kBlueLight);
    shade.setColorAt(0.55, kBlue);
    shade.setColorAt(1, kBlueDark);
    p.setPen(Outline(32));
    p.setBrush(shade);
    p.drawEllipse(disc);
    // A gloss over the upper half, where the light falls.
    QLinearGradient gloss(QPointF(0, 3.5), QPointF(0, 16));
    gloss.setColorAt(0, QColor(255, 255, 255, 150));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(6, 3.5, 20, 13));

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(21);
    font.setBold(true);
    QPainterPath mark;
    mark.addText(0, 0, font, QStringLiteral("?"));
    const QRectF box = mark.boundingRect();
    mark.translate(16.3 - box.center().x(), 16.4 - box.center().y());
    p.translate(0.8, 0.8);
    p.setBrush(QColor(0x0B, 0x23, 0x55, 150));
    p.drawPath(mark);
    p.translate(-0.8, -0.8);
    p.setBrush(Qt::white);
    p.drawPath(mark);
    return image;
}

QImage ExitPicture(int scale) {
    QImage image = Blank(scale);
    QPainter p(&image);
    Grid(p, scale);
    // The doorway, dark inside, and its frame.
    const QRectF doorway(3.5, 2.5, 16, 27);
    QPainterPath frame;
    frame.addRect(doorway);
    Shadow(p, frame);
    p.setPen(Outline(32));
    p.setBrush(Lit(doorway.topLeft(), doorway.bottomRight(), kNavyLight, kNavyDark));
    p.drawRect(doorway);
    // The door, swung open on its left hinges toward the viewer.
    QPainterPath leaf;
    leaf.moveTo(3.5, 2.5);
    leaf.lineTo(12.5, 5.5);
    leaf.lineTo(12.5, 31.0);
    leaf.lineTo(3.5, 29.5);
    leaf.closeSubpath();
    p.setPen(Outline(32));
    p.setBrush(Lit({3.5, 2.5}, {12.5, 31}, kPaper, QColor(0xA7, 0xB9, 0xD6)));
    p.drawPath(leaf);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(10.4, 17.5), 1.2, 1.3);

    // The arrow, out of the doorway to the right.
    QPainterPath arrow;
    arrow.moveTo(13.5, 13.5);
    arrow.lineTo(21.5, 13.5);
    arrow.lineTo(21.5, 8.5);
    arrow.lineTo(30.0, 16.5);
    arrow.lineTo(21.5, 24.5);
    arrow.lineTo(21.5, 19.5);
    arrow.lineTo(13.5, 19.5);
    arrow.closeSubpath();
    Shadow(p, arrow);
    p.setPen(Outline(32));
    p.setBrush(Lit({0, 8.5}, {0, 24.5}, kOrangeLight, kOrangeDark));
    p.drawPath(arrow);
    return image;
}

}  // namespace nomvex::pictures
