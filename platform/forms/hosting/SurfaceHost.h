#pragma once

#include "EventArgs.h"
#include "platform/forms/description/Settings.h"
#include "platform/forms/objects/Picture.h"
#include "platform/forms/services/Services.h"
#include "platform/forms/services/WindowHandle.h"
#include "platform/gdi/Region.h"

#include <optional>
#include <string>
#include <string_view>

namespace nomvex::forms {

// The container's properties that a control may read.
struct Ambient {
    std::string displayName;  // the instance's name on its window, such as XpBs1
    FontDescription font;
    bool userMode = true;  // false while a designer shows the control
};

// What the container adds to the instance.
struct Extender {
    bool isDefault = false;         // the container's default button
    double left = 0, top = 0;       // in the container's scale mode
    int containerScaleMode = 1;     // twips
    PictureRef containerPicture;    // the container's background picture
    WindowHandle parentWindow = 0;  // the form that holds the control
};

// What a window description says of an instance besides its property bag.
struct Described {
    std::optional<Place> place;  // twips, from the corner of its container
    bool isDefault = false;      // the window's default button
};

// A rectangle as picture painting takes it, in whole pixels: its corner and its extents.
struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

// One picture painting call, with its rectangles as they were drawn.
struct PicturePainting {
    PictureRef picture;
    PixelBox destination;
    PixelBox source;
};

// What a control's surface needs from the window it lives in; each half of the form
// runtime supplies it.
class SurfaceHost {
public:
    virtual ~SurfaceHost() = default;

    virtual WindowHandle Hwnd() const = 0;
    // The persistent image changed; show it, now or soon. Painting never runs the control.
    virtual void ShowImage() = 0;
    // The control asked for a picture to be painted into the image, a null one too. Only a
    // host that writes calls down needs it.
    virtual void PicturePainted(const PicturePainting&) {}
    // Gives the window the region (in its own pixels), or none; the window then shows and
    // takes input only inside it.
    virtual void SetWindowRegion(const gdi::Region* region) = 0;
    // The control asks for a new size in pixels. The host resizes the window and, before
    // returning, tells the surface's site (which runs the control's Resize, nested).
    virtual void RequestSize(int widthPixels, int heightPixels) = 0;
    virtual void SetCapture() = 0;
    virtual void PointerChanged(int shape, const PictureRef& icon) = 0;
    virtual void EnabledChanged(bool enabled) = 0;
    virtual void AccessKeysChanged(const std::string& keys) = 0;

    // The instance comes from a window description, which says this of it; told before its
    // properties are read, so that its first paint sees it.
    virtual void TakeDescribed(const Described& described) = 0;
    virtual Ambient GetAmbient() const = 0;
    virtual Extender GetExtender() const = 0;
    virtual void PropertyChanged(std::string_view property) = 0;
    virtual void RaiseEvent(std::string_view event, EventArgs& args) = 0;
    virtual Services& GetServices() = 0;
};

}  // namespace nomvex::forms
