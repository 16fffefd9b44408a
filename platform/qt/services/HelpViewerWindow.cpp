/*
 * Joins a contents tree and a searchable index to a topic view, all fed from the one book in
 * m_book. The methods that show something first call UseBook, which rebuilds both lists when the
 * book changes, and then hand the topic to the view. The view reports back through OnShown to
 * TopicShown, which updates the Back button, follows the view into another book and selects the
 * topic in the contents. Tree items carry their topic's index in the book as item data, so the
 * lists are only valid together with the book they were filled from.
 */
#include "platform/qt/services/HelpViewerWindow.h"

#include "platform/qt/controls/BytesText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <vector>

namespace nomvex::qtui {

namespace {

// The topic an item opens; a keyword of several topics opens none and lists them below it.
constexpr int kTopicRole = Qt::UserRole;
// Topic indexes are unsigned, so a negative value can't be mistaken for one.
constexpr qlonglong kNoTopic = -1;

QTreeWidget* MakeTree(QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setUniformRowHeights(true);
    tree->setMinimumWidth(140);
    return tree;
}

}  // namespace

HelpViewerWindow::HelpViewerWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("helpMainWindow"));

    auto* contentsButton = new QPushButton(tr("&Contents"), this);
    auto* indexButton = new QPushButton(tr("&Index"), this);
    m_back = new QPushButton(tr("&Back"), this);
    m_back->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton);
    buttons->addWidget(indexButton);
    buttons->addWidget(m_back);
    buttons->addStretch(1);

    m_tabs = new QTabWidget;
    m_contents = MakeTree(m_tabs);
    m_tabs->addTab(m_contents, tr("Contents"));

    auto* indexPage = new QWidget(m_tabs);
    auto* prompt =
        new QLabel(tr("Type the first letters of the word you are looking for:"), indexPage);
    prompt->setWordWrap(true);
    m_indexField = new QLineEdit(indexPage);
    m_indexField->setClearButtonEnabled(true);
    prompt->setBuddy(m_indexField);
    m_indexList = MakeTree(indexPage);
    auto* display = new QPushButton(tr("&Display"), indexPage);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->addWidget(prompt);
    indexLayout->addWidget(m_indexField);
    indexLayout->addWidget(m_indexList, 1);
    indexLayout->addWidget(display, 0, Qt::AlignRight);
    m_tabs->addTab(indexPage, tr("Index"));

    m_view = new HelpTopicView;
    m_view->setMinimumWidth(200);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_view);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 5);
    splitter->setSizes({280, 700});
    splitter->setChildrenCollapsible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    connect(contentsButton, &QPushButton::clicked, this, [this] {
        SelectTab(Tab::Contents);
        m_contents->setFocus();
    });
    connect(indexButton, &QPushButton::clicked, this, [this] {
        SelectTab(Tab::Index);
        m_indexField->setFocus();
    });
    connect(m_back, &QPushButton::clicked, m_view, &HelpTopicView::GoBack);
    auto* back = new QShortcut(QKeySequence::Back, this);
    connect(back, &QShortcut::activated, m_view, &HelpTopicView::GoBack);

    // Connected once both tabs exist. The cast relies on the tabs being added in the order of the
    // Tab values. Switches made through SelectTab arrive here too, so m_lastTab also follows
    // ShowContents and ShowIndex.
    connect(m_tabs, &QTabWidget::currentChanged, this,
            [this](int index) { m_lastTab = static_cast<Tab>(index); });
    connect(m_contents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OpenContentsItem(item); });
    // One mouse action can raise both the click and the activation; OpenContentsItem ignores the
    // second because the topic is already shown.
    connect(m_contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { OpenContentsItem(item); });
    connect(m_indexField, &QLineEdit::textChanged, this, &HelpViewerWindow::FillIndex);
    connect(m_indexField, &QLineEdit::returnPressed, this,
            [this] { OpenIndexItem(m_indexList->currentItem()); });
    connect(m_indexList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OpenIndexItem(item); });
    connect(display, &QPushButton::clicked, this,
            [this] { OpenIndexItem(m_indexList->currentItem()); });

    m_view->OnShown = [this] { TopicShown(); };
}

