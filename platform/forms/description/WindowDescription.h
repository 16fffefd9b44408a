#pragma once

#include "ControlKinds.h"
#include "DescriptionError.h"
#include "Settings.h"
#include "Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// One control of a window as its description gives it, with its settings checked against
// its kind.
struct ControlDescription {
    std::string name;
    std::string kind;
    std::string container;  // empty: the window itself
    int line = 0;
    bool custom = false;
    Group settings;
    // Its kind's keys; null for a description made by hand, which then has no defaults.
    std::shared_ptr<const KindSchema> schema = nullptr;

    // Its settings, with its kind's default for each key it leaves out.
    Settings Get() const { return Settings(settings, schema ? &schema->keys : nullptr); }
    // A custom control's property bag as written; empty for other kinds.
    const Group& Properties() const;
};

// A whole window: its own settings, and its controls in the order they are described, which
// is also the order they are created in.
struct WindowDescription {
    std::string file;
    std::string name;
    Group settings;
    std::vector<ControlDescription> controls;
    std::shared_ptr<const std::vector<KeySchema>> keys = nullptr;  // the window's

    // Its settings, with the default of each window key it leaves out.
    Settings Get() const { return Settings(settings, keys.get()); }
    const ControlDescription* Find(std::string_view controlName) const;
};

// Reads and checks a description: its syntax, every key against the window's or the
// control's kind, the type of every value, that names are unique and that each container
// is described earlier and may hold the control. The first error found is returned, with
// the file and line it is at.
Result<WindowDescription> LoadWindowDescription(std::string_view text, const std::string& file,
                                                const ControlKinds& kinds);

// Writes a description back as text that loads to the same description.
std::string WriteWindowDescription(const WindowDescription& description);

}  // namespace nomvex::forms
