#pragma once

#include "platform/forms/helpbook/HelpBook.h"
#include "platform/forms/helpbook/HelpTarget.h"
#include "platform/forms/services/HelpEngine.h"
#include "platform/qt/services/HelpPopup.h"
#include "platform/qt/services/HelpTopicWindow.h"
#include "platform/qt/services/HelpViewerWindow.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QMessageBox;

namespace nomvex::qtui {

// The help engine: a help viewer for help books in our own text format (docs/help-book.md).
// Each command shows its effect at once and returns; nothing waits on the user, and quit
// only closes windows, so leaving the program never waits on help. A book that is missing
// or malformed is told in the viewer's own message, when help is asked for, never at quit.
//
// It keeps the book it last read and reads it again only when the file has changed.
class QtHelpEngine final : public forms::HelpEngine {
public:
    QtHelpEngine();
    ~QtHelpEngine() override;
    QtHelpEngine(const QtHelpEngine&) = delete;
    QtHelpEngine& operator=(const QtHelpEngine&) = delete;

    bool Call(forms::WindowHandle owner, const std::string& file, std::uint32_t command,
              const Data& data) override;

    // The engine's windows, for those that look at them: none until first shown. Closed
    // windows are kept, hidden, and shown afresh when asked for again.
    HelpViewerWindow* MainWindow() const { return m_main.get(); }
    HelpTopicWindow* SecondaryWindow(const std::string& name) const;
    HelpPopup* Popup() const { return m_popup.get(); }
    QMessageBox* Message() const { return m_message.get(); }

    // The name by which a book's main window is known to macros and placements.
    static constexpr std::string_view kMainWindow = "main";

private:
    struct Placement {
        forms::HelpWindowPlace place;
        int show = 0;  // as HELPWININFO's wMax
    };
    // What tells whether the book read last is still its file as it is now: the file's place on
    // the disk, its size and its last change.
    struct BookFileStamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t seconds = 0;
        std::int64_t nanoseconds = 0;
        friend bool operator==(const BookFileStamp&, const BookFileStamp&) = default;
    };
    struct LoadedBook {
        std::string path;
        std::optional<BookFileStamp> stamp;
        HelpBookPointer book;
    };

    HelpBookPointer Load(const std::string& path);
    HelpBookPointer HelpOnHelpBook();
    void ShowMessage(const QString& text);

    bool IsMain(const std::string& window) const;
    // The name a placement is kept under: the main window's, unnamed or not, under kMainWindow;
    // another window's by its name with ASCII letters folded.
    std::string WindowKey(const std::string& window) const;
    HelpViewerWindow& Main();
    HelpTopicWindow& Secondary(const std::string& name);
    // Shows a window that the engine keeps: placed when it comes up, raised when it is up.
    void Present(QWidget& window, const std::string& name, const HelpBookPointer& book);
    void Place(QWidget& window, const Placement& placement);
    Placement PlacementFor(const std::string& name, const HelpBookPointer& book) const;

    bool ShowContext(const forms::HelpTarget& target, std::uint32_t context);
    bool ShowPopup(const forms::HelpTarget& target, std::uint32_t context);
    HelpPopup& PopupWindow();
    void ShowPopupTopic(HelpBookPointer book, std::size_t topic, QWidget* origin);
    void ShowPopupNote(HelpBookPointer book, std::uint32_t context);
    // Shows the main window after show has set it up, when there is a book.
    bool ShowInMain(const HelpBookPointer& book,
                    const std::function<void(HelpViewerWindow&)>& show);
    bool ShowContents(const forms::HelpTarget& target);
    bool ShowFinder(const forms::HelpTarget& target);
    bool ShowIndex(const forms::HelpTarget& target, const std::string& key);
    bool ShowHelpOnHelp();
    bool RunMacros(const forms::HelpTarget& target, const std::string& macros);
    bool SetPlacement(const forms::HelpTarget& target, const std::vector<std::uint8_t>& record);
    void CloseWindow(const std::string& name);
    void Quit();

    LoadedBook m_loaded;
    HelpBookPointer m_helpOnHelp;
    std::unique_ptr<HelpViewerWindow> m_main;
    std::map<std::string, std::unique_ptr<HelpTopicWindow>> m_secondary;  // by folded name
    std::unique_ptr<HelpPopup> m_popup;
    QPointer<QWidget> m_popupOrigin;  // where a jump from the pop-up goes; none: the main window
    std::unique_ptr<QMessageBox> m_message;
    std::map<std::string, Placement> m_placements;  // given by the program, by folded name
};

}  // namespace nomvex::qtui
