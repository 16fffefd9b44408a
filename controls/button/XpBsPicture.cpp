// XpBs: the picture step. The picture is scaled from its own size to PictureWidth x
// PictureHeight in memory and reaches the surface in one transfer; nothing is kept between
// paints.

#include "XpBs.h"

#include "MaskedBlit.h"
#include "MemoryImage.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace nomvex::controls {

namespace {

// The silhouette a hot style-2 button lays where its picture rests.
constexpr gdi::COLORREF kShadowColor = gdi::RGB(146, 146, 146);
constexpr gdi::COLORREF kWhite = gdi::RGB(255, 255, 255);

}  // namespace

// A hot style-2 button lifts its picture 3 pixels up and left over its grey silhouette; a
// pressed button of another style moves it 1 pixel right and down. A disabled button shows
// the embossed form alone. A picture of a kind that is neither bitmap nor icon keeps its
// place in the layout and draws nothing.
void XpBs::DrawPicture() {
    if (!m_shownPicture) {
        return;
    }
    const bool lifted =
        m_input.pressed == kOff && m_input.mouseOver == kOn && m_buttonStyle == Style::Tinted;
    const std::int32_t offset =
        lifted ? -3 : (m_input.pressed == kOn && m_buttonStyle != Style::Tinted ? 1 : 0);
    const gdi::RECT rest = m_pictureRect;
    const gdi::RECT moved{rest.left + offset, rest.top + offset, rest.right + offset,
                          rest.bottom + offset};
    void (XpBs::*draw)(std::uint8_t, const gdi::RECT&, std::uint8_t) = nullptr;
    switch (m_shownPicture->GetType()) {
        case forms::Picture::Type::Bitmap:
            draw = &XpBs::DrawBitmapPicture;
            break;
        case forms::Picture::Type::Icon:
            draw = &XpBs::DrawIconPicture;
            break;
        default:
            return;
    }
    if (!Enabled()) {
        (this->*draw)(kOff, moved, kOff);
        return;
    }
    if (lifted) {
        (this->*draw)(kOff, rest, kOn);
    }
    (this->*draw)(kOn, moved, kOff);
}

// The bitmap is copied at its own stored size (OriginalPicSizeW x OriginalPicSizeH) into A,
// shrunk or stretched into B by the memory context's default stretch mode, which combines the
// pixels a shrink drops, and only then masked, so that the mask is the scaled image's. Only
// the rectangle's corner places it: the drawn size is always PictureWidth x PictureHeight.
// Nothing is read from outside the picture's bitmap: a stored size larger than it leaves the
// rest of A as it started, and a stored size of nothing draws nothing.
void XpBs::DrawBitmapPicture(std::uint8_t normal, const gdi::RECT& rect, std::uint8_t shadow) {
    const gdi::HBITMAP& bitmap = m_shownPicture->Bitmap();
    const std::int32_t sw = m_originalPicSizeW, sh = m_originalPicSizeH;
    const std::int32_t pw = m_pictureWidth, ph = m_pictureHeight;
    if (!bitmap || sw <= 0 || sh <= 0 || pw <= 0 || ph <= 0) {
        return;
    }
    const auto& dc = m_surface.Dc();
    MemoryImage own(dc, gdi::CreateCompatibleBitmap(dc, sw, sh));    // A
    MemoryImage drawn(dc, gdi::CreateCompatibleBitmap(dc, pw, ph));  // B
    if (!own || !drawn) {
        return;
    }
    if (normal == kOn) {
        gdi::DrawStateA(own.Dc(), nullptr, nullptr, bitmap, 0, 0, 0, 0, 0, gdi::DST_BITMAP);
        gdi::StretchBlt(drawn.Dc(), 0, 0, pw, ph, own.Dc(), 0, 0, sw, sh, gdi::SRCCOPY);
        MaskedBlit(dc, drawn.Dc(), 0, 0, pw, ph, rect.left, rect.top, m_maskColor);
        return;
    }
    // The picture on white, its mask-colour pixels white too; the disabled and shadow forms
    // take every pixel that is not white.
    const MemoryImage picture(dc, bitmap);  // C
    if (!picture) {
        return;
    }
    gdi::SetBkColor(own.Dc(), kWhite);
    const gdi::RECT all{0, 0, sw, sh};
    auto white = gdi::CreateSolidBrush(kWhite);
    gdi::FillRect(own.Dc(), &all, white);
    gdi::DeleteObject(white);
    MaskedBlit(own.Dc(), picture.Dc(), 0, 0, std::min(sw, bitmap->Width()),
               std::min(sh, bitmap->Height()), 0, 0, m_maskColor);
    gdi::StretchBlt(drawn.Dc(), 0, 0, pw, ph, own.Dc(), 0, 0, sw, sh, gdi::SRCCOPY);
    drawn.Deselect();  // drawn from as a bitmap next
    if (shadow == kOn) {
        auto brush = gdi::CreateSolidBrush(kShadowColor);
        gdi::DrawStateA(dc, brush, nullptr, drawn.Bitmap(), 0, rect.left, rect.top, 0, 0,
                        gdi::DSS_MONO | gdi::DST_BITMAP);
        gdi::DeleteObject(brush);
    } else {
        gdi::DrawStateA(dc, nullptr, nullptr, drawn.Bitmap(), 0, rect.left, rect.top, 0, 0,
                        gdi::DSS_DISABLED | gdi::DST_BITMAP);
    }
}

