#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Region.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nomvex::gdi {

// Bitmaps as PNG images with an alpha channel: pixels outside shape (a window region, in the
// bitmap's coordinates) are fully transparent, all others opaque. Monochrome bitmaps are
// written black and white.
class PngWriter {
public:
    // Empty when libpng fails.
    static std::vector<std::uint8_t> Encode(const Bitmap& bitmap, const Region* shape = nullptr);
    // False, with the reason in *error when given, when the file cannot be written.
    static bool Write(const std::string& path, const Bitmap& bitmap, const Region* shape = nullptr,
                      std::string* error = nullptr);
};

}  // namespace nomvex::gdi
