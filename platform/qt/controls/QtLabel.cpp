#include "platform/qt/controls/QtLabel.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/Raise.h"

#include <QMouseEvent>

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
}

void QtLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Raise(OnClick);
    }
}

}  // namespace nomvex::qtui
