// Feeds arbitrary text to the description loader: it must return a description or an
// error, never crash; and what it returns must write out as text that loads to the same.

#include "platform/forms/description/WindowDescription.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace nomvex::forms;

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
    if (!again || again.Value().settings != loaded.Value().settings ||
        again.Value().controls.size() != loaded.Value().controls.size()) {
        __builtin_trap();
    }
    for (std::size_t i = 0; i < loaded.Value().controls.size(); ++i) {
        if (again.Value().controls[i].settings != loaded.Value().controls[i].settings) {
            __builtin_trap();
        }
    }
    return 0;
}
