/*
 * Reads typed values out of a group of settings, and turns fonts into groups and back. The getters
 * rest on two lookups: Written sees only what the group holds, while Given goes on to the default
 * in the key's schema. In both, a value of another type counts as not written. A Settings object
 * copies neither its group nor its keys, so both must outlive it and whatever pointers it hands
 * out.
 */
#include "Settings.h"

#include <cassert>

namespace nomvex::forms {

FontDescription FontDescription::FromGroup(const Group& group) {
    // No keys are passed, so only the getters with a fallback work here; the defaults come from
    // the freshly made font.
    const Settings s(group);
    FontDescription font;
    font.name = s.Text("name", font.name);
    font.size = s.Number("size", font.size);
    font.bold = s.Boolean("bold", false);
    font.italic = s.Boolean("italic", false);
    font.underline = s.Boolean("underline", false);
    font.strikethrough = s.Boolean("strikethrough", false);
    // Must follow the reading of bold. With bold = true and no weight this gives 700, while a
    // written weight of 600 is kept beside bold.
    font.weight = s.Integer("weight", font.bold ? 700 : 400);
    font.charset = s.Integer("charset", font.charset);
    return font;
}

Group FontDescription::ToGroup() const {
    const FontDescription defaults;
    Group group;
    group.settings.push_back({"name", name, 0});
    group.settings.push_back({"size", size, 0});
    if (bold)
        group.settings.push_back({"bold", true, 0});
    if (italic)
        group.settings.push_back({"italic", true, 0});
    if (underline)
        group.settings.push_back({"underline", true, 0});
    if (strikethrough)
        group.settings.push_back({"strikethrough", true, 0});
    // The same rule as in FromGroup: bold with 700 writes no weight, but bold with 400 must, or it
    // would come back as 700.
    if (weight != (bold ? 700 : 400))
        group.settings.push_back({"weight", weight, 0});
    if (charset != defaults.charset)
        group.settings.push_back({"charset", charset, 0});
    return group;
}

const KeySchema* Settings::Schema(std::string_view key) const {
    if (!m_keys) {
        return nullptr;
    }
    for (const auto& schema : *m_keys) {
        if (schema.key == key) {
            return &schema;
        }
    }
    return nullptr;
}

template <typename T>
const T* Settings::Written(std::string_view key) const {
    // Null means either that the key is absent or that its first setting holds another type. The
    // pointer leads into the group itself.
    const Setting* setting = m_group.Find(key);
    return setting ? std::get_if<T>(&setting->value) : nullptr;
}

template <typename T>
const T* Settings::Given(std::string_view key) const {
    if (const T* written = Written<T>(key)) {
        return written;
    }
    const KeySchema* schema = Schema(key);
    // The default must hold exactly T: an integer default for a key read as a number gives null
    // here.
    return schema && schema->fallback ? std::get_if<T>(&*schema->fallback) : nullptr;
}

std::string Settings::Text(std::string_view key) const {
    const auto* text = Given<std::string>(key);
    return text ? *text : std::string();
}

std::int32_t Settings::Integer(std::string_view key) const {
    const auto* n = Given<std::int32_t>(key);
    assert(n);  // asked only of keys with a default
    return n ? *n : 0;
}

double Settings::Number(std::string_view key) const {
    // Finds a double only. A written integer is seen because the check of the description has
    // already turned it into one.
    const auto* d = Given<double>(key);
    assert(d);
    return d ? *d : 0;
}

bool Settings::Boolean(std::string_view key) const {
    const auto* b = Given<bool>(key);
    assert(b);
    return b && *b;
}

std::uint32_t Settings::Color(std::string_view key) const {
    const auto* c = Given<ColorValue>(key);
    assert(c);
    return c ? c->value : 0;
}

std::string Settings::Text(std::string_view key, std::string_view fallback) const {
    const auto* text = Written<std::string>(key);
    return text ? *text : std::string(fallback);
}

std::int32_t Settings::Integer(std::string_view key, std::int32_t fallback) const {
    const auto* n = Written<std::int32_t>(key);
    return n ? *n : fallback;
}

double Settings::Number(std::string_view key, double fallback) const {
    if (const auto* d = Written<double>(key)) {
        return *d;
    }
    // Takes an integer as well, so size = 8 reads as 8.0 even in a group whose values were not
    // converted by a check.
    const auto* n = Written<std::int32_t>(key);
    return n ? *n : fallback;
}

bool Settings::Boolean(std::string_view key, bool fallback) const {
    const auto* b = Written<bool>(key);
    return b ? *b : fallback;
}

std::uint32_t Settings::Color(std::string_view key, std::uint32_t fallback) const {
    const auto* c = Written<ColorValue>(key);
    return c ? c->value : fallback;
}

std::optional<std::string> Settings::Picture(std::string_view key) const {
    const auto* p = Written<PicturePath>(key);
    return p ? std::optional<std::string>(p->path) : std::nullopt;
}

std::optional<Place> Settings::PlaceOf(std::string_view key) const {
    // Uses Written, so a default place in the key's schema is not seen; the caller gets no place
    // instead.
    const auto* list = Written<IntList>(key);
    if (!list) {
        return std::nullopt;
    }
    assert(list->size() == 4);  // checked when the description was read
    return Place{(*list)[0], (*list)[1], (*list)[2], (*list)[3]};
}

std::optional<std::pair<std::int32_t, std::int32_t>> Settings::SizeOf(std::string_view key) const {
    const auto* list = Given<IntList>(key);
    if (!list) {
        return std::nullopt;
    }
    // Holds for a default from the schema too, since Given may return that list.
    assert(list->size() == 2);
    return std::make_pair((*list)[0], (*list)[1]);
}

TextList Settings::Texts(std::string_view key) const {
    const auto* list = Given<TextList>(key);
    return list ? *list : TextList{};
}

std::optional<FontDescription> Settings::Font(std::string_view key) const {
    const auto* group = Written<Group>(key);
    return group ? std::optional<FontDescription>(FontDescription::FromGroup(*group))
                 : std::nullopt;
}

// The pointers lead into this group and last only while its settings are unchanged. Settings of
// the key that hold something else are skipped.
std::vector<const Group*> Settings::Groups(std::string_view key) const {
    std::vector<const Group*> groups;
    for (const auto& setting : m_group.settings) {
        if (setting.key == key) {
            if (const auto* group = std::get_if<Group>(&setting.value)) {
                groups.push_back(group);
            }
        }
    }
    return groups;
}

std::vector<Settings> Settings::EachGroup(std::string_view key) const {
    const KeySchema* schema = Schema(key);
    std::vector<Settings> each;
    for (const Group* group : Groups(key)) {
        // The nested keys give each inner group its own defaults. Without a schema the inner
        // reader has no keys, and its getters find only what is written.
        each.emplace_back(*group, schema ? &schema->keys : nullptr);
    }
    return each;
}

std::vector<std::string> Settings::Pictures(std::string_view key) const {
    std::vector<std::string> paths;
    for (const auto& setting : m_group.settings) {
        if (setting.key == key) {
            if (const auto* p = std::get_if<PicturePath>(&setting.value)) {
                paths.push_back(p->path);
            }
        }
    }
    return paths;
}

}  // namespace nomvex::forms
