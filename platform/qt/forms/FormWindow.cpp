/*
 * Paints a form's background, keeps docked controls as wide as the client area, and decides
 * whether a window may close. The window's layout has no margins, so the client reaches its edges.
 * A close must pass two tests in turn, the user's right to close and then the OnClose callback.
 */
#include "platform/qt/forms/FormWindow.h"

#include <QCloseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace nomvex::qtui {

FormClient::FormClient(QWidget* parent) : QWidget(parent) {
    // A child widget does not fill its background by itself; this makes the palette's window
    // colour show.
    setAutoFillBackground(true);
}

void FormClient::SetPicture(PictureSizes picture) {
    m_picture = std::move(picture);
    update();
}

void FormClient::DockTop(QWidget* control) {
    m_docked.emplace_back(control);
    control->setGeometry(0, 0, width(), control->height());
}

void FormClient::paintEvent(QPaintEvent*) {
    if (!m_picture.IsNull()) {
        QPainter painter(this);
        // Between one and two device pixels to the pixel the larger picture is reduced.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QPoint(0, 0), m_picture.For(devicePixelRatioF()));
    }
}

void FormClient::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (const auto& control : m_docked) {
        // The pointer turns null when a docked control is destroyed, and its entry is then
        // skipped.
        if (control) {
            control->setGeometry(0, 0, width(), control->height());
        }
    }
}

FormWindow::FormWindow(Qt::WindowFlags flags) : QWidget(nullptr, flags) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_client = new FormClient(this);
    layout->addWidget(m_client);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The window system's requests come spontaneous; close() from code does not.
    if (!m_userClosable && event->spontaneous()) {
        event->ignore();
        return;
    }
    // Also asked when code calls close(); with no callback set the window simply closes.
    if (OnClose && !OnClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace nomvex::qtui
