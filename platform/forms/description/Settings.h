#pragma once

#include "ControlKinds.h"
#include "Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// A place on a window in twips.
struct Place {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Place&, const Place&) = default;
};

// A font as a description writes it; what is left out has the platform's font defaults.
struct FontDescription {
    std::string name = "MS Sans Serif";
    double size = 8.25;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    std::int32_t weight = 400;  // 700 when bold and no weight is written
    std::int32_t charset = 1;   // the default character set
    friend bool operator==(const FontDescription&, const FontDescription&) = default;

    static FontDescription FromGroup(const Group& group);
    Group ToGroup() const;
};

// Typed reading of a checked group of settings. What the group leaves out is the default
// the caller gives, or else its key's default in the keys the group was checked against.
class Settings {
public:
    explicit Settings(const Group& group, const std::vector<KeySchema>* keys = nullptr)
        : m_group(group), m_keys(keys) {}

    // Written, that is; a key's default does not count.
    bool Has(std::string_view key) const { return m_group.Find(key) != nullptr; }

    // The key's default for what is not written; text is empty without one, and the other
    // types must have one.
    std::string Text(std::string_view key) const;
    std::int32_t Integer(std::string_view key) const;
    double Number(std::string_view key) const;
    bool Boolean(std::string_view key) const;
    std::uint32_t Color(std::string_view key) const;

    std::string Text(std::string_view key, std::string_view fallback) const;
    std::int32_t Integer(std::string_view key, std::int32_t fallback) const;
    double Number(std::string_view key, double fallback) const;
    bool Boolean(std::string_view key, bool fallback) const;
    std::uint32_t Color(std::string_view key, std::uint32_t fallback) const;
    std::optional<std::string> Picture(std::string_view key) const;
    std::optional<Place> PlaceOf(std::string_view key = "place") const;
    // A size written as width, height, or the key's default.
    std::optional<std::pair<std::int32_t, std::int32_t>> SizeOf(std::string_view key) const;
    TextList Texts(std::string_view key) const;
    std::optional<FontDescription> Font(std::string_view key = "font") const;
    // Every value of a key that may stand several times, in order.
    std::vector<const Group*> Groups(std::string_view key) const;
    // The same, each read with the group's own keys.
    std::vector<Settings> EachGroup(std::string_view key) const;
    std::vector<std::string> Pictures(std::string_view key) const;

private:
    template <typename T>
    const T* Written(std::string_view key) const;
    // Written, or else the key's default.
    template <typename T>
    const T* Given(std::string_view key) const;
    const KeySchema* Schema(std::string_view key) const;

    const Group& m_group;
    const std::vector<KeySchema>* m_keys;
};

}  // namespace nomvex::forms
