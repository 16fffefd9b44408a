#pragma once

#include "platform/qt/controls/PictureSizes.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <vector>

namespace nomvex::qtui {

// A list of pictures of one size, which other controls (the toolbar) show by their number.
// It has no place on the window.
class QtImageList final : public QObject {
    Q_OBJECT
public:
    explicit QtImageList(QSize imageSize, QObject* parent = nullptr);

    QSize ImageSize() const { return m_size; }
    // Adds a picture, scaled to the list's size when it has another (its larger picture to
    // twice that).
    void Add(const PictureSizes& picture);
    int Count() const { return static_cast<int>(m_images.size()); }
    // Picture number index, counted from 1 as the toolbar's buttons name them.
    const QImage& Image(int index) const { return Sizes(index).One(); }
    const PictureSizes& Sizes(int index) const {
        return m_images.at(static_cast<std::size_t>(index - 1));
    }

private:
    QSize m_size;
    std::vector<PictureSizes> m_images;
};

}  // namespace nomvex::qtui
