/*
 * Checks the path from a preview tool's command line to a drawn control. ParsePreviewArguments
 * turns the words into a request, and RenderPreview turns a request into an image, an optional
 * region and an error text. Several tests parse a request and then change its fields before
 * drawing, which reaches states the parser was not asked for. The parser refuses by returning
 * nothing and filling the error; the renderer refuses by leaving the image empty. One test also
 * runs the built program, to see that the parser's message reaches standard error and the exit
 * status.
 */
#include "tools/control-preview/ControlPreview.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/PngWriter.h"
#include "tests/support/ChildProgram.h"

#include <gtest/gtest.h>

namespace nomvex::tools {
namespace {

// The keys are written in lower case and read back in mixed case, so the lookups also show that
// case does not matter. Each fallback differs from the value expected, so a property that was
// dropped cannot pass unnoticed.
TEST(ControlPreview, ReadsItsArguments) {
    std::string error;
    const auto request = ParsePreviewArguments(
        {"out.png", "XpBs", "81x25", "caption=Open File", "buttonstyle=3", "enabled=False",
         "backcolor=0x8000000F", "font=Tahoma,8.25,bold", "soundclick=", "--state", "hot,focus"},
        error);
    ASSERT_TRUE(request) << error;
    EXPECT_EQ(request->output, "out.png");
    EXPECT_EQ(request->control, "XpBs");
    EXPECT_EQ(request->width, 81);
    EXPECT_EQ(request->height, 25);
    EXPECT_TRUE(request->hot);
    EXPECT_TRUE(request->focus);
    EXPECT_FALSE(request->pressed);
    const auto& bag = request->properties;
    EXPECT_EQ(bag.ReadText("Caption", ""), "Open File");
    EXPECT_EQ(bag.ReadInt32("ButtonStyle", 0), 3);
    EXPECT_FALSE(bag.ReadBool("Enabled", true));
    EXPECT_EQ(bag.ReadColor("BackColor", 0), 0x8000000Fu);
    EXPECT_EQ(bag.ReadFont("Font", {}).name, "Tahoma");
    EXPECT_TRUE(bag.ReadFont("Font", {}).bold);
    // A key with nothing after the equals sign is stored as empty text, which is not the same as a
    // missing key: that would give the fallback "x".
    EXPECT_EQ(bag.ReadText("SoundClick", "x"), "");

    // Without a file name the first word is taken as the control, and the output stays empty. The
    // number 1 serves as true just as the word does.
    const auto gallery = ParsePreviewArguments({"XpBs", "10x10", "enabled=1"}, error);
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->output, "");
    EXPECT_TRUE(gallery->properties.ReadBool("enabled", false));

