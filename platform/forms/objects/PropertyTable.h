#pragma once

#include "base/NameFolding.h"
#include "platform/forms/description/ControlKinds.h"
#include "platform/forms/objects/PropertyBag.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace nomvex::forms {

// A custom control's persisted properties as one table: for each property its bag key, where
// the control keeps it, its default and what its setter does after storing it. The rows are
// listed in the order the container's bag is read; the order it is written in is the same, or,
// where the stored format wants another, a list of the rows written. The setters' common step,
// reading, writing and a new instance's values all come from the rows, so that a property is
// described once.
//
// A row's value type decides how the bag keeps it: text, 16- and 32-bit integers, switches,
// colour values (std::uint32_t), pictures, fonts, a Number kept in the type it arrived in,
// and enumerations as their underlying integers, which keeps numbers that have no name.

// A number held in the type it arrived in: a 32-bit integer from a setter, the stored type
// from a bag.
using Number = std::variant<std::int16_t, std::int32_t, double>;

inline double NumberValue(const Number& number) {
    return std::visit([](auto n) { return static_cast<double>(n); }, number);
}

enum class BagKind { Text, Int16, Int32, Bool, Color, Picture, Font, Number };

namespace property_detail {

template <typename T>
struct Kind;
template <>
struct Kind<std::string> : std::integral_constant<BagKind, BagKind::Text> {};
template <>
struct Kind<std::int16_t> : std::integral_constant<BagKind, BagKind::Int16> {};
template <>
struct Kind<std::int32_t> : std::integral_constant<BagKind, BagKind::Int32> {};
template <>
struct Kind<bool> : std::integral_constant<BagKind, BagKind::Bool> {};
template <>
struct Kind<std::uint32_t> : std::integral_constant<BagKind, BagKind::Color> {};
template <>
struct Kind<PictureRef> : std::integral_constant<BagKind, BagKind::Picture> {};
template <>
struct Kind<FontDescription> : std::integral_constant<BagKind, BagKind::Font> {};
template <>
struct Kind<Number> : std::integral_constant<BagKind, BagKind::Number> {};

template <typename T>
constexpr BagKind KindOf() {
    if constexpr (std::is_enum_v<T>) {
        return Kind<std::underlying_type_t<T>>::value;
    } else {
        return Kind<T>::value;
    }
}

template <typename T>
BagValue ToBagValue(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return ColorValue{value};
    } else if constexpr (std::is_same_v<T, Number>) {
        return std::visit([](auto n) { return BagValue(n); }, value);
    } else {
        return value;
    }
}

template <typename T>
T ReadValue(const PropertyBag& bag, std::string_view key, const T& fallback) {
    if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        return static_cast<T>(ReadValue<U>(bag, key, static_cast<U>(fallback)));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return bag.ReadText(key, fallback);
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        return bag.ReadInt16(key, fallback);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return bag.ReadInt32(key, fallback);
    } else if constexpr (std::is_same_v<T, bool>) {
        return bag.ReadBool(key, fallback);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        return bag.ReadColor(key, fallback);
    } else if constexpr (std::is_same_v<T, PictureRef>) {
        return bag.ReadPicture(key, fallback);
    } else if constexpr (std::is_same_v<T, FontDescription>) {
        return bag.ReadFont(key, fallback);
    } else {
        static_assert(std::is_same_v<T, Number>);
        const BagValue* stored = bag.Find(key);
        if (!stored) {
            return fallback;
        }
        if (const auto* n = std::get_if<std::int16_t>(stored)) {
            return *n;
        }
        if (const auto* n = std::get_if<std::int32_t>(stored)) {
            return *n;
        }
        if (const auto* n = std::get_if<double>(stored)) {
            return *n;
        }
        // Switches and colour values count as the integers they stand for, as the bag's
        // typed readers take them; text is no number.
        if (std::holds_alternative<bool>(*stored)) {
            return bag.ReadInt16(key, 0);
        }
        if (std::holds_alternative<ColorValue>(*stored)) {
            return static_cast<std::int32_t>(std::get<ColorValue>(*stored).value);
        }
        return fallback;
    }
}

template <typename T>
void WriteValue(PropertyBag& bag, std::string_view key, const T& value, const T& fallback) {
    if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        WriteValue<U>(bag, key, static_cast<U>(value), static_cast<U>(fallback));
    } else if constexpr (std::is_same_v<T, std::string>) {
        bag.WriteText(key, value, fallback);
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        bag.WriteInt16(key, value, fallback);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        bag.WriteInt32(key, value, fallback);
    } else if constexpr (std::is_same_v<T, bool>) {
        bag.WriteBool(key, value, fallback);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        bag.WriteColor(key, value, fallback);
    } else if constexpr (std::is_same_v<T, PictureRef>) {
        bag.WritePicture(key, value, fallback);
    } else if constexpr (std::is_same_v<T, FontDescription>) {
        bag.WriteFont(key, value, fallback);
    } else if constexpr (std::is_same_v<T, double>) {
        bag.WriteNumber(key, value, fallback);
    } else {
        static_assert(std::is_same_v<T, Number>);
        // Kept in its own type; left out when it equals the default as a number, whatever
        // the default's type.
        if (NumberValue(value) == NumberValue(fallback)) {
            std::visit([&](auto n) { WriteValue(bag, key, n, n); }, value);
        } else {
            bag.Set(key, ToBagValue(value));
        }
    }
}

}  // namespace property_detail

