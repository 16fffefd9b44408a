#pragma once

#include <QGroupBox>
#include "platform/qt/controls/ControlColors.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace nomvex::qtui {

// A frame: a captioned border that holds other controls. The controls in it are placed
// from its own top-left corner, the caption's band included. As on Windows, the border's top
// line runs through the middle of the caption, which is drawn over it near the left end, so
// that controls placed just below the caption clear the border.
class QtFrame final : public WithColors<QGroupBox> {
    Q_OBJECT
public:
    explicit QtFrame(QWidget* parent = nullptr);

    const std::string& Caption() const { return m_caption; }
    // '&' marks an access key that moves the focus into the frame.
    void SetCaption(std::string_view caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_caption;
};

}  // namespace nomvex::qtui
