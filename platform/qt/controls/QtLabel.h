#pragma once

#include <QLabel>
#include "platform/qt/controls/ControlColors.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nomvex::qtui {

// A label: text that the user reads and does not edit. The caption is shown as it is
// written, '&' included, top-aligned and wrapped within the label's width.
class QtLabel final : public WithColors<QLabel> {
    Q_OBJECT
public:
    enum class Alignment { Left, Right, Center };

    explicit QtLabel(QWidget* parent = nullptr);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string_view caption);
    bool Border() const { return m_border; }
    void SetBorder(bool single);
    Alignment TextAlignment() const { return m_alignment; }
    void SetTextAlignment(Alignment alignment);
    bool Transparent() const { return m_transparent; }
    // A transparent label shows what lies behind it: its container's colour and picture.
    void SetTransparent(bool transparent);
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A transparent label's text in a system colour, made readable on the pixels it is drawn
    // over, which only painting knows.
    void KeepTextReadable();
    // What a transparent label shows through: the nearest ancestor that fills its background,
    // and the window's picture where that is the window's client; offset is the label's place
    // in it.
    const QWidget* Behind(QPoint& offset) const;
    QImage Backdrop(const QWidget* behind, QPoint offset) const;

    // What the text colour was last worked out from: the colour, the label's place and size,
    // and what lies behind it. Painting measures the pixels again only when one of them moved.
    struct Measured {
        QRgb color = 0;
        QPoint offset;
        QSize size;
        QRgb fill = 0;
        qint64 picture = 0;
        bool operator==(const Measured&) const = default;
    };
    std::optional<Measured> m_measured;
    std::string m_caption;
    bool m_settingTextColor = false;
    bool m_border = false;
    Alignment m_alignment = Alignment::Left;
    bool m_transparent = false;
};

}  // namespace nomvex::qtui
