#pragma once

#include "platform/forms/objects/PropertyBag.h"
#include "platform/gdi/Handle.h"
#include "platform/gdi/Region.h"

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
};

// control-preview [OUT.png] CONTROL WIDTHxHEIGHT [key=value ...] [--state hot,pressed,focus,design]
//                 [--default] [--container FILE --left L --top T]
// Returns nothing, with the reason in error, for arguments it cannot take.
std::optional<PreviewRequest> ParsePreviewArguments(const std::vector<std::string>& args,
                                                    std::string& error);

// A property value as the command line writes it: True/False, decimal or 0x hexadecimal
// integers, font=Name,size[,bold][,italic][,underline][,strikethrough], and text otherwise
// (an empty value is empty text).
forms::BagValue ParsePreviewValue(const std::string& key, const std::string& text);

struct Rendered {
    gdi::HBITMAP image;                 // the control's persistent image
    std::optional<gdi::Region> region;  // its window region, when it has one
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

// The kinds of control the tool can render.
std::vector<std::string> PreviewKinds();

// Renders the control in the request's state; null image, with the reason, when the kind is
// unknown.
Rendered RenderPreview(const PreviewRequest& request, std::string& error);

extern const char* const kPreviewUsage;

}  // namespace nomvex::tools
