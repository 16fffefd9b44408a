#pragma once

#include "platform/qt/controls/PictureSizes.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace nomvex::qtui {

// The inside of a window, below its menu bar: its background colour, its background
// picture drawn from the top-left corner at the picture's own size (from its larger picture
// on a screen of more device pixels to the pixel), and the controls placed on it. Controls docked
// along the top edge keep the full width when it changes.
class FormClient final : public QWidget {
    Q_OBJECT
public:
    explicit FormClient(QWidget* parent = nullptr);

    void SetPicture(PictureSizes picture);
    const QImage& Picture() const { return m_picture.One(); }
    const PictureSizes& Sizes() const { return m_picture; }
    // Keeps a control at the top edge, full width, at its height.
    void DockTop(QWidget* control);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    PictureSizes m_picture;
    std::vector<QPointer<QWidget>> m_docked;
};

// A window's top-level widget. Closing it from its close box asks the form first, which
// unloads the window.
class FormWindow final : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(Qt::WindowFlags flags);

    FormClient* Client() const { return m_client; }

    // What a screen reader calls the window: a dialog for a dialog box with a title bar, a
    // frame for any other.
    bool IsDialog() const { return m_dialog; }
    void SetDialog(bool dialog) { m_dialog = dialog; }
    // A window without a control box: the window manager's close request (Alt+F4, a task
    // list's Close) is ignored, as it would be with no system menu to close it by; closing
    // it from code still closes it.
    void SetUserClosable(bool closable) { m_userClosable = closable; }

    // Runs when the user closes the window; the window closes when it returns true.
    std::function<bool()> OnClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FormClient* m_client;
    bool m_dialog = false;
    bool m_userClosable = true;
};

}  // namespace nomvex::qtui
