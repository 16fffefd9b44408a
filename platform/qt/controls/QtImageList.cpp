#include "platform/qt/controls/QtImageList.h"

namespace nomvex::qtui {

QtImageList::QtImageList(QSize imageSize, QObject* parent) : QObject(parent), m_size(imageSize) {}

void QtImageList::Add(const QImage& picture) {
    if (m_size.isEmpty()) {
        m_size = picture.size();  // the first picture sets the size when none is given
    }
    m_images.push_back(picture.size() == m_size ? picture
                                                : picture.scaled(m_size, Qt::IgnoreAspectRatio,
                                                                 Qt::SmoothTransformation));
}

}  // namespace nomvex::qtui
