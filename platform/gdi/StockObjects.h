#pragma once

#include "platform/gdi/Handle.h"

namespace nomvex::gdi {

// The stock objects: made once, shared by every context, never counted and never deleted.
// An index that is not a stock object gives a null handle.
HGDIOBJ GetStockObject(int index);

// The 1 x 1 monochrome bitmap that a new memory context holds.
const HBITMAP& StockBitmap();

}  // namespace nomvex::gdi
