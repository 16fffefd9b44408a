/*
 * Joins a Qt widget to a ControlSite: Qt's events go down to the site as notices, and the site's
 * requests come back through the SurfaceHost overrides. Drawing is split in two: ShowImage only
 * marks the kept copy stale and asks for a repaint, and paintEvent refreshes the copy and shows
 * it. Keyboard presses come by three paths, an Alt shortcut, the default button's shortcuts and a
 * plain key typed in another hosted control, and all end in AccessKeyPress. The site is made last
 * and destroyed first, because it calls back into the widget.
 */
#include "platform/qt/hosting/QtControlHost.h"

#include "platform/forms/NoticeScope.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Icon.h"
#include "platform/qt/controls/Raise.h"
#include "platform/qt/hosting/BitmapImages.h"
#include "platform/qt/hosting/CursorShapes.h"
#include "platform/qt/hosting/QtInputCodes.h"
#include "platform/qt/services/QtServices.h"

#include "platform/gdi/DeviceMap.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include <algorithm>

namespace nomvex::qtui {

QtControlHost::QtControlHost(QWidget* parent, QtServices& services,
                             const forms::ControlSite::Factory& make, int widthPixels,
                             int heightPixels)
    : QtControlHost(parent, services, services.All(), make, widthPixels, heightPixels) {}

QtControlHost::QtControlHost(QWidget* parent, QtServices& services, forms::Services controlServices,
                             const forms::ControlSite::Factory& make, int widthPixels,
                             int heightPixels)
    : QWidget(parent),
      m_services(services),
      m_servicesView(controlServices),
      m_handle(services.Registry().Register(this)) {
    // paintEvent covers the whole widget, so Qt need not clear the background first, which could
    // flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and the control would miss
    // plain hovering.
    setMouseTracking(true);
    resize(widthPixels, heightPixels);
    // The site gets this host while m_site is still null, so an override that can be called during
    // construction must not use m_site untested.
    m_site = std::make_unique<forms::ControlSite>(*this, widthPixels, heightPixels, make);
}

QtControlHost::~QtControlHost() {
    // Done here, while the other members still exist for late calls from the control. reset()
    // nulls the pointer before it deletes the site, so a test of m_site holds during that time
    // too.
    m_site.reset();
}

void QtControlHost::AccessKeysChanged(const std::string& keys) {
    m_accessKeys = keys;
    // The old shortcut goes first, since two with the same keys in one window would be ambiguous
    // to Qt and neither would send activated.
    delete m_accessShortcut;
    m_accessShortcut = nullptr;
    if (keys.empty()) {
        return;
    }
    const QString key = QString::fromStdString(keys).toUpper();
    m_accessShortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+") + key), this);
    m_accessShortcut->setContext(Qt::WindowShortcut);
    connect(m_accessShortcut, &QShortcut::activated, this, [this] {
        if (isEnabled() && isVisible()) {
            const QString text = QString::fromStdString(m_accessKeys);
            // The control gets the key as it wrote it, not the upper-case form of the shortcut:
            // for "s" the shortcut is Alt+S and the code 115.
            m_site->AccessKeyPress(text.isEmpty() ? 0 : text.at(0).unicode());
        }
    });
}

void QtControlHost::ShowImage() {
    m_shownStale = true;
    update();
}

void QtControlHost::SetAmbient(const forms::Ambient& changed) {
    const forms::Ambient before = ambient;
    // Stored before the notices go out, so a control that reads GetAmbient() while handling one
    // sees the new values.
    ambient = changed;
    if (before.displayName != changed.displayName) {
        m_site->AmbientChanged("DisplayName");
    }
    if (!(before.font == changed.font)) {
        m_site->AmbientChanged("Font");
    }
    if (before.userMode != changed.userMode) {
        m_site->AmbientChanged("UserMode");
    }
}

QImage QtControlHost::ShownImage() const {
    // Read from the surface and not from m_shown, so it can be ahead of the last paint.
    QImage image = OpaqueImage(m_site->Surface().Image());
    image.setDevicePixelRatio(m_site->Surface().DeviceScale());
    return image;
}

double QtControlHost::DeviceScale() const {
    return std::clamp(devicePixelRatioF(), gdi::DeviceMap::kMinScale, gdi::DeviceMap::kMaxScale);
}

void QtControlHost::FollowDeviceScale() {
    m_site->DeviceScaleChanged(DeviceScale());
}

void QtControlHost::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window exists only once the top-level widget has been created, which is why it is
    // looked up at show time and not in the constructor.
    QWindow* shownIn = window()->windowHandle();
    if (shownIn && shownIn != m_followed) {
        if (m_followed) {
            disconnect(m_followed, &QWindow::screenChanged, this, nullptr);
        }
        m_followed = shownIn;
        connect(shownIn, &QWindow::screenChanged, this, [this] { FollowDeviceScale(); });
        connect(shownIn, &QObject::destroyed, this, [this, shownIn] {
            // Only screenChanged is disconnected when the host moves to another window, so the old
            // window's destroyed signal can still arrive; the test keeps it from clearing the new
            // one.
            if (m_followed == shownIn) {
                m_followed = nullptr;
            }
        });
    }
    FollowDeviceScale();
}

