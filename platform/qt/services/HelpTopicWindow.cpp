/*
 * Wraps a topic view in a window of its own with a Back button and shortcut. Showing a topic or
 * note goes straight to the view, whose OnShown callback then updates the button and the caption,
 * so going back refreshes them too.
 */
#include "platform/qt/services/HelpTopicWindow.h"

#include "platform/qt/controls/BytesText.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace nomvex::qtui {

HelpTopicWindow::HelpTopicWindow(std::string name, QWidget* parent)
    : QWidget(parent, Qt::Window), m_name(std::move(name)) {
    // Built from m_name, since name has been moved from; "HlpWnd02" gives "helpWindow_HlpWnd02".
    setObjectName(QStringLiteral("helpWindow_") + QString::fromStdString(m_name));
    m_back = new QPushButton(tr("&Back"), this);
    m_back->setEnabled(false);
    m_view = new HelpTopicView(this);
    m_view->setMinimumSize(160, 80);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(buttons);
    layout->addWidget(m_view, 1);

    connect(m_back, &QPushButton::clicked, m_view, &HelpTopicView::GoBack);
    auto* back = new QShortcut(QKeySequence::Back, this);
    connect(back, &QShortcut::activated, m_view, &HelpTopicView::GoBack);
    m_view->OnShown = [this] {
        m_back->setEnabled(m_view->CanGoBack());
        if (m_view->Current().book) {
            UseBook(m_view->Current().book);
        }
    };
}

// The caption falls back to the book's title when the book defines no window of this name or gives
// it an empty caption.
void HelpTopicWindow::UseBook(const HelpBookPointer& book) {
    const auto* definition = book->FindWindow(m_name);
    setWindowTitle(TextFromBytes(definition && !definition->caption.empty() ? definition->caption
                                                                            : book->title));
}

void HelpTopicWindow::ShowTopic(HelpBookPointer book, std::size_t topic) {
    m_view->ShowTopic(std::move(book), topic);
}

void HelpTopicWindow::ShowNote(HelpBookPointer book, const QString& title, const QString& text) {
    m_view->ShowNote(std::move(book), title, text);
}

void HelpTopicWindow::Reset() {
    m_view->Clear();
    // Clear empties the history without calling OnShown, so the button has to be disabled here.
    m_back->setEnabled(false);
}

}  // namespace nomvex::qtui
