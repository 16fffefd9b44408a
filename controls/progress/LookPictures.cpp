#include "LookPictures.h"

#include "EmbeddedFiles.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PngReader.h"

#include <cassert>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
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

// An embedded file's pixels, decoded when it is first asked for: a bar shows one look, and
// the other looks' files need not cost their decoding. Only pixels are kept here, no layer
// objects, so that every bitmap belongs to the set that made it. Null for no such file.
const Pixels* Decoded(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::optional<Pixels>, std::less<>> decoded;
    std::lock_guard lock(mutex);
    if (const auto known = decoded.find(name); known != decoded.end()) {
        return known->second ? &*known->second : nullptr;
    }
    std::optional<Pixels> pixels;
    for (const EmbeddedFile& file : ProgressPictureFiles()) {
        if (file.name != name) {
            continue;
        }
        std::string error;
        const gdi::HBITMAP bitmap =
            gdi::PngReader::Decode(file.bytes.data(), file.bytes.size(), &error);
        // The files were checked when they were committed; one that no longer reads leaves
        // its picture empty, which paints nothing.
        assert(bitmap && "an embedded progress picture does not decode");
        if (bitmap) {
            pixels.emplace(Pixels{bitmap->Width(), bitmap->Height(), {}});
            for (int y = 0; y < pixels->height; ++y) {
                pixels->values.insert(pixels->values.end(), bitmap->Row(y),
                                      bitmap->Row(y) + pixels->width);
            }
        }
        break;
    }
    const auto kept = decoded.emplace(std::string(name), std::move(pixels)).first;
    return kept->second ? &*kept->second : nullptr;
}

gdi::HBITMAP BitmapOf(const Pixels& p) {
    return gdi::CreateBitmap(p.width, p.height, 1, 32, p.values.data());
}

// The picture with its larger bitmap, the file of the same name with "@2x" before ".png".
forms::PictureRef Make(std::string_view name) {
    const Pixels* p = Decoded(name);
    if (!p) {
        return forms::Picture::Empty();
    }
    std::string largerName(name);
    largerName.insert(largerName.size() - 4, "@2x");
    const Pixels* larger = Decoded(largerName);
    return forms::Picture::FromBitmaps(BitmapOf(*p), larger ? BitmapOf(*larger) : nullptr,
                                       "progress/" + std::string(name));
}

}  // namespace

LookPictures::LookPictures() : m_blank(Make("blank.png")), m_frame(Make("img.png")) {}

const forms::PictureRef& LookPictures::Element(int look, int element) const {
    forms::PictureRef& picture = m_looks.at(look).at(element);
    if (!picture) {
        picture = Make(std::string(kHolders[look]) + "-" + std::to_string(element) + ".png");
    }
    return picture;
}

std::string_view LookPictures::Holder(int look) {
    return kHolders.at(look);
}

}  // namespace nomvex::controls
