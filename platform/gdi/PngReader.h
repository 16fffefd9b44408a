#pragma once

#include "platform/gdi/Handle.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace nomvex::gdi {

// PNG images as 32-bit colour bitmaps, read through libpng. A pixel that is not opaque is
// laid over white, as a picture without a mask shows it.
class PngReader {
public:
    // Null, with the reason in *error when given, for data that is no whole PNG image or whose
    // sides are above Bitmap::kMaxSide.
    static HBITMAP Decode(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
    // The same for a file; a file that cannot be read names itself in the reason.
    static HBITMAP Read(const std::string& path, std::string* error = nullptr);
};

}  // namespace nomvex::gdi
