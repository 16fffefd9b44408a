#pragma once

#include "ControlSurface.h"
#include "CustomControl.h"
#include "platform/forms/description/WindowDescription.h"
#include "platform/forms/objects/PictureLoader.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace nomvex::forms {

class PropertyBag;

// One hosted custom control with its surface: runs its lifecycle in the container's order
// and hands it the window's notices. Every notice opens a NoticeScope, and input reaches the
// control only while its surface is enabled.
class ControlSite {
public:
    using Factory = std::function<std::unique_ptr<CustomControl>(ControlSurface&)>;

    ControlSite(SurfaceHost& host, int widthPixels, int heightPixels, const Factory& make);
    ~ControlSite();
    ControlSite(const ControlSite&) = delete;
    ControlSite& operator=(const ControlSite&) = delete;

    // A new instance: its defaults, then Resize.
    void InitNew();
    // A saved instance: its properties, then Resize.
    void Load(const PropertyBag& bag);
    // A described instance, from the window description in file: its property bag, with the
    // enabled key the control has on its window read as the bag's Enabled, so that the control
    // is disabled from its first paint. Its place and default key go to the host first, for
    // the extender. A key that is none of the control's, or a picture of the bag that the
    // loader cannot read, stops the load at its line, with nothing read.
    Result<CustomControl*> Load(const ControlDescription& control, const std::string& file,
                                PictureLoader& pictures);
    // The instance's properties, with the container's extent in HIMETRIC.
    PropertyBag Save();

    // The window's size changed; nothing happens when it is the surface's size already.
    void Resized(int widthPixels, int heightPixels);
    void AmbientChanged(std::string_view property);
    // The window is shown at another number of device pixels to the pixel (1 to 8): the
    // surface takes it and the control draws itself again, as after a resize; nothing happens
    // when the surface has it already.
    void DeviceScaleChanged(double scale);

    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void DblClick();
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void AccessKeyPress(int keyAscii);
    void EnterFocus();
    void ExitFocus();
    void Press();

    CustomControl& Control() { return *m_control; }
    ControlSurface& Surface() { return m_surface; }

private:
    template <typename Notice>
    void Input(Notice notice);

    SurfaceHost& m_host;
    ControlSurface m_surface;
    std::unique_ptr<CustomControl> m_control;
};

}  // namespace nomvex::forms
