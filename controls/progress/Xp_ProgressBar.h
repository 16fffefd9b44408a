#pragma once

#include "LookPictures.h"
#include "platform/forms/hosting/ControlSurface.h"
#include "platform/forms/hosting/CustomControl.h"
#include "platform/forms/objects/Picture.h"
#include "platform/forms/objects/PropertyTable.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace nomvex::controls {

// The program's own progress bar: a framed white trough drawn from small pictures, with a
// fill of separate chunks that follows Value (Style 0) or a block of three narrow chunks that
// moves one step right at every accepted Value (any other Style), in one of eight looks.
//
// Min, Max and Value are checked by their setters, which refuse a bad value with an "Error"
// message box and keep the old one; loading takes any stored values. Min and Max are held as
// the number they arrive in (a 32-bit integer from a setter, the stored type from a bag) and
// read back as 32-bit integers; all three are compared as numbers.
//
// Drawing goes straight into the surface's persistent image, which stays on, so a bar that is
// covered and uncovered shows what was drawn; there is no repaint handler. Resize draws the
// empty bar and resets the painting state; a Value step draws only the chunks that are new,
// or at most four small rectangles of the block. Pictures are stretch-drawn as plain copies
// of their pixels (the surface's COLORONCOLOR mode).
//
// The pictures are the PNG files of assets/progress, built into the library as bytes and
// decoded with libpng through the raster layer (LookPictures), so the control needs neither
// a toolkit nor an install folder to find them.
class Xp_ProgressBar final : public forms::CustomControl {
public:
    static constexpr int kLooks = LookPictures::kLooks;

    // The texts of the refusals, as the user reads them.
    static constexpr std::string_view kValueAboveMax = "Value can NOT be higher than Maximum !";
    static constexpr std::string_view kValueBelowMin = "Value can NOT be smaller than minimum !";
    static constexpr std::string_view kMinAboveMax = "Minimum can NOT be biger than maximum !";
    static constexpr std::string_view kMinBelowZero = "Minimum can NOT be smaller then 0 !";
    static constexpr std::string_view kMaxBelowMin = "Maximum can NOT be smaller than minimum !";
    static constexpr std::string_view kErrorTitle = "Error";

    // Initialize: Max 100, Min 0, Value 0, Style 0, and no look applied yet.
    explicit Xp_ProgressBar(forms::ControlSurface& surface);
    Xp_ProgressBar(const Xp_ProgressBar&) = delete;
    Xp_ProgressBar& operator=(const Xp_ProgressBar&) = delete;

    // ---- Properties ----------------------------------------------------------------------
    // Read as 32-bit integers: the nearest, a half to the even one, the range's end beyond it.
    std::int32_t Min() const;
    void SetMin(std::int32_t New_Mini);
    std::int32_t Max() const;
    void SetMax(std::int32_t New_Maxi);
    std::int32_t Value() const { return m_value; }
    void SetValue(std::int32_t New_Value);
    std::int32_t Style() const { return m_style; }
    void SetStyle(std::int32_t New_Style);
    std::int32_t ProgressLook() const { return m_progressLook; }
    // 0 to 7 choose a look; any other number is kept and leaves the pictures as they are.
    void SetProgressLook(std::int32_t New_ProgressLook);

    // Min and Max as they are held.
    const forms::Number& MinNumber() const { return m_min; }
    const forms::Number& MaxNumber() const { return m_max; }

    // Every persisted property, with its key, default and places in the bag's orders.
    static const forms::PropertyTable<Xp_ProgressBar>& Properties();

    // ---- Lifecycle -----------------------------------------------------------------------
    // A new instance gets no first properties of its own: InitProperties is not handled.
    void ReadProperties(const forms::PropertyBag& bag) override;
    void WriteProperties(forms::PropertyBag& bag) override;
    std::optional<std::vector<forms::PropertyKey>> PropertyKeys() const override {
        return Properties().Keys();
    }
    // Draws the empty bar and resets the painting state; also run by the control itself.
    void Resize() override;
    Accessibility Describe() const override;

    // ---- State, for tests and tools --------------------------------------------------------
    struct PaintState {
        float barWidth = 0;          // W, as the last reset found it
        float fillHeight = 0;        // H - 6, every chunk's height
        float chunkWidth = 0;        // the current look's chunk width in pixels
        float chunkHeight = 0;       // and its height
        std::int32_t fillX = 0;      // x of the next fill chunk; 4: nothing of the fill drawn
        std::int16_t stepCount = 0;  // the value units the fill is drawn for
        double threshold = 0;        // how far above Min Value must be for the next step
        double lastValue = 0;        // the offset from Min the fill saw last
        double savedValue = 0;       // the offset kept for a restart after a decrease
        std::int16_t restartPending = 0;
        std::uint8_t barFull = 0;
        std::int32_t blockX = 0;  // x of the block's left chunk; 4 after a resize, 2 after a wrap
    };
    const PaintState& Painting() const { return m_paint; }
    // The current look's pictures (pc); empty until a look is applied.
    const forms::PictureRef& Current(int element) const { return m_current.at(element); }
    const LookPictures& Pictures() const { return m_pictures; }

private:
    struct Props;  // the rows of Properties()

    // Refusals: a stop box with the text, and the value is not taken.
    bool Refuse(std::string_view message);

    void ApplyLook();
    // What an accepted Value draws.
    void PaintValue();
    void ResetProgress();
    void PaintFill();
    void PaintFillEnd();
    void PaintBlock();
    // Copies the whole picture into the destination; one with no area is left out.
    void StretchDraw(const forms::PictureRef& picture, float x, float y, float width, float height);
    void StretchDraw(const forms::PictureRef& picture, float x, float y, float width, float height,
                     float xSource, float ySource, float widthSource, float heightSource);

    double MinValue() const { return forms::NumberValue(m_min); }
    double MaxValue() const { return forms::NumberValue(m_max); }

    forms::ControlSurface& m_surface;
    LookPictures m_pictures;
    std::array<forms::PictureRef, LookPictures::kElements> m_current;  // pc

    forms::Number m_min = std::int32_t{0};
    forms::Number m_max = std::int32_t{100};
    std::int32_t m_value = 0;
    std::int32_t m_style = 0;
    std::int32_t m_progressLook = 0;

    PaintState m_paint;
};

}  // namespace nomvex::controls
