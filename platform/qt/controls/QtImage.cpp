#include "platform/qt/controls/QtImage.h"

#include "platform/qt/controls/Raise.h"

#include <QMouseEvent>
#include <QPixmap>

namespace nomvex::qtui {

QtImage::QtImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void QtImage::SetPicture(QImage picture) {
    m_picture = std::move(picture);
    setPixmap(QPixmap::fromImage(m_picture));
}

void QtImage::SetStretch(bool stretch) {
    m_stretch = stretch;
    setScaledContents(stretch);
}

void QtImage::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Raise(OnClick);
    }
}

}  // namespace nomvex::qtui
