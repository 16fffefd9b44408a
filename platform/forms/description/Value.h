#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nomvex::forms {

// A colour value: 0x00BBGGRR for an RGB colour, or a system colour (top bit set, index in
// the low bits). Written in hexadecimal in a description.
struct ColorValue {
    std::uint32_t value = 0;
    friend bool operator==(const ColorValue&, const ColorValue&) = default;
};

// A picture named by its path relative to the assets folder.
struct PicturePath {
    std::string path;
    friend bool operator==(const PicturePath&, const PicturePath&) = default;
};

struct Setting;

// A nested group of settings: a font, a custom control's properties, a toolbar button.
struct Group {
    std::vector<Setting> settings;

    // The first setting with that key, or null.
    const Setting* Find(std::string_view key) const;
    friend bool operator==(const Group&, const Group&);
};

using IntList = std::vector<std::int32_t>;
using TextList = std::vector<std::string>;

// One typed value of a description. The type comes from how the value is written: "text",
// 42, 8.25, true, 0x8000000F, picture "splash.jpg", lists of integers or texts separated by
// commas, and { nested groups }.
using Value = std::variant<std::string, std::int32_t, double, bool, ColorValue, PicturePath,
                           IntList, TextList, Group>;

// The name of a value's type, as messages about a wrong type say it.
std::string_view TypeName(const Value& value);

struct Setting {
    std::string key;
    Value value;
    int line = 0;  // where it stands in its file, for messages
    friend bool operator==(const Setting& a, const Setting& b) {
        return a.key == b.key && a.value == b.value;  // the line is where, not what
    }
};

inline bool operator==(const Group& a, const Group& b) {
    return a.settings == b.settings;
}

}  // namespace nomvex::forms
