/*
 * Keeps a control's properties as a small list of named, typed values and converts between that
 * list and a description's Group. The Write methods and FromGroup all go through Store, which
 * folds the name and decides whether an entry is added, replaced or removed. The Read methods go
 * through Find and then convert what they get, so the type read need not be the type written.
 * FromGroup and ToGroup are near inverses: pictures travel as paths, and some values are left out
 * or change type on the way.
 */
#include "PropertyBag.h"

#include "base/NameFolding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace nomvex::forms {

namespace {

// The value as a number, when it is one.
std::optional<double> AsNumber(const BagValue& value) {
    if (const auto* v = std::get_if<std::int16_t>(&value))
        return *v;
    if (const auto* v = std::get_if<std::int32_t>(&value))
        return *v;
    if (const auto* v = std::get_if<double>(&value))
        return *v;
    // True counts as -1, so a switch read as an integer gives -1 or 0, and ReadColor turns true
    // into 0xFFFFFFFF.
    if (const auto* v = std::get_if<bool>(&value))
        return *v ? -1.0 : 0.0;
    if (const auto* v = std::get_if<ColorValue>(&value)) {
        // Goes through the signed type so that a colour with its top bit set still fits a 32-bit
        // integer: 0x80000005 becomes -2147483643, where the unsigned 2147483653 would fail the
        // range test in AsInteger.
        return static_cast<double>(static_cast<std::int32_t>(v->value));
    }
    // Text, pictures and fonts are not numbers; text is not parsed, so a stored "12" gives an
    // integer reader its fallback.
    return std::nullopt;
}

template <typename Int>
Int AsInteger(const BagValue* value, Int fallback) {
    if (!value) {
        return fallback;
    }
    const auto number = AsNumber(*value);
    if (!number) {
        return fallback;
    }
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. Rounding comes before the range
    // test, so for 16 bits 32767.4 is taken as 32767, while 32767.5 becomes 32768 and gives the
    // fallback.
    const double rounded = std::nearbyint(*number);  // halves to even
    if (rounded < std::numeric_limits<Int>::min() || rounded > std::numeric_limits<Int>::max()) {
        return fallback;
    }
    return static_cast<Int>(rounded);
}

}  // namespace

// The pointer leads into m_entries, so a later write to the bag may leave it dangling; use or copy
// the value first. Only the name asked for is folded, since Store has already folded the keys.
const BagValue* PropertyBag::Find(std::string_view name) const {
    const std::string lower = base::FoldAscii(name);
    for (const auto& [key, value] : m_entries) {
        if (key == lower) {
            return &value;
        }
    }
    return nullptr;
}

void PropertyBag::Store(std::string_view name, BagValue value, bool isDefault) {
    const std::string lower = base::FoldAscii(name);
    const auto existing = std::find_if(m_entries.begin(), m_entries.end(),
                                       [&](const auto& entry) { return entry.first == lower; });
    // A default value also removes what was stored before; otherwise a property set back to its
    // default would still read as the old value.
    if (isDefault) {
        if (existing != m_entries.end()) {
            m_entries.erase(existing);
        }
    } else if (existing != m_entries.end()) {
        // Replaces the value in place, even by one of another type, so the entry keeps its
        // position. An entry that was removed and is written again goes to the end, which matters
        // because comparing two bags takes order into account.
        existing->second = std::move(value);
    } else {
        m_entries.emplace_back(lower, std::move(value));
    }
}

std::string PropertyBag::ReadText(std::string_view name, std::string_view fallback) const {
    const BagValue* value = Find(name);
    if (!value) {
        return std::string(fallback);
    }
    if (const auto* text = std::get_if<std::string>(value)) {
        return *text;
    }
    // Has to come before the AsNumber step, which would turn true into "-1".
    if (const auto* b = std::get_if<bool>(value)) {
        return *b ? "True" : "False";
    }
    // Doubles are formatted here because the integer path below would cut off their fraction.
    // Fifteen significant digits print 0.1 as "0.1", and the longest result, with sign, point and
    // exponent, fits the buffer.
    if (std::holds_alternative<double>(*value)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.15g", std::get<double>(*value));
        return buffer;
    }
    // Integers and colours are left at this point; a colour comes out as its signed decimal value.
    if (const auto number = AsNumber(*value)) {
        return std::to_string(static_cast<long long>(*number));
    }
    return std::string(fallback);
}

std::int16_t PropertyBag::ReadInt16(std::string_view name, std::int16_t fallback) const {
    return AsInteger<std::int16_t>(Find(name), fallback);
}

std::int32_t PropertyBag::ReadInt32(std::string_view name, std::int32_t fallback) const {
    return AsInteger<std::int32_t>(Find(name), fallback);
}

double PropertyBag::ReadNumber(std::string_view name, double fallback) const {
    const BagValue* value = Find(name);
    // Nothing is rounded here: a stored 2.5 reads as 2.5, where ReadInt32 gives 2.
    const auto number = value ? AsNumber(*value) : std::nullopt;
    return number ? *number : fallback;
}

bool PropertyBag::ReadBool(std::string_view name, bool fallback) const {
    const BagValue* value = Find(name);
    if (!value) {
        return fallback;
    }
    if (const auto* text = std::get_if<std::string>(value)) {
        const std::string lower = base::FoldAscii(*text);
        // Only these two words count, in either case; other text, "1" included, gives the
        // fallback.
        return lower == "true" ? true : lower == "false" ? false : fallback;
    }
    const auto number = AsNumber(*value);
    // Tested without rounding, so 0.4 is true although ReadInt32 reads it as 0.
    return number ? *number != 0 : fallback;
}

