// XpBs: construction, properties and persistence.

#include "XpBs.h"

#include "AccessKey.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/forms/objects/SystemColors.h"
#include "platform/gdi/Gdi.h"

#include <cmath>
#include <tuple>

namespace nomvex::controls {

namespace {

// The picture's own size in the surface's pixels, halves to even; 32 x 32 for no picture.
std::pair<std::int32_t, std::int32_t> OwnSize(const forms::PictureRef& picture) {
    // The same 32 that the OriginalPicSizeW and OriginalPicSizeH rows fall back to, so a removed
    // picture and a bag without those keys agree.
    if (!picture) {
        return {32, 32};
    }
    // A himetric unit is a hundredth of a millimetre, 2540 to the inch. At 96 pixels per inch a
    // width of 847 gives 847 * 96 / 2540 = 32.01, which rounds to 32; plain truncation would lose
    // a pixel whenever the product falls just short.
    const auto pixels = [](std::int32_t himetric) {
        return static_cast<std::int32_t>(std::nearbyint(forms::ControlSurface::ScaleX(
            himetric, forms::ControlSurface::kHimetric, forms::ControlSurface::kPixels)));
    };
    return {pixels(picture->Width()), pixels(picture->Height())};
}

}  // namespace

using forms::Field;
namespace syscolor = forms::syscolor;

// One row for each property, and one more for each further place a stored value is read
// into: the picture (shown, then normal), the font (the surface's, then g_Font) and the two
// colours (the field, then the surface's). The values that live in the surface (Enabled,
// MouseIcon, MousePointer) are the surface's own until a bag is read.
struct XpBs::Props {
    template <typename T>
    using Row = forms::Property<XpBs, T>;

    // The fallbacks that depend on the container are functions, since the ambient values are known
    // only once a button sits on its surface; a constant in the shared rows could not hold them.
    static std::string DisplayName(const XpBs& b) { return b.m_surface.GetAmbient().displayName; }
    static forms::FontDescription AmbientFont(const XpBs& b) {
        return b.m_surface.GetAmbient().font;
    }
    static forms::PictureRef EmptyPicture(const XpBs&) { return forms::Picture::Empty(); }

