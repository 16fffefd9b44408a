/*
 * Turns small text pictures into bitmaps and bitmaps back into text, so that tests can state
 * expected pixels as drawings. RowsOf brings a picture into a plain form, and both
 * BitmapFromPicture and LooksLike start from it. LooksLike joins those rows again, renders the
 * actual bitmap with PictureOf and compares the two strings. On a mismatch it also saves the
 * bitmap as a PNG file in the test's temporary folder.
 */
#include "Pictures.h"

#include "platform/gdi/PngWriter.h"

#include <atomic>
#include <sstream>

namespace nomvex::gdi::test {

namespace {

// Spaces and tabs are cut from both ends of a line and lines of nothing else are dropped, so
// neither can serve as a pixel character at the edge of a row.
std::vector<std::string> RowsOf(std::string_view picture) {
    std::vector<std::string> rows;
    std::istringstream in{std::string(picture)};
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos) {
            continue;
        }
        const auto last = line.find_last_not_of(" \t");
        // For "  ab " first is 2 and last is 3, which gives a length of 2.
        rows.push_back(line.substr(first, last - first + 1));
    }
    return rows;
}

// Ends every row with a line break, the last included, because PictureOf does the same and
// LooksLike compares the strings whole.
std::string Joined(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& r : rows) {
        out += r + "\n";
    }
    return out;
}

}  // namespace

Canvas MakeCanvas(int width, int height, COLORREF fill) {
    Canvas c;
    c.dc = CreateCompatibleDC(nullptr);
    c.bitmap = CreateBitmap(width, height, 1, 32, nullptr);
    SelectObject(c.dc, c.bitmap);
    // Fill takes a stored pixel value, so the colour goes through ValueFor first.
    c.bitmap->Fill(c.bitmap->ValueFor(fill));
    return c;
}

HBITMAP BitmapFromPicture(std::string_view picture, const Legend& legend, PixelFormat format) {
    // The first row sets the width. A picture without rows makes at(0) throw std::out_of_range.
    const std::vector<std::string> rows = RowsOf(picture);
    HBITMAP bitmap =
        CreateBitmap(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()), 1,
                     format == PixelFormat::Monochrome ? 1 : 32, nullptr);
    for (int y = 0; y < bitmap->Height(); ++y) {
        for (int x = 0; x < bitmap->Width(); ++x) {
            // A row shorter than the first throws here; characters beyond the first row's length
            // are not looked at.
            const char ch = rows[y].at(x);
            if (format == PixelFormat::Monochrome) {
                bitmap->SetValue(x, y, ch == '1' ? 1 : 0);
                continue;
            }
            bool found = false;
            // The loop runs on after a match, so if a key is listed twice its last colour stays.
            for (const auto& [key, color] : legend) {
                if (key == ch) {
                    bitmap->SetColorAt(x, y, color);
                    found = true;
                }
            }
            // The expectation is not fatal: the test is marked as failed, and the remaining pixels
            // are still set.
            EXPECT_TRUE(found) << "no colour for '" << ch << "'";
        }
    }
    return bitmap;
}

std::string PictureOf(const Bitmap& bitmap, const Legend& legend) {
    std::string out;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            if (bitmap.IsMonochrome()) {
                out += bitmap.Value(x, y) ? '1' : '0';
                continue;
            }
            char ch = '?';
            for (const auto& [key, color] : legend) {
                if (color == bitmap.ColorAt(x, y)) {
                    ch = key;
                    // The first entry with the colour wins. If two keys share a colour, an
                    // expected picture has to use the earlier one.
                    break;
                }
            }
            out += ch;
        }
        out += '\n';
    }
    return out;
}

::testing::AssertionResult LooksLike(const Bitmap& bitmap, const Legend& legend,
                                     std::string_view expected) {
    const std::string want = Joined(RowsOf(expected));
    const std::string got = PictureOf(bitmap, legend);
    if (got == want) {
        return ::testing::AssertionSuccess();
    }
    // Numbers the files, so that several mismatches within one test do not overwrite each other's
    // picture.
    static std::atomic<int> serial{0};
    // GoogleTest returns null here when no test is running; the file name then uses "picture".
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = ::testing::TempDir() + "gdi-" + (info ? info->name() : "picture") +
                             "-" + std::to_string(serial++) + ".png";
    std::string error;
    // A failed write changes only the end of the message, which then carries the error instead of
    // the path.
    const bool saved = PngWriter::Write(path, bitmap, nullptr, &error);
    return ::testing::AssertionFailure() << "\nexpected:\n"
                                         << want << "actual:\n"
                                         << got << (saved ? "written to " + path : error);
}

}  // namespace nomvex::gdi::test
