/*
 * Hosts one ControlSite without a real window and turns the control's requests into plain fields.
 * The constructor gives the site the host itself, so calls come back through the SurfaceHost
 * overrides while the site is being built. Destroy empties m_site, after which the accessors that
 * dereference it must not be used.
 */
#include "HeadlessControlHost.h"

#include "../NoticeScope.h"

namespace nomvex::forms {

namespace {

WindowHandle NextHandle() {
    static WindowHandle next = 0x1000;
    // The first handle given out is 0x1001, then 0x1002, so hosts in one process differ.
    return ++next;
}

}  // namespace

HeadlessControlHost::HeadlessControlHost(HeadlessServices& services, int widthPixels,
                                         int heightPixels, const ControlSite::Factory& make)
    : m_services(services.All()), m_handle(NextHandle()) {
    // Set before the site exists, because building the site may already ask for the ambient
    // values.
    ambient.displayName = "XpBs1";
    m_site = std::make_unique<ControlSite>(*this, widthPixels, heightPixels, make);
}

void HeadlessControlHost::Destroy() {
    // The lambda holds this, so the host must outlive a postponed destruction.
    NoticeScope::DestroyLater([this] { m_site.reset(); });
}

void HeadlessControlHost::SetWindowRegion(const gdi::Region* r) {
    if (r) {
        region = *r;
    } else {
        region.reset();
    }
}

void HeadlessControlHost::TakeDescribed(const Described& described) {
    extender.isDefault = described.isDefault;
    if (described.place) {
        extender.left = described.place->left;
        extender.top = described.place->top;
        extender.containerScaleMode = ControlSurface::kTwips;
    }
}

void HeadlessControlHost::RequestSize(int widthPixels, int heightPixels) {
    // Null while the site's constructor still runs and again after Destroy; a request made then is
    // dropped.
    if (m_site) {
        m_site->Resized(widthPixels, heightPixels);
    }
}

void HeadlessControlHost::RaiseEvent(std::string_view event, EventArgs& args) {
    // Written down first, so an event raised from inside OnEvent is listed after this one.
    events.push_back({std::string(event), args.All()});
    if (OnEvent) {
        OnEvent(event, args);
    }
}

std::vector<std::string> HeadlessControlHost::EventNames() const {
    std::vector<std::string> names;
    for (const auto& event : events) {
        names.push_back(event.name);
    }
    return names;
}

}  // namespace nomvex::forms