    // The rows stand before the table because it is built from them and these static members are
    // initialised in the order of their definition. A set colour lands in the field first, and
    // BackColorToSurface then copies the field to the surface, so the two agree before Refresh
    // paints.
    static inline const Row<std::uint32_t> backColor{
        .key = "BackColor",
        .fallback = syscolor::kButtonFace,
        .member = Field<&XpBs::m_backColor>(),
        .then = &XpBs::BackColorToSurface,
        .repaint = &XpBs::Refresh,
    };
    // Reads the same key a second time, for the surface. It has no get and is absent from the
    // writing order, so BackColor is saved once, from the field. In a new instance the surface
    // keeps the colour it came with.
    static inline const Row<std::uint32_t> backColorOfSurface{
        .key = "BackColor",
        .fallback = syscolor::kButtonFace,
        .member = {.put = [](XpBs& b, std::uint32_t v) { b.m_surface.SetBackColor(v); }},
        .start = forms::kUntouched,
    };
    static inline const Row<std::uint32_t> foreColor{
        .key = "ForeColor",
        .fallback = syscolor::kButtonText,
        .member = Field<&XpBs::m_foreColor>(),
        .then = &XpBs::ForeColorToSurface,
        .repaint = &XpBs::Refresh,
    };
    static inline const Row<std::uint32_t> foreColorOfSurface{
        .key = "ForeColor",
        .fallback = syscolor::kButtonText,
        .member = {.put = [](XpBs& b, std::uint32_t v) { b.m_surface.SetForeColor(v); }},
        .start = forms::kUntouched,
    };
    static inline const Row<bool> showFocusRect{
        .key = "ShowFocusRect",
        .fallback = true,
        .member = Field<&XpBs::m_showFocusRect>(),
        .repaint = &XpBs::Refresh,
    };
    // The access key is derived from the text, so it is worked out again with each new caption.
    // The caption's extent changes too, which is why the repaint step lays out first instead of
    // only refreshing.
    static inline const Row<std::string> caption{
        .key = "Caption",
        .fallback = &DisplayName,
        .member = Field<&XpBs::m_caption>(),
        .then = &XpBs::SetAccessKey,
        .repaint = &XpBs::LayOutAndRefresh,
    };
    static inline const Row<PicturePlace> picturePosition{
        .key = "PicturePosition",
        .fallback = PicturePlace::Left,
        .member = Field<&XpBs::m_picturePosition>(),
        .repaint = &XpBs::LayOutAndRefresh,
    };
    // Read as stored, without what its setter does.
    static inline const Row<Style> buttonStyle{
        .key = "ButtonStyle",
        .fallback = Style::Tinted,
        .member = Field<&XpBs::m_buttonStyle>(),
        .then = &XpBs::StyleChanged,
        .repaint = &XpBs::Resize,
    };
    // The shown picture. Its setter makes it the normal picture too and takes its own size.
    static inline const Row<forms::PictureRef> picture{
        .key = "Picture",
        .fallback = nullptr,
        .member = Field<&XpBs::m_shownPicture>(),
        .assign =
            [](XpBs& b, forms::PictureRef New_Picture) {
                // Copied first and moved second: after the next line New_Picture no longer holds
                // the picture, so the size has to be taken from m_shownPicture.
                b.m_shownPicture = New_Picture;
                b.m_normalPicture = std::move(New_Picture);
                // Stored even when PictureSize is not 2, so that a later change to 2 finds the
                // picture's own size ready for PictureSizeChosen.
                std::tie(b.m_originalPicSizeW, b.m_originalPicSizeH) = OwnSize(b.m_shownPicture);
            },
        .then = &XpBs::TakeOwnPictureSize,
        .repaint = &XpBs::LayOutAndRefresh,
        .start = forms::kUntouched,
    };
    // The fallback of 32 matches PictureSize 1, the fallback of that row. Setting a width or
    // height alone leaves m_pictureSize as it is; the next PictureSize of 0, 1 or 2 overwrites
    // both.
    static inline const Row<std::int32_t> pictureWidth{
        .key = "PictureWidth",
        .fallback = 32,
        .member = Field<&XpBs::m_pictureWidth>(),
        .repaint = &XpBs::LayOutAndRefresh,
    };
    static inline const Row<std::int32_t> pictureHeight{
        .key = "PictureHeight",
        .fallback = 32,
        .member = Field<&XpBs::m_pictureHeight>(),
        .repaint = &XpBs::LayOutAndRefresh,
    };
    static inline const Row<std::int32_t> pictureSize{
        .key = "PictureSize",
        .fallback = 1,
        .member = Field<&XpBs::m_pictureSize>(),
        .then = &XpBs::PictureSizeChosen,
        .repaint = &XpBs::LayOutAndRefresh,
    };
    // No property of its own; a new instance leaves it 0.
    static inline const Row<std::int32_t> originalPicSizeW{
        .key = "OriginalPicSizeW",
        .fallback = 32,
        .member = Field<&XpBs::m_originalPicSizeW>(),
        .start = forms::kUntouched,
    };
    static inline const Row<std::int32_t> originalPicSizeH{
        .key = "OriginalPicSizeH",
        .fallback = 32,
        .member = Field<&XpBs::m_originalPicSizeH>(),
        .start = forms::kUntouched,
    };
    // Saved from the surface's font.
    static inline const Row<forms::FontDescription> fontOfSurface{
        .key = "Font",
        .fallback = &AmbientFont,
        .member = {.get = [](const XpBs& b) { return b.m_surface.Font(); },
                   .put = [](XpBs& b, forms::FontDescription v) { b.m_surface.SetFont(v); }},
    };
    // g_Font. The setter copies the attributes one by one, each change bringing the font's
    // notice, on which the surface's font follows and the face is repainted; weight and
    // character set are not copied.
    static inline const Row<forms::FontDescription> font{
        .key = "Font",
        .fallback = &AmbientFont,
        .member = {.put =
                       [](XpBs& b, forms::FontDescription v) {
                           // The whole font object is replaced here, so the owner notice is given
                           // to the new one; without a notice, later attribute changes would not
                           // reach the surface.
                           b.m_font = forms::FontObject(v);
                           b.m_font.SetOwnerNotice([&b](std::string_view) { b.FontChanged(); });
                       }},
        .assign =
            [](XpBs& b, forms::FontDescription New_Font) {
                // The attributes go into the existing m_font, which keeps its notice. The caller's
                // object is not referred to afterwards, because the value passed in is only a
                // description of it.
                b.m_font.SetName(New_Font.name);
                b.m_font.SetSize(New_Font.size);
                b.m_font.SetBold(New_Font.bold);
                b.m_font.SetItalic(New_Font.italic);
                b.m_font.SetUnderline(New_Font.underline);
                b.m_font.SetStrikethrough(New_Font.strikethrough);
            },
    };
    static inline const Row<forms::PictureRef> pictureHover{
        .key = "PictureHover",
        .fallback = nullptr,
        .member = Field<&XpBs::m_pictureHover>(),
        .start = &EmptyPicture,
    };
    // Second reading of the Picture key, into the picture that belongs to the button at rest;
    // m_shownPicture may hold the hover picture instead. This row is not in the writing order, so
    // the key is written from m_shownPicture alone.
    static inline const Row<forms::PictureRef> normalPicture{
        .key = "Picture",
        .fallback = nullptr,
        .member = Field<&XpBs::m_normalPicture>(),
        .start = &EmptyPicture,
    };
    static inline const Row<forms::PictureRef> mouseIcon{
        .key = "MouseIcon",
        .fallback = nullptr,
        .member = {.get = [](const XpBs& b) { return b.m_surface.MouseIcon(); },
                   .put = [](XpBs& b, forms::PictureRef v) { b.m_surface.SetMouseIcon(v); }},
        .readThroughSetter = true,
        .start = forms::kUntouched,
    };
    // The state has no field in the button: get and put both go to the surface, so Enabled() and a
    // saved bag cannot disagree. A change is repainted because a disabled button draws its picture
    // embossed.
    static inline const Row<bool> enabled{
        .key = "Enabled",
        .fallback = true,
        .member = {.get = [](const XpBs& b) { return b.m_surface.Enabled(); },
                   .put = [](XpBs& b, bool v) { b.m_surface.SetEnabled(v); }},
        .repaint = &XpBs::Refresh,
        .start = forms::kUntouched,
    };
    // Its setter takes a 32-bit number and refuses one outside 16 bits.
    static inline const Row<std::int16_t> mousePointer{
        .key = "MousePointer",
        .fallback = std::int16_t{0},
        .member = {.get = [](const XpBs& b) { return b.m_surface.MousePointer(); },
                   .put = [](XpBs& b, std::int16_t v) { b.m_surface.SetMousePointer(v); }},
        .start = forms::kUntouched,
    };
    static inline const Row<std::string> url{
        .key = "URL",
        .fallback = "",
        .member = Field<&XpBs::m_url>(),
    };
    // The default names a system colour and is stored unresolved, so the field holds the reference
    // and not the RGB value that was current when it was set.
    static inline const Row<std::uint32_t> xpColorPressed{
        .key = "XPColor_Pressed",
        .fallback = syscolor::k3DHighlight,
        .member = Field<&XpBs::m_xpColorPressed>(),
    };
    static inline const Row<std::uint32_t> xpColorHover{
        .key = "XPColor_Hover",
        .fallback = syscolor::k3DLight,
        .member = Field<&XpBs::m_xpColorHover>(),
    };
    static inline const Row<bool> xpDefaultColors{
        .key = "XPDefaultColors",
        .fallback = true,
        .member = Field<&XpBs::m_xpDefaultColors>(),
    };
    static inline const Row<std::string> soundOver{
        .key = "SoundOver",
        .fallback = ".\\resources\\over.wav",
        .member = Field<&XpBs::m_soundOver>(),
    };
    static inline const Row<std::string> soundClick{
        .key = "SoundClick",
        .fallback = ".\\resources\\click.wav",
        .member = Field<&XpBs::m_soundClick>(),
    };
    static inline const Row<bool> defCurHand{
        .key = "DefCurHand",
        .fallback = false,
        .member = Field<&XpBs::m_defCurHand>(),
    };
    static inline const Row<bool> xpShowBorderAlways{
        .key = "XPShowBorderAlways",
        .fallback = false,
        .member = Field<&XpBs::m_xpShowBorderAlways>(),
    };
    // A repaint is needed because this is the colour left out when a bitmap picture is drawn, so a
    // new value changes which of its pixels show.
    static inline const Row<std::uint32_t> maskColor{
        .key = "MaskColor",
        .fallback = std::uint32_t{0},
        .member = Field<&XpBs::m_maskColor>(),
        .repaint = &XpBs::Refresh,
    };
    static inline const Row<bool> transparentBG{
        .key = "TransparentBG",
        .fallback = false,
        .member = Field<&XpBs::m_transparentBG>(),
        .repaint = &XpBs::Refresh,
    };
    static inline const Row<std::int16_t> bevel{
        .key = "BEVEL",
        .fallback = std::int16_t{1},
        .member = Field<&XpBs::m_bevel>(),
        .repaint = &XpBs::Refresh,
    };
    static inline const Row<std::int16_t> bevelDepth{
        .key = "BEVELDEPTH",
        .fallback = std::int16_t{8},
        .member = Field<&XpBs::m_bevelDepth>(),
        .repaint = &XpBs::Refresh,
    };

