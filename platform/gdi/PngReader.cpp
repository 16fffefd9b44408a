/*
 * Turns PNG data into a 32-bit bitmap in two libpng steps: the header is read and its size
 * checked, then the pixels are expanded to RGBA and laid over white. Reading a file loads it whole
 * and hands the bytes to the same decoder.
 */
#include "platform/gdi/PngReader.h"

#include "platform/gdi/Bitmap.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace nomvex::gdi {

namespace {

void Fail(std::string* error, const std::string& why) {
    if (error) {
        *error = why;
    }
}

// A channel laid over white by its alpha, rounded to the nearest.
std::uint32_t OverWhite(std::uint32_t channel, std::uint32_t alpha) {
    // Adding 127 before dividing by 255 rounds to the nearest: channel 0 at alpha 128 gives (32385
    // + 127) / 255 = 127.
    return (channel * alpha + 255u * (255u - alpha) + 127u) / 255u;
}

}  // namespace

HBITMAP PngReader::Decode(const std::uint8_t* data, std::size_t size, std::string* error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // libpng checks the version field, so it is set first. For null data libpng is not called and
    // the zeroed message stays empty.
    if (!data || !png_image_begin_read_from_memory(&image, data, size)) {
        Fail(error, std::string("not a PNG image: ") + image.message);
        png_image_free(&image);
        return nullptr;
    }
    // The header alone states the size, so it is checked before memory is allocated for the
    // pixels.
    if (image.width == 0 || image.height == 0 || image.width > Bitmap::kMaxSide ||
        image.height > Bitmap::kMaxSide) {
        Fail(error, "the image's size " + std::to_string(image.width) + " x " +
                        std::to_string(image.height) + " is not that of a bitmap");
        png_image_free(&image);
        return nullptr;
    }
    // The format must be chosen before PNG_IMAGE_SIZE, which derives the buffer's four bytes per
    // pixel from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        Fail(error, std::string("the PNG image cannot be read: ") + image.message);
        png_image_free(&image);
        return nullptr;
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    auto bitmap = MakeHandle<Bitmap>(width, height, PixelFormat::Color32);
    const std::uint8_t* p = rgba.data();
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = bitmap->Row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            const std::uint32_t a = p[3];
            // Red goes to bits 16 to 23, green to 8 to 15 and blue to the lowest eight; the top
            // byte stays 0.
            row[x] = (OverWhite(p[0], a) << 16) | (OverWhite(p[1], a) << 8) | OverWhite(p[2], a);
        }
    }
    return bitmap;
}

HBITMAP PngReader::Read(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, path + ": the file cannot be opened");
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    if (in.bad()) {
        Fail(error, path + ": the file cannot be read");
        return nullptr;
    }
    // The reason is collected locally so that the path can be put in front of it.
    std::string why;
    HBITMAP bitmap = Decode(bytes.data(), bytes.size(), &why);
    if (!bitmap) {
        Fail(error, path + ": " + why);
    }
    return bitmap;
}

}  // namespace nomvex::gdi
