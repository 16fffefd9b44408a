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
};

// control-preview [OUT.png] CONTROL WIDTHxHEIGHT [key=value ...] [--state hot,pressed,focus,design]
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

// The kinds of control the tool can render.
std::vector<std::string> PreviewKinds();

// Renders the control in the request's state; null image, with the reason, when the kind is
// unknown.
Rendered RenderPreview(const PreviewRequest& request, std::string& error);

extern const char* const kPreviewUsage;

}  // namespace nomvex::tools
