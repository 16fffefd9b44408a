#pragma once

#include "platform/forms/description/WindowDescription.h"
#include "platform/forms/services/Services.h"
#include "platform/qt/forms/QtFormEnvironment.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QEventLoop;

namespace nomvex::qtui {

class FormWindow;
class FormClient;

// A window built from its description. The form keeps the description; loading builds the
// window and its controls from it, unloading destroys them, and the next load starts afresh.
//
//   auto form = QtForm::FromFile(environment, ":/forms/frmAbout.form");
//   form->OnLoad = [&] { form->Find<QtLabel>("Label3")->SetCaption("..."); };
//   form->ShowModal(&mainForm);  // returns once frmAbout is unloaded
//
// Handlers of the controls' events are set once they exist: in OnLoad, which runs after
// every control is made and before the window shows.
class QtForm {
public:
    // A description made in code gets the environment's kinds' defaults.
    QtForm(QtFormEnvironment& environment, forms::WindowDescription description);
    ~QtForm();
    QtForm(const QtForm&) = delete;
    QtForm& operator=(const QtForm&) = delete;

    // A form from the text of a description, checked against the environment's kinds.
    static forms::Result<std::unique_ptr<QtForm>> FromText(QtFormEnvironment& environment,
                                                           std::string_view text,
                                                           const std::string& file);
    // A form from a description file, or a Qt resource such as ":/forms/frmSplash.form".
    static forms::Result<std::unique_ptr<QtForm>> FromFile(QtFormEnvironment& environment,
                                                           const QString& path);

    // Builds the window and its controls, hidden, then runs OnLoad. A picture that cannot be
    // read, a shortcut that is no key, or a custom control that cannot be made stops the
    // load with the description's file and line, and nothing of the window is left.
    // Loading a loaded window does nothing.
    forms::Result<void> Load();
    // Loads the window when it is not, and shows it without blocking the others.
    forms::Result<void> Show();
    // Loads and shows the window modally: no other window of the program takes input until
    // it is unloaded (or hidden), and only then does this return. The owner, if any, is the
    // window it stays over.
    forms::Result<void> ShowModal(QtForm* owner);
    // Hides the window, keeping it loaded; a modal showing returns.
    void Hide();
    // Runs OnUnload, then closes and destroys the window and its controls. When this runs
    // inside a handler of one of them, they are destroyed once that handler has returned to
    // the event loop; none of their handlers runs again.
    void Unload();

    bool IsLoaded() const { return m_window != nullptr; }
    bool IsVisible() const;

    std::function<void()> OnLoad;
    std::function<void()> OnUnload;

    // A control by its name, as the type it is (QtFileList, QtTimer, a custom widget);
    // null when there is none of that name and type, or the window is not loaded.
    template <typename T>
    T* Find(std::string_view name) const {
        return dynamic_cast<T*>(FindObject(name));
    }
    QObject* FindObject(std::string_view name) const;
    // The controls' names in the order they were made.
    std::vector<std::string> ControlNames() const;

    // What a hosted control asks of the window that holds it.
    forms::WindowHandle Handle() const;  // 0 when not loaded
    forms::WindowHandle HandleOf(std::string_view controlName) const;
    QWidget* Widget() const;  // the top-level widget, null when not loaded
    QWidget* Client() const;  // the inside below the menu bar, where controls are placed
    const forms::WindowDescription& Description() const { return m_description; }
    const std::string& Name() const { return m_description.name; }
    QtFormEnvironment& Environment() const { return m_environment; }
    forms::Services Services() const { return m_environment.Services().All(); }
    forms::FontDescription FontDescription() const;
    QFont Font() const;
    std::uint32_t BackColor() const;
    std::optional<std::string> BackgroundPicturePath() const;
    // The background picture as loaded; null when the window has none or is not loaded.
    const QImage* BackgroundPicture() const;
    // The window's scale: twips (scale mode 1), its client size in twips.
    static constexpr int kScaleMode = 1;
    std::int32_t ScaleWidth() const;
    std::int32_t ScaleHeight() const;

private:
    void Present(QtForm* owner);
    bool OnUserClose();

    QtFormEnvironment& m_environment;
    forms::WindowDescription m_description;

    FormWindow* m_window = nullptr;
    std::map<std::string, QObject*, std::less<>> m_controls;
    std::vector<std::string> m_order;
    QWidget* m_firstFocus = nullptr;
    bool m_unloading = false;
    QEventLoop* m_modalLoop = nullptr;
    std::vector<QPointer<QWidget>> m_dying;  // unloaded windows waiting for their deletion
};

}  // namespace nomvex::qtui
