/*
 * Owns a control together with the surface it draws on, and stands between that control and its
 * container. The constructor makes the control; after that InitNew or one of the Load overloads
 * gives it its properties and a first Resize. From then on the container reports size, scale,
 * ambient and input changes, which are passed on inside a NoticeScope. Changes of size or scale go
 * to the surface first and then to the control, so that the control finds the new values there.
 */
#include "ControlSite.h"

#include "platform/forms/NoticeScope.h"
#include "platform/forms/objects/PropertyBag.h"

#include <cassert>

namespace nomvex::forms {

// The surface is built before the factory runs, because the factory receives a reference to it.
// The factory must not return null: later calls use m_control without a test.
ControlSite::ControlSite(SurfaceHost& host, int widthPixels, int heightPixels, const Factory& make)
    : m_host(host), m_surface(host, widthPixels, heightPixels) {
    NoticeScope scope;
    m_control = make(m_surface);
    assert(m_control);
}

// Members are destroyed in reverse order, so the control goes first, while the surface it was
// given still exists.
ControlSite::~ControlSite() = default;

void ControlSite::InitNew() {
    NoticeScope scope;
    m_control->InitProperties();
    m_control->Resize();
}

void ControlSite::Load(const PropertyBag& bag) {
    NoticeScope scope;
    m_control->ReadProperties(bag);
    m_control->Resize();
}

Result<CustomControl*> ControlSite::Load(const ControlDescription& control, const std::string& file,
                                         PictureLoader& pictures) {
    // A kind registered with the control's keys has had its bag checked with the description.
    if (!(control.schema && control.schema->properties)) {
        // A control that gives no key list skips this check, and its bag is taken with whatever
        // keys it has.
        if (const auto keys = m_control->PropertyKeys()) {
            for (const auto& property : control.Properties().settings) {
                if (auto unknown = UnknownProperty(property.key, *keys, control.kind)) {
                    return DescriptionError{file, property.line, std::move(*unknown)};
                }
            }
        }
    }
    // The bag is built before the host or the control is told anything, so a failure here leaves
    // both as they were.
    auto bag = PropertyBag::FromGroup(control.Properties(), file, pictures);
    if (!bag) {
        return bag.Error();
    }
    const Settings settings = control.Get();
    // The description has checked that a bag giving Enabled as well agrees with the key.
    if (settings.Has("enabled")) {
        // Without the key on the window, the bag's own Enabled, if it has one, stays as it is.
        bag.Value().Set("Enabled", settings.Boolean("enabled", true));
    }
    m_host.TakeDescribed({settings.PlaceOf(), settings.Boolean("default", false)});
    Load(bag.Value());
    // The pointer is only lent: the site keeps ownership, and it is valid no longer than the site.
    return m_control.get();
}

PropertyBag ControlSite::Save() {
    NoticeScope scope;
    PropertyBag bag;
    m_control->WriteProperties(bag);
    // The extent is taken from the surface's current pixel size and not asked of the control.
    bag.WriteInt32("_extentx", PixelsToHimetric(m_surface.WidthPixels()), -1);
    bag.WriteInt32("_extenty", PixelsToHimetric(m_surface.HeightPixels()), -1);
    return bag;
}

void ControlSite::Resized(int widthPixels, int heightPixels) {
    if (widthPixels == m_surface.WidthPixels() && heightPixels == m_surface.HeightPixels()) {
        return;
    }
    NoticeScope scope;
    m_surface.SizeChanged(widthPixels, heightPixels);
    m_control->Resize();
}

void ControlSite::DeviceScaleChanged(double scale) {
    if (scale == m_surface.DeviceScale()) {
        return;
    }
    NoticeScope scope;
    // The control is told to resize only if the surface reports that it took the scale.
    if (m_surface.SetDeviceScale(scale)) {
        m_control->Resize();
    }
}

// Ambient changes do not go through Input, so a disabled control hears of them too.
void ControlSite::AmbientChanged(std::string_view property) {
    NoticeScope scope;
    m_control->AmbientChanged(property);
}

// Enabled is asked afresh for each notice, so a control disabled between MouseDown and MouseUp
// gets no MouseUp. A dropped notice opens no scope. The notice runs before Input returns, which is
// why the callers' lambdas may capture their parameters by reference.
template <typename Notice>
void ControlSite::Input(Notice notice) {
    if (!m_surface.Enabled()) {
        return;
    }
    NoticeScope scope;
    notice(*m_control);
}

void ControlSite::MouseDown(int button, int shift, float x, float y) {
    Input([&](CustomControl& c) { c.MouseDown(button, shift, x, y); });
}
void ControlSite::MouseMove(int button, int shift, float x, float y) {
    Input([&](CustomControl& c) { c.MouseMove(button, shift, x, y); });
}
void ControlSite::MouseUp(int button, int shift, float x, float y) {
    Input([&](CustomControl& c) { c.MouseUp(button, shift, x, y); });
}
void ControlSite::DblClick() {
    Input([](CustomControl& c) { c.DblClick(); });
}
void ControlSite::KeyDown(int keyCode, int shift) {
    Input([&](CustomControl& c) { c.KeyDown(keyCode, shift); });
}
void ControlSite::KeyPress(int keyAscii) {
    Input([&](CustomControl& c) { c.KeyPress(keyAscii); });
}
void ControlSite::KeyUp(int keyCode, int shift) {
    Input([&](CustomControl& c) { c.KeyUp(keyCode, shift); });
}
void ControlSite::AccessKeyPress(int keyAscii) {
    Input([&](CustomControl& c) { c.AccessKeyPress(keyAscii); });
}
void ControlSite::EnterFocus() {
    Input([](CustomControl& c) { c.EnterFocus(); });
}
void ControlSite::ExitFocus() {
    // Focus can leave a control that has just been disabled; it is told all the same.
    NoticeScope scope;
    m_control->ExitFocus();
}
void ControlSite::Press() {
    Input([](CustomControl& c) { c.Press(); });
}

}  // namespace nomvex::forms
