#pragma once

#include "ControlSurface.h"
#include "CustomControl.h"

#include <functional>
#include <memory>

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
    // The instance's properties, with the container's extent in HIMETRIC.
    PropertyBag Save();

    // The window's size changed; nothing happens when it is the surface's size already.
    void Resized(int widthPixels, int heightPixels);
    void AmbientChanged(std::string_view property);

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
