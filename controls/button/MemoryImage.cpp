/*
 * Pairs a memory context with one selected bitmap and undoes the selection on destruction.
 */
#include "MemoryImage.h"

#include "platform/gdi/Gdi.h"

namespace nomvex::controls {

MemoryImage::MemoryImage(const gdi::HDC& like, gdi::HBITMAP bitmap)
    : m_dc(gdi::CreateCompatibleDC(like)), m_bitmap(std::move(bitmap)) {
    if (m_dc && m_bitmap) {
        m_previous = gdi::SelectObject(m_dc, m_bitmap);
        m_selected = m_previous != nullptr;
    }
}

MemoryImage::~MemoryImage() {
    // GDI does not delete a bitmap while it is selected, so deselection precedes both deletions.
    Deselect();
    gdi::DeleteDC(m_dc);
    gdi::DeleteObject(m_bitmap);
}

void MemoryImage::Deselect() {
    if (m_previous) {
        gdi::SelectObject(m_dc, m_previous);
        m_previous = nullptr;
    }
}

}  // namespace nomvex::controls
