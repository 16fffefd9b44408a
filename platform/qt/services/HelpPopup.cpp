/*
 * Shows a help topic or a note in a borderless popup that is sized to its text and kept on the
 * screen. Both show methods empty the view, fill it and only then call Present, which measures the
 * finished document, so the order matters. Links come back through the view's two callbacks: a
 * jump closes the popup and is passed on, while a pop-up link replaces the page in place.
 */
#include "platform/qt/services/HelpPopup.h"

#include "platform/qt/controls/Raise.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace nomvex::qtui {

namespace {

constexpr int kWidth = 360;

}  // namespace

HelpPopup::HelpPopup(QWidget* parent) : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("helpPopup"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    m_view = new HelpTopicView(this);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_view);

    m_view->OnJump = [this](HelpBookPointer book, std::size_t topic) {
        close();
        Raise(OnJump, std::move(book), topic);
    };
    // No Clear here, so the view remembers the topic being replaced. Passing pos() keeps the top
    // left corner where it is unless the new size no longer fits.
    m_view->OnPopup = [this](HelpBookPointer book, std::size_t topic) {
        m_view->ShowTopic(std::move(book), topic);
        Present(pos());
    };
}

void HelpPopup::ShowTopic(HelpBookPointer book, std::size_t topic, QPoint at) {
    m_view->Clear();
    m_view->ShowTopic(std::move(book), topic);
    Present(at);
}

void HelpPopup::ShowNote(HelpBookPointer book, const QString& title, const QString& text,
                         QPoint at) {
    m_view->Clear();
    m_view->ShowNote(std::move(book), title, text);
    Present(at);
}

void HelpPopup::Present(QPoint at) {
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // As tall as the text needs, up to two thirds of the screen; beyond that it scrolls.
    const int width = std::min(kWidth, area.width());
    // Measured on a copy: the view lays its own document out only as far as it shows it.
    const std::unique_ptr<QTextDocument> measure(m_view->document()->clone());
    measure->setTextWidth(width - 2);
    const int height =
        std::min(static_cast<int>(measure->size().height()) + 4, area.height() * 2 / 3);
    // For a 360 wide popup asked for at x = 1800 on an area from 0 to 1919, the limit is 1559, so
    // it opens there. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires, when the popup fills the whole area.
    const int x = std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width));
    const int y = std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height));
    setGeometry(x, y, width, height);
    show();
    raise();
    activateWindow();
    m_view->setFocus();
}

void HelpPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

}  // namespace nomvex::qtui
