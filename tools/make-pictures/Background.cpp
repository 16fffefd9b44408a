#include "Palette.h"
#include "Pictures.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QRadialGradient>

namespace nomvex::pictures {

namespace {

constexpr int kWidth = 401, kHeight = 200;
// The band for the maker's name: the splash's title label covers rows 0 to 37 from x 207, and
// its purple, RGB(192, 0, 192), reaches 4.5:1 only on a near-white ground (its contrast with
// black is 4.0:1). The orange texts below it need the opposite: a ground darker than
// RGB(58, 58, 58). The band ends on a row of eight, where a JPEG block ends, so that
// neither side bleeds into the other.
constexpr int kBandBottom = 40;

// File names drifting through the tile: the batch that the program renames.
void DrawNames(QPainter& p) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    p.setFont(font);
    struct Chip {
        double x, y;
        const char* name;
        int alpha;
    };
    // They go in behind the tile's left edge under their camera names and come out at its
    // right, short of the texts' field at x 207.
    const Chip chips[] = {
        {-6, 62, "IMG_0412.JPG", 70},  {136, 70, "holiday0.jpg", 95},
        {-2, 100, "DSC01187.JPG", 55}, {136, 106, "holiday1.jpg", 80},
        {6, 150, "P1000093.JPG", 50},  {124, 150, "holiday2.jpg", 70},
        {22, 176, "IMG_0415.JPG", 35}, {112, 178, "holiday3.jpg", 45},
    };
    for (const Chip& c : chips) {
        const QString name = QString::fromLatin1(c.name);
        const QRectF box(c.x, c.y, QFontMetricsF(font).horizontalAdvance(name) + 10, 13);
        p.setPen(QPen(QColor(0x9F, 0xB9, 0xE8, c.alpha), 1));
        p.setBrush(QColor(0x2A, 0x40, 0x70, c.alpha));
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        p.setPen(QColor(0xDD, 0xE6, 0xF7, c.alpha + 60));
        p.drawText(box.adjusted(5, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
    }
}

}  // namespace

QImage Background(int scale) {
    QImage image(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Drawn in the 401 x 200 grid at every size; at 1 the painter is left as it is.
    if (scale != 1) {
        p.scale(scale, scale);
    }

    // The dark field, a little lighter toward the artwork on the left.
    QLinearGradient field(QPointF(0, 40), QPointF(kWidth, kHeight));
    field.setColorAt(0, QColor(0x1C, 0x2C, 0x55));
    field.setColorAt(0.55, QColor(0x12, 0x1B, 0x38));
    field.setColorAt(1, QColor(0x0C, 0x12, 0x27));
    p.fillRect(QRect(0, 0, kWidth, kHeight), field);

    // Light falling on the artwork from the top left.
    QRadialGradient glow(QPointF(90, 92), 120);
    glow.setColorAt(0, QColor(0x4A, 0x78, 0xD0, 110));
    glow.setColorAt(0.6, QColor(0x2A, 0x48, 0x90, 40));
    glow.setColorAt(1, QColor(0x2A, 0x48, 0x90, 0));
    p.fillRect(QRect(0, kBandBottom, 210, kHeight - kBandBottom), glow);

    // A long, faint sweep through the quiet field, below the texts and above "Loading...".
    QPainterPath sweep;
    sweep.moveTo(180, 160);
    sweep.cubicTo(260, 120, 330, 150, 401, 96);
    sweep.lineTo(401, 110);
    sweep.cubicTo(330, 162, 262, 134, 180, 168);
    sweep.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3A, 0x5C, 0xA8, 34));
    p.drawPath(sweep);

    DrawNames(p);

    // The band for the maker's name, near white. It has no rule along its foot: a coloured
    // line there rings through its JPEG block into the title's rows.
    QLinearGradient band(QPointF(0, 0), QPointF(0, kBandBottom));
    band.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    band.setColorAt(1, QColor(0xF4, 0xF2, 0xFA));
    p.fillRect(QRect(0, 0, kWidth, kBandBottom), band);
    // The program's tile, with its shadow, over the band's foot.
    // The tile and its shadow are drawn at the device's size and placed in the grid through
    // their pixel ratio.
    QImage tile = ProgramIcon(112 * scale);
    QImage shadow(tile.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter s(&shadow);
        s.drawImage(0, 0, tile);
        s.setCompositionMode(QPainter::CompositionMode_SourceIn);
        s.fillRect(shadow.rect(), QColor(0, 0, 0, 110));
    }
    tile.setDevicePixelRatio(scale);
    shadow.setDevicePixelRatio(scale);
    p.drawImage(38, 30, shadow);
    p.drawImage(34, 26, tile);

    return image;
}

}  // namespace nomvex::pictures
