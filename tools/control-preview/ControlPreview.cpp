/*
 * Turns a command line into a picture of one custom control, drawn without a display.
 * ParsePreviewArguments fills a PreviewRequest, and RenderPreview hands it to the renderer that
 * the PreviewRenderers table names for its kind; the parser takes the permitted property keys from
 * the same table. The button's renderer loads the control into a headless host, replays the
 * requested states as input and returns a copy of the image. Between parsing and rendering, the
 * caller has to read containerFile into containerPicture. Failures come back as an empty result or
 * a null image, with the reason in error.
 */
#include "ControlPreview.h"

#include "controls/button/XpBs.h"
#include "controls/progress/Xp_ProgressBar.h"
#include "platform/forms/headless/HeadlessControlHost.h"
#include "platform/gdi/Gdi.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace nomvex::tools {

// Plain text that nothing checks against the parser: a new option, state or limit has to be
// written here as well.
const char* const kPreviewUsage =
    "usage: control-preview [OUT.png] CONTROL WIDTHxHEIGHT [key=value ...] [--state STATES]\n"
    "                       [--default] [--container FILE --left L --top T] [--values LIST]\n"
    "                       [--scale S]\n"
    "\n"
    "Renders one custom control, as its container shows it, without a display, using the\n"
    "fixed system colours. With OUT.png it writes the control's persistent image, the pixels\n"
    "outside its window region transparent; without it, it opens a window that shows the\n"
    "button in every state, or the progress bar in every look and both styles, animated.\n"
    "\n"
    "  CONTROL          XpBs or Xp_ProgressBar\n"
    "  WIDTHxHEIGHT     the control's size in pixels, such as 81x25\n"
    "  key=value        a property as its container stores it (the property bag's keys:\n"
    "                   caption, buttonstyle, enabled, backcolor, ...; any other key is\n"
    "                   refused, as a window description refuses it). Values: True or\n"
    "                   False; integers and colours in decimal or 0x hexadecimal; for font,\n"
    "                   Name,size[,bold][,italic][,underline][,strikethrough]; anything\n"
    "                   else is text, and an empty value is empty text. @FILE reads a\n"
    "                   picture file (PNG, BMP, JPEG, ICO): picture=@icons/open.ico;\n"
    "                   a picture without originalpicsizew and originalpicsizeh takes them\n"
    "                   from its own size, as assigning it does\n"
    "  --state STATES   XpBs: hot, pressed, focus and design, separated by commas; at rest\n"
    "                   when left out. Disabled comes from enabled=False.\n"
    "  --default        the control is its window's default button\n"
    "  --container FILE the window's background picture, for transparentbg=True\n"
    "  --left L, --top T  the control's place on the window, in twips (0 when left out)\n"
    "  --values LIST    Xp_ProgressBar: the values Value is given in turn once the bar is\n"
    "                   loaded and sized, numbers and ranges separated by commas: 1..100,\n"
    "                   60,20. The bar shows what they drew.\n"
    "  --scale S        device pixels per pixel, from 1 to 8 (1.25, 1.5, 2, ...): the\n"
    "                   control is drawn at that scale, as on a screen of that density,\n"
    "                   its layout unchanged; the image is S times the size, rounded\n"
    "                   to whole pixels\n"
    "\n"
    "Examples: control-preview open.png XpBs 81x25 caption='Open File' buttonstyle=3 "
    "--state hot\n"
    "          control-preview splash.png Xp_ProgressBar 137x17 progresslook=1 "
    "--values 1..100\n";

