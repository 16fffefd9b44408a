/*
 * Works out, from sizes alone, where a button's caption and picture go. LayOutContent takes the
 * content rectangle from ContentRectOf, starts from the previous rectangles and centres what there
 * is to show. It keeps no state: the caller passes the last rectangles in and takes the new ones
 * out.
 */
#include "ContentLayout.h"

namespace nomvex::controls {

namespace {

gdi::RECT Sized(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
    return {left, top, left + width, top + height};
}

}  // namespace

gdi::RECT ContentRectOf(std::int32_t width, std::int32_t height) {
    const gdi::RECT outer{0, 0, width - 1, height - 1};
    // The outer right and bottom already stand one pixel in, so 3 more makes 4: a width of 100
    // gives 4 to 96, 92 pixels.
    return {outer.left + 4, outer.top + 4, outer.right - 3, outer.bottom - 3};
}

// Every division truncates toward zero, so a group wider than the content starts half its
// excess, rounded toward zero, left of the content's edge.
ContentLayout LayOutContent(const LayoutInput& in) {
    ContentLayout out;
    out.outer = {0, 0, in.width - 1, in.height - 1};
    out.content = ContentRectOf(in.width, in.height);
    out.caption = in.previousCaption;
    out.picture = in.previousPicture;
    const std::int32_t cl = out.content.left, ct = out.content.top;
    const std::int32_t cw = out.content.right - cl, ch = out.content.bottom - ct;
    const std::int32_t pw = in.pictureWidth, ph = in.pictureHeight;
    const std::int32_t tw = in.caption.cx, th = in.caption.cy;

    if (in.hasPicture && !in.hasCaption) {
        out.picture = Sized((cw - pw) / 2 + cl, (ch - ph) / 2 + ct, pw, ph);
        return out;
    }
    out.caption = Sized(cl + (cw - tw) / 2, ct + (ch - th) / 2, tw, th);
    if (!in.hasPicture) {
        return out;
    }
    switch (in.place) {
        case PicturePlace::Above:
            out.picture = Sized((cw - pw) / 2 + cl, (ch - (ph + 4 + th)) / 2 + ct, pw, ph);
            out.caption = Sized((cw - tw) / 2 + cl, out.picture.bottom + 4, tw, th);
            break;
        case PicturePlace::Left:
            // With 92 pixels of content starting at 4, a picture 32 wide and a caption 40 wide,
            // the group takes 76: the picture spans 12 to 44 and the caption 48 to 88, leaving 8
            // pixels on either side.
            out.picture = Sized((cw - (pw + 4 + tw)) / 2 + cl, (ch - ph) / 2 + ct, pw, ph);
            out.caption = Sized(out.picture.right + 4, (ch - th) / 2 + ct, tw, th);
            break;
        case PicturePlace::Right:
            out.caption = Sized((cw - (pw + 4 + tw)) / 2 + cl, (ch - th) / 2 + ct, tw, th);
            out.picture = Sized(out.caption.right + 4, (ch - ph) / 2 + ct, pw, ph);
            break;
        case PicturePlace::Below:
            out.caption = Sized((cw - tw) / 2 + cl, (ch - (ph + 4 + th)) / 2 + ct, tw, th);
            out.picture = Sized((cw - pw) / 2 + cl, out.caption.bottom + 4, pw, ph);
            break;
    }
    return out;
}

}  // namespace nomvex::controls
