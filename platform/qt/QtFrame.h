#pragma once

#include <QGroupBox>

#include <cstdint>
#include <string>
#include <string_view>

namespace nomvex::qtui {

// A frame: a captioned border that holds other controls. The controls in it are placed
// from its own top-left corner, the caption's band included.
class QtFrame final : public QGroupBox {
    Q_OBJECT
public:
    explicit QtFrame(QWidget* parent = nullptr);

    const std::string& Caption() const { return m_caption; }
    // '&' marks an access key that moves the focus into the frame.
    void SetCaption(std::string_view caption);
    std::uint32_t BackColor() const { return m_back; }
    void SetBackColor(std::uint32_t value);
    std::uint32_t ForeColor() const { return m_fore; }
    void SetForeColor(std::uint32_t value);

private:
    std::string m_caption;
    std::uint32_t m_back;
    std::uint32_t m_fore;
};

}  // namespace nomvex::qtui