namespace {

// Reads the sign first, then an optional 0x, then the digits, so "-0x10" gives -16. The whole text
// must be a number: "81px", "+5", "0x" and empty text all give nothing, as does a magnitude too
// large for 64 bits.
std::optional<std::int64_t> ParseInteger(const std::string& text) {
    std::int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    int base = 10;
    bool negative = false;
    if (begin != end && *begin == '-') {
        negative = true;
        ++begin;
    }
    // from_chars does not accept the 0x prefix even in base 16, so it is stepped over here. At
    // least one character must follow it.
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        begin += 2;
        base = 16;
    }
    const auto [stop, ec] = std::from_chars(begin, end, value, base);
    if (ec != std::errc() || stop != end || begin == end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// Checks the range in 64 bits before narrowing, so 3000000000 is refused and not wrapped to a
// negative number.
std::optional<std::int32_t> ParseInt32(const std::string& text) {
    const auto n = ParseInteger(text);
    if (!n || *n < INT32_MIN || *n > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*n);
}

// Empty parts in the middle are kept and one after a final separator is not: "a,,b" gives three
// parts, "a," gives one, and empty text gives none.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

// --container FILE, --left L and --top T.
bool ContainerOption(PreviewRequest& request, const std::string& option, const std::string* value,
                     std::string& error) {
    // A null value means that the option was the last argument.
    if (!value) {
        error = option + (option == "--container" ? " needs a picture file" : " needs twips");
        return false;
    }
    if (option == "--container") {
        request.containerFile = *value;
        return true;
    }
    // Hexadecimal is accepted here too; fractions such as 1.5 are not.
    const auto twips = ParseInt32(*value);
    if (!twips) {
        error = option + " needs a whole number of twips, not '" + *value + "'";
        return false;
    }
    (option == "--left" ? request.left : request.top) = static_cast<double>(*twips);
    return true;
}

}  // namespace

// Apart from font, the text alone decides the type, whatever the key: caption=5 gives an integer
// and caption=True a boolean. The tests run from the narrowest form to the widest, with text
// taking what is left.
forms::BagValue ParsePreviewValue(const std::string& key, const std::string& text) {
    if (key == "font") {
        const auto parts = Split(text, ',');
        forms::FontDescription font;
        if (!parts.empty())
            font.name = parts[0];
        // atof gives 0 for a size that is not a number; when no size is written, the description
        // keeps its default.
        if (parts.size() > 1)
            font.size = std::atof(parts[1].c_str());
        // Styles may come in any order after name and size, and words not known here are passed
        // over.
        for (std::size_t i = 2; i < parts.size(); ++i) {
            if (parts[i] == "bold") {
                // The flag and the weight both say bold, so they are set together to agree.
                font.bold = true;
                font.weight = 700;
            }
            if (parts[i] == "italic")
                font.italic = true;
            if (parts[i] == "underline")
                font.underline = true;
            if (parts[i] == "strikethrough")
                font.strikethrough = true;
        }
        return font;
    }
    if (text == "True" || text == "true")
        return true;
    if (text == "False" || text == "false")
        return false;
    if (const auto n = ParseInteger(text)) {
        // The text has parsed as a number, so an x in it can only be from the 0x prefix.
        // Hexadecimal becomes a colour because values such as 0x8000000F exceed INT32_MAX but fit
        // 32 unsigned bits.
        if (text.find_first_of("xX") != std::string::npos) {
            return forms::ColorValue{static_cast<std::uint32_t>(*n)};
        }
        // A decimal number outside 32 bits falls through and stays text.
        if (*n >= INT32_MIN && *n <= INT32_MAX) {
            return static_cast<std::int32_t>(*n);
        }
    }
    return text;
}

std::optional<std::vector<std::int32_t>> ParsePreviewValues(const std::string& text,
                                                            std::string& error) {
    std::vector<std::int32_t> values;
    for (const auto& part : Split(text, ',')) {
        const auto dots = part.find("..");
        const auto first = ParseInt32(part.substr(0, dots));
        // Without dots, find gives npos, substr returns the whole part, and the number serves as
        // both ends: "60" is the range 60..60.
        const auto last = dots == std::string::npos ? first : ParseInt32(part.substr(dots + 2));
        if (!first || !last) {
            error = "'" + part + "' in --values is neither a number nor FIRST..LAST";
            return std::nullopt;
        }
        // For 20..15 the step is -1 and the count (15 - 20) * -1 + 1 = 6. The sum is done in 64
        // bits because the widest range has more values than an int32 can count.
        const std::int64_t step = *first <= *last ? 1 : -1;
        const std::int64_t count = (static_cast<std::int64_t>(*last) - *first) * step + 1;
        // Checked before anything is added, so a huge range is refused without first filling
        // memory.
        if (static_cast<std::int64_t>(values.size()) + count >
            static_cast<std::int64_t>(kMaxPreviewValues)) {
            error = "--values gives more than " + std::to_string(kMaxPreviewValues) + " values";
            return std::nullopt;
        }
        // Ends one step beyond the last value so that both ends are included. With a 32-bit v, a
        // range ending at INT32_MAX would overflow on that final step.
        for (std::int64_t v = *first; v != static_cast<std::int64_t>(*last) + step; v += step) {
            values.push_back(static_cast<std::int32_t>(v));
        }
    }
    // Reached for empty text, which splits into no parts at all.
    if (values.empty()) {
        error = "--values needs at least one value";
        return std::nullopt;
    }
    return values;
}

// Goes through the arguments once, so options and properties may stand before, between or after
// the positional ones. An option with a value takes the following argument by advancing i,
// whatever that argument looks like.
std::optional<PreviewRequest> ParsePreviewArguments(const std::vector<std::string>& args,
                                                    std::string& error) {
    PreviewRequest request;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--state") {
            if (i + 1 >= args.size()) {
                error = "--state needs a list of states";
                return std::nullopt;
            }
            // Flags are only ever switched on, so repeated --state options add up; empty entries
            // are ignored.
            for (const auto& state : Split(args[++i], ',')) {
                if (state == "hot")
                    request.hot = true;
                else if (state == "pressed")
                    request.pressed = true;
                else if (state == "focus" || state == "focused")
                    request.focus = true;
                else if (state == "design")
                    request.design = true;
                else if (!state.empty()) {
                    error = "unknown state '" + state + "' (hot, pressed, focus, design)";
                    return std::nullopt;
                }
            }
        } else if (arg == "--scale") {
            if (i + 1 >= args.size()) {
                error = "--scale needs a number from 1 to 8";
                return std::nullopt;
            }
            const std::string& text = args[++i];
            char* end = nullptr;
            const double scale = std::strtod(text.c_str(), &end);
            // The end pointer must reach the end of the text, which refuses "2x". The range test
            // is written as a negation so that "nan", for which both comparisons are false, is
            // refused too.
            if (text.empty() || end != text.c_str() + text.size() ||
                !(scale >= gdi::DeviceMap::kMinScale && scale <= gdi::DeviceMap::kMaxScale)) {
                error = "--scale needs a number from 1 to 8, not '" + text + "'";
                return std::nullopt;
            }
            request.scale = scale;
        } else if (arg == "--default") {
            request.isDefault = true;
        } else if (arg == "--container" || arg == "--left" || arg == "--top") {
            // The index moves on only when there is a next argument; otherwise a null pointer lets
            // ContainerOption report what is needed.
            if (!ContainerOption(request, arg, i + 1 < args.size() ? &args[++i] : nullptr, error)) {
                return std::nullopt;
            }
        } else if (arg == "--values") {
            if (i + 1 >= args.size()) {
                error = "--values needs a list of values";
                return std::nullopt;
            }
            auto values = ParsePreviewValues(args[++i], error);
            if (!values) {
                return std::nullopt;
            }
            // Lists from several --values options are joined in the order given.
            request.values.insert(request.values.end(), values->begin(), values->end());
        } else if (const auto eq = arg.find('='); eq != std::string::npos && eq > 0) {
            // Split at the first '=', so caption=a=b sets caption to "a=b".
            const std::string key = arg.substr(0, eq);
            request.properties.Set(key, ParsePreviewValue(key, arg.substr(eq + 1)));
        } else {
            // A mistyped option without '=' also lands here; next to CONTROL and the size it is
            // one too many, and the count below refuses it.
            positional.push_back(arg);
        }
    }
    // The output file, when there is one, comes first and ends in .png.
    std::size_t next = 0;
    // The ending is compared case by case, and a bare ".png" is too short to count as a file name.
    if (!positional.empty() && positional[0].size() > 4 &&
        positional[0].compare(positional[0].size() - 4, 4, ".png") == 0) {
        request.output = positional[next++];
    }
    // next is 1 only after an argument was consumed, so this unsigned subtraction cannot go below
    // zero.
    if (positional.size() - next != 2) {
        error = "expected CONTROL and WIDTHxHEIGHT";
        return std::nullopt;
    }
    request.control = positional[next];
    const std::string& size = positional[next + 1];
    const auto x = size.find('x');
    const auto w = x == std::string::npos ? std::nullopt : ParseInteger(size.substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : ParseInteger(size.substr(x + 1));
    // The limits are applied to the 64-bit numbers, so the casts to int below lose nothing.
    if (!w || !h || *w < 1 || *h < 1 || *w > 4096 || *h > 4096) {
        error = "the size '" + size + "' is not WIDTHxHEIGHT in pixels, each 1 to 4096";
        return std::nullopt;
    }
    request.width = static_cast<int>(*w);
    request.height = static_cast<int>(*h);
    // Keys can be checked only now, since CONTROL may come after the properties. An unknown
    // control matches no row and passes through; RenderPreview refuses it by name.
    for (const auto& renderer : PreviewRenderers()) {
        if (renderer.kind != request.control) {
            continue;
        }
        const auto keys = renderer.keys();
        for (const auto& [key, value] : request.properties.Entries()) {
            if (auto unknown = forms::UnknownProperty(key, keys, request.control)) {
                error = std::move(*unknown);
                return std::nullopt;
            }
        }
    }
    return request;
}

