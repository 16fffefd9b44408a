/*
 * Expands a bitmap to RGBA, has libpng encode it in memory and then stores the result in a file.
 * Encoding finishes before the file is opened, so a failure there leaves an existing file
 * untouched.
 */
#include "platform/gdi/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace nomvex::gdi {

namespace {

// Emits four bytes per pixel, row by row without padding. Alpha is 0 only where a shape is given
// and does not contain the pixel.
std::vector<std::uint8_t> ToRgba(const Bitmap& bitmap, const Region* shape) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height() * 4);
    std::uint8_t* p = rgba.data();
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) {
            const COLORREF c = bitmap.ColorAt(x, y);
            *p++ = static_cast<std::uint8_t>(GetRValue(c));
            *p++ = static_cast<std::uint8_t>(GetGValue(c));
            *p++ = static_cast<std::uint8_t>(GetBValue(c));
            *p++ = shape && !shape->Contains(x, y) ? 0 : 255;
        }
    }
    return rgba;
}

png_image ImageOf(const Bitmap& bitmap) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.Width());
    image.height = static_cast<png_uint_32>(bitmap.Height());
    image.format = PNG_FORMAT_RGBA;
    return image;
}

}  // namespace

std::vector<std::uint8_t> PngWriter::Encode(const Bitmap& bitmap, const Region* shape) {
    const std::vector<std::uint8_t> rgba = ToRgba(bitmap, shape);
    png_image image = ImageOf(bitmap);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    std::vector<std::uint8_t> out(size);
    // The description is built anew so that the second pass starts from the same state as the
    // first.
    image = ImageOf(bitmap);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    // size now holds the bytes actually written.
    out.resize(size);
    return out;
}

bool PngWriter::Write(const std::string& path, const Bitmap& bitmap, const Region* shape,
                      std::string* error) {
    const std::vector<std::uint8_t> png = Encode(bitmap, shape);
    // An empty result is how Encode reports failure.
    if (png.empty()) {
        if (error) {
            *error = "the image could not be encoded";
        }
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wbe");
    if (!file) {
        if (error) {
            *error = path + ": " + std::strerror(errno);
        }
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here. The file
    // is closed even after a short write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        if (error) {
            *error = path + ": the file could not be written";
        }
        // A partly written file is removed rather than left looking like an image.
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace nomvex::gdi
