#pragma once

#include <QLineEdit>
#include "platform/qt/controls/ControlColors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace nomvex::qtui {

// A one-line text box. Change follows every change of the text, typed or set.
class QtTextBox final : public WithColors<QLineEdit> {
    Q_OBJECT
public:
    explicit QtTextBox(QWidget* parent = nullptr);

    // The text as UTF-8 bytes.
    std::string Text() const;
    void SetText(std::string_view text);
    // 0 for no limit.
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    std::function<void()> OnChange;

private:
    int m_maxLength = 0;
};

}  // namespace nomvex::qtui
