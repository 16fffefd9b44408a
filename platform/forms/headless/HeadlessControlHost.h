#pragma once

#include "../hosting/ControlSite.h"
#include "HeadlessServices.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nomvex::forms {

// A custom control on a container without a screen: the window is the surface's image, and
// everything the control asks of its window and container is written down for a test to
// read. Tests and the preview tool drive the control through Site().
class HeadlessControlHost final : public SurfaceHost {
public:
    struct RaisedEvent {
        std::string name;
        std::vector<EventArgs::Arg> args;
    };

    HeadlessControlHost(HeadlessServices& services, int widthPixels, int heightPixels,
                        const ControlSite::Factory& make);

    ControlSite& Site() { return *m_site; }
    ControlSurface& Surface() { return m_site->Surface(); }
    CustomControl& Control() { return m_site->Control(); }
    // Destroys the control and its surface, as unloading its window does: at once, or when
    // the outermost handler running now has ended.
    void Destroy();
    bool Alive() const { return m_site != nullptr; }

    // The container, as a test sets it up.
    Ambient ambient;
    Extender extender;
    // Runs on every event the control raises, after it is written down.
    std::function<void(std::string_view, EventArgs&)> OnEvent;

    // What the control asked for.
    std::vector<RaisedEvent> events;
    std::vector<std::string> propertyChanges;
    std::optional<gdi::Region> region;
    int captures = 0;
    int shows = 0;
    bool enabled = true;
    std::string accessKeys;
    int pointerShape = 0;
    // Every picture painting call, in order; a test clears it to watch the next step.
    std::vector<PicturePainting> paintings;
    // Off, property changes and paintings are not written down: a benchmark's long runs.
    bool keepRecords = true;

    // The event names in order, for tables of expected sequences.
    std::vector<std::string> EventNames() const;

    WindowHandle Hwnd() const override { return m_handle; }
    void ShowImage() override { ++shows; }
    void PicturePainted(const PicturePainting& painting) override {
        if (keepRecords) {
            paintings.push_back(painting);
        }
    }
    void SetWindowRegion(const gdi::Region* r) override;
    void RequestSize(int widthPixels, int heightPixels) override;
    void SetCapture() override { ++captures; }
    void PointerChanged(int shape, const PictureRef&) override { pointerShape = shape; }
    void EnabledChanged(bool on) override { enabled = on; }
    void AccessKeysChanged(const std::string& keys) override { accessKeys = keys; }
    // A described instance's place becomes the extender's Left and Top, in twips, as the
    // description gives them.
    void TakeDescribed(const Described& described) override;
    Ambient GetAmbient() const override { return ambient; }
    Extender GetExtender() const override { return extender; }
    void PropertyChanged(std::string_view property) override {
        if (keepRecords) {
            propertyChanges.emplace_back(property);
        }
    }
    void RaiseEvent(std::string_view event, EventArgs& args) override;
    Services& GetServices() override { return m_services; }

private:
    Services m_services;
    WindowHandle m_handle;
    std::unique_ptr<ControlSite> m_site;
};

}  // namespace nomvex::forms
