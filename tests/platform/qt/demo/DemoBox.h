#pragma once

#include "platform/forms/description/WindowDescription.h"

#include <QWidget>

#include <functional>
#include <string>

namespace nomvex::qtui {
class QtForm;
}

namespace nomvex::demo {

// The smallest custom control a window can host: a box that shows its caption, takes the
// focus and says when it is clicked, by mouse or by the space key.
class DemoBox final : public QWidget {
    Q_OBJECT
public:
    DemoBox(std::string caption, qtui::QtForm& form, QWidget* parent);

    const std::string& Caption() const { return m_caption; }
    qtui::QtForm& Form() const { return m_form; }
    // What the window told the box while it was being made.
    unsigned long formHandleAtMaking = 0;
    QWidget* formWidgetAtMaking = nullptr;

    std::function<void()> OnClick;

    // Makes a box from its description, for QtFormEnvironment::AddCustomControl.
    static QWidget* Make(const forms::ControlDescription& control, qtui::QtForm& form,
                         QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    std::string m_caption;
    qtui::QtForm& m_form;
};

}  // namespace nomvex::demo
