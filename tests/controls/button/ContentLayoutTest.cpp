#include "controls/button/ContentLayout.h"

#include <gtest/gtest.h>

namespace nomvex::controls {
namespace {

using gdi::RECT;

// What the previous paint left, to show which rectangle is kept.
constexpr RECT kOldCaption{1, 2, 3, 4};
constexpr RECT kOldPicture{5, 6, 7, 8};

struct Case {
    const char* name;
    int w, h;
    bool picture, caption;
    int place;
    int pw, ph;
    gdi::SIZE text;
    RECT expectCaption, expectPicture;
};

// Worked out by hand: content = (4, 4, w - 4, h - 4), cw and ch its width and height; the
// group is centred with divisions truncated toward zero and a gap of 4.
const Case kCases[] = {
    // cw 73, ch 17: left 4 + 43 / 2 = 25, top 4 + 4 / 2 = 6.
    {"caption alone", 81, 25, false, true, 1, 16, 16, {30, 13}, {25, 6, 55, 19}, kOldPicture},
    // A group of 16 + 4 + 30 = 50: the picture at 4 + 23 / 2 = 15, the caption 4 after it.
    {"picture left", 81, 25, true, true, 1, 16, 16, {30, 13}, {35, 6, 65, 19}, {15, 4, 31, 20}},
    {"picture right", 81, 25, true, true, 2, 16, 16, {30, 13}, {15, 6, 45, 19}, {49, 4, 65, 20}},
    // cw = ch = 67; a column of 32 + 4 + 13 = 49 starts at 4 + 18 / 2 = 13.
    {"picture above", 75, 75, true, true, 0, 32, 32, {40, 13}, {17, 49, 57, 62}, {21, 13, 53, 45}},
    {"picture below", 75, 75, true, true, 3, 32, 32, {40, 13}, {17, 13, 57, 26}, {21, 30, 53, 62}},
    // The picture alone: 4 + 57 / 2 = 32 across, 4 + 1 / 2 = 4 down; the caption is kept.
    {"picture alone", 81, 25, true, false, 1, 16, 16, {}, kOldCaption, {32, 4, 48, 20}},
    // A place with no name: the caption centred alone, the picture where it was.
    {"unknown place", 81, 25, true, true, 9, 16, 16, {30, 13}, {25, 6, 55, 19}, kOldPicture},
    // Five pixels wider than the content: -5 / 2 = -2, two pixels left of its edge.
    {"wide caption", 81, 25, false, true, 1, 16, 16, {78, 13}, {2, 6, 80, 19}, kOldPicture},
    // Taller than the content: (17 - 50) / 2 = -16, not -17.
    {"tall column", 81, 25, true, true, 0, 16, 33, {30, 13}, {25, 25, 55, 38}, {32, -12, 48, 21}},
    // Wider than the content: (22 - 33) / 2 = -5.
    {"wide row", 30, 25, true, true, 1, 16, 16, {13, 13}, {19, 6, 32, 19}, {-1, 4, 15, 20}},
};

TEST(ContentLayout, PlacesCaptionAndPictureAsAGroup) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LayoutInput in;
        in.width = c.w;
        in.height = c.h;
        in.hasPicture = c.picture;
        in.hasCaption = c.caption;
        in.place = static_cast<PicturePlace>(c.place);
        in.pictureWidth = c.pw;
        in.pictureHeight = c.ph;
        in.caption = c.text;
        in.previousCaption = kOldCaption;
        in.previousPicture = kOldPicture;
        const ContentLayout out = LayOutContent(in);
        EXPECT_EQ(out.outer, (RECT{0, 0, c.w - 1, c.h - 1}));
        EXPECT_EQ(out.content, (RECT{4, 4, c.w - 4, c.h - 4}));
        EXPECT_EQ(out.caption, c.expectCaption);
        EXPECT_EQ(out.picture, c.expectPicture);
    }
}

}  // namespace
}  // namespace nomvex::controls