forms::PictureRef SamplePicture() {
    constexpr int kSide = 16;
    auto bitmap = gdi::CreateBitmap(kSide, kSide, 1, 32, nullptr);  // black
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double dx = x - 7.5, dy = y - 7.5;
            // The centre lies between pixels 7 and 8 and the radius is 7, so the disc covers 1 to
            // 14 each way and leaves a black edge one pixel wide.
            if (dx * dx + dy * dy <= 49) {
                const double sx = x - 5.5, sy = y - 5.5;
                // With its centre at 5.5 and a squared radius of 5, the spot covers pixels 4 to 7
                // both ways; even the corner at 4,4 gives 4.5.
                const bool spot = sx * sx + sy * sy <= 5;
                bitmap->SetValue(x, y, spot ? 0x00C8E6FFu : 0x000078D7u);  // 0x00RRGGBB
            }
        }
    }
    return forms::Picture::FromBitmap(bitmap);
}

std::vector<GalleryColumn> ButtonGalleryColumns(const PreviewRequest& request) {
    // Asked of the original request, before the copies below have their pictures removed or
    // replaced.
    const bool ownPicture = request.properties.Has("picture");
    std::vector<GalleryColumn> columns;
    for (std::int32_t style = 0; style <= 4; ++style) {
        for (const bool withPicture : {false, true}) {
            // Each column changes its own copy of the request, so a picture set for one does not
            // show up in the next. The order is style 0 plain, style 0 with picture, style 1
            // plain, and so on to ten columns.
            GalleryColumn column{"style " + std::to_string(style), request};
            auto& bag = column.request.properties;
            bag.Set("buttonstyle", style);
            // Both pictures go, so that a plain column stays plain even when the request brings
            // its own.
            if (!withPicture) {
                bag.WritePicture("picture", nullptr, nullptr);  // a default: not kept
                bag.WritePicture("picturehover", nullptr, nullptr);
            } else if (!ownPicture) {
                const auto sample = SamplePicture();
                bag.Set("picture", sample);
                // These sizes must match the 16-pixel side of the sample, whatever sizes the
                // request gave.
                for (const char* key :
                     {"originalpicsizew", "originalpicsizeh", "picturewidth", "pictureheight"}) {
                    bag.Set(key, std::int32_t{16});
                }
                bag.Set("picturesize", std::int32_t{0});
            }
            if (withPicture) {
                column.title += ", picture";
            }
            columns.push_back(std::move(column));
        }
    }
    return columns;
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. A new kind needs only a row here: the parser's key check, the dispatch and the list of
// known names all read it.
const std::vector<PreviewRenderer>& PreviewRenderers() {
    static const std::vector<PreviewRenderer> renderers{
        {"XpBs", &RenderButtonPreview, [] { return controls::XpBs::Properties().Keys(); }},
        {"Xp_ProgressBar", &RenderProgressBarPreview,
         [] { return controls::Xp_ProgressBar::Properties().Keys(); }},
    };
    return renderers;
}

std::vector<std::string> PreviewKinds() {
    std::vector<std::string> kinds;
    for (const auto& renderer : PreviewRenderers()) {
        kinds.emplace_back(renderer.kind);
    }
    return kinds;
}

// The parser lets an unknown kind through, so this is where it is refused, with the known names
// joined by commas: "XpBs, Xp_ProgressBar".
Rendered RenderPreview(const PreviewRequest& request, std::string& error) {
    for (const auto& renderer : PreviewRenderers()) {
        if (renderer.kind == request.control) {
            return renderer.render(request, error);
        }
    }
    std::string known;
    for (const auto& kind : PreviewKinds()) {
        known += (known.empty() ? "" : ", ") + kind;
    }
    error = "unknown control '" + request.control + "' (known: " + known + ")";
    return {};
}

// Copies row by row through Row, so the two bitmaps need not lay out their rows alike in memory.
gdi::HBITMAP CopyImage(const gdi::Bitmap& image) {
    auto copy = gdi::CreateBitmap(image.Width(), image.Height(), 1, 32, nullptr);
    for (int row = 0; row < image.Height(); ++row) {
        std::copy(image.Row(row), image.Row(row) + image.Width(), copy->Row(row));
    }
    return copy;
}

Rendered RenderButtonPreview(const PreviewRequest& request, std::string& error) {
    // Refused, not ignored, and before any host is built, so a misplaced option does not pass
    // unnoticed.
    if (!request.values.empty()) {
        error = "XpBs takes no --values";
        return {};
    }
    // Declared before the host that is given it, and so destroyed after it.
    forms::HeadlessServices services;
    forms::HeadlessControlHost host(
        services, request.width, request.height,
        [](forms::ControlSurface& surface) { return std::make_unique<controls::XpBs>(surface); });
    // What the container tells the control is set before Load, as is the device scale, so that it
    // is in place for whatever the control reads or draws while loading.
    host.ambient.userMode = !request.design;
    host.extender.isDefault = request.isDefault;
    host.extender.left = request.left;
    host.extender.top = request.top;
    host.extender.containerScaleMode = forms::ControlSurface::kTwips;
    host.extender.containerPicture = request.containerPicture;
    host.Surface().SetDeviceScale(request.scale);
    host.Site().Load(request.properties);
    services.windowUnderPointer = host.Hwnd();
    // The middle of the button in unscaled pixels: 40.5, 12.5 for 81x25. Dividing by a float keeps
    // the half.
    const float x = request.width / 2.0f, y = request.height / 2.0f;
    // The three states are independent and can be combined; focus comes first, then the pointer,
    // then the press. No release follows the press, so the image shows the button held down.
    if (request.focus) {
        host.Site().EnterFocus();
    }
    if (request.hot) {
        host.Site().MouseMove(0, 0, x, y);
    }
    if (request.pressed) {
        host.Site().MouseDown(1, 0, x, y);
    }
    // A copy: the surface goes with its host.
    std::optional<gdi::Region> region;
    // The host's region is in the control's own pixels and has to be scaled to fit the image: at
    // scale 2, an 81x25 button has a 162x50 image. A control without a region leaves the result
    // empty.
    if (host.region) {
        region = host.region->Scaled(gdi::DeviceMap(request.scale, request.width, request.height));
    }
    return {CopyImage(host.Surface().Image()), region};
}

}  // namespace nomvex::tools
