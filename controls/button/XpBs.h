#pragma once

#include "ContentLayout.h"
#include "platform/forms/hosting/ControlSurface.h"
#include "platform/forms/hosting/CustomControl.h"
#include "platform/forms/objects/FontObject.h"
#include "platform/forms/objects/Picture.h"
#include "platform/forms/objects/PropertyTable.h"
#include "platform/forms/services/Timers.h"
#include "platform/gdi/Handle.h"
#include "platform/gdi/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::controls {

// The program's own push button. It keeps and persists every property of the button,
// reacts to mouse, keyboard, focus and hover, raises Click, KeyDown, KeyPress, KeyUp,
// MouseDown, MouseMove, MouseUp, MouseIn and MouseOut to its container, plays its click
// sound and opens its link when clicked.
//
// It paints its face itself in one of five styles: classic raised edges (0), flat until hot
// (1), a flat face tinted from the highlight colour while hot or pressed (2), the rounded
// gradient with its cut-corner window region (3) and no border at all (4); edges may be
// bevelled several pixels deep, and every style but 3 may show the container's background
// picture through. The caption and the picture are centred as a group; the picture is scaled
// to its drawn size, with one colour of a bitmap left out, embossed while disabled and lifted
// over a grey silhouette while a style-2 button is hot.
//
// A change of a property that shows at once, and every change of its input state, ends in
// Refresh, which recomposes the whole face in the surface's persistent image before it
// returns. Eleven properties do not repaint: PictureHover, MouseIcon, MousePointer, URL,
// XPColor_Pressed, XPColor_Hover, XPDefaultColors, SoundOver, SoundClick, DefCurHand and
// XPShowBorderAlways; the face shows a new value of one of them from the next Refresh on.
// The caption's and the picture's places are laid out when what they depend on changes (the
// caption, the shown picture, its place and size, the font, the surface's size), so that
// Refresh only reads them.
class XpBs final : public forms::CustomControl {
public:
    static constexpr std::string_view kVersionTag = "030102-15";

    // The looks ButtonStyle selects. Any other number is kept as it is and drawn as Flat.
    enum class Style : std::int32_t {
        Classic = 0,
        Flat = 1,
        Tinted = 2,
        Rounded = 3,
        Borderless = 4
    };

    explicit XpBs(forms::ControlSurface& surface);
    ~XpBs() override;
    XpBs(const XpBs&) = delete;
    XpBs& operator=(const XpBs&) = delete;

