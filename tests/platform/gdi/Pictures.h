#pragma once

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nomvex::gdi::test {

// Small bitmaps written as text, one character per pixel, through a legend of colours.
using Legend = std::vector<std::pair<char, COLORREF>>;

// A memory context holding a new colour bitmap filled with one colour.
struct Canvas {
    HDC dc;
    HBITMAP bitmap;
};
Canvas MakeCanvas(int width, int height, COLORREF fill = RGB(255, 255, 255));

// Rows separated by line breaks; blank lines and indentation are ignored, so that pictures
// can be written as indented raw strings.
HBITMAP BitmapFromPicture(std::string_view picture, const Legend& legend,
                          PixelFormat format = PixelFormat::Color32);
// Monochrome bitmaps use '0' and '1'; colours missing from the legend show as '?'.
std::string PictureOf(const Bitmap& bitmap, const Legend& legend);

// Compares with a picture; on a mismatch it shows both and writes the bitmap as a PNG file.
::testing::AssertionResult LooksLike(const Bitmap& bitmap, const Legend& legend,
                                     std::string_view expected);

}  // namespace nomvex::gdi::test
