/*
 * Gives the code that makes a control its view of the window being built: the container, the
 * controls made so far, the pictures and the font. The window, its font and both maps are held by
 * reference, so a request must not outlive them.
 */
#include "platform/qt/forms/ControlRequest.h"

#include "platform/qt/forms/FontFromDescription.h"
#include "platform/qt/forms/FormWindow.h"
#include "platform/qt/forms/QtForm.h"

namespace nomvex::qtui {

ControlRequest::ControlRequest(QtForm& form, const forms::ControlDescription& control,
                               FormWindow& window, const QFont& windowFont,
                               const Pictures& pictures, const Controls& earlier)
    : form(form),
      control(control),
      settings(control.Get()),
      m_window(window),
      m_windowFont(windowFont),
      m_pictures(pictures),
      m_earlier(earlier) {}

QWidget* ControlRequest::Container() const {
    if (control.container.empty()) {
        return m_window.Client();
    }
    // Null when no earlier control has the container's name, or when that control is no widget;
    // qobject_cast passes a null through.
    return qobject_cast<QWidget*>(Earlier(control.container));
}

QObject* ControlRequest::Earlier(std::string_view name) const {
    const auto found = m_earlier.find(name);
    return found == m_earlier.end() ? nullptr : found->second;
}

const PictureSizes& ControlRequest::Picture(const std::string& path) const {
    // For a path that is not in the map, at() throws std::out_of_range.
    return m_pictures.at(path);  // every picture was read before anything was made
}

void ControlRequest::SetFont(QWidget& widget) const {
    const auto own = settings.Font();
    widget.setFont(own ? FontFromDescription(*own) : m_windowFont);
}

forms::DescriptionError ControlRequest::ErrorAt(int line, std::string message) const {
    return {form.Description().file, line, std::move(message)};
}

}  // namespace nomvex::qtui