    // ---- Properties ----------------------------------------------------------------------
    const std::string& Caption() const { return m_caption; }
    void SetCaption(std::string New_Caption);
    std::int32_t ButtonStyle() const { return static_cast<std::int32_t>(m_buttonStyle); }
    void SetButtonStyle(std::int32_t New_ButtonStyle);
    std::int32_t PicturePosition() const { return static_cast<std::int32_t>(m_picturePosition); }
    void SetPicturePosition(std::int32_t New_PicturePosition);
    // The picture drawn now: the hover picture while the pointer is over the button.
    const forms::PictureRef& Picture() const { return m_shownPicture; }
    void SetPicture(forms::PictureRef New_Picture);
    const forms::PictureRef& PictureHover() const { return m_pictureHover; }
    void SetPictureHover(forms::PictureRef New_PictureHover);
    std::int32_t PictureWidth() const { return m_pictureWidth; }
    void SetPictureWidth(std::int32_t New_PictureWidth);
    std::int32_t PictureHeight() const { return m_pictureHeight; }
    void SetPictureHeight(std::int32_t New_PictureHeight);
    std::int32_t PictureSize() const { return m_pictureSize; }
    void SetPictureSize(std::int32_t New_PictureSize);
    bool Enabled() const { return m_surface.Enabled(); }
    void SetEnabled(bool New_Enabled);
    const forms::FontObject& Font() const { return m_font; }
    // Copies the font's attributes; the object given is not kept.
    void SetFont(const forms::FontObject& New_Font);
    const forms::PictureRef& MouseIcon() const { return m_surface.MouseIcon(); }
    void SetMouseIcon(forms::PictureRef New_MouseIcon);
    std::int16_t MousePointer() const { return m_surface.MousePointer(); }
    // A value outside the 16-bit range is refused: nothing changes and false is returned.
    bool SetMousePointer(std::int32_t New_MousePointer);
    bool ShowFocusRect() const { return m_showFocusRect; }
    void SetShowFocusRect(bool New_ShowFocusRect);
    const std::string& URL() const { return m_url; }
    void SetURL(std::string New_URL);
    std::uint32_t XPColor_Pressed() const { return m_xpColorPressed; }
    void SetXPColor_Pressed(std::uint32_t New_XPColor_Pressed);
    std::uint32_t XPColor_Hover() const { return m_xpColorHover; }
    void SetXPColor_Hover(std::uint32_t New_XPColor_Hover);
    bool XPDefaultColors() const { return m_xpDefaultColors; }
    void SetXPDefaultColors(bool New_XPDefaultColors);
    std::uint32_t BackColor() const { return m_backColor; }
    void SetBackColor(std::uint32_t New_BackColor);
    std::uint32_t ForeColor() const { return m_foreColor; }
    void SetForeColor(std::uint32_t New_ForeColor);
    const std::string& SoundOver() const { return m_soundOver; }
    void SetSoundOver(std::string New_SoundOver);
    const std::string& SoundClick() const { return m_soundClick; }
    void SetSoundClick(std::string New_SoundClick);
    bool DefCurHand() const { return m_defCurHand; }
    void SetDefCurHand(bool New_DefCurHand);
    bool XPShowBorderAlways() const { return m_xpShowBorderAlways; }
    void SetXPShowBorderAlways(bool New_XPShowBorderAlways);
    std::uint32_t MaskColor() const { return m_maskColor; }
    void SetMaskColor(std::uint32_t New_MaskColor);
    bool TransparentBG() const { return m_transparentBG; }
    void SetTransparentBG(bool New_TransparentBG);
    std::int16_t BEVEL() const { return m_bevel; }
    void SetBEVEL(std::int16_t New_BEVEL);
    std::int16_t BEVELDEPTH() const { return m_bevelDepth; }
    void SetBEVELDEPTH(std::int16_t New_BEVELDEPTH);
    std::int32_t hwnd() const { return static_cast<std::int32_t>(m_surface.Hwnd()); }
    std::string version() const { return m_surface.Tag(); }
    // Accepted and ignored.
    void SetVersion(std::string_view /*New_version*/) {}

    // Recomposes the whole face.
    void Refresh();
    // Opens URL: a mail address through the desktop's shell, anything else as a web address.
    void GoToURL();

    // Every persisted property, with its key and default, in the bag's reading order, and the
    // order the bag is written in.
    static const forms::PropertyTable<XpBs>& Properties();

    // ---- Lifecycle and notices -------------------------------------------------------------
    void InitProperties() override;
    void ReadProperties(const forms::PropertyBag& bag) override;
    void WriteProperties(forms::PropertyBag& bag) override;
    std::optional<std::vector<forms::PropertyKey>> PropertyKeys() const override {
        return Properties().Keys();
    }
    void Resize() override;
    void AmbientChanged(std::string_view property) override;
    void MouseDown(int button, int shift, float x, float y) override;
    void MouseMove(int button, int shift, float x, float y) override;
    void MouseUp(int button, int shift, float x, float y) override;
    void DblClick() override;
    void KeyDown(int keyCode, int shift) override;
    void KeyPress(int keyAscii) override;
    void KeyUp(int keyCode, int shift) override;
    void AccessKeyPress(int keyAscii) override;
    void EnterFocus() override;
    void ExitFocus() override;
    Accessibility Describe() const override;
    void Press() override;

    // ---- State, for tests and tools --------------------------------------------------------
    struct InputState {
        std::uint8_t hasFocus = 0;
        std::uint8_t pressed = 0;
        std::uint8_t mouseOver = 0;
        std::uint8_t keyHeld = 0;
        std::int16_t lastButton = 0;
        std::int16_t lastShift = 0;
        float lastX = 0;
        float lastY = 0;
    };
    const InputState& State() const { return m_input; }
    bool OverTimerOn() const { return m_overTimer->Enabled(); }
    std::int32_t OriginalPicSizeW() const { return m_originalPicSizeW; }
    std::int32_t OriginalPicSizeH() const { return m_originalPicSizeH; }
    const forms::PictureRef& NormalPicture() const { return m_normalPicture; }
    const gdi::RECT& FocusRect() const { return m_focusRect; }
    const gdi::RECT& ContentRect() const { return m_contentRect; }
    const gdi::RECT& CaptionRect() const { return m_captionRect; }
    const gdi::RECT& PictureRect() const { return m_pictureRect; }

private:
    struct Props;    // the rows of Properties()
    struct Painter;  // the steps of Refresh that depend on the style

