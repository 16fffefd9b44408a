#pragma once

#include "platform/qt/controls/PictureSizes.h"

#include <QImage>
#include <QLabel>

#include <functional>

namespace nomvex::qtui {

// An image holder: a picture drawn from its top-left corner at its own size, or stretched
// to fill the control; from its larger picture on a screen of more device pixels to the
// pixel.
class QtImage final : public QLabel {
    Q_OBJECT
public:
    explicit QtImage(QWidget* parent = nullptr);

    const QImage& Picture() const { return m_picture.One(); }
    void SetPicture(PictureSizes picture);
    bool Stretch() const { return m_stretch; }
    void SetStretch(bool stretch);

    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PictureSizes m_picture;
    bool m_stretch = false;
};

}  // namespace nomvex::qtui