    // In turn: no size, a size without its height, a width of zero, and a state that is not known.
    for (const auto& bad :
         std::vector<std::vector<std::string>>{{"XpBs"},
                                               {"XpBs", "81"},
                                               {"XpBs", "0x25"},
                                               {"a.png", "XpBs", "81x25", "--state", "sleepy"}}) {
        EXPECT_FALSE(ParsePreviewArguments(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

// As a description's load tells a key that is none of the control's.
TEST(ControlPreview, RefusesAKeyThatIsNoneOfTheControlsProperties) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The second case shows that keys are checked against the control named and not against a
    // common list: progresslook is accepted for Xp_ProgressBar elsewhere in these tests, but
    // refused for XpBs. The valid caption before it does not hide the bad key.
    for (const auto& [args, message] : std::vector<Case>{
             {{"a.png", "XpBs", "81x25", "buttonstlye=3"},
              "buttonstlye is not a property of a XpBs"},
             {{"XpBs", "81x25", "caption=Open", "progresslook=1"},
              "progresslook is not a property of a XpBs"},
             {{"a.png", "Xp_ProgressBar", "137x17", "progreslook=1"},
              "progreslook is not a property of a Xp_ProgressBar"},
         }) {
        std::string error;
        EXPECT_FALSE(ParsePreviewArguments(args, error));
        EXPECT_EQ(error, message);
    }
    // Keys match without regard to case; the container's extent is a key of every bag.
    std::string error;
    EXPECT_TRUE(ParsePreviewArguments(
        {"a.png", "XpBs", "81x25", "ButtonStyle=3", "_extentx=2143", "MaskColor=0"}, error))
        << error;

    // The whole program is run here, because only it adds the "control-preview: " prefix and the
    // exit status. The message is searched for, not compared, so standard error may hold more
    // text.
    const auto run = test::ChildProgram::Run(
        {NOMVEX_CONTROL_PREVIEW, "never-written.png", "XpBs", "81x25", "buttonstlye=3"});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("control-preview: buttonstlye is not a property of a XpBs\n"),
              std::string::npos)
        << run.err;
}

TEST(ControlPreview, RendersTheStateAskedAndKeepsTheRegion) {
    std::string error;
    auto request =
        ParsePreviewArguments({"a.png", "XpBs", "81x25", "caption=", "buttonstyle=3"}, error);
    ASSERT_TRUE(request);
    // The same request is drawn twice with only the hot flag changed, so a difference at a pixel
    // comes from the hover state.
    const auto rest = RenderPreview(*request, error);
    request->hot = true;
    const auto hot = RenderPreview(*request, error);
    ASSERT_TRUE(rest.image && hot.image);
    // The hover ring's frame colour at its left edge.
    EXPECT_EQ(hot.image->ColorAt(1, 12), gdi::RGB(225, 153, 71));
    EXPECT_NE(rest.image->ColorAt(1, 12), gdi::RGB(225, 153, 71));
    ASSERT_TRUE(rest.region);
    // The region leaves out the rounded corner, and the encoder takes that region by pointer along
    // with the image.
    EXPECT_FALSE(rest.region->Contains(0, 0));
    EXPECT_FALSE(gdi::PngWriter::Encode(*rest.image, &*rest.region).empty());

    // Setting the control after parsing goes round the parser's own checks, so the renderer has to
    // refuse an unknown name itself and say which name it was.
    request->control = "Gauge";
    EXPECT_FALSE(RenderPreview(*request, error).image);
    EXPECT_NE(error.find("Gauge"), std::string::npos);
}

TEST(ControlPreview, RendersAtTheScaleAskedWithTheRegionInTheImagesPixels) {
    std::string error;
    auto request = ParsePreviewArguments(
        {"a.png", "XpBs", "81x25", "caption=", "buttonstyle=3", "--scale", "2"}, error);
    ASSERT_TRUE(request) << error;
    EXPECT_EQ(request->scale, 2.0);
    request->hot = true;
    const auto hot = RenderPreview(*request, error);
    ASSERT_TRUE(hot.image);
    // The size asked for stays logical and only the image grows: 81 x 25 at scale 2 gives 162 x 50
    // pixels.
    EXPECT_EQ(hot.image->Width(), 162);
    EXPECT_EQ(hot.image->Height(), 50);
    // The hover ring's frame colour at its left edge, logical (1, 12), is device (2..3,
    // 24..25).
    EXPECT_EQ(hot.image->ColorAt(2, 24), gdi::RGB(225, 153, 71));
    EXPECT_EQ(hot.image->ColorAt(3, 25), gdi::RGB(225, 153, 71));
    // The rounded corner the region leaves out is a 2 x 2 block of the image's pixels.
    ASSERT_TRUE(hot.region);
    EXPECT_FALSE(hot.region->Contains(0, 0));
    EXPECT_FALSE(hot.region->Contains(1, 1));
    // This point tells a scaled region from an unscaled one. In logical units an 81 x 25 control
    // ends at (80, 24), so (81, 25) would lie outside; at scale 2 it is the middle of the image.
    EXPECT_TRUE(hot.region->Contains(81, 25));

    // Two numbers out of range, a word, an empty text, and a number with something after it. The
    // last must not be read as a plain 2.
    for (const char* refused : {"0.5", "9", "two", "", "2x"}) {
        EXPECT_FALSE(ParsePreviewArguments({"XpBs", "81x25", "--scale", refused}, error))
            << refused;
        EXPECT_NE(error.find("--scale"), std::string::npos);
    }
    EXPECT_FALSE(ParsePreviewArguments({"XpBs", "81x25", "--scale"}, error));
    const auto fractional = ParsePreviewArguments({"XpBs", "81x25", "--scale", "1.25"}, error);
    ASSERT_TRUE(fractional);
    EXPECT_EQ(fractional->scale, 1.25);
}

TEST(ControlPreview, TellsTheButtonItIsTheDefaultAndWhatLiesBehindIt) {
    std::string error;
    auto request = ParsePreviewArguments(
        {"a.png", "XpBs", "81x25", "caption=", "buttonstyle=1", "transparentbg=True", "--default",
         "--container", "back.png", "--left", "1613", "--top", "1688"},
        error);
    ASSERT_TRUE(request) << error;
    EXPECT_TRUE(request->isDefault);
    EXPECT_EQ(request->containerFile, "back.png");
    EXPECT_EQ(request->left, 1613);
    EXPECT_EQ(request->top, 1688);
    // The caller reads the file; a picture of one colour stands for it here.
    const std::uint32_t blue = 0x000000FF;  // 0x00RRGGBB
    // As each pixel has the same colour, the check below shows that the container is drawn behind
    // the button, but not which part of it left and top select.
    std::vector<std::uint32_t> pixels(300 * 200, blue);
    request->containerPicture =
        forms::Picture::FromBitmap(gdi::CreateBitmap(300, 200, 1, 32, pixels.data()));
    const auto rendered = RenderPreview(*request, error);
    ASSERT_TRUE(rendered.image);
    // The middle of the button. With an empty caption and a transparent background nothing covers
    // the container there, so its blue shows. The pixel data holds blue in the low byte, while
    // gdi::RGB takes red, green and blue as separate arguments.
    EXPECT_EQ(rendered.image->ColorAt(40, 12), gdi::RGB(0, 0, 255));
    // Style 1 at rest has no edge of its own, but the default button has its frame.
    EXPECT_EQ(rendered.image->ColorAt(79, 12), gdi::RGB(128, 128, 128));

    for (const auto& bad :
         std::vector<std::vector<std::string>>{{"XpBs", "81x25", "--container"},
                                               {"XpBs", "81x25", "--left", "12.5"},
                                               {"XpBs", "81x25", "--top"}}) {
        EXPECT_FALSE(ParsePreviewArguments(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ControlPreview, TheButtonsGalleryShowsEveryStyleWithAndWithoutAPicture) {
    std::string error;
    const auto request = ParsePreviewArguments({"XpBs", "81x25", "buttonstyle=3"}, error);
    ASSERT_TRUE(request);
    const auto columns = ButtonGalleryColumns(*request);
    ASSERT_EQ(columns.size(), 10u);
    // Columns come in pairs, one pair for each style from 0 to 4, first without a picture and then
    // with one. Column 7, for example, is style 3 with a picture. The style of the request itself,
    // 3, is replaced in each column.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto& bag = columns[i].request.properties;
        EXPECT_EQ(bag.ReadInt32("buttonstyle", -1), static_cast<std::int32_t>(i / 2));
        EXPECT_EQ(bag.Has("picture"), i % 2 == 1) << columns[i].title;
    }
    // Without a picture of its own the tool's sample stands in, 16 pixels a side.
    const auto& sample = columns[1].request.properties;
    ASSERT_TRUE(sample.ReadPicture("picture"));
    EXPECT_EQ(sample.ReadInt32("picturewidth", 0), 16);
    EXPECT_EQ(sample.ReadInt32("originalpicsizew", 0), 16);
    const auto shown = RenderPreview(columns[1].request, error);
    ASSERT_TRUE(shown.image);

    // Columns 2 and 3 are the pair for style 1. A picture given by the caller is used in place of
    // the sample in column 3, and must be taken out of the bag again for column 2.
    auto own = *request;
    const auto picture = SamplePicture();
    own.properties.Set("picture", picture);
    const auto withOwn = ButtonGalleryColumns(own);
    EXPECT_EQ(withOwn[3].request.properties.ReadPicture("picture"), picture);
    EXPECT_FALSE(withOwn[2].request.properties.Has("picture"));
}

TEST(ControlPreview, ReadsTheValuesAProgressBarIsGiven) {
    std::string error;
    const auto request = ParsePreviewArguments(
        {"bar.png", "Xp_ProgressBar", "137x17", "progresslook=1", "--values", "1..3,60,20,5..3"},
        error);
    ASSERT_TRUE(request) << error;
    EXPECT_EQ(request->control, "Xp_ProgressBar");
    // A range includes both ends and counts down when its first number is the larger: 5..3 gives
    // 5, 4, 3. Single values and ranges keep the order in which they were written.
    EXPECT_EQ(request->values, (std::vector<std::int32_t>{1, 2, 3, 60, 20, 5, 4, 3}));
    EXPECT_EQ(request->properties.ReadInt32("ProgressLook", 0), 1);

    // The last value is one more than a signed 32-bit integer can hold. 0..100001 fits such an
    // integer and is refused all the same, so a list has a tighter bound as well.
    for (const char* bad : {"", "1..", "..5", "a", "1,,2", "0..100001", "1..2147483648"}) {
        // Cleared each time, so that the message of the value before cannot satisfy the check for
        // this one.
        error.clear();
        EXPECT_FALSE(ParsePreviewValues(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_FALSE(ParsePreviewArguments({"Xp_ProgressBar", "137x17", "--values"}, error));
}

TEST(ControlPreview, RendersAProgressBarAfterItsValues) {
    std::string error;
    auto request = ParsePreviewArguments(
        {"bar.png", "Xp_ProgressBar", "137x17", "progresslook=1", "--values", "1..100"}, error);
    ASSERT_TRUE(request) << error;
    const auto full = RenderPreview(*request, error);
    ASSERT_TRUE(full.image) << error;
    EXPECT_TRUE(error.empty()) << error;
    // A progress bar has no region, so callers must test for one before using it.
    EXPECT_FALSE(full.region);
    const gdi::COLORREF white = gdi::RGB(255, 255, 255);
    // Thirteen chunks from x 4 to 131, and the white pixels up to the inside's end.
    EXPECT_NE(full.image->ColorAt(4, 8), white);
    EXPECT_NE(full.image->ColorAt(131, 8), white);
    EXPECT_EQ(full.image->ColorAt(132, 8), white);

    // Down from 60 to 20: the fill for 20 units of 1.37 pixels, up to x 31.
    request->values = {60, 20};
    const auto down = RenderPreview(*request, error);
    ASSERT_TRUE(down.image);
    EXPECT_NE(down.image->ColorAt(31, 8), white);
    EXPECT_EQ(down.image->ColorAt(34, 8), white);

    // A value it refuses is said, and the bar is drawn all the same.
    request->values = {50, 101};
    const auto refused = RenderPreview(*request, error);
    ASSERT_TRUE(refused.image);
    // Here an error text comes with a valid image. Success is therefore told by the image, not by
    // an empty error.
    EXPECT_NE(error.find("Value can NOT be higher than Maximum !"), std::string::npos) << error;

    // The values are still those that were drawn just above, so the hover state alone is what a
    // progress bar is refused for.
    request->hot = true;
    EXPECT_FALSE(RenderPreview(*request, error).image);
    // The parser accepts --values for a button; it is the renderer that refuses the combination,
    // with a message that names the option.
    auto button = ParsePreviewArguments({"a.png", "XpBs", "81x25", "--values", "1"}, error);
    ASSERT_TRUE(button);
    EXPECT_FALSE(RenderPreview(*button, error).image);
    EXPECT_NE(error.find("--values"), std::string::npos);
}

}  // namespace
}  // namespace nomvex::tools
