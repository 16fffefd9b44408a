#pragma once

#include "platform/gdi/Handle.h"

namespace nomvex::controls {

// A memory device context with a bitmap of its own selected in it, made for one drawing
// operation. The bitmap is deselected when the image goes (or earlier, by Deselect, so that
// it can be drawn from as a bitmap), and both are released with the last handle to them.
class MemoryImage {
public:
    // A context compatible with like, holding bitmap; empty when bitmap is null.
    MemoryImage(const gdi::HDC& like, gdi::HBITMAP bitmap);
    ~MemoryImage();
    MemoryImage(const MemoryImage&) = delete;
    MemoryImage& operator=(const MemoryImage&) = delete;

    explicit operator bool() const { return m_dc && m_bitmap; }
    const gdi::HDC& Dc() const { return m_dc; }
    const gdi::HBITMAP& Bitmap() const { return m_bitmap; }
    // Gives the context its first bitmap back.
    void Deselect();

private:
    gdi::HDC m_dc;
    gdi::HBITMAP m_bitmap;
    gdi::HBITMAP m_previous;
};

}  // namespace nomvex::controls
