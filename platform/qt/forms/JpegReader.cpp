#include "platform/qt/forms/JpegReader.h"

#include <QtEndian>

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

namespace nomvex::qtui {

namespace {

// libjpeg ends a failed call through error_exit, which must not return: it jumps back into
// Run, where no object with a destructor is alive across the jump (the image is the
// caller's).
struct ErrorJump {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    auto* error = reinterpret_cast<ErrorJump*>(info->err);
    (*info->err->format_message)(info, error->message);
    std::longjmp(error->back, 1);
}

// Warnings (data that breaks off, extra bytes) are not failures, as for Qt's reader; they
// are not printed either.
void Quiet(j_common_ptr) {}

bool StartsAsJpeg(const QByteArray& data) {
    // The start-of-image marker and the marker after it.
    return data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xFF &&
           static_cast<unsigned char>(data[1]) == 0xD8 &&
           static_cast<unsigned char>(data[2]) == 0xFF;
}

// The pixels as QImage::Format_RGB32 keeps them, 0xFFRRGGBB in the machine's order.
constexpr J_COLOR_SPACE kRgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// How a decoding ended; NotOurs for the colour spaces that libjpeg does not turn into RGB
// itself, which are left to Qt's reader.
enum class Outcome { Decoded, Failed, NotOurs };

// Plain data only in this frame from the setjmp on; image was made by the caller.
Outcome Run(const QByteArray& data, QImage& image, ErrorJump& error) {
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JumpBack;
    error.manager.output_message = Quiet;
    if (setjmp(error.back) != 0) {
        jpeg_destroy_decompress(&info);
        return Outcome::Failed;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        jpeg_destroy_decompress(&info);
        return Outcome::NotOurs;
    }
    // Qt's reader at its default quality: the accurate integer transform and smooth
    // upsampling of the colour planes, libjpeg's own defaults.
    info.dct_method = JDCT_ISLOW;
    info.do_fancy_upsampling = TRUE;
    info.out_color_space = kRgb32;
    jpeg_start_decompress(&info);
    image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                   QImage::Format_RGB32);
    if (image.isNull()) {
        std::snprintf(error.message, sizeof error.message, "the image of %ux%u pixels is too large",
                      info.output_width, info.output_height);
        jpeg_destroy_decompress(&info);
        return Outcome::Failed;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return Outcome::Decoded;
}

}  // namespace

std::optional<QImage> JpegReader::Decode(const QByteArray& data, std::string& why) {
    if (!StartsAsJpeg(data)) {
        return std::nullopt;
    }
    QImage image;
    ErrorJump error{};
    switch (Run(data, image, error)) {
        case Outcome::Decoded:
            return image;
        case Outcome::NotOurs:
            return std::nullopt;
        case Outcome::Failed:
            break;
    }
    why = error.message;
    return QImage();
}

}  // namespace nomvex::qtui