    // Read in the order of the rows; written in the order the stored format gives.
    static inline const forms::PropertyTable<XpBs> table{
        [](XpBs& b, std::string_view property) { b.m_surface.PropertyChanged(property); },
        {
            backColor,
            backColorOfSurface,
            foreColor,
            foreColorOfSurface,
            showFocusRect,
            caption,
            picturePosition,
            buttonStyle,
            picture,
            pictureWidth,
            pictureHeight,
            pictureSize,
            originalPicSizeW,
            originalPicSizeH,
            fontOfSurface,
            font,
            pictureHover,
            normalPicture,
            mouseIcon,
            enabled,
            mousePointer,
            url,
            xpColorPressed,
            xpColorHover,
            xpDefaultColors,
            soundOver,
            soundClick,
            defCurHand,
            xpShowBorderAlways,
            maskColor,
            transparentBG,
            bevel,
            bevelDepth,
        },
        {
            caption,
            picturePosition,
            buttonStyle,
            picture,
            pictureWidth,
            pictureHeight,
            pictureSize,
            originalPicSizeW,
            originalPicSizeH,
            pictureHover,
            enabled,
            fontOfSurface,
            mouseIcon,
            mousePointer,
            showFocusRect,
            url,
            xpColorPressed,
            xpColorHover,
            xpDefaultColors,
            backColor,
            foreColor,
            soundOver,
            soundClick,
            defCurHand,
            xpShowBorderAlways,
            maskColor,
            transparentBG,
            bevel,
            bevelDepth,
        },
    };
};

// Props is complete only in this file, so other code reaches the table through this method. One
// constant table serves all buttons; the instance is passed to each of its operations.
const forms::PropertyTable<XpBs>& XpBs::Properties() {
    return Props::table;
}

// The common path of the setters: the row says where the value goes and what follows, and the
// table carries it out. V may differ from T, as when SetButtonStyle passes a number to a Style
// row, so the value is forwarded unconverted. The result is false for a refused value, which
// SetMousePointer hands on. The body stands in this file, so only code here can instantiate it.
template <typename T, typename V>
bool XpBs::Assign(const forms::Property<XpBs, T>& row, V&& value) {
    return Props::table.Assign(*this, row, std::forward<V>(value));
}

// Leaves the property fields zero or empty; InitProperties or ReadProperties has to run before the
// button has its defaults or its stored values. The timer's callback holds this, which is sound
// because the button owns the timer and cannot be copied.
XpBs::XpBs(forms::ControlSurface& surface)
    : m_surface(surface),
      m_overTimer(surface.GetServices().timers.Create(10, [this] { OverTimerTick(); })) {
    // From here on a change of the font's attributes runs FontChanged. Reading a font replaces the
    // object, and the font row then sets the same notice again.
    m_font.SetOwnerNotice([this](std::string_view) { FontChanged(); });
    // Layout and drawing count in pixels, as do the sizes OwnSize returns, so the surface is
    // switched to them before anything is measured.
    m_surface.SetScaleMode(forms::ControlSurface::kPixels);
    // version() reads the tag back from the surface, so the text is stored there and not in a
    // field.
    m_surface.SetTag(std::string(kVersionTag));
}

// The pen DrawLine leaves selected is held by the surface's context as well, and goes with
// the surface, which the site tears down right after the control.
XpBs::~XpBs() = default;

// The surface gets the font before the layout runs, because the caption's extent depends on it;
// the other way round, the caption would be placed by the old font's measure.
void XpBs::FontChanged() {
    m_surface.SetFont(m_font.Description());
    LayOutAndRefresh();
}

// Passes on the key that the caption marks: "&Open" gives "o", and "Cut && &Paste" gives "p",
// since the doubled ampersand is skipped once. A caption without a mark passes an empty string.
// ReadProperties calls this as well, after loading the caption.
void XpBs::SetAccessKey() {
    m_surface.SetAccessKeys(AccessKeyOf(m_caption));
}

// Runs once m_buttonStyle holds the new value. The flag is cleared through its own setter, so that
// row's steps, repaint included, take place too. The check belongs to a change of style;
// SetTransparentBG itself does not look at the style.
void XpBs::StyleChanged() {
    if (m_buttonStyle == Style::Rounded) {
        SetTransparentBG(false);
    }
}

// Follows a new picture. Only PictureSize 2 means the picture's own size: a 48 x 48 picture is
// then drawn at 48 x 48, while under 1 it stays scaled to 32 x 32. The picture row's assign step
// has to store the original sizes first.
void XpBs::TakeOwnPictureSize() {
    if (m_pictureSize == 2) {
        m_pictureWidth = m_originalPicSizeW;
        m_pictureHeight = m_originalPicSizeH;
    }
}

// Turns the chosen size into a width and height, replacing those set by hand. The layout that
// follows reads only the two results, so they have to be in place before LayOutAndRefresh.
void XpBs::PictureSizeChosen() {
    switch (m_pictureSize) {
        case 0:
            m_pictureWidth = m_pictureHeight = 16;
            break;
        case 1:
            m_pictureWidth = m_pictureHeight = 32;
            break;
        case 2:
            // In a new instance the original sizes are still 0, so without this test a button that
            // has no picture would get a picture size of 0 x 0.
            if (!m_shownPicture) {
                m_pictureWidth = m_pictureHeight = 32;
            } else {
                m_pictureWidth = m_originalPicSizeW;
                m_pictureHeight = m_originalPicSizeH;
            }
            break;
        // Any other number keeps the present width and height, so sizes given through
        // SetPictureWidth and SetPictureHeight stay in force.
        default:
            break;
    }
}

// The colour goes over as stored, without ResolveColor, so a system colour reaches the surface
// still as a system colour.
void XpBs::BackColorToSurface() {
    m_surface.SetBackColor(m_backColor);
}

void XpBs::ForeColorToSurface() {
    m_surface.SetForeColor(m_foreColor);
}

// ---- Properties --------------------------------------------------------------------------

void XpBs::SetCaption(std::string New_Caption) {
    Assign(Props::caption, std::move(New_Caption));
}
// The number goes to the row without a range check. One that Style does not name is kept, and
// ButtonStyle() returns it unchanged.
void XpBs::SetButtonStyle(std::int32_t New_ButtonStyle) {
    Assign(Props::buttonStyle, New_ButtonStyle);
}
void XpBs::SetPicturePosition(std::int32_t New_PicturePosition) {
    Assign(Props::picturePosition, New_PicturePosition);
}
// Replaces the shown and the normal picture together, even while the hover picture is showing, and
// may change the drawn size through TakeOwnPictureSize.
void XpBs::SetPicture(forms::PictureRef New_Picture) {
    Assign(Props::picture, std::move(New_Picture));
}
void XpBs::SetPictureHover(forms::PictureRef New_PictureHover) {
    Assign(Props::pictureHover, std::move(New_PictureHover));
}
void XpBs::SetPictureWidth(std::int32_t New_PictureWidth) {
    Assign(Props::pictureWidth, New_PictureWidth);
}
void XpBs::SetPictureHeight(std::int32_t New_PictureHeight) {
    Assign(Props::pictureHeight, New_PictureHeight);
}
void XpBs::SetPictureSize(std::int32_t New_PictureSize) {
    Assign(Props::pictureSize, New_PictureSize);
}
void XpBs::SetEnabled(bool New_Enabled) {
    Assign(Props::enabled, New_Enabled);
}
// Description() takes the values out of New_Font before the row changes m_font, so passing the
// button's own Font() works on a finished copy of the attributes.
void XpBs::SetFont(const forms::FontObject& New_Font) {
    Assign(Props::font, New_Font.Description());
}
void XpBs::SetMouseIcon(forms::PictureRef New_MouseIcon) {
    Assign(Props::mouseIcon, std::move(New_MouseIcon));
}
// The parameter is wider than the 16-bit row on purpose of the check: 40000 does not fit, so the
// call returns false and the pointer stays as it was. Narrowing it here would wrap the number and
// hide the overflow.
bool XpBs::SetMousePointer(std::int32_t New_MousePointer) {
    return Assign(Props::mousePointer, New_MousePointer);
}
void XpBs::SetShowFocusRect(bool New_ShowFocusRect) {
    Assign(Props::showFocusRect, New_ShowFocusRect);
}
void XpBs::SetURL(std::string New_URL) {
    Assign(Props::url, std::move(New_URL));
}
void XpBs::SetXPColor_Pressed(std::uint32_t New_XPColor_Pressed) {
    Assign(Props::xpColorPressed, New_XPColor_Pressed);
}
void XpBs::SetXPColor_Hover(std::uint32_t New_XPColor_Hover) {
    Assign(Props::xpColorHover, New_XPColor_Hover);
}
void XpBs::SetXPDefaultColors(bool New_XPDefaultColors) {
    Assign(Props::xpDefaultColors, New_XPDefaultColors);
}
void XpBs::SetBackColor(std::uint32_t New_BackColor) {
    Assign(Props::backColor, New_BackColor);
}
void XpBs::SetForeColor(std::uint32_t New_ForeColor) {
    Assign(Props::foreColor, New_ForeColor);
}
void XpBs::SetSoundOver(std::string New_SoundOver) {
    Assign(Props::soundOver, std::move(New_SoundOver));
}
void XpBs::SetSoundClick(std::string New_SoundClick) {
    Assign(Props::soundClick, std::move(New_SoundClick));
}
void XpBs::SetDefCurHand(bool New_DefCurHand) {
    Assign(Props::defCurHand, New_DefCurHand);
}
void XpBs::SetXPShowBorderAlways(bool New_XPShowBorderAlways) {
    Assign(Props::xpShowBorderAlways, New_XPShowBorderAlways);
}
void XpBs::SetMaskColor(std::uint32_t New_MaskColor) {
    Assign(Props::maskColor, New_MaskColor);
}
// StyleChanged calls this too, so the step has to stay free of anything that sets the style again,
// or the two would call each other.
void XpBs::SetTransparentBG(bool New_TransparentBG) {
    Assign(Props::transparentBG, New_TransparentBG);
}
// The parameter already has the row's 16-bit type, so unlike SetMousePointer there is no range to
// refuse and no result to return.
void XpBs::SetBEVEL(std::int16_t New_BEVEL) {
    Assign(Props::bevel, New_BEVEL);
}
void XpBs::SetBEVELDEPTH(std::int16_t New_BEVELDEPTH) {
    Assign(Props::bevelDepth, New_BEVELDEPTH);
}

// ---- Lifecycle ---------------------------------------------------------------------------

void XpBs::InitProperties() {
    // Rows marked kUntouched are left alone: the shown picture stays null, the original sizes stay
    // 0, and the surface keeps its own mouse settings and enabled state. The caption starts as the
    // container's display name and the font as its ambient font.
    Props::table.InitNew(*this);
}

void XpBs::ReadProperties(const forms::PropertyBag& bag) {
    // Loading comes first because the two calls after it work from the loaded values: SetAccessKey
    // reads m_caption, and Resize brings the button in line with the new properties and the
    // surface's size. The access key has no key in the bag, so it has to be derived here.
    Props::table.Read(*this, bag);
    SetAccessKey();
    Resize();
}

void XpBs::WriteProperties(forms::PropertyBag& bag) {
    // The writing order leaves out the four rows that only read a key into a second place, so
    // BackColor, ForeColor, Font and Picture are each written once. A new property needs its row
    // in both lists to survive saving and loading.
    Props::table.Write(*this, bag);
}

// Whatever ambient property changed, the face is repainted, since it may show the container's
// background. The caption and font taken from the container at the start are not fetched again, so
// no new layout is needed.
void XpBs::AmbientChanged(std::string_view) {
    Refresh();
}

forms::CustomControl::Accessibility XpBs::Describe() const {
    // The name is the caption as it reads on the face, so "E&xit" is given as "Exit" and the
    // ampersand does not reach a screen reader.
    return {Accessibility::Role::PushButton, CaptionText(m_caption), {}, std::nullopt};
}

}  // namespace nomvex::controls
