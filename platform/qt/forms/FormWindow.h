#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

namespace nomvex::qtui {

// The inside of a window, below its menu bar: its background colour, its background
// picture drawn from the top-left corner at the picture's own size, and the controls placed
// on it. Controls docked along the top edge keep the full width when it changes.
class FormClient final : public QWidget {
    Q_OBJECT
public:
    explicit FormClient(QWidget* parent = nullptr);

    void SetPicture(QImage picture);
    const QImage& Picture() const { return m_picture; }
    // Keeps a control at the top edge, full width, at its height.
    void DockTop(QWidget* control);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_picture;
    std::vector<QPointer<QWidget>> m_docked;
};

// A window's top-level widget. Closing it from its close box asks the form first, which
// unloads the window.
class FormWindow final : public QWidget {
    Q_OBJECT
public:
    explicit FormWindow(Qt::WindowFlags flags);

    FormClient* Client() const { return m_client; }

    // Runs when the user closes the window; the window closes when it returns true.
    std::function<bool()> OnClose;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FormClient* m_client;
};

}  // namespace nomvex::qtui
