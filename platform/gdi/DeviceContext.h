#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Constants.h"
#include "platform/gdi/DeviceMap.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Handle.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Types.h"

#include <optional>

namespace nomvex::gdi {

// Everything a device context remembers between calls. A default-constructed state has the
// documented defaults of a new context; its null handles stand for the stock defaults (the
// 1 x 1 monochrome bitmap, BLACK_PEN, WHITE_BRUSH, SYSTEM_FONT), filled in when a context is
// made from it.
struct DcState {
    HBITMAP bitmap;
    HPEN pen;
    HBRUSH brush;
    HFONT font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    POINT position{};
    int stretchMode = BLACKONWHITE;
    std::optional<Region> clip;  // logical coordinates; none means the whole bitmap
    // Device pixels per logical pixel: every coordinate, extent and size the calls take is
    // logical and meets the bitmap's device pixels through DeviceMap. 1 is the identity.
    double scale = 1.0;
};

// A device context: a memory context (CreateCompatibleDC), whose bitmap can be changed with
// SelectObject, or a surface context over a bitmap that its owner (the form runtime) keeps.
class DeviceContext final : public GdiObject {
public:
    enum class Type { Memory, Surface };

    DeviceContext(Type type, DcState state);
    ~DeviceContext() override;

    Type GetType() const { return m_type; }
    const DcState& State() const { return m_state; }
    DcState& State() { return m_state; }
    Bitmap& Target() const { return *m_state.bitmap; }
    DeviceMap Map() const {
        return DeviceMap(m_state.scale, Target().LogicalWidth(), Target().LogicalHeight());
    }

    // Selects a bitmap (memory contexts only) and keeps the bitmaps' selection marks right.
    void SetBitmap(HBITMAP bitmap);

private:
    Type m_type;
    DcState m_state;
};

}  // namespace nomvex::gdi
