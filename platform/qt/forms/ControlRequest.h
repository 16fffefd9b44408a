#pragma once

#include "platform/forms/description/DescriptionError.h"
#include "platform/forms/description/WindowDescription.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/PictureSizes.h"

#include <QFont>
#include <QImage>
#include <QObject>

#include <map>
#include <string>
#include <string_view>

namespace nomvex::qtui {

class FormWindow;
class QtForm;

// What the code that makes one control is given: the control as its description gives it,
// its settings with its kind's defaults, and the window being built with the controls made
// before it.
class ControlRequest {
public:
    using Pictures = std::map<std::string, PictureSizes>;
    using Controls = std::map<std::string, QObject*, std::less<>>;

    ControlRequest(QtForm& form, const forms::ControlDescription& control, FormWindow& window,
                   const QFont& windowFont, const Pictures& pictures, const Controls& earlier);

    QtForm& form;
    const forms::ControlDescription& control;
    const forms::Settings settings;

    FormWindow& Window() const { return m_window; }
    // What the control is placed in: the window's inside below its menu bar, or a control
    // described before it (a frame; for a menu item its menu).
    QWidget* Container() const;
    QObject* Earlier(std::string_view name) const;
    const Controls& EarlierControls() const { return m_earlier; }
    // A picture the description names, read before anything was made.
    const PictureSizes& Picture(const std::string& path) const;
    const QFont& WindowFont() const { return m_windowFont; }

    // The control's own font, or else the window's. Set on every control, so that a frame's
    // own font never passes to what it holds.
    void SetFont(QWidget& widget) const;
    // The colours the description gives, or else the control's own; then the font.
    template <typename Widget>
    void SetColorsAndFont(WithColors<Widget>& widget) const {
        widget.SetBackColor(settings.Color("back-color", widget.BackColor()));
        widget.SetForeColor(settings.Color("fore-color", widget.ForeColor()));
        SetFont(widget);
    }

    forms::DescriptionError ErrorAt(int line, std::string message) const;

private:
    FormWindow& m_window;
    const QFont& m_windowFont;
    const Pictures& m_pictures;
    const Controls& m_earlier;
};

}  // namespace nomvex::qtui
