#pragma once

#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nomvex::qtui {

// A one-line text box. Change follows every change of the text, typed or set.
class QtTextBox final : public QLineEdit {
    Q_OBJECT
public:
    explicit QtTextBox(QWidget* parent = nullptr);

    // The text as UTF-8 bytes.
    std::string Text() const;
    void SetText(std::string_view text);
    // 0 for no limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    std::uint32_t BackColor() const { return m_back; }
    void SetBackColor(std::uint32_t value);
    std::uint32_t ForeColor() const { return m_fore; }
    void SetForeColor(std::uint32_t value);

    std::function<void()> OnChange;

private:
    int m_maxLength = 0;
    std::uint32_t m_back;
    std::uint32_t m_fore;
};

}  // namespace nomvex::qtui
