#pragma once

#include "platform/qt/forms/QtForm.h"

#include <QIcon>
#include <QImage>

#include <map>
#include <string>

class QMenuBar;

namespace nomvex::qtui {

// Builds a form's window and controls from its description, all hidden. Every picture is
// read, every shortcut and every reference between controls checked before anything is
// made, so a description that fails leaves nothing behind.
class FormBuilder {
public:
    explicit FormBuilder(QtForm& form) : m_form(form) {}

    QtForm::LoadError Build();

private:
    QtForm::LoadError ReadPictures();
    QtForm::LoadError Check();
    QtForm::LoadError MakeControl(const forms::ControlDescription& control);
    void MakeWindow();
    void ApplyShown(QWidget& widget, const forms::ControlDescription& control);
    void MakeMenu(const forms::ControlDescription& control);
    void MakeToolbar(const forms::ControlDescription& control);
    void OrderTabs();
    QWidget* ContainerOf(const forms::ControlDescription& control) const;
    forms::DescriptionError ErrorAt(int line, std::string message) const;

    QtForm& m_form;
    const forms::WindowDescription& Description() const { return m_form.m_description; }
    std::map<std::string, QImage> m_pictures;
    QIcon m_icon;
    FormWindow* m_window = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QFont m_font;
    struct Tab {
        int index;
        int order;
        QWidget* widget;
    };
    std::vector<Tab> m_tabs;
};

}  // namespace nomvex::qtui
