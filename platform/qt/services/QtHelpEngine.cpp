/*
 * Carries out help commands by loading a book and showing it in a main window, named secondary
 * windows or one shared pop-up. Call sorts the payload by type and picks a handler; handlers that
 * need a book file get it from Load, fill a window, and mostly finish in Present, which places a
 * hidden window and raises it. Windows and the message box are created on first use and kept by
 * the engine. Names are folded before they serve as keys, so one window and its placement are
 * found again whatever the ASCII letter case.
 */
#include "platform/qt/services/QtHelpEngine.h"

#include "base/NameFolding.h"
#include "platform/forms/helpbook/HelpBookReader.h"
#include "platform/forms/helpbook/HelpMacro.h"
#include "platform/forms/services/HelpWinInfo.h"
#include "platform/qt/controls/BytesText.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <sys/stat.h>

namespace nomvex::qtui {

namespace {

constexpr const char* kHelpOnHelpResource = ":/help/HelpOnHelp.hlp";

// Where windows come up when neither the program nor the book places them, in 1024ths of
// the screen: the main window in the middle, a secondary window at the right.
constexpr forms::HelpWindowPlace kMainPlace{256, 64, 512, 832};
// Here 592 + 400 = 992, which leaves 32 of the 1024 units free at the right edge.
constexpr forms::HelpWindowPlace kSecondaryPlace{592, 96, 400, 640};

// The show values of HELPWININFO's wMax that are not a normal window; 0, which would hide
// the window, shows it normally, as the record's wMax is 0 until a program sets it.
constexpr int kShowMaximized = 3;
bool IsMinimized(int show) {
    return show == 2 || show == 6 || show == 7 || show == 11;
}

QString ContextNote(std::uint32_t context) {
    return QObject::tr("This help book has no topic with the context number %1.").arg(context);
}

// A book named by a macro: beside the book it runs in, unless it gives its own folder.
std::string ResolveBook(const std::string& current, const std::string& named) {
    if (named.empty()) {
        return current;
    }
    if (named.front() == '/') {
        return named;
    }
    const auto slash = current.rfind('/');
    return slash == std::string::npos ? named : current.substr(0, slash + 1) + named;
}

}  // namespace

QtHelpEngine::QtHelpEngine() = default;
QtHelpEngine::~QtHelpEngine() = default;

bool QtHelpEngine::Call(forms::WindowHandle, const std::string& file, std::uint32_t command,
                        const Data& data) {
    const auto target = forms::HelpTarget::FromFileArgument(file);
    // At most one of these three pointers is set. A command whose data has another type fails at
    // its && below, before its handler runs.
    const auto* number = std::get_if<std::uint32_t>(&data);
    const auto* text = std::get_if<std::string>(&data);
    const auto* record = std::get_if<std::vector<std::uint8_t>>(&data);
    // Texts are handed over as the engine's C strings are: up to the first NUL.
    const std::string cut = text ? text->substr(0, text->find('\0')) : std::string();
    switch (command) {
        case kQuit:
            Quit();
            return true;
        case kContext:
            return number && ShowContext(target, *number);
        case kContextPopup:
            return number && ShowPopup(target, *number);
        case kContents:
            return ShowContents(target);
        case kFinder:
            return ShowFinder(target);
        case kHelpOnHelp:
            return ShowHelpOnHelp();
        case kPartialKey:
            return text && ShowIndex(target, cut);
        case kCommand:
            return text && RunMacros(target, cut);
        case kSetWinPos:
            return record && SetPlacement(target, *record);
        default:
            return false;
    }
}

// Looks up without creating, unlike Secondary, so asking for a window that was never shown gives
// null and leaves the map as it was.
HelpTopicWindow* QtHelpEngine::SecondaryWindow(const std::string& name) const {
    const auto found = m_secondary.find(base::FoldAscii(name));
    return found == m_secondary.end() ? nullptr : found->second.get();
}

// Returns null after telling the user when the book cannot be read. The book loaded before stays
// in m_loaded then, and is still reused if its own path is asked for next.
HelpBookPointer QtHelpEngine::Load(const std::string& path) {
    std::optional<BookFileStamp> stamp;
    struct stat st {};
    // The stamp is taken before the file is read. If the file changes in between, the stored stamp
    // is the older one, and the next call sees a difference and reads again.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        stamp = BookFileStamp{
            static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
    }
    // Two empty optionals compare equal, so the separate test of stamp is needed: without a stamp
    // the file is read each time.
    if (m_loaded.book && m_loaded.path == path && stamp && m_loaded.stamp == stamp) {
        return m_loaded.book;
    }
    auto result = forms::HelpBookReader::ReadFile(path);
    if (!result.Ok()) {
        ShowMessage(TextFromBytes(result.error.Describe()));
        return nullptr;
    }
    // A new book object is made instead of changing the old one, so a window still holding the
    // earlier pointer keeps a consistent book.
    m_loaded = {path, stamp, std::make_shared<const forms::HelpBook>(std::move(*result.book))};
    return m_loaded.book;
}

