#include "ControlKinds.h"

namespace nomvex::forms {

namespace {

using T = SettingType;

KeySchema Key(std::string key, SettingType type) {
    return {std::move(key), type, false, {}, {}};
}

KeySchema Choice(std::string key, std::vector<std::string> choices) {
    return {std::move(key), T::Text, false, std::move(choices), {}};
}

// Keys every control that shows on the window has.
std::vector<KeySchema> Shown(std::vector<KeySchema> own) {
    for (auto key : {Key("place", T::Place), Key("enabled", T::Boolean), Key("visible", T::Boolean),
                     Key("tab-index", T::Integer), Key("tab-stop", T::Boolean)}) {
        own.push_back(std::move(key));
    }
    return own;
}

std::vector<KeySchema> Colours(std::vector<KeySchema> own) {
    own.push_back(Key("back-color", T::Color));
    own.push_back(Key("fore-color", T::Color));
    own.push_back(Key("font", T::Font));
    return own;
}

const std::vector<std::string> kOnWindow = {"window"};
const std::vector<std::string> kOnWindowOrFrame = {"window", "frame"};

}  // namespace

ControlKinds ControlKinds::Standard() {
    ControlKinds kinds;
    kinds.m_windowKeys = {
        Key("caption", T::Text),
        Choice("border", {"none", "fixed-single", "sizable", "fixed-dialog", "fixed-tool-window",
                          "sizable-tool-window"}),
        Key("control-box", T::Boolean),
        Key("min-button", T::Boolean),
        Key("max-button", T::Boolean),
        Key("show-in-taskbar", T::Boolean),
        Key("client-size", T::Size),
        Choice("start-position", {"manual", "center-owner", "center-screen", "default"}),
        Key("icon", T::Picture),
        Key("back-color", T::Color),
        Key("picture", T::Picture),
        Key("font", T::Font),
    };
    kinds.m_kinds = {
        {"label",
         Shown(Colours({Key("caption", T::Text), Choice("border", {"none", "single"}),
                        Choice("alignment", {"left", "right", "center"}),
                        Key("transparent", T::Boolean), Key("word-wrap", T::Boolean)})),
         kOnWindowOrFrame},
        {"frame", Shown(Colours({Key("caption", T::Text)})), kOnWindowOrFrame},
        {"textbox", Shown(Colours({Key("text", T::Text), Key("max-length", T::Integer)})),
         kOnWindowOrFrame},
        {"combobox",
         Shown(
             Colours({Key("text", T::Text), Key("items", T::TextList), Key("sorted", T::Boolean)})),
         kOnWindowOrFrame},
        {"drivelist", Shown(Colours({})), kOnWindowOrFrame},
        {"folderlist", Shown(Colours({})), kOnWindowOrFrame},
        {"filelist", Shown(Colours({Key("pattern", T::Text)})), kOnWindowOrFrame},
        {"image", Shown({Key("picture", T::Picture), Key("stretch", T::Boolean)}),
         kOnWindowOrFrame},
        {"timer", {Key("interval", T::Integer), Key("enabled", T::Boolean)}, kOnWindow},
        {"menu",
         {Key("caption", T::Text), Key("shortcut", T::Text), Key("enabled", T::Boolean),
          Key("visible", T::Boolean), Key("checked", T::Boolean)},
         {"window", "menu"}},
        {"toolbar",
         {Choice("align", {"top"}),
          Key("height", T::Integer),
          Key("image-list", T::Text),
          Key("enabled", T::Boolean),
          Key("visible", T::Boolean),
          Key("tab-index", T::Integer),
          Key("tab-stop", T::Boolean),
          {"button",
           T::Group,
           true,
           {},
           {Key("picture", T::Integer), Key("tooltip", T::Text), Key("caption", T::Text),
            Key("enabled", T::Boolean)}}},
         kOnWindow},
        {"imagelist", {Key("image-size", T::Size), {"image", T::Picture, true, {}, {}}}, kOnWindow},
    };
    return kinds;
}

void ControlKinds::AddCustom(std::string kind) {
    m_kinds.push_back(
        {std::move(kind), Shown({Key("properties", T::Properties)}), kOnWindowOrFrame, true});
}

const KindSchema* ControlKinds::Find(std::string_view kind) const {
    for (const auto& schema : m_kinds) {
        if (schema.kind == kind) {
            return &schema;
        }
    }
    return nullptr;
}

}  // namespace nomvex::forms
