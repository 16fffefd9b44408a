// Feeds arbitrary text to the description loader: it must return a description or an
// error, never crash; and a description it accepts must write out as text that loads to
// the same values: the window's name and settings, and each control's name, kind,
// container and settings.

#include "platform/forms/description/WindowDescription.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace nomvex::forms;

namespace {

bool Same(const WindowDescription& a, const WindowDescription& b) {
    if (a.name != b.name || a.settings != b.settings || a.controls.size() != b.controls.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.controls.size(); ++i) {
        const ControlDescription& x = a.controls[i];
        const ControlDescription& y = b.controls[i];
        if (x.name != y.name || x.kind != y.kind || x.container != y.container ||
            x.custom != y.custom || x.settings != y.settings) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ControlKinds kinds = [] {
        auto k = ControlKinds::Standard();
        k.AddCustom("XpBs");
        return k;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto loaded = LoadWindowDescription(text, "fuzz.form", kinds);
    if (!loaded) {
        if (loaded.Error().line < 1 || loaded.Error().message.empty()) {
            __builtin_trap();
        }
        return 0;
    }
    const auto again =
        LoadWindowDescription(WriteWindowDescription(loaded.Value()), "again.form", kinds);
    if (!again || !Same(again.Value(), loaded.Value())) {
        __builtin_trap();
    }
    return 0;
}
