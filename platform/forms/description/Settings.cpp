#include "Settings.h"

#include <cassert>

namespace nomvex::forms {

namespace {

template <typename T>
const T* ValueOf(const Group& group, std::string_view key) {
    const Setting* setting = group.Find(key);
    return setting ? std::get_if<T>(&setting->value) : nullptr;
}

}  // namespace

FontDescription FontDescription::FromGroup(const Group& group) {
    const Settings s(group);
    FontDescription font;
    font.name = s.Text("name", font.name);
    font.size = s.Number("size", font.size);
    font.bold = s.Boolean("bold", false);
    font.italic = s.Boolean("italic", false);
    font.underline = s.Boolean("underline", false);
    font.strikethrough = s.Boolean("strikethrough", false);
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
    if (weight != (bold ? 700 : 400))
        group.settings.push_back({"weight", weight, 0});
    if (charset != defaults.charset)
        group.settings.push_back({"charset", charset, 0});
    return group;
}

std::string Settings::Text(std::string_view key, std::string_view fallback) const {
    const auto* text = ValueOf<std::string>(m_group, key);
    return text ? *text : std::string(fallback);
}

std::int32_t Settings::Integer(std::string_view key, std::int32_t fallback) const {
    const auto* n = ValueOf<std::int32_t>(m_group, key);
    return n ? *n : fallback;
}

double Settings::Number(std::string_view key, double fallback) const {
    if (const auto* d = ValueOf<double>(m_group, key)) {
        return *d;
    }
    const auto* n = ValueOf<std::int32_t>(m_group, key);
    return n ? *n : fallback;
}

bool Settings::Boolean(std::string_view key, bool fallback) const {
    const auto* b = ValueOf<bool>(m_group, key);
    return b ? *b : fallback;
}

std::uint32_t Settings::Color(std::string_view key, std::uint32_t fallback) const {
    const auto* c = ValueOf<ColorValue>(m_group, key);
    return c ? c->value : fallback;
}

std::optional<std::string> Settings::Picture(std::string_view key) const {
    const auto* p = ValueOf<PicturePath>(m_group, key);
    return p ? std::optional<std::string>(p->path) : std::nullopt;
}

std::optional<Place> Settings::PlaceOf(std::string_view key) const {
    const auto* list = ValueOf<IntList>(m_group, key);
    if (!list) {
        return std::nullopt;
    }
    assert(list->size() == 4);  // checked when the description was read
    return Place{(*list)[0], (*list)[1], (*list)[2], (*list)[3]};
}

std::optional<std::pair<std::int32_t, std::int32_t>> Settings::SizeOf(std::string_view key) const {
    const auto* list = ValueOf<IntList>(m_group, key);
    if (!list) {
        return std::nullopt;
    }
    assert(list->size() == 2);
    return std::make_pair((*list)[0], (*list)[1]);
}

TextList Settings::Texts(std::string_view key) const {
    const auto* list = ValueOf<TextList>(m_group, key);
    return list ? *list : TextList{};
}

std::optional<FontDescription> Settings::Font(std::string_view key) const {
    const auto* group = ValueOf<Group>(m_group, key);
    return group ? std::optional<FontDescription>(FontDescription::FromGroup(*group))
                 : std::nullopt;
}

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
