#pragma once

#include "platform/forms/hosting/ControlSite.h"
#include "platform/forms/hosting/SurfaceHost.h"

#include <QImage>
#include <QShortcut>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace nomvex::qtui {

class QtServices;

// A custom control's window: a widget that shows the control's persistent image, drawn at the
// device pixels of the screen the window is on and shown without scaling, takes input only
// inside the control's window region (kept in pixels, as Qt's masks are), and turns Qt's
// input into the control's notices in Windows' codes. The form that holds it says what the
// container tells the control.
class QtControlHost final : public QWidget, public forms::SurfaceHost {
    Q_OBJECT

public:
    using Handler = std::function<void(forms::EventArgs&)>;

    // The widget is placed and sized by the caller, then the control is loaded (Load or
    // InitNew on Site()).
    QtControlHost(QWidget* parent, QtServices& services, const forms::ControlSite::Factory& make,
                  int widthPixels, int heightPixels);
    // The same with the services the control reaches given as a set of their own, so that a
    // tool can watch or replace one of them.
    QtControlHost(QWidget* parent, QtServices& services, forms::Services controlServices,
                  const forms::ControlSite::Factory& make, int widthPixels, int heightPixels);
    ~QtControlHost() override;

    forms::ControlSite& Site() { return *m_site; }
    forms::CustomControl& Control() { return m_site->Control(); }

    // The handler of one of the control's events, by its name ("Click").
    void On(const std::string& event, Handler handler) { m_handlers[event] = std::move(handler); }
    // Every event, before its own handler; for tools and tests.
    std::function<void(std::string_view, forms::EventArgs&)> OnAnyEvent;

    // What the container tells the control. SetAmbient tells the control of each property
    // that changed.
    forms::Ambient ambient;
    void SetAmbient(const forms::Ambient& changed);
    // The window's background picture as the extender hands it on, made by the given maker
    // the first time the control asks for its extender: a control that never does (the
    // progress bar) costs no copy of the window's picture.
    void SetContainerPicture(std::function<forms::PictureRef()> make);
    // The window's default button, which Enter or Return presses from anywhere in the window
    // as the control's access key does (with the key's character, 13).
    void SetDefault(bool isDefault);
    bool IsDefault() const { return m_defaultShortcut != nullptr; }

    forms::WindowHandle Hwnd() const override { return m_handle; }
    void ShowImage() override;
    void SetWindowRegion(const gdi::Region* region) override;
    void RequestSize(int widthPixels, int heightPixels) override;
    void SetCapture() override;
    void PointerChanged(int shape, const forms::PictureRef& icon) override;
    void EnabledChanged(bool enabled) override;
    void AccessKeysChanged(const std::string& keys) override;
    // The description's place stands for Left and Top in the extender, in its own twips; the
    // default key makes the control the window's default button.
    void TakeDescribed(const forms::Described& described) override;
    forms::Ambient GetAmbient() const override { return ambient; }
    // Left and Top in twips: the description's, or the widget's place in pixels times 15 for
    // a control that no description placed.
    forms::Extender GetExtender() const override;
    // Tells a screen reader, where one listens, of the new name or value.
    void PropertyChanged(std::string_view property) override;
    void RaiseEvent(std::string_view event, forms::EventArgs& args) override;
    forms::Services& GetServices() override { return m_servicesView; }

    // The image as the widget shows it: the window's device pixels, marked with their ratio.
    QImage ShownImage() const;
    // The device pixels to the pixel the control draws at: the widget's, within the raster
    // layer's range.
    double DeviceScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    float ToScale(double pixels) const;
    // Gives the control the widget's device scale when it has changed. Asked at each paint
    // and when the window moves to another screen: Qt 6.4 sends no notice of a new ratio.
    void FollowDeviceScale();
    // The control of this window whose access key a key alone is, while the focus is on a
    // control that takes no text (one of these); null for none.
    QtControlHost* AccessKeyTarget(const QKeyEvent& event) const;

    QtServices& m_services;
    forms::Services m_servicesView;
    forms::WindowHandle m_handle;
    std::string m_accessKeys;
    QShortcut* m_accessShortcut = nullptr;   // Alt and the key, anywhere in the window
    QShortcut* m_defaultShortcut = nullptr;  // Return, while the default button
    QShortcut* m_enterShortcut = nullptr;    // the keypad's Enter, likewise
    std::optional<forms::Place> m_describedPlace;
    mutable std::function<forms::PictureRef()> m_makeContainerPicture;
    mutable forms::PictureRef m_containerPicture;
    bool m_captured = false;
    std::map<std::string, Handler, std::less<>> m_handlers;
    std::unique_ptr<forms::ControlSite> m_site;
    QImage m_shown;                 // the last paint's pixels, kept for the next one's
    bool m_shownStale = true;       // the surface's pixels changed since m_shown was copied
    QWindow* m_followed = nullptr;  // the window whose screen changes are followed
};

}  // namespace nomvex::qtui