std::uint32_t PropertyBag::ReadColor(std::string_view name, std::uint32_t fallback) const {
    const BagValue* value = Find(name);
    if (!value) {
        return fallback;
    }
    if (const auto* color = std::get_if<ColorValue>(value)) {
        return color->value;
    }
    const auto number = AsInteger<std::int32_t>(value, 0);
    // The cast keeps the bits, undoing the signed step in AsNumber: a stored integer -2147483643
    // gives the colour 0x80000005.
    return AsNumber(*value) ? static_cast<std::uint32_t>(number) : fallback;
}

PictureRef PropertyBag::ReadPicture(std::string_view name, PictureRef fallback) const {
    const BagValue* value = Find(name);
    const auto* picture = value ? std::get_if<PictureRef>(value) : nullptr;
    // A stored null picture is returned as null, not replaced by the fallback, so "no picture"
    // survives where the default is a picture.
    return picture ? *picture : fallback;
}

FontDescription PropertyBag::ReadFont(std::string_view name,
                                      const FontDescription& fallback) const {
    const BagValue* value = Find(name);
    const auto* font = value ? std::get_if<FontDescription>(value) : nullptr;
    return font ? *font : fallback;
}

void PropertyBag::WriteText(std::string_view name, std::string_view value,
                            std::string_view fallback) {
    Store(name, std::string(value), value == fallback);
}
void PropertyBag::WriteInt16(std::string_view name, std::int16_t value, std::int16_t fallback) {
    Store(name, value, value == fallback);
}
void PropertyBag::WriteInt32(std::string_view name, std::int32_t value, std::int32_t fallback) {
    Store(name, value, value == fallback);
}
void PropertyBag::WriteNumber(std::string_view name, double value, double fallback) {
    Store(name, value, value == fallback);
}
void PropertyBag::WriteBool(std::string_view name, bool value, bool fallback) {
    Store(name, value, value == fallback);
}
void PropertyBag::WriteColor(std::string_view name, std::uint32_t value, std::uint32_t fallback) {
    // Wrapped so that the entry stays a colour: ToGroup then writes it as one, and ReadColor
    // returns it without conversion.
    Store(name, ColorValue{value}, value == fallback);
}
void PropertyBag::WritePicture(std::string_view name, const PictureRef& value,
                               const PictureRef& fallback) {
    Store(name, value, value == fallback);
}
void PropertyBag::WriteFont(std::string_view name, const FontDescription& value,
                            const FontDescription& fallback) {
    Store(name, value, value == fallback);
}

Result<PropertyBag> PropertyBag::FromGroup(const Group& group, const std::string& file,
                                           PictureLoader& pictures) {
    PropertyBag bag;
    for (const auto& setting : group.settings) {
        BagValue value;
        if (const auto* text = std::get_if<std::string>(&setting.value)) {
            value = *text;
        } else if (const auto* n = std::get_if<std::int32_t>(&setting.value)) {
            value = *n;
        } else if (const auto* d = std::get_if<double>(&setting.value)) {
            value = *d;
        } else if (const auto* b = std::get_if<bool>(&setting.value)) {
            value = *b;
        } else if (const auto* c = std::get_if<ColorValue>(&setting.value)) {
            value = *c;
        } else if (const auto* p = std::get_if<PicturePath>(&setting.value)) {
            if (p->path.empty()) {
                // An empty path means an empty picture, not a missing one, and does not reach the
                // loader.
                value = Picture::Empty();
            } else {
                std::string error;
                PictureRef picture = pictures.Load(p->path, error);
                if (!picture) {
                    // One unreadable picture fails the whole conversion: the entries gathered so
                    // far are dropped, and the error carries the loader's reason and the setting's
                    // line.
                    return DescriptionError{file, setting.line, error};
                }
                value = std::move(picture);
            }
        } else if (const auto* g = std::get_if<Group>(&setting.value)) {
            // Any nested group is taken as a font.
            value = FontDescription::FromGroup(*g);
        } else {
            return DescriptionError{file, setting.line, "a property holds one value, not a list"};
        }
        // The controls' defaults are not known here, so every value is kept, even one a writer
        // would leave out. Where two keys differ only in case, the later value wins at the earlier
        // one's position.
        bag.Store(setting.key, std::move(value), false);
    }
    return bag;
}

Group PropertyBag::ToGroup() const {
    Group group;
    for (const auto& [name, value] : m_entries) {
        Value written;
        if (const auto* text = std::get_if<std::string>(&value)) {
            written = *text;
        } else if (const auto* n16 = std::get_if<std::int16_t>(&value)) {
            // Widened to 32 bits, so FromGroup brings it back as a 32-bit integer. ReadInt16 still
            // gives the same number, but the two bags do not compare equal, since the held types
            // differ.
            written = static_cast<std::int32_t>(*n16);
        } else if (const auto* n = std::get_if<std::int32_t>(&value)) {
            written = *n;
        } else if (const auto* d = std::get_if<double>(&value)) {
            written = *d;
        } else if (const auto* b = std::get_if<bool>(&value)) {
            written = *b;
        } else if (const auto* c = std::get_if<ColorValue>(&value)) {
            written = *c;
        } else if (const auto* p = std::get_if<PictureRef>(&value)) {
            if (!*p) {
                // A null picture is left out, so after a round trip the key is missing and its
                // reader gets the fallback instead of null.
                continue;
            }
            // A picture of type None passes even without a source: it is written as an empty path,
            // which FromGroup turns back into an empty picture.
            if ((*p)->GetType() != Picture::Type::None && (*p)->Source().empty()) {
                continue;  // made in memory: no file to name
            }
            written = PicturePath{(*p)->Source()};
        } else if (const auto* f = std::get_if<FontDescription>(&value)) {
            written = f->ToGroup();
        }
        group.settings.push_back({name, std::move(written), 0});
    }
    return group;
}

}  // namespace nomvex::forms
