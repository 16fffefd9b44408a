/*
 * Turns a form's description into a Qt window with its controls, in three steps that must run in
 * order: Check, MakeWindow, MakeControls. The pictures read in the first step are only looked up
 * in the later ones, and the window and font set up in the second are handed to the makers in the
 * third. Each control made goes into a name map that the next makers are given, while widgets that
 * take the Tab key are gathered on the way and chained once all exist. The first failure ends a
 * step and comes back with its line.
 */
#include "platform/qt/forms/FormBuilder.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/QtFrame.h"
#include "platform/qt/forms/ControlMakers.h"
#include "platform/qt/forms/ControlRequest.h"
#include "platform/qt/forms/FontFromDescription.h"
#include "platform/qt/forms/FormWindow.h"
#include "platform/qt/forms/QtForm.h"
#include "platform/qt/forms/Twips.h"

#include <QLayout>

#include <algorithm>
#include <cassert>
#include <climits>

namespace nomvex::qtui {

namespace {

// MakeWindow gives a window with one of these two borders a size that can change; any other border
// text means a fixed size.
bool Resizable(const std::string& border) {
    return border == "sizable" || border == "sizable-tool-window";
}

// Asks whether the control's schema knows the key, not whether the description writes it. A
// control without a schema has no keys, so ApplyShown leaves the matching properties as the maker
// set them.
bool HasKey(const forms::ControlDescription& control, std::string_view key) {
    return control.schema && std::any_of(control.schema->keys.begin(), control.schema->keys.end(),
                                         [&](const forms::KeySchema& k) { return k.key == key; });
}

// A caption as it reads: "&&" is a shown '&', any other '&' marks the access key after it.
QString WithoutAccessKeyMarks(const QString& caption) {
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the mark and keeps whatever follows, which covers both cases: "&File" gives
        // "File", and "A && B" gives "A & B", since the second '&' is copied without being looked
        // at as a mark.
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
        } else if (caption[i] == u'&') {
            // Only a mark at the very end gets here; it has nothing after it and is dropped.
            continue;
        }
        text += caption[i];
    }
    return text;
}

}  // namespace

FormBuilder::FormBuilder(QtForm& form) : m_form(form) {}

const forms::WindowDescription& FormBuilder::Description() const {
    return m_form.Description();
}

forms::DescriptionError FormBuilder::ErrorAt(int line, std::string message) const {
    return {Description().file, line, std::move(message)};
}

// Pictures come first, then the controls in the order of the description, so a bad picture is
// reported ahead of a missing maker.
std::optional<forms::DescriptionError> FormBuilder::Check() {
    if (auto error = ReadPictures()) {
        return error;
    }
    const ControlMakers& makers = m_form.Environment().Makers();
    for (const auto& control : Description().controls) {
        const ControlMaker* maker = makers.Find(control.kind);
        if (!maker) {
            // The standard kinds all have their makers; a custom one has what the program
            // registered.
            assert(control.custom);
            return ErrorAt(control.line,
                           "the custom control " + control.kind + " has no factory to make it");
        }
        // A maker's own check is optional; a kind without one passes as soon as its maker is
        // found.
        if (maker->check) {
            if (auto error = maker->check(Description(), control)) {
                return error;
            }
        }
    }
    return std::nullopt;
}

// The pictures that controls' own keys name; those of a custom control's property bag are
// its maker's to read.
std::optional<forms::DescriptionError> FormBuilder::ReadPictures() {
    const PictureSource& source = m_form.Environment().Pictures();
    const auto read = [&](const forms::Setting& setting) -> std::optional<forms::DescriptionError> {
        const auto* path = std::get_if<forms::PicturePath>(&setting.value);
        // Settings of other types pass untouched, and a path already in the map is not read again,
        // so a picture named by three controls is read once.
        if (!path || m_pictures.count(path->path)) {
            return std::nullopt;
        }
        std::string why;
        PictureSizes sizes = source.ReadSizes(path->path, why);
        if (sizes.IsNull()) {
            return ErrorAt(setting.line, why);
        }
        m_pictures.emplace(path->path, std::move(sizes));
        return std::nullopt;
    };
    const auto& window = Description().settings;
    if (const auto* icon = window.Find("icon")) {
        std::string why;
        // The icon goes to its own member and not into the picture map. The get relies on the
        // setting holding a picture path and throws for any other type.
        m_icon = source.ReadIcon(std::get<forms::PicturePath>(icon->value).path, why);
        if (m_icon.isNull()) {
            return ErrorAt(icon->line, why);
        }
    }
    if (const auto* picture = window.Find("picture")) {
        if (auto error = read(*picture)) {
            return error;
        }
    }
    for (const auto& control : Description().controls) {
        for (const auto& setting : control.settings.settings) {
            if (auto error = read(setting)) {
                return error;
            }
        }
    }
    return std::nullopt;
}