void QtControlHost::paintEvent(QPaintEvent*) {
    // A paint can be the first at a new ratio (a screen's scale changed in place): the
    // control draws again before it is shown.
    FollowDeviceScale();
    // Marked with the ratio it was drawn at, the image covers the widget with one pixel of
    // it to each device pixel: no scaling, no smoothing.
    // Copied only when the surface said its pixels changed: an expose repaints what was shown.
    const gdi::Bitmap& image = m_site->Surface().Image();
    // The size test also catches a surface whose size changed without a ShowImage call.
    if (m_shownStale || m_shown.width() != image.Width() || m_shown.height() != image.Height()) {
        OpaqueImageInto(image, m_shown);
        // With a ratio of 2, an image of 200 by 80 pixels covers a widget of 100 by 40.
        m_shown.setDevicePixelRatio(m_site->Surface().DeviceScale());
        m_shownStale = false;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_shown);
}

void QtControlHost::SetWindowRegion(const gdi::Region* region) {
    if (region) {
        // Qt's mask limits both painting and mouse input to the region; clearing it gives back the
        // full rectangle.
        setMask(RegionOf(*region));
    } else {
        clearMask();
    }
}

void QtControlHost::RequestSize(int widthPixels, int heightPixels) {
    resize(widthPixels, heightPixels);
    // A hidden widget hears of its new size only when shown; the control hears now.
    m_site->Resized(widthPixels, heightPixels);
}

void QtControlHost::resizeEvent(QResizeEvent*) {
    m_site->Resized(width(), height());
}

void QtControlHost::SetCapture() {
    // The grab lasts until mouseReleaseEvent sees the last button go up.
    grabMouse();
    m_captured = true;
}

void QtControlHost::PointerChanged(int shape, const forms::PictureRef& icon) {
    if (const auto cursor = CursorShapeFromNumber(shape)) {
        setCursor(*cursor);
        return;
    }
    if (shape == 99 && icon && (icon->Icon() || icon->Bitmap())) {
        // The control's own pointer picture; an icon keeps its transparency.
        const QImage image = icon->Icon() ? IconImage(*icon->Icon()) : OpaqueImage(*icon->Bitmap());
        setCursor(QCursor(QPixmap::fromImage(image), 0, 0));
        return;
    }
    // Reached for 0, for numbers without a shape, and for 99 without a usable picture; the widget
    // then shows its parent's pointer again.
    unsetCursor();
}