// The built-in book is read once and kept without a stamp, as it is a resource of the program. A
// failure is not remembered, so the next request tries again.
HelpBookPointer QtHelpEngine::HelpOnHelpBook() {
    if (!m_helpOnHelp) {
        QFile file(QString::fromLatin1(kHelpOnHelpResource));
        if (!file.open(QIODevice::ReadOnly)) {
            ShowMessage(QObject::tr("The viewer's own help is missing from the program."));
            return nullptr;
        }
        const QByteArray text = file.readAll();
        auto result = forms::HelpBookReader::Read(
            std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
            kHelpOnHelpResource);
        if (!result.Ok()) {
            ShowMessage(TextFromBytes(result.error.Describe()));
            return nullptr;
        }
        m_helpOnHelp = std::make_shared<const forms::HelpBook>(std::move(*result.book));
    }
    return m_helpOnHelp;
}

// One box serves all messages: a new message while the box is up replaces its text instead of
// opening a second box.
void QtHelpEngine::ShowMessage(const QString& text) {
    if (!m_message) {
        // Not modal: the program goes on while the message is up, and quit can close it.
        m_message =
            std::make_unique<QMessageBox>(QMessageBox::Warning, QObject::tr("Help"),
                                          QObject::tr("Help cannot be shown."), QMessageBox::Ok);
        m_message->setWindowModality(Qt::NonModal);
        m_message->setTextFormat(Qt::PlainText);
    }
    m_message->setInformativeText(text);
    m_message->show();
    m_message->raise();
    m_message->activateWindow();
}

// An unnamed target means the main window, so callers can pass a target's window name on as it is.
bool QtHelpEngine::IsMain(const std::string& window) const {
    return window.empty() || base::FoldAscii(window) == kMainWindow;
}

std::string QtHelpEngine::WindowKey(const std::string& window) const {
    return IsMain(window) ? std::string(kMainWindow) : base::FoldAscii(window);
}

// Creates the window on first use, so call it only when there is something to show; code that
// merely checks for the window tests m_main.
HelpViewerWindow& QtHelpEngine::Main() {
    if (!m_main) {
        m_main = std::make_unique<HelpViewerWindow>();
        // A pop-up link in the topic: the engine shows it over the window.
        m_main->TopicView()->OnPopup = [this](HelpBookPointer book, std::size_t topic) {
            ShowPopupTopic(std::move(book), topic, m_main.get());
        };
    }
    return *m_main;
}

HelpTopicWindow& QtHelpEngine::Secondary(const std::string& name) {
    // For a new name operator[] inserts an empty pointer, which is filled below. The key is
    // folded, while the window gets the name as first given.
    auto& window = m_secondary[base::FoldAscii(name)];
    if (!window) {
        window = std::make_unique<HelpTopicWindow>(name);
        window->TopicView()->OnPopup = [this, w = window.get()](HelpBookPointer book,
                                                                std::size_t topic) {
            ShowPopupTopic(std::move(book), topic, w);
        };
    }
    return *window;
}

// The program's placement wins over the book's definition, which wins over the built-in places. A
// definition without a place still decides whether the window is maximized.
QtHelpEngine::Placement QtHelpEngine::PlacementFor(const std::string& name,
                                                   const HelpBookPointer& book) const {
    const std::string key = WindowKey(name);
    if (const auto given = m_placements.find(key); given != m_placements.end()) {
        return given->second;
    }
    if (book) {
        if (const auto* definition = book->FindWindow(key)) {
            return Placement{
                definition->place.value_or(IsMain(name) ? kMainPlace : kSecondaryPlace),
                definition->maximized ? kShowMaximized : 0};
        }
    }
    return Placement{IsMain(name) ? kMainPlace : kSecondaryPlace, 0};
}

