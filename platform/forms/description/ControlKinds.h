#pragma once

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
    Properties,  // a custom control's property bag: any keys, any plain values, fonts
};

struct KeySchema {
    std::string key;
    SettingType type;
    bool repeats = false;              // may stand several times (toolbar buttons)
    std::vector<std::string> choices;  // the texts it may take, when it is one of a few
    std::vector<KeySchema> keys;       // a Group's own keys
};

struct KindSchema {
    std::string kind;
    std::vector<KeySchema> keys;
    // The kinds it may be placed in, "window" for the window itself.
    std::vector<std::string> containers;
    bool custom = false;  // a custom control, hosted with a property bag
};

// The kinds of control a description may name: the standard ones, and the custom controls
// that the program registers.
class ControlKinds {
public:
    // The standard kinds, and no custom one.
    static ControlKinds Standard();

    // A custom control kind, placed on the window or in a frame, with a property bag.
    void AddCustom(std::string kind);

    const KindSchema* Find(std::string_view kind) const;
    const std::vector<KeySchema>& WindowKeys() const { return m_windowKeys; }

private:
    std::vector<KindSchema> m_kinds;
    std::vector<KeySchema> m_windowKeys;
};

}  // namespace nomvex::forms