void QtControlHost::PropertyChanged(std::string_view) {
    // A notice can come while the control is being made, before the site holds it.
    if (!QAccessible::isActive() || !m_site) {
        return;
    }
    const auto described = m_site->Control().Describe();
    // The property's name is not looked at: a control with a range reports its current value, and
    // one without reports a name change, whichever property changed.
    if (described.range) {
        QAccessibleValueChangeEvent changed(this, described.range->current);
        QAccessible::updateAccessibility(&changed);
    } else {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void QtControlHost::EnabledChanged(bool enabled) {
    setEnabled(enabled);
}

void QtControlHost::TakeDescribed(const forms::Described& described) {
    m_describedPlace = described.place;
    SetDefault(described.isDefault);
}

void QtControlHost::SetDefault(bool isDefault) {
    // Both are removed first, so a repeated SetDefault(true) leaves one pair. IsDefault() reads
    // m_defaultShortcut, so the null is also the record of not being the default.
    delete m_defaultShortcut;
    delete m_enterShortcut;
    m_defaultShortcut = m_enterShortcut = nullptr;
    if (!isDefault) {
        return;
    }
    const auto press = [this] {
        if (isEnabled() && isVisible()) {
            m_site->AccessKeyPress('\r');
        }
    };
    m_defaultShortcut = new QShortcut(QKeySequence(Qt::Key_Return), this);
    m_enterShortcut = new QShortcut(QKeySequence(Qt::Key_Enter), this);
    for (QShortcut* shortcut : {m_defaultShortcut, m_enterShortcut}) {
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, press);
    }
}

void QtControlHost::SetContainerPicture(std::function<forms::PictureRef()> make) {
    m_makeContainerPicture = std::move(make);
    // The picture already made is dropped, so the next GetExtender call runs the new maker.
    m_containerPicture = nullptr;
}

forms::Extender QtControlHost::GetExtender() const {
    forms::Extender extender;
    extender.isDefault = IsDefault();
    // The container measures in twips. A place off the 15-twip grid is given as written, so
    // that both halves of the runtime find the same offset from it.
    extender.left = m_describedPlace ? m_describedPlace->left : x() * 15.0;
    // A pixel is 15 twips at 96 to the inch: a widget at y 10 gives 150, while a described top of
    // 100 stays 100 and is not rounded to a pixel.
    extender.top = m_describedPlace ? m_describedPlace->top : y() * 15.0;
    extender.containerScaleMode = 1;
    if (m_makeContainerPicture) {
        m_containerPicture = m_makeContainerPicture();
        // Dropping the maker frees the images it holds and keeps it from running again.
        m_makeContainerPicture = nullptr;
    }
    extender.containerPicture = m_containerPicture;
    extender.parentWindow = m_services.Registry().HandleOf(window());
    return extender;
}

void QtControlHost::RaiseEvent(std::string_view event, forms::EventArgs& args) {
    if (OnAnyEvent) {
        OnAnyEvent(event, args);
    }
    // The handler gets the same args object, with whatever OnAnyEvent changed in it. An event
    // without a handler is dropped.
    if (const auto handler = m_handlers.find(event); handler != m_handlers.end()) {
        Raise(handler->second, args);
    }
}

float QtControlHost::ToScale(double pixels) const {
    return static_cast<float>(forms::ControlSurface::ScaleX(pixels, forms::ControlSurface::kPixels,
                                                            m_site->Surface().ScaleMode()));
}

void QtControlHost::mousePressEvent(QMouseEvent* event) {
    m_site->MouseDown(ButtonCode(event->button()), ShiftCode(event->modifiers()),
                      ToScale(event->position().x()), ToScale(event->position().y()));
}

void QtControlHost::mouseMoveEvent(QMouseEvent* event) {
    m_site->MouseMove(ButtonsCode(event->buttons()), ShiftCode(event->modifiers()),
                      ToScale(event->position().x()), ToScale(event->position().y()));
}

void QtControlHost::mouseReleaseEvent(QMouseEvent* event) {
    // On a release, buttons() no longer counts the button let go: with left and right held,
    // releasing right keeps the grab. It ends before MouseUp is sent, so a capture the control
    // asks for while handling that notice is not undone here.
    if (m_captured && event->buttons() == Qt::NoButton) {
        releaseMouse();
        m_captured = false;
    }
    m_site->MouseUp(ButtonCode(event->button()), ShiftCode(event->modifiers()),
                    ToScale(event->position().x()), ToScale(event->position().y()));
}

void QtControlHost::mouseDoubleClickEvent(QMouseEvent*) {
    // Qt sends this in place of the second press, so the control sees MouseDown, MouseUp, DblClick
    // and MouseUp.
    m_site->DblClick();
}

void QtControlHost::keyPressEvent(QKeyEvent* event) {
    // Held keys repeat as further key-downs, as Windows sends them.
    if (const int code = KeyCode(*event)) {
        m_site->KeyDown(code, ShiftCode(event->modifiers()));
    }
    // A key alone that is a control's access key goes to that control in place of a
    // character for this one.
    if (QtControlHost* target = AccessKeyTarget(*event)) {
        // With Caps Lock on, the key matches "s" but the target gets 83, the code of "S". The
        // KeyDown above has already gone to this control.
        target->m_site->AccessKeyPress(KeyAscii(*event));
        return;
    }
    if (const int ascii = KeyAscii(*event)) {
        // Keys without a character, such as the arrows, give 0 and end with their KeyDown.
        m_site->KeyPress(ascii);
    }
}

void QtControlHost::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) {
        return;  // X11 pairs each repeat with a release; Windows sends no key-up until the end
    }
    if (const int code = KeyCode(*event)) {
        m_site->KeyUp(code, ShiftCode(event->modifiers()));
    }
}

void QtControlHost::focusInEvent(QFocusEvent*) {
    m_site->EnterFocus();
}

void QtControlHost::focusOutEvent(QFocusEvent*) {
    m_site->ExitFocus();
}

QtControlHost* QtControlHost::AccessKeyTarget(const QKeyEvent& event) const {
    // Any modifier rules a match out, including the one Qt sets for keypad keys.
    if (event.modifiers() != Qt::NoModifier || event.text().isEmpty()) {
        return nullptr;
    }
    const std::string key = event.text().toLower().toStdString();
    for (auto* host : window()->findChildren<QtControlHost*>()) {
        // The typed text is in lower case and m_accessKeys is compared whole and as given, so it
        // must be in lower case to match. If several controls share a key, the first one found
        // takes it.
        if (host->m_accessKeys == key && host->isEnabled() && host->isVisible()) {
            return host;
        }
    }
    return nullptr;
}

}  // namespace nomvex::qtui
