/*
 * Checks PngWriter by decoding its output with libpng directly, so that a mistake shared by writer
 * and reader cannot hide. DecodeRgba supplies the plain pixel bytes for the test of colours and
 * transparency. The file test compares what Write put on disk with what Encode returns, then tries
 * a folder that does not exist.
 */
#include "platform/gdi/PngWriter.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace nomvex::gdi {
namespace {

// Uses libpng's simplified interface in two steps: the first reads the header, the second converts
// the pixels. On failure the result is empty and w and h keep their old values.
std::vector<std::uint8_t> DecodeRgba(const std::vector<std::uint8_t>& png, int* w, int* h) {
    png_image image;
    // libpng wants the structure zeroed and the version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        return {};
    }
    // Has to be chosen before PNG_IMAGE_SIZE, which derives the bytes per pixel from it: 3 x 2
    // pixels in RGBA take 24 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which the offsets used in the test rely on.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        return {};
    }
    *w = static_cast<int>(image.width);
    *h = static_cast<int>(image.height);
    return rgba;
}

TEST(PngWriter, KeepsColoursAndMakesPixelsOutsideTheShapeTransparent) {
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
    bitmap->SetColorAt(0, 0, RGB(10, 20, 30));
    bitmap->SetColorAt(2, 1, RGB(200, 100, 50));
    const Region shape =
        Region::Combine(Region(RECT{0, 0, 3, 2}), Region(RECT{1, 0, 2, 1}), RGN_DIFF);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> rgba = DecodeRgba(PngWriter::Encode(*bitmap, &shape), &w, &h);
    // Also stops the test when decoding failed, before the empty vector is indexed.
    ASSERT_EQ(rgba.size(), 3u * 2u * 4u);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    const std::uint8_t first[] = {10, 20, 30, 255};
    EXPECT_EQ(0, std::memcmp(rgba.data(), first, 4));
    // Pixel 1 starts at byte 4, and its alpha is three bytes further, at 7.
    EXPECT_EQ(rgba[4 * 1 + 3], 0);  // (1, 0) is cut out
    const std::uint8_t last[] = {200, 100, 50, 255};
    // Pixel (2, 1) has index 1 * 3 + 2 = 5, so its four bytes start at 20.
    EXPECT_EQ(0, std::memcmp(rgba.data() + 4 * 5, last, 4));

    // In a monochrome bitmap value 0 is written as black and 1 as white. Bytes 0 and 4 are the red
    // components of the two pixels.
    HBITMAP mono = CreateBitmap(2, 1, 1, 1, nullptr);
    mono->SetValue(1, 0, 1);
    const std::vector<std::uint8_t> bw = DecodeRgba(PngWriter::Encode(*mono), &w, &h);
    ASSERT_EQ(bw.size(), 8u);
    EXPECT_EQ(bw[0], 0);
    EXPECT_EQ(bw[4], 255);
}

TEST(PngWriter, WritesAFileOrSaysWhyNot) {
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    const std::string path = ::testing::TempDir() + "nomvex-png-writer-test.png";
    std::string error;
    ASSERT_TRUE(PngWriter::Write(path, *bitmap, nullptr, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Encoding the same bitmap a second time has to give identical bytes, so the output must not
    // vary between calls.
    EXPECT_EQ(bytes, PngWriter::Encode(*bitmap));
    std::remove(path.c_str());

    // The folder is missing, so the file cannot be created, and the message has to name the path.
    EXPECT_FALSE(PngWriter::Write("/nonexistent-folder/x.png", *bitmap, nullptr, &error));
    EXPECT_NE(error.find("/nonexistent-folder/x.png"), std::string::npos);
}

}  // namespace
}  // namespace nomvex::gdi