// Turns 1024ths of the primary screen into pixels and shows the window. On a 1920 by 1080 screen
// at the origin, kMainPlace gives x 480, y 67, width 960 and height 877, as fractions are cut off.
void QtHelpEngine::Place(QWidget& window, const Placement& placement) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    auto scale = [](int units, int pixels) {
        // The product is formed in long long because the units can come from a program's record
        // and might overflow an int.
        return static_cast<int>(static_cast<long long>(units) * pixels / 1024);
    };
    const auto& place = placement.place;
    window.setGeometry(
        area.x() + scale(place.x, area.width()), area.y() + scale(place.y, area.height()),
        std::max(1, scale(place.dx, area.width())), std::max(1, scale(place.dy, area.height())));
    if (placement.show == kShowMaximized) {
        window.showMaximized();
    } else if (IsMinimized(placement.show)) {
        window.showMinimized();
    } else {
        window.showNormal();
    }
}

// Only a hidden window is placed, so one that the user has moved stays where it is. Qt counts a
// minimized window as visible, so that case reaches the second branch and is restored.
void QtHelpEngine::Present(QWidget& window, const std::string& name, const HelpBookPointer& book) {
    if (!window.isVisible()) {
        Place(window, PlacementFor(name, book));
    } else if (window.isMinimized()) {
        window.showNormal();
    }
    window.raise();
    window.activateWindow();
}

// False means either no book or no such topic, but the two look different: a missing topic still
// brings up the window, with a note in it.
bool QtHelpEngine::ShowContext(const forms::HelpTarget& target, std::uint32_t context) {
    const auto book = Load(target.path);
    if (!book) {
        return false;
    }
    const auto topic = book->ContextIndex(context);
    // Both kinds of window show a topic, or a note of the one that is missing, alike.
    auto show = [&](auto& window) {
        if (topic) {
            window.ShowTopic(book, *topic);
        } else {
            window.ShowNote(book, QObject::tr("Topic not found"), ContextNote(context));
        }
        Present(window, target.window, book);
    };
    if (IsMain(target.window)) {
        show(Main());
    } else {
        show(Secondary(target.window));
    }
    return topic.has_value();
}

// The target's window name plays no part here: without an origin, a jump from this pop-up goes to
// the main window.
bool QtHelpEngine::ShowPopup(const forms::HelpTarget& target, std::uint32_t context) {
    const auto book = Load(target.path);
    if (!book) {
        return false;
    }
    const auto topic = book->ContextIndex(context);
    if (topic) {
        ShowPopupTopic(book, *topic, nullptr);
    } else {
        ShowPopupNote(book, context);
    }
    return topic.has_value();
}

HelpPopup& QtHelpEngine::PopupWindow() {
    if (!m_popup) {
        m_popup = std::make_unique<HelpPopup>();
        // Installed once for the shared pop-up, so it reads m_popupOrigin at the time of the jump.
        // An origin that is gone, or is not a HelpTopicWindow, sends the jump to the main window.
        m_popup->OnJump = [this](HelpBookPointer book, std::size_t topic) {
            if (auto* window = qobject_cast<HelpTopicWindow*>(m_popupOrigin.data())) {
                window->ShowTopic(book, topic);
                Present(*window, window->Name(), book);
                return;
            }
            auto& main = Main();
            main.ShowTopic(book, topic);
            Present(main, std::string(kMainWindow), book);
        };
    }
    return *m_popup;
}

void QtHelpEngine::ShowPopupTopic(HelpBookPointer book, std::size_t topic, QWidget* origin) {
    // Set before the pop-up is shown, so that a jump from it finds the window it belongs to.
    m_popupOrigin = origin;
    PopupWindow().ShowTopic(std::move(book), topic, QCursor::pos());
}

void QtHelpEngine::ShowPopupNote(HelpBookPointer book, std::uint32_t context) {
    // Clears the origin left by an earlier pop-up, which a jump would otherwise still go to.
    m_popupOrigin = nullptr;
    PopupWindow().ShowNote(std::move(book), QObject::tr("Topic not found"), ContextNote(context),
                           QCursor::pos());
}

bool QtHelpEngine::ShowInMain(const HelpBookPointer& book,
                              const std::function<void(HelpViewerWindow&)>& show) {
    // Leaving before Main() means that a failed load does not create or raise a window.
    if (!book) {
        return false;  // the message says why
    }
    auto& main = Main();
    show(main);
    Present(main, std::string(kMainWindow), book);
    return true;
}

