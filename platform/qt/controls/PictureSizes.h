#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>

namespace nomvex::qtui {

// A picture and, where one was drawn, the same picture twice as wide and high, for screens of
// more than one device pixel to the pixel. Places and sizes stay the picture's own: the larger
// one covers the same place with four times the pixels.
class PictureSizes {
public:
    PictureSizes() = default;
    // The larger picture, when given, is exactly twice the picture's size.
    PictureSizes(QImage picture, QImage larger = {});  // NOLINT: a picture alone is one size

    const QImage& One() const { return m_one; }
    bool HasLarger() const { return !m_two.isNull(); }
    bool IsNull() const { return m_one.isNull(); }
    QSize Size() const { return m_one.size(); }

    // What to draw on a device of ratio device pixels to the pixel: above 1, the larger
    // picture where there is one, marked with its ratio of 2 so that Qt draws it over the
    // picture's own size (reduced, smoothly, below 2); otherwise the picture itself.
    const QImage& For(double ratio) const;
    // Both, for a button whose icon Qt chooses by the screen it is on.
    QIcon Icon() const;
    // Both brought to a size (the larger to twice it), smoothly, where they have another.
    PictureSizes ScaledTo(QSize size) const;

private:
    QImage m_one;
    QImage m_two;
};

}  // namespace nomvex::qtui
