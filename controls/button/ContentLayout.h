#pragma once

#include "platform/gdi/Types.h"

#include <cstdint>

namespace nomvex::controls {

// Where the picture stands beside the caption, as PicturePosition numbers it. Any other
// number is kept; it places the caption alone and leaves the picture where it was.
enum class PicturePlace : std::int32_t { Above = 0, Left = 1, Right = 2, Below = 3 };

// What places a button's caption and picture: the surface's size, what there is to show,
// the caption's extent as the text function measured it in the content rectangle, and the
// rectangles of the previous paint, which a rectangle with nothing in it keeps.
struct LayoutInput {
    std::int32_t width = 0;  // pixels
    std::int32_t height = 0;
    bool hasPicture = false;
    bool hasCaption = false;
    PicturePlace place = PicturePlace::Left;
    std::int32_t pictureWidth = 0;
    std::int32_t pictureHeight = 0;
    gdi::SIZE caption{};
    gdi::RECT previousCaption{};
    gdi::RECT previousPicture{};
};

// Picture and caption centred as a group in the content rectangle, 4 pixels apart. A group
// larger than the content is centred all the same and reaches past its edges.
struct ContentLayout {
    gdi::RECT outer{};
    gdi::RECT content{};
    gdi::RECT caption{};
    gdi::RECT picture{};
};

// 4 pixels inside each edge; the caption is measured in it.
gdi::RECT ContentRectOf(std::int32_t width, std::int32_t height);

ContentLayout LayOutContent(const LayoutInput& in);

}  // namespace nomvex::controls
