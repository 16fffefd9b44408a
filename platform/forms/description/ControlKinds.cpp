/*
 * Builds the table of control kinds that descriptions are checked against: which keys a kind
 * takes, their types and fallbacks, and where it may be placed. Small helpers compose the key
 * lists from the inside out, a kind's own keys first, then colours and font, then the keys shared
 * by shown controls. Standard fills a fresh table, AddCustom appends to it, and Find hands out
 * shared schemas that no longer change.
 */
#include "ControlKinds.h"

#include "base/NameFolding.h"
#include "platform/forms/objects/SystemColors.h"

#include <algorithm>

namespace nomvex::forms {

namespace {

using T = SettingType;

// For a key that stands once and has neither choices nor keys of its own. Without a fallback, a
// reader can still tell that the key was left out.
KeySchema Key(std::string key, SettingType type, std::optional<Value> fallback = std::nullopt) {
    return {std::move(key), type, false, {}, {}, std::move(fallback)};
}

// The fallback is not compared with the choices here, so whoever adds a key must make it one of
// them, as "sizable" is for border.
KeySchema Choice(std::string key, std::vector<std::string> choices, std::string fallback) {
    return {std::move(key), T::Text, false, std::move(choices), {}, std::move(fallback)};
}

// Keys every control that shows on the window has. Without a place a control takes its own
// preferred size; without a tab index it comes after those with one.
std::vector<KeySchema> Shown(std::vector<KeySchema> own) {
    // The elements of a braced list are const, so each is copied into key and that copy is moved
    // on.
    for (auto key : {Key("place", T::Place), Key("enabled", T::Boolean, true),
                     Key("visible", T::Boolean, true), Key("tab-index", T::Integer),
                     Key("tab-stop", T::Boolean, true)}) {
        own.push_back(std::move(key));
    }
    return own;
}

// None of the three has a fallback. Called inside Shown, it puts them between a kind's own keys
// and the shared ones.
std::vector<KeySchema> Colours(std::vector<KeySchema> own) {
    own.push_back(Key("back-color", T::Color));
    own.push_back(Key("fore-color", T::Color));
    own.push_back(Key("font", T::Font));
    return own;
}

const Value kNoText = std::string();

// These lists are built at start-up, in no fixed order relative to other files' globals, so
// Standard must not be called from another file's static initialiser.
const std::vector<std::string> kOnWindow = {"window"};
const std::vector<std::string> kOnWindowOrFrame = {"window", "frame"};

// Makes a standard kind: custom stays false and properties stays empty. The schema is const
// because copies of the table share it.
std::shared_ptr<const KindSchema> Kind(std::string kind, std::vector<KeySchema> keys,
                                       std::vector<std::string> containers) {
    return std::make_shared<const KindSchema>(
        KindSchema{std::move(kind), std::move(keys), std::move(containers)});
}

}  // namespace

ControlKinds ControlKinds::Standard() {
    ControlKinds kinds;
    // min-button and max-button have no default of their own: it follows the border.
    kinds.m_windowKeys = std::make_shared<const std::vector<KeySchema>>(std::vector<KeySchema>{
        Key("caption", T::Text, kNoText),
        Choice("border",
               {"none", "fixed-single", "sizable", "fixed-dialog", "fixed-tool-window",
                "sizable-tool-window"},
               "sizable"),
        Key("control-box", T::Boolean, true),
        Key("min-button", T::Boolean),
        Key("max-button", T::Boolean),
        Key("show-in-taskbar", T::Boolean, true),
        Key("client-size", T::Size, IntList{4800, 3600}),
        Choice("start-position", {"manual", "center-owner", "center-screen", "default"}, "default"),
        Key("icon", T::Picture),
        Key("back-color", T::Color, ColorValue{syscolor::kButtonFace}),
        Key("picture", T::Picture),
        Key("font", T::Font),
    });
    // Kinds not wrapped in Shown spell out what they take: a timer has no place, a menu no tab
    // keys, a toolbar a height instead of a place. The entries written as plain braces, button and
    // image, are the ones that may repeat, which Key cannot express.
    kinds.m_kinds = {
        Kind("label",
             Shown(Colours(
                 {Key("caption", T::Text, kNoText), Choice("border", {"none", "single"}, "none"),
                  Choice("alignment", {"left", "right", "center"}, "left"),
                  Key("transparent", T::Boolean, false), Key("word-wrap", T::Boolean, true)})),
             kOnWindowOrFrame),
        Kind("frame", Shown(Colours({Key("caption", T::Text, kNoText)})), kOnWindowOrFrame),
        Kind("textbox",
             Shown(Colours({Key("text", T::Text, kNoText), Key("max-length", T::Integer, 0)})),
             kOnWindowOrFrame),
        Kind("combobox",
             Shown(Colours({Key("text", T::Text, kNoText), Key("items", T::TextList),
                            Key("sorted", T::Boolean, false)})),
             kOnWindowOrFrame),
        Kind("drivelist", Shown(Colours({})), kOnWindowOrFrame),
        Kind("folderlist", Shown(Colours({})), kOnWindowOrFrame),
        Kind("filelist", Shown(Colours({Key("pattern", T::Text, std::string("*.*"))})),
             kOnWindowOrFrame),
        Kind("image", Shown({Key("picture", T::Picture), Key("stretch", T::Boolean, false)}),
             kOnWindowOrFrame),
        Kind("timer", {Key("interval", T::Integer, 0), Key("enabled", T::Boolean, true)},
             kOnWindow),
        Kind("menu",
             {Key("caption", T::Text, kNoText), Key("shortcut", T::Text),
              Key("enabled", T::Boolean, true), Key("visible", T::Boolean, true),
              Key("checked", T::Boolean, false)},
             {"window", "menu"}),
        Kind("toolbar",
             {Choice("align", {"top"}, "top"),
              Key("height", T::Integer),
              Key("image-list", T::Text),
              Key("enabled", T::Boolean, true),
              Key("visible", T::Boolean, true),
              Key("tab-index", T::Integer),
              Key("tab-stop", T::Boolean, true),
              {"button",
               T::Group,
               true,
               {},
               {Key("picture", T::Integer), Key("tooltip", T::Text, kNoText),
                Key("caption", T::Text, kNoText), Key("enabled", T::Boolean, true)}}},
             kOnWindow),
        Kind("imagelist", {Key("image-size", T::Size), {"image", T::Picture, true, {}, {}}},
             kOnWindow),
    };
    return kinds;
}

// default makes the control its window's default button, which its container tells it
// through the extender.
void ControlKinds::AddCustom(std::string kind, std::optional<std::vector<PropertyKey>> properties) {
    // An empty list differs from none: it still gets the container's keys and limits the bag to
    // them, while none leaves the bag open.
    if (properties) {
        for (auto& property : *properties) {
            // UnknownProperty folds the key it is asked about and then compares exactly, so a
            // stored key left in mixed case would match nothing.
            property.key = base::FoldAscii(property.key);
        }
        const auto& container = ContainerPropertyKeys();
        properties->insert(properties->end(), container.begin(), container.end());
    }
    // Nothing looks for a duplicate here. Find returns the first match, so registering a name
    // already in the table leaves the earlier schema in force.
    m_kinds.push_back(std::make_shared<const KindSchema>(
        KindSchema{std::move(kind),
                   Shown({Key("properties", T::Properties), Key("default", T::Boolean, false)}),
                   kOnWindowOrFrame, true, std::move(properties)}));
}

const std::vector<PropertyKey>& ContainerPropertyKeys() {
    // Made on first use and kept until the program ends, so callers may hold the reference.
    static const std::vector<PropertyKey> keys = {{"_extentx", true}, {"_extenty", true}};
    return keys;
}

std::optional<std::string> UnknownProperty(std::string_view key,
                                           const std::vector<PropertyKey>& keys,
                                           std::string_view kind) {
    // Folding serves the comparison alone; the message repeats the key as the caller wrote it.
    // "_ExtentX" is accepted through the container's keys even when the list passed in lacks them.
    const std::string folded = base::FoldAscii(key);
    const auto known = [&](const std::vector<PropertyKey>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const PropertyKey& k) { return k.key == folded; });
    };
    if (known(keys) || known(ContainerPropertyKeys())) {
        return std::nullopt;
    }
    return std::string(key) + " is not a property of a " + std::string(kind);
}

// The match is exact, so "Label" does not find "label". An unknown kind gives null, which the
// caller must test for.
std::shared_ptr<const KindSchema> ControlKinds::Find(std::string_view kind) const {
    for (const auto& schema : m_kinds) {
        if (schema->kind == kind) {
            return schema;
        }
    }
    return nullptr;
}

}  // namespace nomvex::forms
