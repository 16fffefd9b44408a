#pragma once

#include "platform/forms/description/DescriptionError.h"
#include "platform/forms/description/WindowDescription.h"
#include "platform/qt/controls/PictureSizes.h"

#include <QFont>
#include <QIcon>
#include <QImage>
#include <QObject>

#include <map>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace nomvex::qtui {

class FormWindow;
class QtForm;

// Builds a form's window and controls from its description, all hidden, each control by
// the maker its kind has in the form's environment. Every picture is read, and every
// shortcut and every reference between controls checked, before anything is made, so a
// description that fails leaves nothing behind.
//
//   FormBuilder builder(form);
//   if (auto error = builder.Check()) { ... }
//   FormWindow* window = builder.MakeWindow();
//   auto controls = builder.MakeControls();
class FormBuilder {
public:
    // A window's controls as built.
    struct Controls {
        std::map<std::string, QObject*, std::less<>> byName;
        std::vector<std::string> order;  // as made
        // The first control in the tab order that is enabled and shown; null for none.
        QWidget* firstFocus = nullptr;
    };

    explicit FormBuilder(QtForm& form);

    // Reads every picture and checks what only loading can find; makes nothing.
    std::optional<forms::DescriptionError> Check();
    // After Check: the window, hidden and without controls, with its window handle. The
    // caller owns it.
    FormWindow* MakeWindow();
    // Then its controls. After an error, what was made lies in the window, which goes with
    // it.
    forms::Result<Controls> MakeControls();

private:
    std::optional<forms::DescriptionError> ReadPictures();
    std::optional<forms::DescriptionError> MakeControl(const forms::ControlDescription& control);
    void ApplyShown(QWidget& widget, const forms::ControlDescription& control);
    static void NameByFrame(QWidget& widget);
    void OrderTabs();
    forms::DescriptionError ErrorAt(int line, std::string message) const;
    const forms::WindowDescription& Description() const;

    QtForm& m_form;
    std::map<std::string, PictureSizes> m_pictures;
    QIcon m_icon;
    FormWindow* m_window = nullptr;
    QFont m_font;
    Controls m_controls;
    struct Tab {
        int index;
        int order;
        QWidget* widget;
    };
    std::vector<Tab> m_tabs;
};

}  // namespace nomvex::qtui
