#pragma once

#include "controls/progress/Xp_ProgressBar.h"
#include "platform/forms/headless/HeadlessControlHost.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/gdi/Gdi.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace nomvex::controls::test {

// One picture painting as a test writes it: the picture by its file's name (img, blank,
// blue-2, ...), the destination and the source as x, y, width, height.
struct Drawn {
    std::string picture;
    forms::PixelBox to;
    forms::PixelBox from;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << d.picture << " to (" << d.to.x << ", " << d.to.y << ", " << d.to.width << ", "
               << d.to.height << ") from (" << d.from.x << ", " << d.from.y << ", " << d.from.width
               << ", " << d.from.height << ")";
}

// A chunk or an erase of a bar 17 pixels high, from the whole 8 x 10 picture.
inline Drawn Chunk(std::string picture, int x, int width = 8) {
    return {std::move(picture), {x, 3, width, 11}, {0, 0, 8, 10}};
}

// The nine pieces of the empty bar's frame on a surface w x h.
inline std::vector<Drawn> Frame(int w, int h) {
    return {
        {"img", {0, 0, 3, 3}, {0, 0, 3, 3}},           {"img", {w - 3, 0, 3, 3}, {56, 0, 3, 3}},
        {"img", {w - 3, h - 3, 3, 3}, {56, 10, 3, 3}}, {"img", {0, h - 3, 3, 3}, {0, 10, 3, 3}},
        {"img", {3, 0, w - 6, 3}, {3, 0, 12, 3}},      {"img", {w - 3, 3, 3, h - 6}, {56, 3, 3, 3}},
        {"img", {3, h - 3, w - 6, 3}, {3, 10, 1, 3}},  {"img", {0, 3, 3, h - 6}, {0, 3, 3, 3}},
        {"img", {3, 3, w - 6, h - 6}, {4, 4, 51, 5}},
    };
}

// One Xp_ProgressBar on a headless container, the splash's 137 x 17 pixels unless asked
// otherwise.
struct BarFixture {
    explicit BarFixture(int width = 137, int height = 17)
        : host(services, width, height, [this](forms::ControlSurface& surface) {
              auto made = std::make_unique<Xp_ProgressBar>(surface);
              bar = made.get();
              return made;
          }) {
        host.ambient.displayName = "Xp_Pro";
    }

    // Restores the instance from a bag, and the container sizes it.
    void Load(const forms::PropertyBag& bag) { host.Site().Load(bag); }
    // The splash window's bar: ProgressLook 1, everything else at its default.
    void LoadSplashBar() {
        forms::PropertyBag bag;
        bag.Set("progresslook", std::int32_t{1});
        Load(bag);
    }

    // What was painted since the last call.
    std::vector<Drawn> Take() {
        std::vector<Drawn> drawn;
        for (const auto& p : host.paintings) {
            std::string name = p.picture ? p.picture->Source() : "null";
            if (name.starts_with("progress/")) {
                name = name.substr(9, name.size() - 9 - 4);
            }
            drawn.push_back({name, p.destination, p.source});
        }
        host.paintings.clear();
        return drawn;
    }

    // Sets each value from first to last, one by one, and forgets what they painted.
    void Run(int first, int last) {
        for (int v = first; v <= last; ++v) {
            bar->SetValue(v);
        }
        Take();
    }

    gdi::COLORREF Pixel(int x, int y) { return host.Surface().Image().ColorAt(x, y); }
    // Every pixel of the image, rows top down.
    std::vector<std::uint32_t> Pixels() {
        const auto& image = host.Surface().Image();
        std::vector<std::uint32_t> all;
        for (int y = 0; y < image.Height(); ++y) {
            all.insert(all.end(), image.Row(y), image.Row(y) + image.Width());
        }
        return all;
    }

    forms::HeadlessServices services;
    Xp_ProgressBar* bar = nullptr;
    forms::HeadlessControlHost host;
};

}  // namespace nomvex::controls::test
