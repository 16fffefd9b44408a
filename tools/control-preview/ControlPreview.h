#pragma once

#include "platform/forms/description/ControlKinds.h"
#include "platform/forms/objects/PropertyBag.h"
#include "platform/gdi/Handle.h"
#include "platform/gdi/Region.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nomvex::tools {

// One rendering of a custom control without a display: its kind, size, property bag and
// interaction state.
struct PreviewRequest {
    std::string output;  // empty: show the gallery window
    std::string control;
    int width = 0;
    int height = 0;
    forms::PropertyBag properties;
    bool hot = false;
    bool pressed = false;
    bool focus = false;
    bool design = false;
    // What the container tells the control: the window's default button, and the window's
    // background picture with the control's place on it in twips.
    bool isDefault = false;
    std::string containerFile;  // as given; the caller reads it into containerPicture
    forms::PictureRef containerPicture;
    double left = 0;
    double top = 0;
    // The values Value is given in turn, after loading (Xp_ProgressBar).
    std::vector<std::int32_t> values;
    // Device pixels per pixel: the image is drawn at this scale, its size
    // gdi::DeviceExtent(width, scale) x gdi::DeviceExtent(height, scale).
    double scale = 1.0;
};

// control-preview [OUT.png] CONTROL WIDTHxHEIGHT [key=value ...] [--state hot,pressed,focus,design]
//                 [--default] [--container FILE --left L --top T] [--values LIST]
//                 [--scale S]
// Returns nothing, with the reason in error, for arguments it cannot take, a key that is none
// of a known control's among them, told as a description's load tells it.
std::optional<PreviewRequest> ParsePreviewArguments(const std::vector<std::string>& args,
                                                    std::string& error);

// A property value as the command line writes it: True/False, decimal or 0x hexadecimal
// integers, font=Name,size[,bold][,italic][,underline][,strikethrough], and text otherwise
// (an empty value is empty text).
forms::BagValue ParsePreviewValue(const std::string& key, const std::string& text);

struct Rendered {
    gdi::HBITMAP image;                 // the control's persistent image
    std::optional<gdi::Region> region;  // its window region in the image's pixels, when it has one
};

// The button's gallery: one column for each style, without and then with a picture (the
// request's own, or the tool's sample when it gives none), each titled.
struct GalleryColumn {
    std::string title;
    PreviewRequest request;
};
std::vector<GalleryColumn> ButtonGalleryColumns(const PreviewRequest& request);

// The tool's sample picture: a 16 x 16 bitmap, a blue disc with a light spot on black, which
// the button's default mask colour leaves out.
forms::PictureRef SamplePicture();

// A list of values as --values takes it: numbers and ranges FIRST..LAST (either way round),
// separated by commas, such as 1..100 or 60,20. Nothing, with the reason, for anything else
// or for more than kMaxPreviewValues values.
inline constexpr std::size_t kMaxPreviewValues = 100000;
std::optional<std::vector<std::int32_t>> ParsePreviewValues(const std::string& text,
                                                            std::string& error);

// How one kind of control is rendered: from the request to the image, or a null image with
// the reason when the request does not suit the kind; and the keys its bag may hold.
struct PreviewRenderer {
    std::string_view kind;
    Rendered (*render)(const PreviewRequest& request, std::string& error);
    std::vector<forms::PropertyKey> (*keys)();
};

// Every kind the tool renders, with its renderer.
const std::vector<PreviewRenderer>& PreviewRenderers();
// Their names.
std::vector<std::string> PreviewKinds();

// Renders the control in the request's state by its kind's renderer; null image, with the
// reason, when the kind is unknown or cannot take the request. With an image, error may hold
// what the control refused on the way (a progress bar's value out of its bounds).
Rendered RenderPreview(const PreviewRequest& request, std::string& error);

// The renderers: the button in its interaction state, the bar after its values.
Rendered RenderButtonPreview(const PreviewRequest& request, std::string& error);
Rendered RenderProgressBarPreview(const PreviewRequest& request, std::string& error);

// A copy of a control's image, to outlive the control.
gdi::HBITMAP CopyImage(const gdi::Bitmap& image);

extern const char* const kPreviewUsage;

}  // namespace nomvex::tools