bool QtHelpEngine::ShowContents(const forms::HelpTarget& target) {
    const auto book = Load(target.path);
    // The lambda holds book by reference; ShowInMain runs it before returning and does not keep
    // it.
    return ShowInMain(book, [&](HelpViewerWindow& main) { main.ShowContents(book); });
}

bool QtHelpEngine::ShowFinder(const forms::HelpTarget& target) {
    const auto book = Load(target.path);
    return ShowInMain(book, [&](HelpViewerWindow& main) { main.ShowFinder(book); });
}

bool QtHelpEngine::ShowIndex(const forms::HelpTarget& target, const std::string& key) {
    const auto book = Load(target.path);
    return ShowInMain(book, [&](HelpViewerWindow& main) { main.ShowIndex(book, key); });
}

bool QtHelpEngine::ShowHelpOnHelp() {
    const auto book = HelpOnHelpBook();
    return ShowInMain(book, [&](HelpViewerWindow& main) { main.ShowContents(book); });
}

// The result starts as true and turns false once a jump fails. Unknown macros, and jumps whose
// context is not a number, are passed over without changing it.
bool QtHelpEngine::RunMacros(const forms::HelpTarget& target, const std::string& macros) {
    bool shown = true;
    for (const auto& macro : forms::HelpMacro::Parse(macros)) {
        if ((macro.Is("JumpContext") || macro.Is("JC")) && macro.arguments.size() >= 2) {
            const auto named = forms::HelpTarget::FromFileArgument(macro.arguments[0]);
            const auto context = forms::HelpMacro::ContextNumber(macro.arguments[1]);
            if (context) {
                // ShowContext stands before shown in the &&, so later jumps still run after one
                // has failed. The window comes from the macro alone; without a name there, the
                // jump goes to the main window.
                shown =
                    ShowContext({ResolveBook(target.path, named.path), named.window}, *context) &&
                    shown;
            }
        } else if (macro.Is("CloseWindow") && !macro.arguments.empty()) {
            CloseWindow(macro.arguments[0]);
        }
        // Other macros drive parts of the Windows engine that this viewer does not have.
    }
    return shown;
}

// A record that names no window applies to the target's window. One that cannot be decoded returns
// false and changes nothing.
bool QtHelpEngine::SetPlacement(const forms::HelpTarget& target,
                                const std::vector<std::uint8_t>& record) {
    std::string name;
    const auto info = forms::HelpWinInfo::FromNarrowBytes(record, name);
    if (!info) {
        return false;
    }
    if (name.empty()) {
        name = target.window;
    }
    const Placement placement{{info->x, info->y, info->dx, info->dy}, info->wMax};
    // Stored before any window is touched, so the placement holds for the next time the window
    // comes up even if loading the book below fails.
    m_placements[WindowKey(name)] = placement;
    if (!IsMain(name)) {
        // A secondary window takes its place when it is up, or when it next comes up.
        if (auto* window = SecondaryWindow(name); window && window->TopicView()->Current().book) {
            Place(*window, placement);
        }
        return true;
    }
    // The main window is shown in its new place: with what it showed, or with the contents.
    if (!m_main || !m_main->Book()) {
        // Reached only when the main window is missing or has no book; otherwise it keeps its book
        // and the target's path is not read.
        const auto book = Load(target.path);
        if (!book) {
            return false;
        }
        Main().ShowContents(book);
    }
    // Place is called directly because Present would leave a window that is already visible where
    // it is.
    Place(*m_main, placement);
    m_main->raise();
    return true;
}

// Uses the plain lookups, so closing a window that was never shown creates nothing.
void QtHelpEngine::CloseWindow(const std::string& name) {
    if (IsMain(name)) {
        if (m_main) {
            m_main->close();
        }
    } else if (auto* window = SecondaryWindow(name)) {
        window->close();
    }
}

void QtHelpEngine::Quit() {
    // Only hiding: quit may come from inside a help window's own handling, where deleting
    // the window would pull it away under its caller. They are deleted with the engine.
    if (m_popup) {
        m_popup->close();
    }
    if (m_main) {
        m_main->close();
        m_main->Reset();
    }
    for (auto& [name, window] : m_secondary) {
        window->close();
        window->Reset();
    }
    if (m_message) {
        m_message->close();
    }
    // Later windows start again from the book's places or the built-in ones. The loaded books are
    // kept, so help asked for after a quit can reuse them.
    m_placements.clear();
}

}  // namespace nomvex::qtui
