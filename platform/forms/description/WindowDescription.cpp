/*
 * Turns the text of a description into a checked window description, and writes one back as text.
 * Loading parses the syntax, checks the window's own settings, then takes the controls in written
 * order, moving each into the result once it has passed. The first error ends the load. Checking
 * also converts values in place, so later readers can ask for a value by its exact type. Names and
 * containers are looked up among the controls already accepted, which makes their order matter.
 */
#include "WindowDescription.h"

#include "DescriptionSyntax.h"
#include "base/NameFolding.h"

#include <algorithm>
#include <set>

namespace nomvex::forms {

namespace {

// Lets Properties return a reference even when a control has no bag.
const Group kNoProperties;

// Checks groups of settings against their schemas and keeps the error of the check that failed.
// Each check returns true, or records an error and returns false, so checks can be joined with &&
// and || and the caller then asks for LastError.
class Checker {
public:
    explicit Checker(const std::string& file) : m_file(file) {}

    bool Error(int line, std::string message) {
        // Replaces any earlier error. The constant false lets a check record its message and fail
        // in one return statement.
        m_error = {m_file, line, std::move(message)};
        return false;
    }
    const DescriptionError& LastError() const { return m_error; }

    // The kind whose settings are checked next, for the keys its property bag may hold.
    void ForKind(const KindSchema& kind) { m_kind = &kind; }

    // Checks every setting of a group against the keys it may have, and turns the values
    // into the form the key wants (a lone text into a list of one, an integer into a number).
    bool Keys(Group& group, const std::vector<KeySchema>& keys, const std::string& owner) {
        std::set<std::string> seen;
        for (auto& setting : group.settings) {
            // Keys match exactly, case included, unlike the names in a property bag.
            const auto schema = std::find_if(
                keys.begin(), keys.end(), [&](const KeySchema& k) { return k.key == setting.key; });
            if (schema == keys.end()) {
                return Error(setting.line, setting.key + " is not a setting of " + owner);
            }
            // A key that repeats skips the insertion altogether, so only the others are held to
            // one use.
            if (!schema->repeats && !seen.insert(setting.key).second) {
                return Error(setting.line, setting.key + " is set twice");
            }
            if (!Type(setting, *schema)) {
                return false;
            }
        }
        return true;
    }

    // A custom control's enabled key is its Enabled property, which its bag may hold too.
    bool OneEnabled(const Group& control) {
        const Setting* key = control.Find("enabled");
        const Setting* bag = control.Find("properties");
        if (!key || !bag) {
            return true;
        }
        // Reading the bag as a group throws if it holds anything else, so this must run after Keys
        // has checked the control's types.
        for (const auto& property : std::get<Group>(bag->value).settings) {
            // The values must agree in type as well as content: beside enabled = true, a property
            // Enabled = true passes, but Enabled = 1 is an integer and fails.
            if (base::FoldAscii(property.key) == "enabled" && !(property.value == key->value)) {
                return Error(property.line, "the property " + property.key +
                                                " disagrees with enabled at line " +
                                                std::to_string(key->line) + "; give one of them");
            }
        }
        return true;
    }

private:
    bool Wrong(const Setting& setting, std::string_view wanted) {
        return Error(setting.line, setting.key + " needs " + std::string(wanted) + ", not " +
                                       std::string(TypeName(setting.value)));
    }

