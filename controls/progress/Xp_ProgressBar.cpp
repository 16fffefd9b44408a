// Xp_ProgressBar: construction, properties, their checks and persistence.

#include "Xp_ProgressBar.h"

#include "base/WholeNumber.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/gdi/Gdi.h"

#include <string>

namespace nomvex::controls {

using forms::Field;

// The bag is read and written in the same order: Min, Max, Value, Style, ProgressLook. Only the
// look is read through its setter, which applies it and sends its notice; nothing read is
// checked, and reading paints nothing.
struct Xp_ProgressBar::Props {
    template <typename T>
    using Row = forms::Property<Xp_ProgressBar, T>;

    static inline const Row<forms::Number> min{
        .key = "Min",
        .fallback = std::int32_t{0},
        .member = Field<&Xp_ProgressBar::m_min>(),
        // The test against Max comes first: -1 and 200 with Max 100 get different texts.
        .check =
            [](Xp_ProgressBar& bar, const forms::Number& New_Mini) {
                const double value = forms::NumberValue(New_Mini);
                if (value > bar.MaxValue()) {
                    return bar.Refuse(kMinAboveMax);
                }
                if (value < 0) {
                    return bar.Refuse(kMinBelowZero);
                }
                return true;
            },
    };
    static inline const Row<forms::Number> max{
        .key = "Max",
        .fallback = std::int32_t{100},
        .member = Field<&Xp_ProgressBar::m_max>(),
        .check =
            [](Xp_ProgressBar& bar, const forms::Number& New_Maxi) {
                return forms::NumberValue(New_Maxi) < bar.MinValue() ? bar.Refuse(kMaxBelowMin)
                                                                     : true;
            },
    };
    // An unchanged value is taken and drawn like any other.
    static inline const Row<std::int32_t> value{
        .key = "Value",
        .fallback = 0,
        .member = Field<&Xp_ProgressBar::m_value>(),
        .check =
            [](Xp_ProgressBar& bar, const std::int32_t& New_Value) {
                if (New_Value > bar.MaxValue()) {
                    return bar.Refuse(kValueAboveMax);
                }
                if (New_Value < bar.MinValue()) {
                    return bar.Refuse(kValueBelowMin);
                }
                return true;
            },
        .repaint = &Xp_ProgressBar::PaintValue,
    };
    // Neither a new Style nor a new look repaints: the next Value draws with them.
    static inline const Row<std::int32_t> style{
        .key = "Style",
        .fallback = 0,
        .member = Field<&Xp_ProgressBar::m_style>(),
    };
    static inline const Row<std::int32_t> progressLook{
        .key = "ProgressLook",
        .fallback = 0,
        .member = Field<&Xp_ProgressBar::m_progressLook>(),
        .then = &Xp_ProgressBar::ApplyLook,
        .readThroughSetter = true,
    };

    static inline const forms::PropertyTable<Xp_ProgressBar> table{
        [](Xp_ProgressBar& bar, std::string_view property) {
            bar.m_surface.PropertyChanged(property);
        },
        {min, max, value, style, progressLook},
    };
};

const forms::PropertyTable<Xp_ProgressBar>& Xp_ProgressBar::Properties() {
    return Props::table;
}

Xp_ProgressBar::Xp_ProgressBar(forms::ControlSurface& surface) : m_surface(surface) {
    m_current.fill(forms::Picture::Empty());
    // What is drawn stays in the image; the chunks' pictures are copied pixel for pixel.
    m_surface.SetAutoRedraw(true);
    m_surface.SetStretchMode(gdi::COLORONCOLOR);
}

bool Xp_ProgressBar::Refuse(std::string_view message) {
    m_surface.GetServices().messageBoxes.Show(message, forms::MessageBoxes::kOk,
                                              forms::MessageBoxes::kStop, kErrorTitle);
    return false;
}

std::int32_t Xp_ProgressBar::Min() const {
    return base::WholeNumber<std::int32_t>(MinValue());
}
std::int32_t Xp_ProgressBar::Max() const {
    return base::WholeNumber<std::int32_t>(MaxValue());
}

void Xp_ProgressBar::SetMin(std::int32_t New_Mini) {
    Props::table.Assign(*this, Props::min, New_Mini);
}
void Xp_ProgressBar::SetMax(std::int32_t New_Maxi) {
    Props::table.Assign(*this, Props::max, New_Maxi);
}
void Xp_ProgressBar::SetValue(std::int32_t New_Value) {
    Props::table.Assign(*this, Props::value, New_Value);
}
void Xp_ProgressBar::SetStyle(std::int32_t New_Style) {
    Props::table.Assign(*this, Props::style, New_Style);
}
void Xp_ProgressBar::SetProgressLook(std::int32_t New_ProgressLook) {
    Props::table.Assign(*this, Props::progressLook, New_ProgressLook);
}

void Xp_ProgressBar::ApplyLook() {
    if (m_progressLook < 0 || m_progressLook >= kLooks) {
        return;
    }
    for (int element = 0; element < LookPictures::kElements; ++element) {
        m_current[element] = m_pictures.Element(m_progressLook, element);
    }
}

void Xp_ProgressBar::ReadProperties(const forms::PropertyBag& bag) {
    Props::table.Read(*this, bag);
}

void Xp_ProgressBar::WriteProperties(forms::PropertyBag& bag) {
    Props::table.Write(*this, bag);
}

forms::CustomControl::Accessibility Xp_ProgressBar::Describe() const {
    return {Accessibility::Role::ProgressBar,
            {},
            std::to_string(m_value),
            Accessibility::Range{MinValue(), MaxValue(), static_cast<double>(m_value)}};
}

}  // namespace nomvex::controls
