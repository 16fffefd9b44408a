/*
 * Puts one button control on a headless host, so that tests can load properties into it and read
 * pixels back from its surface. The host gets the control from the factory lambda and owns it; the
 * fixture keeps only a plain pointer, which must not outlive the host.
 */
#pragma once

#include "controls/button/XpBs.h"
#include "platform/forms/headless/HeadlessControlHost.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/gdi/Gdi.h"

#include <memory>

namespace nomvex::controls::test {

// One XpBs on a headless container, 81 x 25 pixels unless asked otherwise.
struct ButtonFixture {
    // The lambda captures this, so a copied or moved fixture would still write to the old one's
    // button.
    explicit ButtonFixture(int width = 81, int height = 25)
        : host(services, width, height, [this](forms::ControlSurface& surface) {
              auto made = std::make_unique<XpBs>(surface);
              button = made.get();
              return made;
          }) {
        host.ambient.displayName = "XpBs1";
        host.ambient.font = {"MS Sans Serif", 8.25};
    }

    // The "Open File" button of the main window, as its description gives it.
    void LoadOpenFileButton() {
        forms::PropertyBag bag;
        bag.WriteText("caption", "Open File", "");
        bag.WriteInt32("buttonstyle", 3, 0);
        bag.WriteInt32("originalpicsizew", 0, -1);
        bag.WriteInt32("originalpicsizeh", 0, -1);
        bag.WriteFont("font", {"MS Sans Serif", 8.25}, {});
        bag.WriteText("soundover", "", "x");
        bag.WriteText("soundclick", "", "x");
        host.Site().Load(bag);
    }

    gdi::COLORREF Pixel(int x, int y) { return host.Surface().Image().ColorAt(x, y); }

    // services and button come before host because members are built in this order and host's
    // constructor uses both.
    forms::HeadlessServices services;
    XpBs* button = nullptr;
    forms::HeadlessControlHost host;
};

}  // namespace nomvex::controls::test