// A default: a value, or one taken from the control, such as its container's ambient values.
template <typename Control, typename T>
class Default {
public:
    using From = T (*)(const Control&);

    template <typename F>
    requires std::is_convertible_v<F, From> Default(F from) : m_from(from) {}

    template <typename V>
    requires(!std::is_convertible_v<V, From> && std::is_constructible_v<T, V>) Default(V&& value)
        : m_value(std::forward<V>(value)) {}

    T operator()(const Control& control) const { return m_from ? m_from(control) : m_value; }

private:
    T m_value{};
    From m_from = nullptr;
};

// Where a control keeps a value: how it is read back (for writing the bag) and stored.
template <typename Control, typename T>
struct Slot {
    T (*get)(const Control&) = nullptr;
    void (*put)(Control&, T) = nullptr;
};

namespace property_detail {

template <auto Member>
struct FieldOf;
template <typename Control, typename T, T Control::*Member>
struct FieldOf<Member> {
    static T Get(const Control& control) { return control.*Member; }
    static void Put(Control& control, T value) { control.*Member = std::move(value); }
    using Type = Slot<Control, T>;
};

}  // namespace property_detail

// A data member as a slot: Field<&Control::m_caption>().
template <auto Member>
constexpr auto Field() {
    using Of = property_detail::FieldOf<Member>;
    return typename Of::Type{&Of::Get, &Of::Put};
}

// How a new instance starts: at the row's default, at a value of its own, or left as
// construction made it (a value the surface keeps, for one).
struct Untouched {};
inline constexpr Untouched kUntouched{};

template <typename Control, typename T>
class Start {
public:
    Start() = default;
    Start(Untouched) : m_untouched(true) {}
    template <typename V>
    requires std::is_constructible_v<Default<Control, T>, V> Start(V&& value)
        : m_value(Default<Control, T>(std::forward<V>(value))) {}

    bool IsUntouched() const { return m_untouched; }
    const std::optional<Default<Control, T>>& Value() const { return m_value; }

private:
    bool m_untouched = false;
    std::optional<Default<Control, T>> m_value;
};

// One row of a control's table. A value read into more than one member takes a row for each,
// under the same key, each in its own place of the reading order; only one is written.
template <typename Control, typename T>
struct Property {
    using Step = void (Control::*)();

    std::string_view key;  // in the bag, and in the change notices its setter sends
    Default<Control, T> fallback;
    Slot<Control, T> member;
    // How the setter stores the value, where that differs from reading it into the member.
    void (*assign)(Control&, T) = nullptr;
    // A check that may refuse the value (having told the user why): nothing changes then.
    bool (*check)(Control&, const T&) = nullptr;
    Step then = nullptr;     // what follows a change, after its notice
    Step repaint = nullptr;  // how the look follows a change, last
    bool readThroughSetter = false;
    Start<Control, T> start{};
};

template <typename Control>
class PropertyTable {
public:
    // How the control sends the container a change notice.
    using Notice = void (*)(Control&, std::string_view property);

    // What a row is without its value type: for the table itself, tests and tools.
    struct Row {
        std::string_view key;
        BagKind kind;
        const void* property;
        bool written;  // whether the bag is written from this row
        BagValue (*fallback)(const void* property, const Control&);
        void (*read)(const PropertyTable&, const void* property, Control&, const PropertyBag&);
        void (*write)(const void* property, const Control&, PropertyBag&);
        void (*start)(const void* property, Control&);

        // Implicit, so that a table lists its rows by their names.
        template <typename T>
        Row(const Property<Control, T>& row);

        BagValue Default(const Control& control) const { return fallback(property, control); }
    };

    // One of the table's rows, named in the writing order.
    class Written {
    public:
        template <typename T>
        Written(const Property<Control, T>& row) : m_property(&row) {}
        const void* Target() const { return m_property; }

    private:
        const void* m_property;
    };

    // rows: every row, in the order a bag is read. Each row whose member can be read back is
    // written, in the same order.
    PropertyTable(Notice notice, std::initializer_list<Row> rows) : m_notice(notice), m_rows(rows) {
        for (Row& row : m_rows) {
            if (WriteValue(row)) {
                row.written = true;
                m_writing.push_back(&row);
            }
        }
    }

