#include "platform/qt/controls/QtImageList.h"

namespace nomvex::qtui {

QtImageList::QtImageList(QSize imageSize, QObject* parent) : QObject(parent), m_size(imageSize) {}

void QtImageList::Add(const PictureSizes& picture) {
    if (m_size.isEmpty()) {
        m_size = picture.Size();  // the first picture sets the size when none is given
    }
    m_images.push_back(picture.ScaledTo(m_size));
}

}  // namespace nomvex::qtui