// An icon keeps its own transparency. Drawn plainly by the surface's picture painting; the
// disabled and shadow forms are drawn at the icon's stored size on black, scaled, and copied
// with black left out, so that what the icon did not touch stays out (and so does any black
// pixel of the form itself).
void XpBs::DrawIconPicture(std::uint8_t normal, const gdi::RECT& rect, std::uint8_t shadow) {
    const gdi::HICON& icon = m_shownPicture->Icon();
    const std::int32_t sw = m_originalPicSizeW, sh = m_originalPicSizeH;
    const std::int32_t pw = m_pictureWidth, ph = m_pictureHeight;
    if (!icon || sw <= 0 || sh <= 0) {
        return;
    }
    const std::int32_t width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (normal == kOn) {
        m_surface.PaintPicture(m_shownPicture, static_cast<float>(rect.left),
                               static_cast<float>(rect.top), static_cast<float>(width),
                               static_cast<float>(height), 0, 0, static_cast<float>(sw),
                               static_cast<float>(sh));
        return;
    }
    if (pw <= 0 || ph <= 0) {
        return;
    }
    const auto& dc = m_surface.Dc();
    MemoryImage own(dc, gdi::CreateCompatibleBitmap(dc, sw, sh));    // A, black
    MemoryImage drawn(dc, gdi::CreateCompatibleBitmap(dc, pw, ph));  // B
    if (!own || !drawn) {
        return;
    }
    if (shadow == kOn) {
        auto brush = gdi::CreateSolidBrush(kShadowColor);
        gdi::DrawStateA(own.Dc(), brush, nullptr, icon, 0, 0, 0, 0, 0,
                        gdi::DSS_MONO | gdi::DST_ICON);
        gdi::DeleteObject(brush);
    } else {
        gdi::DrawStateA(own.Dc(), nullptr, nullptr, icon, 0, 0, 0, 0, 0,
                        gdi::DSS_DISABLED | gdi::DST_ICON);
    }
    gdi::StretchBlt(drawn.Dc(), 0, 0, width, height, own.Dc(), 0, 0, sw, sh, gdi::SRCCOPY);
    MaskedBlit(dc, drawn.Dc(), 0, 0, pw, ph, rect.left, rect.top, gdi::RGB(0, 0, 0));
}

}  // namespace nomvex::controls