HelpViewerWindow::Tab HelpViewerWindow::CurrentTab() const {
    return static_cast<Tab>(m_tabs->currentIndex());
}

// Books are compared by pointer, so the lists are kept while the same book object stays in use.
// Going on to the next topic of it leaves the typed index key alone.
void HelpViewerWindow::UseBook(const HelpBookPointer& book) {
    if (book == m_book) {
        return;
    }
    m_book = book;
    const auto* main = book->FindWindow("main");
    setWindowTitle(TextFromBytes(main && !main->caption.empty() ? main->caption : book->title));

    m_contents->clear();
    std::vector<QTreeWidgetItem*> parents;  // the last item of each level
    for (const auto& entry : book->contents) {
        // Cutting the list to the entry's level leaves its ancestors, the nearest one last. Levels
        // 0, 1, 1, 0 give a root, two children of it and a second root. An entry may be at most
        // one level deeper than the one before it, or resize would fill the gap with null parents.
        parents.resize(static_cast<std::size_t>(entry.level));
        auto* item =
            parents.empty() ? new QTreeWidgetItem(m_contents) : new QTreeWidgetItem(parents.back());
        item->setText(0, TextFromBytes(book->topics[entry.topic].title));
        item->setToolTip(0, item->text(0));  // for titles wider than the pane
        item->setData(0, kTopicRole, static_cast<qlonglong>(entry.topic));
        parents.push_back(item);
    }
    m_contents->expandAll();

    // The list is filled by hand because clearing a field that is already empty sends no
    // textChanged, which would leave the previous book's keywords in the list. The blocker
    // prevents a second filling when the field did hold text.
    const QSignalBlocker quiet(m_indexField);
    m_indexField->clear();
    FillIndex(QString());
}

void HelpViewerWindow::SelectTab(Tab tab) {
    m_tabs->setCurrentIndex(static_cast<int>(tab));
}

void HelpViewerWindow::ShowTopic(HelpBookPointer book, std::size_t topic) {
    // Done before the book is moved into the view, and so that TopicShown finds the contents tree
    // already built for it.
    UseBook(book);
    m_view->ShowTopic(std::move(book), topic);
}

void HelpViewerWindow::ShowNote(HelpBookPointer book, const QString& title, const QString& text) {
    UseBook(book);
    m_view->ShowNote(std::move(book), title, text);
}

// Needs m_book to be set, so callers run UseBook first. A topic or note of a book that is already
// on view stays there.
void HelpViewerWindow::ShowHomeIfEmpty() {
    if (!m_view->Current().book) {
        m_view->ShowTopic(m_book, m_book->home);
    }
}

void HelpViewerWindow::ShowContents(HelpBookPointer book) {
    UseBook(book);
    SelectTab(Tab::Contents);
    // Home is shown even if another topic was being read; the view puts that one on its history,
    // so Back returns to it.
    m_view->ShowTopic(m_book, m_book->home);
    m_contents->setFocus();
}

void HelpViewerWindow::ShowFinder(HelpBookPointer book) {
    UseBook(book);
    SelectTab(m_lastTab);
    ShowHomeIfEmpty();
    if (m_lastTab == Tab::Index) {
        m_indexField->setFocus();
    } else {
        m_contents->setFocus();
    }
}

void HelpViewerWindow::ShowIndex(HelpBookPointer book, std::string_view key) {
    UseBook(book);
    SelectTab(Tab::Index);
    const QString text = TextFromBytes(key);
    // Setting the text that the field already holds sends no textChanged, so the list is filled
    // directly in that case.
    if (m_indexField->text() == text) {
        FillIndex(text);
    } else {
        m_indexField->setText(text);  // fills the list
    }
    const auto search = m_book->SearchIndex(key);
    // An exact keyword with several topics opens none of them: the list offers the choice, and the
    // view gets the home topic only if it was empty.
    if (search.exact && m_book->index[*search.exact].topics.size() == 1) {
        m_view->ShowTopic(m_book, m_book->index[*search.exact].topics.front());
    } else {
        ShowHomeIfEmpty();
    }
    m_indexField->setFocus();
    // With the key selected, the next letter typed replaces it.
    m_indexField->selectAll();
}

