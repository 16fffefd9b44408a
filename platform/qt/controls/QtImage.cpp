#include "platform/qt/controls/QtImage.h"

#include "platform/qt/controls/Raise.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace nomvex::qtui {

QtImage::QtImage(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void QtImage::SetPicture(PictureSizes picture) {
    m_picture = std::move(picture);
    setPixmap(QPixmap::fromImage(m_picture.One()));
}

void QtImage::paintEvent(QPaintEvent* event) {
    // The label's pixmap gives the size hint; the picture for the screen is drawn here,
    // chosen anew at each paint, as the window may have moved to another screen.
    if (!m_picture.HasLarger() || devicePixelRatioF() <= 1) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect inside = contentsRect();
    const QImage& shown = m_picture.For(devicePixelRatioF());
    if (m_stretch) {
        painter.drawImage(inside, shown);
    } else {
        painter.drawImage(inside.topLeft(), shown);
    }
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
