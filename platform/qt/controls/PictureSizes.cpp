/*
 * Holds a picture with an optional double-size twin and picks between them by device pixel ratio.
 * The constructor marks the twin with ratio 2, which For and Icon rely on.
 */
#include "platform/qt/controls/PictureSizes.h"

#include <QPixmap>

#include <cassert>

namespace nomvex::qtui {

PictureSizes::PictureSizes(QImage picture, QImage larger)
    : m_one(std::move(picture)), m_two(std::move(larger)) {
    assert((m_two.isNull() || m_two.size() == m_one.size() * 2) &&
           "a larger picture is twice the size");
    if (!m_two.isNull()) {
        m_two.setDevicePixelRatio(2);
    }
}

const QImage& PictureSizes::For(double ratio) const {
    return ratio > 1 && HasLarger() ? m_two : m_one;
}

QIcon PictureSizes::Icon() const {
    QIcon icon(QPixmap::fromImage(m_one));
    if (HasLarger()) {
        icon.addPixmap(QPixmap::fromImage(m_two));
    }
    return icon;
}

PictureSizes PictureSizes::ScaledTo(QSize size) const {
    if (m_one.size() == size) {
        return *this;
    }
    const auto scaled = [](const QImage& image, QSize to) {
        QImage result = image.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Reset here; the constructor gives the larger result its ratio of 2 again.
        result.setDevicePixelRatio(1);
        return result;
    };
    // Scaling to 24x24 makes the larger picture 48x48, as the constructor's assert requires.
    return {scaled(m_one, size), HasLarger() ? scaled(m_two, size * 2) : QImage()};
}

}  // namespace nomvex::qtui
