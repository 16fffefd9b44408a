/*
 * Completes a context's state and keeps its bitmap, selection mark and scale in step. The
 * constructor and later selections both go through SetBitmap, and the destructor clears the mark.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/StockObjects.h"

#include <utility>

namespace nomvex::gdi {

DeviceContext::DeviceContext(Type type, DcState state)
    : GdiObject(ObjectKind::DeviceContext), m_type(type), m_state(std::move(state)) {
    if (!m_state.pen) {
        m_state.pen = HandleCast<Pen>(GetStockObject(BLACK_PEN));
    }
    if (!m_state.brush) {
        m_state.brush = HandleCast<Brush>(GetStockObject(WHITE_BRUSH));
    }
    if (!m_state.font) {
        m_state.font = HandleCast<Font>(GetStockObject(SYSTEM_FONT));
    }
    // Emptied first, so SetBitmap handles the initial bitmap as a new selection with no earlier
    // one to unmark.
    HBITMAP bitmap = std::move(m_state.bitmap);
    m_state.bitmap = nullptr;
    SetBitmap(bitmap ? std::move(bitmap) : StockBitmap());
}

DeviceContext::~DeviceContext() {
    if (m_state.bitmap && m_state.bitmap->SelectedInto() == this) {
        m_state.bitmap->SetSelectedInto(nullptr);
    }
}

// The bitmap must not be null. A memory context takes its scale from the bitmap; a surface context
// imposes its own on it.
void DeviceContext::SetBitmap(HBITMAP bitmap) {
    if (m_state.bitmap && m_state.bitmap->SelectedInto() == this) {
        m_state.bitmap->SetSelectedInto(nullptr);
    }
    m_state.bitmap = std::move(bitmap);
    if (!m_state.bitmap->IsStock()) {
        m_state.bitmap->SetSelectedInto(this);
        if (m_type == Type::Memory) {
            m_state.scale = m_state.bitmap->Scale();
        } else {
            m_state.bitmap->SetScale(m_state.scale);
        }
    }
}

}  // namespace nomvex::gdi
