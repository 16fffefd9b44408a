#pragma once

#include "platform/gdi/Handle.h"

namespace nomvex::controls {

// A memory device context with a bitmap selected in it, made for one drawing operation: a
// bitmap of its own, or one that a picture keeps, to be read from. The bitmap is deselected
// when the image goes (or earlier, by Deselect, so that it can be drawn from as a bitmap),
// and both are released with the last handle to them.
class MemoryImage {
public:
    // A context compatible with like, holding bitmap; empty when bitmap is null or cannot be
    // selected (one held by another context).
    MemoryImage(const gdi::HDC& like, gdi::HBITMAP bitmap);
    ~MemoryImage();
    MemoryImage(const MemoryImage&) = delete;
    MemoryImage& operator=(const MemoryImage&) = delete;

    explicit operator bool() const { return m_selected; }
    const gdi::HDC& Dc() const { return m_dc; }
    const gdi::HBITMAP& Bitmap() const { return m_bitmap; }
    // Gives the context its first bitmap back.
    void Deselect();

private:
    gdi::HDC m_dc;
    gdi::HBITMAP m_bitmap;
    gdi::HBITMAP m_previous;
    bool m_selected = false;
};

}  // namespace nomvex::controls
