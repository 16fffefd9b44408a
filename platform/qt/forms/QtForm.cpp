#include "platform/qt/forms/QtForm.h"

#include "platform/forms/NoticeScope.h"
#include "platform/forms/objects/SystemColors.h"

#include "platform/qt/controls/QtTimer.h"
#include "platform/qt/controls/Raise.h"
#include "platform/qt/forms/FontFromDescription.h"
#include "platform/qt/forms/FormBuilder.h"
#include "platform/qt/forms/FormWindow.h"
#include "platform/qt/forms/FrameExtents.h"
#include "platform/qt/forms/Twips.h"
#include "platform/qt/services/QtDesktop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace nomvex::qtui {

namespace {

// Wayland does not let a program place its own windows; the compositor does.
bool DesktopLetsUsPlaceWindows() {
    return QtDesktop::PlatformGivesPointerPlace();
}

}  // namespace

QtForm::QtForm(QtFormEnvironment& environment, forms::WindowDescription description)
    : m_environment(environment), m_description(std::move(description)) {
    if (!m_description.keys) {
        m_description.keys = environment.Kinds().WindowKeys();
    }
    for (auto& control : m_description.controls) {
        if (!control.schema) {
            control.schema = environment.Kinds().Find(control.kind);
        }
    }
}

QtForm::~QtForm() {
    // No handler runs here: the form's owner is going, not the user closing the window.
    delete m_window;
    for (const auto& dying : m_dying) {
        delete dying.data();
    }
}

forms::Result<std::unique_ptr<QtForm>> QtForm::FromText(QtFormEnvironment& environment,
                                                        std::string_view text,
                                                        const std::string& file) {
    auto description = forms::LoadWindowDescription(text, file, environment.Kinds());
    if (!description) {
        return description.Error();
    }
    return std::make_unique<QtForm>(environment, std::move(description.Value()));
}

forms::Result<std::unique_ptr<QtForm>> QtForm::FromFile(QtFormEnvironment& environment,
                                                        const QString& path) {
    const std::string file = path.toStdString();
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        return forms::DescriptionError{file, 0,
                                       "cannot be read: " + in.errorString().toStdString()};
    }
    const QByteArray text = in.readAll();
    return FromText(environment, std::string_view(text.constData(), text.size()), file);
}

forms::Result<void> QtForm::Load() {
    if (m_window) {
        return {};
    }
    FormBuilder builder(*this);
    if (auto error = builder.Check()) {
        return *error;
    }
    // The form has its window from here on, so that custom controls being made can ask for
    // its handle and widget.
    m_window = builder.MakeWindow();
    auto built = builder.MakeControls();
    if (!built) {
        delete m_window;  // never shown; its controls go with it
        m_window = nullptr;
        return built.Error();
    }
    m_controls = std::move(built.Value().byName);
    m_order = std::move(built.Value().order);
    m_firstFocus = built.Value().firstFocus;
    m_window->OnClose = [this] { return OnUserClose(); };
    Raise(OnLoad);  // may unload the window again
    return {};
}

forms::Result<void> QtForm::Show() {
    const bool fresh = !m_window;
    if (auto loaded = Load(); !loaded) {
        return loaded;
    }
    if (m_window) {
        Present(nullptr);
        if (fresh && m_firstFocus && m_window) {
            m_firstFocus->setFocus(Qt::OtherFocusReason);
        }
    }
    return {};
}

forms::Result<void> QtForm::ShowModal(QtForm* owner) {
    const bool fresh = !m_window;
    if (auto loaded = Load(); !loaded) {
        return loaded;
    }
    if (!m_window) {
        return {};  // unloaded by its own Load handler
    }
    m_window->setWindowModality(Qt::ApplicationModal);
    Present(owner);
    if (fresh && m_firstFocus && m_window) {
        m_firstFocus->setFocus(Qt::OtherFocusReason);
    }
    if (!m_window || !m_window->isVisible()) {
        return {};
    }
    QEventLoop loop;
    m_modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    if (m_window) {
        m_window->setWindowModality(Qt::NonModal);
    }
    // Input goes back to the owner, also where no window manager hands it back.
    if (owner && owner->m_window && owner->m_window->isVisible()) {
        owner->m_window->activateWindow();
    }
    return {};
}

