#pragma once

#include "platform/gdi/Handle.h"
#include "platform/gdi/Types.h"

namespace nomvex::controls {

// Copies the source area (xSource, ySource, width x height) onto the destination at
// (xDest, yDest), leaving out the source's pixels of the transparent colour, which is used as
// it is (not as a system colour). The image is composed in memory from a mask and reaches the
// destination in one transfer. The source's background colour is restored; nothing else of
// either context changes.
void MaskedBlit(const gdi::HDC& destination, const gdi::HDC& source, int xSource, int ySource,
                int width, int height, int xDest, int yDest, gdi::COLORREF transparent);

}  // namespace nomvex::controls
