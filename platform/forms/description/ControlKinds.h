#pragma once

#include "Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// What a setting's value must be.
enum class SettingType {
    Text,
    Integer,
    Number,  // an integer or a decimal
    Boolean,
    Color,
    Picture,
    Place,       // left, top, width, height in twips
    Size,        // width, height
    TextList,    // one text or several
    Font,        // a group: name, size, bold, italic, underline, strikethrough, weight, charset
    Group,       // a group with keys of its own
    Properties,  // a custom control's property bag: its kind's keys, plain values, fonts
};

// A key that a custom control's property bag may hold.
struct PropertyKey {
    std::string key;  // lower case, as stored descriptions hold it; matched without case
    // The stored format carries it and a saved bag keeps it, but loading does not read it.
    bool keptForRoundTrips = false;
};

struct KeySchema {
    std::string key;
    SettingType type;
    bool repeats = false;              // may stand several times (toolbar buttons)
    std::vector<std::string> choices;  // the texts it may take, when it is one of a few
    std::vector<KeySchema> keys;       // a Group's own keys
    // What the key is when a description leaves it out; none where that is no one value
    // (a control's colours are its own, its font the window's, a toolbar's height that of
    // its buttons) or where leaving the key out means something of its own.
    std::optional<Value> fallback = std::nullopt;
};

struct KindSchema {
    std::string kind;
    std::vector<KeySchema> keys;
    // The kinds it may be placed in, "window" for the window itself.
    std::vector<std::string> containers;
    bool custom = false;  // a custom control, hosted with a property bag
    // A custom kind's bag keys; none when the control gave none, and its bag takes any key.
    std::optional<std::vector<PropertyKey>> properties = std::nullopt;
};

// The container's own keys in every custom control's saved bag: the extent in HIMETRIC, which
// a described control takes from its place instead.
const std::vector<PropertyKey>& ContainerPropertyKeys();

// Why key is no key of a bag with keys (in lower case), for a control of kind; nothing when it
// is one of them or one of the container's own (ContainerPropertyKeys).
std::optional<std::string> UnknownProperty(std::string_view key,
                                           const std::vector<PropertyKey>& keys,
                                           std::string_view kind);

// The kinds of control a description may name: the standard ones, and the custom controls
// that the program registers.
class ControlKinds {
public:
    // The standard kinds, and no custom one.
    static ControlKinds Standard();

    // A custom control kind, placed on the window or in a frame, with a property bag and the
    // default key. With properties, its bag takes only those keys and the container's.
    void AddCustom(std::string kind,
                   std::optional<std::vector<PropertyKey>> properties = std::nullopt);

    // Shared, so that a description read with them keeps its kinds' defaults.
    std::shared_ptr<const KindSchema> Find(std::string_view kind) const;
    const std::vector<std::shared_ptr<const KindSchema>>& All() const { return m_kinds; }
    const std::shared_ptr<const std::vector<KeySchema>>& WindowKeys() const { return m_windowKeys; }

private:
    std::vector<std::shared_ptr<const KindSchema>> m_kinds;
    std::shared_ptr<const std::vector<KeySchema>> m_windowKeys =
        std::make_shared<const std::vector<KeySchema>>();
};

}  // namespace nomvex::forms
