/*
 * Shows plain text, reports clicks, and keeps a transparent label's text readable over whatever
 * lies behind it. Each paint first runs KeepTextReadable, which finds the filling ancestor,
 * rebuilds the pixels under the label and puts a suitable text colour in the palette. m_measured
 * remembers what that colour was worked out from, so an unchanged label skips the work.
 */
#include "platform/qt/controls/QtLabel.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/Raise.h"
#include "platform/qt/forms/ColorFromValue.h"
#include "platform/qt/forms/FormWindow.h"

#include <QMouseEvent>
#include <QPainter>

namespace nomvex::qtui {

QtLabel::QtLabel(QWidget* parent) : WithColors(parent, Face()) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    SetTextAlignment(Alignment::Left);
    SetTransparent(false);
}

void QtLabel::SetCaption(std::string_view caption) {
    m_caption = caption;
    setText(TextFromBytes(caption));
}

void QtLabel::SetBorder(bool single) {
    m_border = single;
    setFrameStyle(single ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
}

void QtLabel::SetTextAlignment(Alignment alignment) {
    m_alignment = alignment;
    const Qt::Alignment horizontal = alignment == Alignment::Right    ? Qt::AlignRight
                                     : alignment == Alignment::Center ? Qt::AlignHCenter
                                                                      : Qt::AlignLeft;
    setAlignment(horizontal | Qt::AlignTop);
}

void QtLabel::SetTransparent(bool transparent) {
    m_transparent = transparent;
    setAutoFillBackground(!transparent);
    SetForeColor(ForeColor());  // an opaque label's text is measured on its own colour
}

void QtLabel::paintEvent(QPaintEvent* event) {
    KeepTextReadable();
    QLabel::paintEvent(event);
}

void QtLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        // KeepTextReadable's own setPalette arrives here while it runs. Going on would discard the
        // measurement just made and ask for another paint, each paint leading to the next.
        if (m_settingTextColor) {
            return;  // set for the paint under way, which draws with it: nothing to repaint
        }
        m_measured.reset();  // another colour given: the next paint works it out again
    }
    QLabel::changeEvent(event);
}

void QtLabel::KeepTextReadable() {
    // Only system colours are adjusted; a colour given explicitly stays as it is, even where it is
    // hard to read.
    if (!m_transparent || !IsSystemColor(ForeColor())) {
        return;
    }
    QPoint offset;
    const QWidget* behind = Behind(offset);
    const QWidget& filler = behind ? *behind : *this;
    const auto* client = qobject_cast<const FormClient*>(behind);
    const QColor color = ColorFromValue(ForeColor());
    const Measured now{color.rgb(), offset, size(),
                       filler.palette().color(QPalette::Active, filler.backgroundRole()).rgb(),
                       client && !client->Picture().isNull() ? client->Picture().cacheKey() : 0};
    // Before the first measurement, or after a palette change, m_measured is empty and equals
    // nothing, so the colour is worked out.
    if (m_measured == now) {
        return;
    }
    m_measured = now;
    const QColor text = ReadableOnPixels(color, Backdrop(behind, offset), contentsRect());
    if (palette().color(QPalette::Active, QPalette::WindowText) == text &&
        palette().color(QPalette::Inactive, QPalette::WindowText) == text) {
        return;
    }
    QPalette readable = palette();
    readable.setColor(QPalette::Active, QPalette::WindowText, text);
    readable.setColor(QPalette::Inactive, QPalette::WindowText, text);
    m_settingTextColor = true;
    setPalette(readable);
    m_settingTextColor = false;
}

const QWidget* QtLabel::Behind(QPoint& offset) const {
    offset = pos();
    const QWidget* behind = parentWidget();
    // Climbs to the first ancestor that fills its background, or to the topmost one, adding up
    // positions on the way: a label at (5, 5) in an unfilled container at (10, 20) of the client
    // gets offset (15, 25). Without a parent the result is null, and callers use the label's own
    // palette.
    while (behind && !behind->autoFillBackground() && behind->parentWidget()) {
        offset += behind->pos();
        behind = behind->parentWidget();
    }
    return behind;
}

QImage QtLabel::Backdrop(const QWidget* behind, QPoint offset) const {
    QImage image(size(), QImage::Format_RGB32);
    const QWidget& filler = behind ? *behind : *this;
    // The fill comes first, so that it remains wherever the picture does not reach or is
    // see-through.
    image.fill(filler.palette().color(QPalette::Active, filler.backgroundRole()));
    if (const auto* client = qobject_cast<const FormClient*>(behind);
        client && !client->Picture().isNull()) {
        QPainter painter(&image);
        painter.drawImage(-offset, client->Picture());  // as the client draws it, at its origin
    }
    return image;
}

void QtLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A release outside the label, after dragging off it, is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Raise(OnClick);
    }
}

}  // namespace nomvex::qtui
