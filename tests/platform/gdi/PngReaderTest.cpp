/*
 * Checks PngReader against images made by PngWriter. One test encodes a bitmap with a shape,
 * decodes it and compares size and pixels. The other hands over foreign, truncated, empty and
 * missing input and expects a false result, in most cases together with a message.
 */
#include "platform/gdi/PngReader.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PngWriter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace nomvex::gdi {
namespace {

TEST(PngReader, ReadsWhatTheWriterWroteAndLaysClearPixelsOverWhite) {
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 32, nullptr);
    bitmap->SetColorAt(0, 0, RGB(10, 20, 30));
    bitmap->SetColorAt(2, 1, RGB(200, 100, 50));
    // The whole 3 x 2 area without the single pixel (1, 0).
    const Region shape =
        Region::Combine(Region(RECT{0, 0, 3, 2}), Region(RECT{1, 0, 2, 1}), RGN_DIFF);
    const std::vector<std::uint8_t> png = PngWriter::Encode(*bitmap, &shape);
    std::string error;
    const HBITMAP read = PngReader::Decode(png.data(), png.size(), &error);
    // Fatal, because the lines below dereference the result.
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->Width(), 3);
    ASSERT_EQ(read->Height(), 2);
    EXPECT_FALSE(read->IsMonochrome());
    EXPECT_EQ(read->ColorAt(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(read->ColorAt(2, 1), RGB(200, 100, 50));
    // This pixel was never set but lies inside the shape, so it comes back as the black of a new
    // bitmap and not as white.
    EXPECT_EQ(read->ColorAt(0, 1), RGB(0, 0, 0));
    EXPECT_EQ(read->ColorAt(1, 0), RGB(255, 255, 255));  // outside the shape: clear
}

TEST(PngReader, RefusesWhatIsNoWholeImageAndSaysWhy) {
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    const std::vector<std::uint8_t> png = PngWriter::Encode(*bitmap);
    const std::vector<std::uint8_t> text{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    std::string error;
    EXPECT_FALSE(PngReader::Decode(text.data(), text.size(), &error));
    EXPECT_FALSE(error.empty());
    // Emptied so that the next check proves that the second call wrote a message of its own.
    error.clear();
    EXPECT_FALSE(PngReader::Decode(png.data(), png.size() / 2, &error));  // cut short
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(PngReader::Decode(nullptr, 0, &error));

    test::TempFolder dir;
    const std::string path = dir.PathOf("cut.png");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Read opens it. Forty bytes cover the 8-byte PNG signature and the 25-byte header
    // chunk and stop within the chunk after them.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(40));
    EXPECT_FALSE(PngReader::Read(path, &error));
    // Errors from Read name the file, here and for the missing one below.
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_FALSE(PngReader::Read(dir.PathOf("missing.png"), &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}

}  // namespace
}  // namespace nomvex::gdi