    // rows: every row, in the order a bag is read; written: the rows the bag is written from,
    // in the order it is written, where the stored format wants another.
    PropertyTable(Notice notice, std::initializer_list<Row> rows,
                  std::initializer_list<Written> written)
        : m_notice(notice), m_rows(rows) {
        for (const Written& w : written) {
            const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                          [&](const Row& r) { return r.property == w.Target(); });
            assert(row != m_rows.end() && WriteValue(*row) && !row->written);
            if (row != m_rows.end() && WriteValue(*row) && !row->written) {
                row->written = true;
                m_writing.push_back(&*row);
            }
        }
    }

    PropertyTable(const PropertyTable&) = delete;
    PropertyTable& operator=(const PropertyTable&) = delete;

    // The setters' common step: the check, the store, the notice, what follows, the repaint.
    // A value that the row's type cannot hold (a number outside a narrower integer's range)
    // is refused before anything changes. Returns whether the value was taken.
    template <typename T, typename V>
    bool Assign(Control& control, const Property<Control, T>& row, V&& value) const {
        std::optional<T> taken = Convert<T>(std::forward<V>(value));
        if (!taken || (row.check && !row.check(control, *taken))) {
            return false;
        }
        assert(row.assign || row.member.put);
        (row.assign ? row.assign : row.member.put)(control, std::move(*taken));
        m_notice(control, row.key);
        if (row.then) {
            (control.*row.then)();
        }
        if (row.repaint) {
            (control.*row.repaint)();
        }
        return true;
    }

    // A new instance, placed without a bag: each member at its start, in reading order. No
    // notice is sent and nothing is repainted.
    void InitNew(Control& control) const {
        for (const Row& row : m_rows) {
            row.start(row.property, control);
        }
    }

    // A missing key, or a value that cannot be taken as the row's type, gives the default.
    // Nothing is checked or repainted, except by the rows read through their setters.
    void Read(Control& control, const PropertyBag& bag) const {
        for (const Row& row : m_rows) {
            row.read(*this, row.property, control, bag);
        }
    }

    // The bag leaves out every value equal to its default.
    void Write(const Control& control, PropertyBag& bag) const {
        for (const Row* row : m_writing) {
            row->write(row->property, control, bag);
        }
    }

    // In the reading order.
    const std::vector<Row>& Rows() const { return m_rows; }
    // The rows written, in the writing order.
    const std::vector<const Row*>& Writing() const { return m_writing; }

    // The bag's keys, each once, in lower case and in the reading order, for the descriptions
    // that hold the control.
    std::vector<PropertyKey> Keys() const {
        std::vector<PropertyKey> keys;
        for (const Row& row : m_rows) {
            std::string key = base::FoldAscii(row.key);
            if (std::none_of(keys.begin(), keys.end(),
                             [&](const PropertyKey& k) { return k.key == key; })) {
                keys.push_back({std::move(key)});
            }
        }
        return keys;
    }

private:
    static bool WriteValue(const Row& row) { return row.write != nullptr; }

    template <typename T, typename V>
    static std::optional<T> Convert(V&& value) {
        using From = std::remove_cvref_t<V>;
        if constexpr (std::is_same_v<From, T>) {
            return std::forward<V>(value);
        } else if constexpr (std::is_integral_v<From> && !std::is_same_v<From, bool> &&
                             (std::is_integral_v<T> ||
                              std::is_enum_v<T>)&&!std::is_same_v<T, bool>) {
            using To = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>,
                                                   std::type_identity<T>>::type;
            if (!std::in_range<To>(value)) {
                return std::nullopt;
            }
            return static_cast<T>(static_cast<To>(value));
        } else {
            return T(std::forward<V>(value));
        }
    }

    Notice m_notice;
    std::vector<Row> m_rows;
    std::vector<const Row*> m_writing;  // into m_rows, which never grows after construction
};

template <typename Control>
template <typename T>
PropertyTable<Control>::Row::Row(const Property<Control, T>& row)
    : key(row.key),
      kind(property_detail::KindOf<T>()),
      property(&row),
      written(false),
      fallback([](const void* p, const Control& control) {
          using P = Property<Control, T>;
          return property_detail::ToBagValue(static_cast<const P*>(p)->fallback(control));
      }),
      read([](const PropertyTable& table, const void* p, Control& control,
              const PropertyBag& bag) {
          const auto& self = *static_cast<const Property<Control, T>*>(p);
          T value = property_detail::ReadValue<T>(bag, self.key, self.fallback(control));
          if (self.readThroughSetter) {
              table.Assign(control, self, std::move(value));
          } else {
              self.member.put(control, std::move(value));
          }
      }),
      write(row.member.get ? +[](const void* p, const Control& control, PropertyBag& bag) {
          const auto& self = *static_cast<const Property<Control, T>*>(p);
          property_detail::WriteValue<T>(bag, self.key, self.member.get(control),
                                         self.fallback(control));
      }
                           : nullptr),
      start([](const void* p, Control& control) {
          const auto& self = *static_cast<const Property<Control, T>*>(p);
          if (self.start.IsUntouched()) {
              return;
          }
          const auto& value = self.start.Value();
          self.member.put(control, value ? (*value)(control) : self.fallback(control));
      }) {
    assert(row.member.put || (row.readThroughSetter && row.assign));
}

}  // namespace nomvex::forms