    // Checks one value against its key's type, converting it where the type allows. Groups lead
    // back into Keys or into Bag, so nested settings are checked to their full depth and an error
    // inside them carries its own line.
    bool Type(Setting& setting, const KeySchema& schema) {
        Value& value = setting.value;
        switch (schema.type) {
            case SettingType::Text:
                if (!std::holds_alternative<std::string>(value)) {
                    return Wrong(setting, "text");
                }
                // An empty list of choices allows any text; otherwise the match is exact, case
                // included.
                if (!schema.choices.empty() &&
                    std::find(schema.choices.begin(), schema.choices.end(),
                              std::get<std::string>(value)) == schema.choices.end()) {
                    std::string list;
                    for (const auto& c : schema.choices) {
                        // Only the first choice goes without a comma, so the choices left and
                        // right read as "left", "right".
                        list += (list.empty() ? "\"" : ", \"") + c + "\"";
                    }
                    return Error(setting.line, setting.key + " is one of " + list);
                }
                return true;
            case SettingType::Integer:
                // Wrong runs only when the type does not fit, and its false becomes the result.
                // The cases below use the same form.
                return std::holds_alternative<std::int32_t>(value) || Wrong(setting, "an integer");
            case SettingType::Number:
                if (const auto* n = std::get_if<std::int32_t>(&value)) {
                    // Makes 42 into 42.0, since the Settings::Number without a fallback looks for
                    // a double only. The pointer n is dead after this assignment.
                    value = static_cast<double>(*n);
                }
                return std::holds_alternative<double>(value) || Wrong(setting, "a number");
            case SettingType::Boolean:
                return std::holds_alternative<bool>(value) || Wrong(setting, "true or false");
            case SettingType::Color:
                return std::holds_alternative<ColorValue>(value) ||
                       Wrong(setting, "a colour in hexadecimal, such as 0x8000000F");
            case SettingType::Picture:
                return std::holds_alternative<PicturePath>(value) ||
                       Wrong(setting, "a picture, such as picture \"splash.jpg\"");
            case SettingType::Place:
                return Ints(setting, 4, "left, top, width and height in twips");
            case SettingType::Size:
                return Ints(setting, 2, "a width and a height");
            case SettingType::TextList:
                if (auto* text = std::get_if<std::string>(&value)) {
                    // The text is moved into the new list before the list takes its place in the
                    // value; the pointer must not be used afterwards.
                    value = TextList{std::move(*text)};
                }
                return std::holds_alternative<TextList>(value) || Wrong(setting, "texts");
            case SettingType::Font:
                return std::holds_alternative<Group>(value)
                           ? Keys(std::get<Group>(value), FontKeys(), "a font")
                           : Wrong(setting, "a font group { name = ... size = ... }");
            case SettingType::Group:
                return std::holds_alternative<Group>(value)
                           ? Keys(std::get<Group>(value), schema.keys, "a " + setting.key)
                           : Wrong(setting, "a group { ... }");
            case SettingType::Properties:
                return std::holds_alternative<Group>(value)
                           ? Bag(std::get<Group>(value))
                           : Wrong(setting, "a group of properties { ... }");
        }
        return false;
    }

    bool Ints(Setting& setting, std::size_t count, std::string_view what) {
        const auto* list = std::get_if<IntList>(&setting.value);
        // A wrong type and a wrong count give the same message. The count matters later: PlaceOf
        // and SizeOf index the list relying on its length.
        if (!list || list->size() != count) {
            return Error(setting.line, setting.key + " needs " + std::string(what));
        }
        return true;
    }

    // A property bag holds plain values and fonts, each key once whatever its case, and only
    // the keys of its kind when the kind names them.
    bool Bag(Group& bag) {
        std::set<std::string> seen;
        for (auto& setting : bag.settings) {
            // No kind is set while the window's own settings are checked, and a kind may name no
            // properties; in both cases any property name is accepted.
            if (m_kind && m_kind->properties) {
                if (auto unknown =
                        UnknownProperty(setting.key, *m_kind->properties, m_kind->kind)) {
                    return Error(setting.line, std::move(*unknown));
                }
            }
            // Folding the case makes Caption and caption the same property, so giving both is an
            // error.
            if (!seen.insert(base::FoldAscii(setting.key)).second) {
                return Error(setting.line, "the property " + setting.key + " is set twice");
            }
            if (std::holds_alternative<IntList>(setting.value) ||
                std::holds_alternative<TextList>(setting.value)) {
                return Error(setting.line, "a property holds one value, not a list");
            }
            // A group in a bag can only be a font. As no font key takes a group, nothing can be
            // nested deeper.
            if (auto* group = std::get_if<Group>(&setting.value)) {
                if (!Keys(*group, FontKeys(), "a font")) {
                    return false;
                }
            }
        }
        return true;
    }

    // Used for font keys and for groups inside a bag. These are the names
    // FontDescription::FromGroup reads and ToGroup writes, so a key added here must be added there
    // too.
    static const std::vector<KeySchema>& FontKeys() {
        static const std::vector<KeySchema> keys = {
            {"name", SettingType::Text, false, {}, {}},
            {"size", SettingType::Number, false, {}, {}},
            {"bold", SettingType::Boolean, false, {}, {}},
            {"italic", SettingType::Boolean, false, {}, {}},
            {"underline", SettingType::Boolean, false, {}, {}},
            {"strikethrough", SettingType::Boolean, false, {}, {}},
            {"weight", SettingType::Integer, false, {}, {}},
            {"charset", SettingType::Integer, false, {}, {}},
        };
        return keys;
    }

