#include "MaskedBlit.h"

#include "MemoryImage.h"
#include "platform/gdi/Gdi.h"

namespace nomvex::controls {

// The colour contexts' defaults turn the monochrome masks into colour on the way: 1 becomes
// their background colour (white), 0 their text colour (black).
void MaskedBlit(const gdi::HDC& destination, const gdi::HDC& source, int xSource, int ySource,
                int width, int height, int xDest, int yDest, gdi::COLORREF transparent) {
    if (width <= 0 || height <= 0) {
        return;
    }
    // The mask M is 1 where the source is transparent; N is its inverse.
    MemoryImage mask(destination, gdi::CreateBitmap(width, height, 1, 1, nullptr));
    MemoryImage inverse(destination, gdi::CreateBitmap(width, height, 1, 1, nullptr));
    // K: the background, then the result; F: the source's opaque part.
    MemoryImage back(destination, gdi::CreateCompatibleBitmap(destination, width, height));
    MemoryImage fore(destination, gdi::CreateCompatibleBitmap(destination, width, height));
    if (!mask || !inverse || !back || !fore) {
        return;
    }
    const gdi::COLORREF kept = gdi::SetBkColor(source, transparent);
    gdi::BitBlt(mask.Dc(), 0, 0, width, height, source, xSource, ySource, gdi::SRCCOPY);
    gdi::SetBkColor(source, kept);
    gdi::BitBlt(inverse.Dc(), 0, 0, width, height, mask.Dc(), 0, 0, gdi::NOTSRCCOPY);

    gdi::BitBlt(back.Dc(), 0, 0, width, height, destination, xDest, yDest, gdi::SRCCOPY);
    gdi::BitBlt(back.Dc(), 0, 0, width, height, mask.Dc(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(fore.Dc(), 0, 0, width, height, source, xSource, ySource, gdi::SRCCOPY);
    gdi::BitBlt(fore.Dc(), 0, 0, width, height, inverse.Dc(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(back.Dc(), 0, 0, width, height, fore.Dc(), 0, 0, gdi::SRCINVERT);

    gdi::BitBlt(destination, xDest, yDest, width, height, back.Dc(), 0, 0, gdi::SRCCOPY);
}

}  // namespace nomvex::controls
