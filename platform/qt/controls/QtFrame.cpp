/*
 * Paints a group box's border and caption itself instead of leaving them to the style. SetCaption
 * keeps the bytes for Caption and gives the converted text to the title, which paintEvent draws.
 */
#include "platform/qt/controls/QtFrame.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"

#include <QPainter>
#include <QStyle>

namespace nomvex::qtui {

QtFrame::QtFrame(QWidget* parent) : WithColors(parent, Face()) {
    setAutoFillBackground(true);
}

void QtFrame::SetCaption(std::string_view caption) {
    m_caption = caption;
    setTitle(TextFromBytes(caption));
}

void QtFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    // An etched line: a shadow, with a highlight one pixel further in and down.
    const QRect line = rect().adjusted(0, top, -2, -2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(line);
    painter.setPen(palette().color(QPalette::Light));
    // The line stops two pixels short to leave room for this shift: in a frame 100 wide the shadow
    // covers columns 0 to 98 and the highlight 1 to 99.
    painter.drawRect(line.translated(1, 1));
    if (title().isEmpty()) {
        return;
    }
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic;
    QRect caption =
        metrics.boundingRect(QRect(8, 0, width() - 16, metrics.height()), flags, title());
    caption.adjust(-2, 0, 2, 0);
    // Covers the border behind the caption, two pixels beyond the text on either side.
    painter.fillRect(caption, palette().color(backgroundRole()));
    style()->drawItemText(&painter, caption.adjusted(2, 0, -2, 0), flags, palette(), isEnabled(),
                          title(), foregroundRole());
}

}  // namespace nomvex::qtui