void QtForm::Present(QtForm* owner) {
    QWidget* ownerWindow = owner ? owner->m_window : nullptr;
    m_window->ensurePolished();
    m_window->layout()->activate();
    if (ownerWindow) {
        m_window->winId();
        ownerWindow->winId();
        m_window->windowHandle()->setTransientParent(ownerWindow->windowHandle());
    }
    if (!m_window->isVisible() && DesktopLetsUsPlaceWindows()) {
        const std::string start = m_description.Get().Text("start-position");
        QRect around;
        if (start == "center-owner" && ownerWindow) {
            around = ownerWindow->frameGeometry();
        } else if (start == "center-screen" || start == "center-owner") {
            QScreen* screen =
                ownerWindow ? ownerWindow->screen() : QGuiApplication::primaryScreen();
            if (screen) {
                around = screen->availableGeometry();
            }
        }
        if (around.isValid()) {
            // Centred with the frame the window manager puts round it, where it says how wide
            // that is. The inside is placed, not the frame, whose place Qt cannot know before
            // the window is shown.
            const QMargins frame = FrameExtentsBeforeShowing(*m_window).value_or(QMargins());
            const QSize framed = m_window->size().grownBy(frame);
            const QPoint inside = around.center() -
                                  QPoint(framed.width() / 2, framed.height() / 2) +
                                  QPoint(frame.left(), frame.top());
            m_window->setGeometry(QRect(inside, m_window->size()));
        }
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void QtForm::Hide() {
    if (m_window) {
        m_window->hide();
    }
    if (m_modalLoop) {
        m_modalLoop->quit();
    }
}

bool QtForm::OnUserClose() {
    if (!m_unloading) {
        Unload();
    }
    return true;
}

void QtForm::Unload() {
    if (!m_window || m_unloading) {
        return;
    }
    m_unloading = true;
    Raise(OnUnload);
    FormWindow* window = m_window;
    // From here on nothing of the window reaches a handler: its timers stop, its controls'
    // signals are cut, and no handle finds it.
    for (const auto& [name, control] : m_controls) {
        if (auto* timer = dynamic_cast<QtTimer*>(control)) {
            timer->SetEnabled(false);
        }
    }
    for (QObject* child : window->findChildren<QObject*>()) {
        child->blockSignals(true);
        if (auto* widget = qobject_cast<QWidget*>(child)) {
            m_environment.Registry().Unregister(widget);
        }
    }
    m_environment.Registry().Unregister(window);
    m_controls.clear();
    m_order.clear();
    m_firstFocus = nullptr;
    m_window = nullptr;
    window->OnClose = nullptr;
    window->close();
    // Deleted once every handler now running has returned: a control may be in the middle of
    // its own handling with waiting events run inside it, and Qt alone would delete the
    // window at the end of that inner round.
    forms::NoticeScope::DestroyLater([window = QPointer<QWidget>(window)] {
        if (window) {
            window->deleteLater();
        }
    });
    m_dying.erase(std::remove_if(m_dying.begin(), m_dying.end(),
                                 [](const QPointer<QWidget>& w) { return w.isNull(); }),
                  m_dying.end());
    m_dying.emplace_back(window);
    if (m_modalLoop) {
        m_modalLoop->quit();
    }
    m_unloading = false;
}

bool QtForm::IsVisible() const {
    return m_window && m_window->isVisible();
}

QObject* QtForm::FindObject(std::string_view name) const {
    const auto found = m_controls.find(name);
    return found == m_controls.end() ? nullptr : found->second;
}

std::vector<std::string> QtForm::ControlNames() const {
    return m_order;
}

forms::WindowHandle QtForm::Handle() const {
    return m_window ? m_environment.Registry().HandleOf(m_window) : 0;
}

forms::WindowHandle QtForm::HandleOf(std::string_view controlName) const {
    const auto* widget = dynamic_cast<QWidget*>(FindObject(controlName));
    return widget ? m_environment.Registry().HandleOf(widget) : 0;
}

QWidget* QtForm::Widget() const {
    return m_window;
}

QWidget* QtForm::Client() const {
    return m_window ? m_window->Client() : nullptr;
}

forms::FontDescription QtForm::FontDescription() const {
    return m_description.Get().Font().value_or(forms::FontDescription{});
}

QFont QtForm::Font() const {
    return FontFromDescription(FontDescription());
}

std::uint32_t QtForm::BackColor() const {
    return m_description.Get().Color("back-color");
}

std::optional<std::string> QtForm::BackgroundPicturePath() const {
    return m_description.Get().Picture("picture");
}

const QImage* QtForm::BackgroundPicture() const {
    if (!m_window || m_window->Client()->Picture().isNull()) {
        return nullptr;
    }
    return &m_window->Client()->Picture();
}

std::int32_t QtForm::ScaleWidth() const {
    if (m_window) {
        return PixelsToTwips(m_window->Client()->width());
    }
    return m_description.Get().SizeOf("client-size")->first;
}

std::int32_t QtForm::ScaleHeight() const {
    if (m_window) {
        return PixelsToTwips(m_window->Client()->height());
    }
    return m_description.Get().SizeOf("client-size")->second;
}

}  // namespace nomvex::qtui
