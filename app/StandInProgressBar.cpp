/*
 * Draws a progress bar as a framed white box filled with chunks, and keeps the properties behind
 * it. SetValue checks a new value, stores it, reports the change and repaints; a resize repaints
 * too. ReadProperties stores what the bag holds without SetValue's check, so Paint does its own
 * clamping.
 */
#include "app/StandInProgressBar.h"

#include "platform/forms/objects/PropertyBag.h"
#include "platform/forms/services/MessageBoxes.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>
#include <string>

namespace nomvex::app {

namespace {

constexpr gdi::COLORREF kFrame = 0x00A0A0A0;
constexpr gdi::COLORREF kInside = 0x00FFFFFF;
constexpr gdi::COLORREF kChunk = 0x00F09020;  // bright blue, laid out 0x00BBGGRR
constexpr int kChunkWidth = 8;

}  // namespace

void StandInProgressBar::SetValue(std::int32_t New_Value) {
    // Both bounds are accepted: with 0 to 100, 100 passes and 101 is refused. A refusal leaves the
    // old value and paints nothing.
    const char* refusal = New_Value > m_max   ? "Value can NOT be higher than Maximum !"
                          : New_Value < m_min ? "Value can NOT be smaller than minimum !"
                                              : nullptr;
    if (refusal) {
        m_surface.GetServices().messageBoxes.Show(refusal, forms::MessageBoxes::kOk,
                                                  forms::MessageBoxes::kStop, "Error");
        return;
    }
    m_value = New_Value;
    m_surface.PropertyChanged("Value");
    Paint();
}

// The defaults here match those in WriteProperties and the members' initial values; change them
// together.
void StandInProgressBar::ReadProperties(const forms::PropertyBag& bag) {
    m_min = bag.ReadInt32("Min", 0);
    m_max = bag.ReadInt32("Max", 100);
    m_value = bag.ReadInt32("Value", 0);
    m_style = bag.ReadInt32("Style", 0);
    m_progressLook = bag.ReadInt32("ProgressLook", 0);
}

void StandInProgressBar::WriteProperties(forms::PropertyBag& bag) {
    bag.WriteInt32("Min", m_min, 0);
    bag.WriteInt32("Max", m_max, 100);
    bag.WriteInt32("Value", m_value, 0);
    bag.WriteInt32("Style", m_style, 0);
    bag.WriteInt32("ProgressLook", m_progressLook, 0);
}

forms::CustomControl::Accessibility StandInProgressBar::Describe() const {
    return {Accessibility::Role::ProgressBar, "", std::to_string(m_value)};
}

void StandInProgressBar::Paint() {
    const int width = m_surface.WidthPixels();
    const int height = m_surface.HeightPixels();
    const gdi::HDC& dc = m_surface.Dc();
    const gdi::RECT all{0, 0, width, height};
    gdi::FillRect(dc, &all, gdi::CreateSolidBrush(kInside));
    gdi::FrameRect(dc, &all, gdi::CreateSolidBrush(kFrame));
    // Taken in 64 bits, so that extreme bounds cannot overflow, and at least 1, so that equal
    // bounds do not divide by zero.
    const std::int64_t span = std::max<std::int64_t>(1, std::int64_t{m_max} - m_min);
    const std::int64_t done = std::clamp<std::int64_t>(std::int64_t{m_value} - m_min, 0, span);
    const int inner = std::max(0, width - 4);
    const int filled = static_cast<int>(inner * done / span);
    const auto chunk = gdi::CreateSolidBrush(kChunk);
    // Chunks start 9 pixels apart, leaving a gap of 1, and the last is cut short. A width of 104
    // at 50 of 0 to 100 gives 50 filled pixels: the last chunk starts at x 45 and is 5 wide.
    for (int x = 0; x < filled; x += kChunkWidth + 1) {
        const gdi::RECT piece{2 + x, 2, 2 + std::min(x + kChunkWidth, filled), height - 2};
        gdi::FillRect(dc, &piece, chunk);
    }
}

}  // namespace nomvex::app
