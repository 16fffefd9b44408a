// XpBs: construction, properties and persistence.

#include "XpBs.h"

#include "AccessKey.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/gdi/Gdi.h"

#include <cmath>
#include <limits>

namespace nomvex::controls {

namespace {

// The picture's own size in the surface's pixels, halves to even; 32 x 32 for no picture.
std::pair<std::int32_t, std::int32_t> OwnSize(const forms::PictureRef& picture) {
    if (!picture) {
        return {32, 32};
    }
    const auto pixels = [](std::int32_t himetric) {
        return static_cast<std::int32_t>(std::nearbyint(forms::ControlSurface::ScaleX(
            himetric, forms::ControlSurface::kHimetric, forms::ControlSurface::kPixels)));
    };
    return {pixels(picture->Width()), pixels(picture->Height())};
}

}  // namespace

XpBs::XpBs(forms::ControlSurface& surface)
    : m_surface(surface),
      m_overTimer(surface.GetServices().timers.Create(10, [this] { OverTimerTick(); })) {
    m_font.SetOwnerNotice([this](std::string_view) { FontChanged(); });
    m_surface.SetScaleMode(forms::ControlSurface::kPixels);
    m_surface.SetTag(std::string(kVersionTag));
}

// The pen DrawLine leaves selected is held by the surface's context as well, and goes with
// the surface, which the site tears down right after the control.
XpBs::~XpBs() = default;

template <typename T>
void XpBs::Store(T& field, T value, std::string_view property, bool repaint) {
    field = std::move(value);
    m_surface.PropertyChanged(property);
    if (repaint) {
        Refresh();
    }
}

void XpBs::FontChanged() {
    m_surface.SetFont(m_font.Description());
    Refresh();
}

void XpBs::SetCaption(std::string New_Caption) {
    m_caption = std::move(New_Caption);
    m_surface.PropertyChanged("Caption");
    SetAccessKey();
    Refresh();
}

void XpBs::SetAccessKey() {
    m_surface.SetAccessKeys(AccessKeyOf(m_caption));
}

void XpBs::SetButtonStyle(std::int32_t New_ButtonStyle) {
    m_buttonStyle = New_ButtonStyle;
    m_surface.PropertyChanged("ButtonStyle");
    if (New_ButtonStyle == 3) {
        SetTransparentBG(false);
    }
    Resize();
}

void XpBs::SetPicturePosition(std::int32_t New_PicturePosition) {
    Store(m_picturePosition, std::move(New_PicturePosition), "PicturePosition", true);
}

void XpBs::SetPicture(forms::PictureRef New_Picture) {
    m_shownPicture = New_Picture;
    m_normalPicture = std::move(New_Picture);
    const auto [width, height] = OwnSize(m_shownPicture);
    m_originalPicSizeW = width;
    m_originalPicSizeH = height;
    m_surface.PropertyChanged("Picture");
    if (m_pictureSize == 2) {
        m_pictureWidth = m_originalPicSizeW;
        m_pictureHeight = m_originalPicSizeH;
    }
    Refresh();
}

void XpBs::SetPictureHover(forms::PictureRef New_PictureHover) {
    Store(m_pictureHover, std::move(New_PictureHover), "PictureHover", false);
}

void XpBs::SetPictureWidth(std::int32_t New_PictureWidth) {
    Store(m_pictureWidth, std::move(New_PictureWidth), "PictureWidth", true);
}

void XpBs::SetPictureHeight(std::int32_t New_PictureHeight) {
    Store(m_pictureHeight, std::move(New_PictureHeight), "PictureHeight", true);
}

void XpBs::SetPictureSize(std::int32_t New_PictureSize) {
    m_pictureSize = New_PictureSize;
    m_surface.PropertyChanged("PictureSize");
    switch (New_PictureSize) {
        case 0:
            m_pictureWidth = m_pictureHeight = 16;
            break;
        case 1:
            m_pictureWidth = m_pictureHeight = 32;
            break;
        case 2:
            if (!m_shownPicture) {
                m_pictureWidth = m_pictureHeight = 32;
            } else {
                m_pictureWidth = m_originalPicSizeW;
                m_pictureHeight = m_originalPicSizeH;
            }
            break;
        default:
            break;
    }
    Refresh();
}

void XpBs::SetEnabled(bool New_Enabled) {
    m_surface.SetEnabled(New_Enabled);
    m_surface.PropertyChanged("Enabled");
    Refresh();
}

void XpBs::SetFont(const forms::FontObject& New_Font) {
    // Attribute by attribute, each with its own change notice and repaint, as a font object
    // assigned to another does; weight and character set are not copied.
    m_font.SetName(New_Font.Name());
    m_font.SetSize(New_Font.Size());
    m_font.SetBold(New_Font.Bold());
    m_font.SetItalic(New_Font.Italic());
    m_font.SetUnderline(New_Font.Underline());
    m_font.SetStrikethrough(New_Font.Strikethrough());
    m_surface.PropertyChanged("Font");
}

void XpBs::SetMouseIcon(forms::PictureRef New_MouseIcon) {
    m_surface.SetMouseIcon(std::move(New_MouseIcon));
    m_surface.PropertyChanged("MouseIcon");
}

bool XpBs::SetMousePointer(std::int32_t New_MousePointer) {
    if (New_MousePointer < std::numeric_limits<std::int16_t>::min() ||
        New_MousePointer > std::numeric_limits<std::int16_t>::max()) {
        return false;  // the narrowing overflows before anything changes
    }
    m_surface.SetMousePointer(static_cast<std::int16_t>(New_MousePointer));
    m_surface.PropertyChanged("MousePointer");
    return true;
}

void XpBs::SetShowFocusRect(bool New_ShowFocusRect) {
    Store(m_showFocusRect, std::move(New_ShowFocusRect), "ShowFocusRect", true);
}

void XpBs::SetURL(std::string New_URL) {
    Store(m_url, std::move(New_URL), "URL", false);
}

void XpBs::SetXPColor_Pressed(std::uint32_t New_XPColor_Pressed) {
    Store(m_xpColorPressed, std::move(New_XPColor_Pressed), "XPColor_Pressed", false);
}

void XpBs::SetXPColor_Hover(std::uint32_t New_XPColor_Hover) {
    Store(m_xpColorHover, std::move(New_XPColor_Hover), "XPColor_Hover", false);
}

void XpBs::SetXPDefaultColors(bool New_XPDefaultColors) {
    Store(m_xpDefaultColors, std::move(New_XPDefaultColors), "XPDefaultColors", false);
}

void XpBs::SetBackColor(std::uint32_t New_BackColor) {
    m_backColor = New_BackColor;
    m_surface.PropertyChanged("BackColor");
    m_surface.SetBackColor(New_BackColor);
    Refresh();
}

void XpBs::SetForeColor(std::uint32_t New_ForeColor) {
    m_foreColor = New_ForeColor;
    m_surface.PropertyChanged("ForeColor");
    m_surface.SetForeColor(New_ForeColor);
    Refresh();
}

void XpBs::SetSoundOver(std::string New_SoundOver) {
    Store(m_soundOver, std::move(New_SoundOver), "SoundOver", false);
}

void XpBs::SetSoundClick(std::string New_SoundClick) {
    Store(m_soundClick, std::move(New_SoundClick), "SoundClick", false);
}

void XpBs::SetDefCurHand(bool New_DefCurHand) {
    Store(m_defCurHand, std::move(New_DefCurHand), "DefCurHand", false);
}

void XpBs::SetXPShowBorderAlways(bool New_XPShowBorderAlways) {
    Store(m_xpShowBorderAlways, std::move(New_XPShowBorderAlways), "XPShowBorderAlways", false);
}

void XpBs::SetMaskColor(std::uint32_t New_MaskColor) {
    Store(m_maskColor, std::move(New_MaskColor), "MaskColor", true);
}

void XpBs::SetTransparentBG(bool New_TransparentBG) {
    Store(m_transparentBG, std::move(New_TransparentBG), "TransparentBG", true);
}

void XpBs::SetBEVEL(std::int16_t New_BEVEL) {
    Store(m_bevel, std::move(New_BEVEL), "BEVEL", true);
}

void XpBs::SetBEVELDEPTH(std::int16_t New_BEVELDEPTH) {
    Store(m_bevelDepth, std::move(New_BEVELDEPTH), "BEVELDEPTH", true);
}

// ---- Lifecycle ---------------------------------------------------------------------------

void XpBs::InitProperties() {
    const forms::Ambient ambient = m_surface.GetAmbient();
    m_caption = ambient.displayName;
    m_surface.SetFont(ambient.font);
    m_font = forms::FontObject(ambient.font);
    m_font.SetOwnerNotice([this](std::string_view) { FontChanged(); });
    m_normalPicture = forms::Picture::Empty();
    m_pictureHover = forms::Picture::Empty();
}

void XpBs::ReadProperties(const forms::PropertyBag& bag) {
    const forms::Ambient ambient = m_surface.GetAmbient();

    m_backColor = bag.ReadColor("BackColor", 0x8000000F);
    m_surface.SetBackColor(m_backColor);
    m_foreColor = bag.ReadColor("ForeColor", 0x80000012);
    m_surface.SetForeColor(m_foreColor);

    m_showFocusRect = bag.ReadBool("ShowFocusRect", true);
    m_caption = bag.ReadText("Caption", ambient.displayName);
    m_picturePosition = bag.ReadInt32("PicturePosition", 1);
    m_buttonStyle = bag.ReadInt32("ButtonStyle", 2);
    m_shownPicture = bag.ReadPicture("Picture");
    m_pictureWidth = bag.ReadInt32("PictureWidth", 32);
    m_pictureHeight = bag.ReadInt32("PictureHeight", 32);
    m_pictureSize = bag.ReadInt32("PictureSize", 1);
    m_originalPicSizeW = bag.ReadInt32("OriginalPicSizeW", 32);
    m_originalPicSizeH = bag.ReadInt32("OriginalPicSizeH", 32);

    m_surface.SetFont(bag.ReadFont("Font", ambient.font));
    m_font = forms::FontObject(bag.ReadFont("Font", ambient.font));
    m_font.SetOwnerNotice([this](std::string_view) { FontChanged(); });

    m_pictureHover = bag.ReadPicture("PictureHover");
    m_normalPicture = bag.ReadPicture("Picture");

    SetMouseIcon(bag.ReadPicture("MouseIcon"));
    m_surface.SetEnabled(bag.ReadBool("Enabled", true));
    m_surface.SetMousePointer(bag.ReadInt16("MousePointer", 0));

    m_url = bag.ReadText("URL", "");
    m_xpColorPressed = bag.ReadColor("XPColor_Pressed", 0x80000014);
    m_xpColorHover = bag.ReadColor("XPColor_Hover", 0x80000016);
    m_xpDefaultColors = bag.ReadBool("XPDefaultColors", true);
    m_soundOver = bag.ReadText("SoundOver", ".\\resources\\over.wav");
    m_soundClick = bag.ReadText("SoundClick", ".\\resources\\click.wav");
    m_defCurHand = bag.ReadBool("DefCurHand", false);
    m_xpShowBorderAlways = bag.ReadBool("XPShowBorderAlways", false);
    m_maskColor = bag.ReadColor("MaskColor", 0);
    m_transparentBG = bag.ReadBool("TransparentBG", false);
    m_bevel = bag.ReadInt16("BEVEL", 1);
    m_bevelDepth = bag.ReadInt16("BEVELDEPTH", 8);

    SetAccessKey();
    Resize();
}

void XpBs::WriteProperties(forms::PropertyBag& bag) {
    const forms::Ambient ambient = m_surface.GetAmbient();
    bag.WriteText("Caption", m_caption, ambient.displayName);
    bag.WriteInt32("PicturePosition", m_picturePosition, 1);
    bag.WriteInt32("ButtonStyle", m_buttonStyle, 2);
    bag.WritePicture("Picture", m_shownPicture, nullptr);
    bag.WriteInt32("PictureWidth", m_pictureWidth, 32);
    bag.WriteInt32("PictureHeight", m_pictureHeight, 32);
    bag.WriteInt32("PictureSize", m_pictureSize, 1);
    bag.WriteInt32("OriginalPicSizeW", m_originalPicSizeW, 32);
    bag.WriteInt32("OriginalPicSizeH", m_originalPicSizeH, 32);
    bag.WritePicture("PictureHover", m_pictureHover, nullptr);
    bag.WriteBool("Enabled", m_surface.Enabled(), true);
    bag.WriteFont("Font", m_surface.Font(), ambient.font);
    bag.WritePicture("MouseIcon", m_surface.MouseIcon(), nullptr);
    bag.WriteInt16("MousePointer", m_surface.MousePointer(), 0);
    bag.WriteBool("ShowFocusRect", m_showFocusRect, true);
    bag.WriteText("URL", m_url, "");
    bag.WriteColor("XPColor_Pressed", m_xpColorPressed, 0x80000014);
    bag.WriteColor("XPColor_Hover", m_xpColorHover, 0x80000016);
    bag.WriteBool("XPDefaultColors", m_xpDefaultColors, true);
    bag.WriteColor("BackColor", m_backColor, 0x8000000F);
    bag.WriteColor("ForeColor", m_foreColor, 0x80000012);
    bag.WriteText("SoundOver", m_soundOver, ".\\resources\\over.wav");
    bag.WriteText("SoundClick", m_soundClick, ".\\resources\\click.wav");
    bag.WriteBool("DefCurHand", m_defCurHand, false);
    bag.WriteBool("XPShowBorderAlways", m_xpShowBorderAlways, false);
    bag.WriteColor("MaskColor", m_maskColor, 0);
    bag.WriteBool("TransparentBG", m_transparentBG, false);
    bag.WriteInt16("BEVEL", m_bevel, 1);
    bag.WriteInt16("BEVELDEPTH", m_bevelDepth, 8);
}

void XpBs::AmbientChanged(std::string_view) {
    Refresh();
}

forms::CustomControl::Accessibility XpBs::Describe() const {
    return {Accessibility::Role::PushButton, CaptionText(m_caption), {}};
}

}  // namespace nomvex::controls