FormWindow* FormBuilder::MakeWindow() {
    const forms::Settings window = Description().Get();
    const std::string border = window.Text("border");
    // Decides only what the two buttons default to, not whether the window can be resized: a
    // sizable tool window counts here and is still resizable below.
    const bool fixedKind = border == "fixed-dialog" || border == "fixed-tool-window" ||
                           border == "sizable-tool-window";
    const bool controlBox = window.Boolean("control-box");
    // The minimise and maximise buttons are part of the control box.
    const bool minButton = controlBox && window.Boolean("min-button", !fixedKind);
    const bool maxButton = controlBox && window.Boolean("max-button", !fixedKind);
    const std::string caption = window.Text("caption");
    // A border alone brings no title bar: a "sizable" window with an empty caption and no control
    // box ends up frameless.
    const bool titleBar =
        border != "none" && (!caption.empty() || controlBox || minButton || maxButton);
    const bool taskbar = window.Boolean("show-in-taskbar") && border != "fixed-tool-window" &&
                         border != "sizable-tool-window";

    // Desktops leave tool windows out of their taskbars.
    Qt::WindowFlags flags = taskbar ? Qt::Window : Qt::Tool;
    if (!titleBar) {
        flags |= Qt::FramelessWindowHint;
    } else {
        // The customize hint turns off Qt's default title bar buttons, so that only those added
        // below appear.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (controlBox) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if (minButton) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (maxButton) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    m_window = new FormWindow(flags);
    m_window->setObjectName(QString::fromStdString(Description().name));
    m_window->SetDialog(titleBar && border == "fixed-dialog");
    m_window->SetUserClosable(controlBox);
    m_window->setWindowTitle(TextFromBytes(caption));
    if (!m_icon.isNull()) {
        m_window->setWindowIcon(m_icon);
    }
    // Kept in a member because MakeControl passes the same font to each maker; a window that names
    // no font takes a default description.
    m_font = FontFromDescription(window.Font().value_or(forms::FontDescription{}));
    m_window->setFont(m_font);

    FormClient* client = m_window->Client();
    SetPaletteColor(*client, QPalette::Window, window.Color("back-color"));
    SetPaletteColor(*client, QPalette::WindowText, forms::syscolor::kButtonText);
    if (const auto picture = window.Picture("picture")) {
        // Relies on Check having read this path; at() throws if it was not.
        client->SetPicture(m_pictures.at(*picture));
    }
    // The description must give a client size by now, as there is no fallback for it.
    const auto size = *window.SizeOf("client-size");
    const QSize pixels(TwipsToPixels(size.first), TwipsToPixels(size.second));
    // With no margins in the layout, the window and its client can be given the same size here.
    if (Resizable(border)) {
        client->setMinimumSize(0, 0);
        client->resize(pixels);
        m_window->resize(pixels);
    } else {
        client->setFixedSize(pixels);
        // The window then follows its layout: it is as large as the fixed client and whatever else
        // the layout holds, and the user cannot drag it to another size.
        m_window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
    m_form.Environment().Registry().Register(m_window);
    return m_window;
}

// Call once for each builder, after MakeWindow: the result is moved out at the end. The tab order
// waits until the last control is made, because tab indexes need not follow the order of the
// description.
forms::Result<FormBuilder::Controls> FormBuilder::MakeControls() {
    assert(m_window);
    for (const auto& control : Description().controls) {
        if (auto error = MakeControl(control)) {
            return *error;
        }
    }
    OrderTabs();
    return std::move(m_controls);
}

std::optional<forms::DescriptionError> FormBuilder::MakeControl(
    const forms::ControlDescription& control) {
    const ControlMaker* maker = m_form.Environment().Makers().Find(control.kind);
    assert(maker);  // checked
    // The name map holds just the controls made before this one, so the order of the description
    // decides what a maker can find in it.
    const ControlRequest request(m_form, control, *m_window, m_font, m_pictures, m_controls.byName);
    auto made = maker->make(request);
    if (!made) {
        return made.Error();
    }
    QObject* object = made.Value();
    assert(object);
    // A maker may return an object that is no widget; it still gets its name and its entry, but no
    // place, focus or accessible name.
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        ApplyShown(*widget, control);
        NameByFrame(*widget);
    }
    object->setObjectName(QString::fromStdString(control.name));
    // Names must be unique: a second control of the same name would replace the first here and yet
    // be listed twice in the order.
    m_controls.byName[control.name] = object;
    m_controls.order.push_back(control.name);
    return std::nullopt;
}

void FormBuilder::ApplyShown(QWidget& widget, const forms::ControlDescription& control) {
    const forms::Settings s = control.Get();
    if (HasKey(control, "place")) {
        if (const auto place = s.PlaceOf()) {
            widget.setGeometry(PlaceToPixels(*place));
        } else {
            // The kind has a place but none is given: the widget takes its preferred size and
            // stays where the maker put it.
            widget.resize(widget.sizeHint());
        }
    }
    // Only when written: a custom control may have disabled its widget from its own bag.
    if (s.Has("enabled")) {
        widget.setEnabled(s.Boolean("enabled"));
    }
    // Only hiding needs a call, since a child that was never hidden appears together with its
    // window.
    if (HasKey(control, "visible") && !s.Boolean("visible")) {
        widget.setHidden(true);
    }
    // The widget can still be focused by a click. One that takes no Tab focus anyway is left
    // alone, or a control that refuses focus would begin to take it on a click.
    if (HasKey(control, "tab-stop") && !s.Boolean("tab-stop") &&
        (widget.focusPolicy() & Qt::TabFocus)) {
        widget.setFocusPolicy(Qt::ClickFocus);
    }
    // Tested after the change above, so a control that is no tab stop stays out of the list.
    // Without a written index it gets INT_MAX and sorts last.
    if (widget.focusPolicy() & Qt::TabFocus) {
        m_tabs.push_back(
            {s.Integer("tab-index", INT_MAX), static_cast<int>(m_tabs.size()), &widget});
    }
    m_form.Environment().Registry().Register(&widget);
}

// A control inside a frame is known to a screen reader by the frame's caption, which is what
// names it on screen.
void FormBuilder::NameByFrame(QWidget& widget) {
    // Only the direct parent counts; a widget nested deeper inside the frame is not named by it.
    const auto* frame = qobject_cast<const QtFrame*>(widget.parentWidget());
    if (!frame || frame->title().isEmpty()) {
        return;
    }
    widget.setAccessibleName(WithoutAccessKeyMarks(frame->title()));
}

// Equal indexes keep the order of making: controls A, B, C, D with indexes 2, 0, none, 0 are
// chained as B, D, A, C.
void FormBuilder::OrderTabs() {
    std::stable_sort(m_tabs.begin(), m_tabs.end(),
                     [](const Tab& a, const Tab& b) { return a.index < b.index; });
    // Runs front to back, as each call places the second widget right after the first; with fewer
    // than two widgets there is nothing to chain.
    for (std::size_t i = 1; i < m_tabs.size(); ++i) {
        QWidget::setTabOrder(m_tabs[i - 1].widget, m_tabs[i].widget);
    }
    for (const auto& tab : m_tabs) {
        // The window is still hidden, so isVisible would be false for every control; isVisibleTo
        // asks whether the control would show once the window does, hidden parents included.
        if (tab.widget->isEnabled() && tab.widget->isVisibleTo(m_window)) {
            m_controls.firstFocus = tab.widget;
            break;
        }
    }
}

}  // namespace nomvex::qtui
