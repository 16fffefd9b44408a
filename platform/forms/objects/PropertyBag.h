#pragma once

#include "Picture.h"
#include "PictureLoader.h"
#include "platform/forms/description/DescriptionError.h"
#include "platform/forms/description/Settings.h"
#include "platform/forms/description/Value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nomvex::forms {

using BagValue = std::variant<std::string, std::int16_t, std::int32_t, double, bool, ColorValue,
                              PictureRef, FontDescription>;

// A container's store of one custom control's persisted properties: named, typed values.
// Names match without regard to case and are kept in lower case. A writer gives each value
// with its default, and nothing is kept for a value equal to the default; a reader gives the
// default it wants for a name that is missing, or whose value cannot be taken as the type
// read (numbers convert to each other within range, any non-zero number is true).
class PropertyBag {
public:
    std::string ReadText(std::string_view name, std::string_view fallback) const;
    std::int16_t ReadInt16(std::string_view name, std::int16_t fallback) const;
    std::int32_t ReadInt32(std::string_view name, std::int32_t fallback) const;
    double ReadNumber(std::string_view name, double fallback) const;
    bool ReadBool(std::string_view name, bool fallback) const;
    std::uint32_t ReadColor(std::string_view name, std::uint32_t fallback) const;
    PictureRef ReadPicture(std::string_view name, PictureRef fallback = nullptr) const;
    FontDescription ReadFont(std::string_view name, const FontDescription& fallback) const;

    void WriteText(std::string_view name, std::string_view value, std::string_view fallback);
    void WriteInt16(std::string_view name, std::int16_t value, std::int16_t fallback);
    void WriteInt32(std::string_view name, std::int32_t value, std::int32_t fallback);
    void WriteNumber(std::string_view name, double value, double fallback);
    void WriteBool(std::string_view name, bool value, bool fallback);
    void WriteColor(std::string_view name, std::uint32_t value, std::uint32_t fallback);
    // Two pictures are equal when they are the same object, or both null.
    void WritePicture(std::string_view name, const PictureRef& value, const PictureRef& fallback);
    void WriteFont(std::string_view name, const FontDescription& value,
                   const FontDescription& fallback);

    // Keeps the value whatever it is, as a tool setting up a bag by hand does.
    void Set(std::string_view name, BagValue value) { Store(name, std::move(value), false); }

    const BagValue* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // In the order they were first written.
    const std::vector<std::pair<std::string, BagValue>>& Entries() const { return m_entries; }

    // The bag a description writes for a control; pictures are read through the loader.
    static Result<PropertyBag> FromGroup(const Group& group, const std::string& file,
                                         PictureLoader& pictures);
    // The bag as a description writes it. A picture made in memory has no file to name and
    // is left out.
    Group ToGroup() const;

    friend bool operator==(const PropertyBag&, const PropertyBag&) = default;

private:
    void Store(std::string_view name, BagValue value, bool isDefault);

    std::vector<std::pair<std::string, BagValue>> m_entries;
};

}  // namespace nomvex::forms
