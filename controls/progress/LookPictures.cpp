#include "LookPictures.h"

#include "EmbeddedFiles.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PngReader.h"

#include <cassert>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nomvex::controls {

namespace {

constexpr std::array<std::string_view, LookPictures::kLooks> kHolders{
    "master", "blue", "bluemet", "goldmet", "grmet", "greymet", "orangemet", "redmet"};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> values;  // 0x00RRGGBB, rows top down
};

// The embedded files, decoded on first use. Only pixels are kept here, no layer objects, so
// that every bitmap belongs to the set that made it.
const std::map<std::string, Pixels, std::less<>>& Decoded() {
    static const auto decoded = [] {
        std::map<std::string, Pixels, std::less<>> all;
        for (const EmbeddedFile& file : ProgressPictureFiles()) {
            std::string error;
            const gdi::HBITMAP bitmap =
                gdi::PngReader::Decode(file.bytes.data(), file.bytes.size(), &error);
            // The files were checked when they were committed; one that no longer reads
            // leaves its picture empty, which paints nothing.
            assert(bitmap && "an embedded progress picture does not decode");
            if (!bitmap) {
                continue;
            }
            Pixels pixels{bitmap->Width(), bitmap->Height(), {}};
            for (int y = 0; y < pixels.height; ++y) {
                pixels.values.insert(pixels.values.end(), bitmap->Row(y),
                                     bitmap->Row(y) + pixels.width);
            }
            all.emplace(std::string(file.name), std::move(pixels));
        }
        return all;
    }();
    return decoded;
}

forms::PictureRef Make(std::string_view name) {
    const auto& decoded = Decoded();
    const auto found = decoded.find(name);
    if (found == decoded.end()) {
        return forms::Picture::Empty();
    }
    const Pixels& p = found->second;
    return forms::Picture::FromBitmap(gdi::CreateBitmap(p.width, p.height, 1, 32, p.values.data()),
                                      "progress/" + std::string(name));
}

}  // namespace

LookPictures::LookPictures() {
    for (int look = 0; look < kLooks; ++look) {
        for (int element = 0; element < kElements; ++element) {
            m_looks[look][element] =
                Make(std::string(kHolders[look]) + "-" + std::to_string(element) + ".png");
        }
    }
    m_blank = Make("blank.png");
    m_frame = Make("img.png");
}

std::string_view LookPictures::Holder(int look) {
    return kHolders.at(look);
}

}  // namespace nomvex::controls