    // A reference, so the file name must outlive the checker; each error takes it from here.
    const std::string& m_file;
    const KindSchema* m_kind = nullptr;
    DescriptionError m_error;
};

}  // namespace

// The reference leads into this control's settings or to the shared empty group, so callers need
// no test for a missing bag. A properties setting that is not a group would throw.
const Group& ControlDescription::Properties() const {
    if (const Setting* bag = settings.Find("properties")) {
        return std::get<Group>(bag->value);
    }
    return kNoProperties;
}

// The pointer leads into controls, and adding a control may make it invalid.
const ControlDescription* WindowDescription::Find(std::string_view controlName) const {
    for (const auto& control : controls) {
        if (control.name == controlName) {
            return &control;
        }
    }
    return nullptr;
}

Result<WindowDescription> LoadWindowDescription(std::string_view text, const std::string& file,
                                                const ControlKinds& kinds) {
    auto syntax = ParseDescriptionSyntax(text, file);
    if (!syntax) {
        return syntax.Error();
    }
    SyntaxWindow& window = syntax.Value();
    Checker check(file);
    // Comes before the settings are moved into the description, because the check converts them in
    // place.
    if (!check.Keys(window.settings, *kinds.WindowKeys(), "a window")) {
        return check.LastError();
    }
    // The settings are moved, but the name is copied, since each control's name is still compared
    // with window.name below.
    WindowDescription description{
        file, window.name, std::move(window.settings), {}, kinds.WindowKeys()};
    // Points into window.controls, which keeps its size during the loop. A pointer into
    // description.controls could dangle when that list grows.
    const SyntaxControl* defaultButton = nullptr;
    for (auto& control : window.controls) {
        const auto schema = kinds.Find(control.kind);
        if (!schema) {
            check.Error(control.line, "there is no kind of control called " + control.kind);
            return check.LastError();
        }
        // Controls share one set of names with the window, whatever container they are in. Only
        // earlier controls are in the description yet, so the later of two equal names is
        // reported.
        if (control.name == window.name || description.Find(control.name)) {
            check.Error(control.line, "the name " + control.name + " is taken");
            return check.LastError();
        }
        // The word a schema's containers must list for its controls to stand directly on the
        // window.
        std::string containerKind = "window";
        if (!control.container.empty()) {
            // The control itself is not in the description yet, so it cannot contain itself, and
            // containers cannot form a ring. The pointer is used only before the next control is
            // added.
            const ControlDescription* container = description.Find(control.container);
            if (!container) {
                check.Error(control.line,
                            control.container + " must be described before the controls in it");
                return check.LastError();
            }
            containerKind = container->kind;
        }
        if (std::find(schema->containers.begin(), schema->containers.end(), containerKind) ==
            schema->containers.end()) {
            check.Error(control.line,
                        "a " + control.kind + " cannot be placed in a " + containerKind);
            return check.LastError();
        }
        check.ForKind(*schema);
        // Keys goes first because OneEnabled relies on its type checks. Only custom kinds are
        // checked for two answers to enabled.
        if (!check.Keys(control.body, schema->keys, "a " + control.kind) ||
            (schema->custom && !check.OneEnabled(control.body))) {
            return check.LastError();
        }
        // Reading a bool outright relies on the check above. A written default = false does not
        // count, so several controls may have it.
        if (const Setting* isDefault = control.body.Find("default");
            isDefault && std::get<bool>(isDefault->value)) {
            if (defaultButton) {
                check.Error(isDefault->line, "only one control is the window's default button: " +
                                                 defaultButton->name + " is at line " +
                                                 std::to_string(defaultButton->line));
                return check.LastError();
            }
            defaultButton = &control;
        }
        // The body is moved only after the last check that reads it. Name and line stay in the
        // syntax control, where the message about a second default button still needs them.
        description.controls.push_back({control.name, control.kind, control.container, control.line,
                                        schema->custom, std::move(control.body), schema});
    }
    return description;
}

// Writes the controls in their stored order, which puts a container before the controls in it, as
// loading demands. Line numbers are not written, so reading the text back gives them anew.
std::string WriteWindowDescription(const WindowDescription& description) {
    std::string out = "window " + description.name + " {\n";
    out += WriteSettings(description.settings, 1);
    for (const auto& control : description.controls) {
        out += "\n    control " + control.name + " : " + control.kind;
        // An empty container means the window itself and is written by leaving out the "in" part.
        if (!control.container.empty()) {
            out += " in " + control.container;
        }
        out += " {\n" + WriteSettings(control.settings, 2) + "    }\n";
    }
    return out + "}\n";
}

}  // namespace nomvex::forms