void HelpViewerWindow::Reset() {
    m_view->Clear();
    // Without a book, UseBook rebuilds the lists on the next call even if it is given the same
    // book again.
    m_book.reset();
    m_contents->clear();
    m_indexList->clear();
    const QSignalBlocker quiet(m_indexField);
    m_indexField->clear();
    // This also returns m_lastTab to the contents, through currentChanged, so the next ShowFinder
    // opens there.
    SelectTab(Tab::Contents);
    m_back->setEnabled(false);
}

// Runs on each change of the field's text. A keyword with one topic carries that topic itself; one
// with three topics carries kNoTopic and gets three child rows, each with its own topic and title.
void HelpViewerWindow::FillIndex(const QString& key) {
    m_indexList->clear();
    if (!m_book) {
        return;
    }
    const auto search = m_book->SearchIndex(BytesFromText(key));
    QTreeWidgetItem* best = nullptr;
    for (const auto at : search.matches) {
        const auto& entry = m_book->index[at];
        auto* item = new QTreeWidgetItem(m_indexList);
        item->setText(0, TextFromBytes(entry.keyword));
        item->setToolTip(0, item->text(0));
        if (entry.topics.size() == 1) {
            item->setData(0, kTopicRole, static_cast<qlonglong>(entry.topics.front()));
        } else {
            item->setData(0, kTopicRole, kNoTopic);
            for (const auto topic : entry.topics) {
                auto* child = new QTreeWidgetItem(item);
                child->setText(0, TextFromBytes(m_book->topics[topic].title));
                child->setData(0, kTopicRole, static_cast<qlonglong>(topic));
            }
        }
        if (search.best && at == *search.best) {
            best = item;
        }
    }
    if (best) {
        // Making the best match current is what lets Return in the field and the Display button
        // open it, since both take the list's current item.
        m_indexList->setCurrentItem(best);
        m_indexList->scrollToItem(best);
    }
}

// The item is null when Return or Display is used while the list has no current row.
void HelpViewerWindow::OpenIndexItem(QTreeWidgetItem* item) {
    if (!item || !m_book) {
        return;
    }
    const qlonglong topic = item->data(0, kTopicRole).toLongLong();
    if (topic == kNoTopic) {
        // Several topics: the reader picks one of them.
        item->setExpanded(true);
        m_indexList->setCurrentItem(item->child(0));
        // Focus leaves the field for the list, so the arrow keys move between the topics and Enter
        // opens one.
        m_indexList->setFocus();
        return;
    }
    m_view->ShowTopic(m_book, static_cast<std::size_t>(topic));
}

void HelpViewerWindow::OpenContentsItem(QTreeWidgetItem* item) {
    if (!item || !m_book) {
        return;
    }
    const auto topic = static_cast<std::size_t>(item->data(0, kTopicRole).toLongLong());
    // Showing the same topic again would rebuild its page for nothing. A note has no topic, so it
    // differs from any item and a click leads away from it.
    if (m_view->Current().topic != topic || m_view->Current().book != m_book) {
        m_view->ShowTopic(m_book, topic);
    }
}

void HelpViewerWindow::TopicShown() {
    m_back->setEnabled(m_view->CanGoBack());
    const auto& current = m_view->Current();
    // Going back can reach a topic of another book; the contents, index and caption must change to
    // it before the topic is looked up below.
    if (current.book && current.book != m_book) {
        UseBook(current.book);  // back into another book
    }
    // The contents follow the topic read, without opening it again.
    const QSignalBlocker quiet(m_contents);
    m_contents->clearSelection();
    // A note matches no entry, so the contents are left with nothing selected.
    if (!current.topic) {
        return;
    }
    // The search stops at the first match, so a topic listed twice in the contents selects its
    // first entry.
    for (QTreeWidgetItemIterator it(m_contents); *it; ++it) {
        if ((*it)->data(0, kTopicRole).toLongLong() == static_cast<qlonglong>(*current.topic)) {
            m_contents->setCurrentItem(*it);
            break;
        }
    }
}

}  // namespace nomvex::qtui
