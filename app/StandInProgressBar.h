#pragma once

#include "platform/forms/hosting/ControlSurface.h"
#include "platform/forms/hosting/CustomControl.h"

#include <cstdint>

namespace nomvex::app {

// Stands in for the program's own progress bar until that control is built: the same
// persisted properties (Min, Max, Value, Style, ProgressLook) read from the window's
// description, a Value setter that refuses a value outside Min to Max with the same
// message, and a plain fill of chunks in place of the control's pictures.
class StandInProgressBar final : public forms::CustomControl {
public:
    explicit StandInProgressBar(forms::ControlSurface& surface) : m_surface(surface) {}

    std::int32_t Min() const { return m_min; }
    std::int32_t Max() const { return m_max; }
    std::int32_t Value() const { return m_value; }
    void SetValue(std::int32_t New_Value);

    void ReadProperties(const forms::PropertyBag& bag) override;
    void WriteProperties(forms::PropertyBag& bag) override;
    void Resize() override { Paint(); }
    Accessibility Describe() const override;

private:
    void Paint();

    forms::ControlSurface& m_surface;
    std::int32_t m_min = 0;
    std::int32_t m_max = 100;
    std::int32_t m_value = 0;
    std::int32_t m_style = 0;
    std::int32_t m_progressLook = 0;
};

}  // namespace nomvex::app