    // Flags are bytes that hold 0 or 1.
    static constexpr std::uint8_t kOff = 0;
    static constexpr std::uint8_t kOn = 1;
    // PaintRect's fill flag.
    static constexpr std::uint8_t kFrame = 0;
    static constexpr std::uint8_t kFill = 1;

    // How the rounded face is drawn: at rest or hot, or pressed.
    enum class FaceMode : std::uint8_t { Normal = 0, Pressed = 2 };

    // The setters' common step, from the property's row.
    template <typename T, typename V>
    bool Assign(const forms::Property<XpBs, T>& row, V&& value);

    // What follows a change of some properties.
    void StyleChanged();
    void TakeOwnPictureSize();
    void PictureSizeChosen();
    void BackColorToSurface();
    void ForeColorToSurface();

    // Input helpers.
    void OverTimerTick();
    void PlayButtonSound(const std::string& name);
    void OpenWithShell(forms::WindowHandle owner, const std::string& text);
    void SetAccessKey();
    bool Inside(float x, float y) const;
    void Raise(std::string_view event, std::initializer_list<forms::EventArgs::Arg> args);
    void FontChanged();

    // The paint pipeline's steps, each style's painter and the primitives.
    static const Painter& PainterFor(Style style);
    void PaintPlainBackground();
    void PaintTintedBackground();
    void CopyContainerBackground();
    void DrawBevelledBorders();
    void DrawTintedBorders();
    void DrawRoundedBorders();
    void DrawRaisedEdge();
    void DrawSunkenEdge();
    void DrawBevel(bool raised, std::uint32_t color, std::int16_t count, std::int32_t depth);
    void DrawDefaultFrame();
    void LayoutContent();
    void LayOutAndRefresh();
    gdi::SIZE MeasureCaption(const gdi::RECT& content);
    void DrawPicture();
    void DrawBitmapPicture(std::uint8_t normal, const gdi::RECT& rect, std::uint8_t shadow);
    void DrawIconPicture(std::uint8_t normal, const gdi::RECT& rect, std::uint8_t shadow);
    void DrawCaption();
    void DrawXpFace(FaceMode faceMode, std::uint8_t hot);
    void ShapeWindowRegion();
    void DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  std::uint32_t color);
    void PaintRect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                   std::uint32_t color, std::uint8_t fill);

    forms::ControlSurface& m_surface;
    forms::FontObject m_font;  // g_Font
    std::unique_ptr<forms::Timer> m_overTimer;
    gdi::HPEN m_linePen;  // the pen DrawLine left selected

    // The properties' values: a new instance and loading set them from Properties().
    std::string m_caption;
    Style m_buttonStyle{};
    PicturePlace m_picturePosition{};
    forms::PictureRef m_shownPicture;   // g_ShownPicture
    forms::PictureRef m_normalPicture;  // g_NormalPicture
    forms::PictureRef m_pictureHover;
    std::int32_t m_pictureWidth = 0;
    std::int32_t m_pictureHeight = 0;
    std::int32_t m_pictureSize = 0;
    std::int32_t m_originalPicSizeW = 0;
    std::int32_t m_originalPicSizeH = 0;
    bool m_showFocusRect = false;
    std::string m_url;
    std::uint32_t m_xpColorPressed = 0;
    std::uint32_t m_xpColorHover = 0;
    bool m_xpDefaultColors = false;
    std::uint32_t m_backColor = 0;
    std::uint32_t m_foreColor = 0;
    std::string m_soundOver;
    std::string m_soundClick;
    bool m_defCurHand = false;
    bool m_xpShowBorderAlways = false;
    std::uint32_t m_maskColor = 0;
    bool m_transparentBG = false;
    std::int16_t m_bevel = 0;
    std::int16_t m_bevelDepth = 0;
    gdi::HRGN m_region;  // g_Region: the window owns it once given

    InputState m_input;

    // Paint pipeline state.
    std::int32_t m_pixelWidth = 0;   // g_PixelWidth
    std::int32_t m_pixelHeight = 0;  // g_PixelHeight
    gdi::RECT m_focusRect{};
    gdi::RECT m_contentRect{};
    gdi::RECT m_captionRect{};
    gdi::RECT m_pictureRect{};
    gdi::DRAWTEXTPARAMS m_textParams{};
};

}  // namespace nomvex::controls
