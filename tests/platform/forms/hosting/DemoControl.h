/*
 * Supplies the hosting tests with a control and the factory that hands it to a site. Notices
 * arrive as overrides that append to a public log in call order, WriteProperties alone logging
 * nothing, so a test can compare the whole sequence. The control answers through the surface it
 * holds by reference, which must outlive it.
 */
#pragma once

#include "platform/forms/hosting/ControlSite.h"
#include "platform/forms/hosting/ControlSurface.h"
#include "platform/forms/hosting/CustomControl.h"
#include "platform/forms/objects/PropertyBag.h"

#include <string>
#include <vector>

namespace nomvex::forms::test {

// A small custom control that shows how a host treats one: it keeps at least 10 pixels a
// side by resizing itself (nested), writes down the notices it gets, and raises "Click" on
// a left release inside.
class DemoControl final : public CustomControl {
public:
    explicit DemoControl(ControlSurface& surface) : m_surface(surface) {
        m_surface.SetScaleMode(ControlSurface::kPixels);
    }

    std::vector<std::string> log;
    std::string caption = "Demo";

    void InitProperties() override { log.push_back("init"); }
    void ReadProperties(const PropertyBag& bag) override {
        caption = bag.ReadText("Caption", "Demo");
        log.push_back("read " + caption);
    }
    void WriteProperties(PropertyBag& bag) override { bag.WriteText("Caption", caption, "Demo"); }
    void Resize() override {
        log.push_back("resize " + std::to_string(m_surface.WidthPixels()) + "x" +
                      std::to_string(m_surface.HeightPixels()));
        // The width is in pixels, as the constructor set, but SetSize takes twips: 150 is 10
        // pixels at 15 twips each. The nested run finds 10, not below 10, which ends the
        // recursion.
        if (m_surface.ScaleWidth() < 10) {
            m_surface.SetSize(150, m_surface.ScaleY(m_surface.ScaleHeight(), 3, 1));
            log.push_back("resized");
        }
    }
    void MouseDown(int button, int, float, float) override {
        log.push_back("down " + std::to_string(button));
    }
    void MouseUp(int button, int, float x, float y) override {
        log.push_back("up " + std::to_string(button));
        // The right and bottom edges are outside: at a width of 30, x = 30 raises nothing.
        if (button == 1 && x >= 0 && y >= 0 && x < m_surface.ScaleWidth() &&
            y < m_surface.ScaleHeight()) {
            m_surface.RaiseEvent("Click");
        }
    }
    void EnterFocus() override { log.push_back("focus"); }
    void ExitFocus() override { log.push_back("blur"); }

private:
    ControlSurface& m_surface;
};

// The pointer stored in made does not own the control and is valid only while the control lives.
inline ControlSite::Factory DemoFactory(DemoControl** made = nullptr) {
    return [made](ControlSurface& surface) {
        auto control = std::make_unique<DemoControl>(surface);
        if (made) {
            *made = control.get();
        }
        return control;
    };
}

}  // namespace nomvex::forms::test
