/*
 * Turns the settings of each described standard control into a live Qt object. The table at the
 * end pairs a kind with its maker and, for menus and toolbars, with a check that needs only the
 * description and reports a problem at its line. Most visible controls become children of the
 * request's container, while timers, image lists and menu objects belong to the window. Some
 * makers build on controls made earlier: a file list takes over a folder list's reading, a menu
 * item goes into the menu that holds it, and a toolbar takes its pictures from an image list.
 */
#include "platform/qt/forms/StandardControlMakers.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/QtComboBox.h"
#include "platform/qt/controls/QtDriveList.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtFolderList.h"
#include "platform/qt/controls/QtFrame.h"
#include "platform/qt/controls/QtImage.h"
#include "platform/qt/controls/QtImageList.h"
#include "platform/qt/controls/QtLabel.h"
#include "platform/qt/controls/QtMenu.h"
#include "platform/qt/controls/QtTextBox.h"
#include "platform/qt/controls/QtTimer.h"
#include "platform/qt/controls/QtToolbar.h"
#include "platform/qt/forms/ControlRequest.h"
#include "platform/qt/forms/FormWindow.h"
#include "platform/qt/forms/QtForm.h"
#include "platform/qt/forms/Twips.h"

#include <QLayout>
#include <QMenuBar>

#include <algorithm>

namespace nomvex::qtui {

namespace {

using Made = forms::Result<QObject*>;
using Problem = std::optional<forms::DescriptionError>;

// For the checks, which have no ControlRequest to make an error from; the file name comes from the
// description.
forms::DescriptionError ErrorAt(const forms::WindowDescription& description, int line,
                                std::string message) {
    return {description.file, line, std::move(message)};
}

Made MakeLabel(const ControlRequest& request) {
    const forms::Settings& s = request.settings;
    auto* label = new QtLabel(request.Container());
    label->SetCaption(s.Text("caption"));
    label->SetBorder(s.Text("border") == "single");
    const std::string alignment = s.Text("alignment");
    // Any value other than "right" and "center" ends up as left, so an unexpected text gives a
    // left-aligned label and not an error.
    label->SetTextAlignment(alignment == "right"    ? QtLabel::Alignment::Right
                            : alignment == "center" ? QtLabel::Alignment::Center
                                                    : QtLabel::Alignment::Left);
    label->SetTransparent(s.Boolean("transparent"));
    label->setWordWrap(s.Boolean("word-wrap"));
    request.SetColorsAndFont(*label);
    return label;
}

Made MakeFrame(const ControlRequest& request) {
    auto* frame = new QtFrame(request.Container());
    frame->SetCaption(request.settings.Text("caption"));
    request.SetColorsAndFont(*frame);
    return frame;
}

Made MakeTextBox(const ControlRequest& request) {
    auto* box = new QtTextBox(request.Container());
    box->SetText(request.settings.Text("text"));
    box->SetMaxLength(request.settings.Integer("max-length"));
    request.SetColorsAndFont(*box);
    return box;
}

Made MakeComboBox(const ControlRequest& request) {
    const forms::Settings& s = request.settings;
    auto* combo = new QtComboBox(request.Container());
    combo->SetSorted(s.Boolean("sorted"));
    for (const auto& item : s.Texts("items")) {
        combo->AddItem(item);
    }
    // Set after the items, because adding the first item to an empty QComboBox can select it and
    // change the text in the field.
    combo->setEditText(TextFromBytes(s.Text("text")));
    request.SetColorsAndFont(*combo);
    return combo;
}

Made MakeDriveList(const ControlRequest& request) {
    auto* drives = new QtDriveList(request.form.Environment().volumes, request.Container());
    request.SetColorsAndFont(*drives);
    return drives;
}

Made MakeFolderList(const ControlRequest& request) {
    auto* folders = new QtFolderList(request.Container());
    // Nothing names the list on screen; a frame it lies in names it instead.
    folders->setAccessibleName(QStringLiteral("Folders"));
    request.SetColorsAndFont(*folders);
    return folders;
}

Made MakeFileList(const ControlRequest& request) {
    // A folder list made before, of the same window, has just read the folder both start on.
    std::optional<forms::FolderEntries> reading;
    // The first reading found is kept and later folder lists keep theirs. With no folder list
    // before this one, reading stays empty and the file list is made without it.
    for (const auto& [name, made] : request.EarlierControls()) {
        if (auto* folders = dynamic_cast<QtFolderList*>(made); folders && !reading) {
            reading = folders->TakeReading();
        }
    }
    auto* files =
        new QtFileList(request.settings.Text("pattern"), request.Container(), std::move(reading));
    files->setAccessibleName(QStringLiteral("Files"));
    request.SetColorsAndFont(*files);
    return files;
}

Made MakeImage(const ControlRequest& request) {
    auto* image = new QtImage(request.Container());
    if (const auto picture = request.settings.Picture("picture")) {
        image->SetPicture(request.Picture(*picture));
    }
    image->SetStretch(request.settings.Boolean("stretch"));
    return image;
}

Made MakeTimer(const ControlRequest& request) {
    auto* timer =
        new QtTimer(request.form.Environment().Services().All().timers, &request.Window());
    // The interval goes in before the timer is enabled, so that it never runs with another one.
    timer->SetInterval(request.settings.Integer("interval"));
    timer->SetEnabled(request.settings.Boolean("enabled"));
    return timer;
}

Made MakeImageList(const ControlRequest& request) {
    QSize size;  // without one, its first picture's
    if (const auto given = request.settings.SizeOf("image-size")) {
        size = QSize(given->first, given->second);
    }
    auto* images = new QtImageList(size, &request.Window());
    // One entry is added for each described picture, so the list has the count that CheckToolbar
    // takes from the description.
    for (const auto& path : request.settings.Pictures("image")) {
        images->Add(request.Picture(path));
    }
    return images;
}

// MakeMenu dereferences the result of ParseShortcut without testing it, so this must refuse
// whatever ParseShortcut cannot parse. It points at the shortcut's own line, not the control's.
Problem CheckMenu(const forms::WindowDescription& description,
                  const forms::ControlDescription& control) {
    if (const auto* shortcut = control.settings.Find("shortcut")) {
        const auto& text = std::get<std::string>(shortcut->value);
        if (!QtMenu::ParseShortcut(text)) {
            return ErrorAt(
                description, shortcut->line,
                "the shortcut \"" + text + "\" is not a key such as \"Ctrl+R\" or \"F12\"");
        }
    }
    return std::nullopt;
}

// Makes a submenu when another menu control names this one as its container, and a plain action
// otherwise. With "open" described inside "file", "file" gets a QMenu and is represented by its
// menuAction(), while "open" is an action in that QMenu and its items stay null.
Made MakeMenu(const ControlRequest& request) {
    const forms::Settings& s = request.settings;
    const auto& controls = request.form.Description().controls;
    // The whole description is searched, not the earlier controls, because the items of a menu are
    // made after it.
    const bool holdsItems =
        std::any_of(controls.begin(), controls.end(), [&](const forms::ControlDescription& c) {
            return c.kind == "menu" && c.container == request.control.name;
        });
    const QString caption = TextFromBytes(s.Text("caption"));
    QAction* action = nullptr;
    QMenu* items = nullptr;
    // Into the window's menu bar or into the menu that holds it, alike.
    const auto addTo = [&](auto* into) {
        if (holdsItems) {
            items = into->addMenu(caption);
            action = items->menuAction();
        } else {
            action = into->addAction(caption);
        }
    };
    FormWindow& window = request.Window();
    if (request.control.container.empty()) {
        // The first top-level menu finds no bar and makes one; later ones find it here. Giving it
        // to the layout keeps the window's contents below the bar.
        auto* bar = qobject_cast<QMenuBar*>(window.layout()->menuBar());
        if (!bar) {
            bar = new QMenuBar(&window);
            window.layout()->setMenuBar(bar);
        }
        addTo(bar);
    } else {
        // The container must be a menu made before this one, as the cast does not check it. Its
        // Items() is not null, because this very control made holdsItems true for it.
        addTo(static_cast<QtMenu*>(request.Earlier(request.control.container))->Items());
    }
    auto* menu = new QtMenu(action, items, &window);
    menu->SetCaption(s.Text("caption"));
    if (s.Has("shortcut")) {
        menu->SetShortcut(*QtMenu::ParseShortcut(s.Text("shortcut")));
    }
    menu->SetEnabled(s.Boolean("enabled"));
    menu->SetVisible(s.Boolean("visible"));
    if (s.Boolean("checked")) {
        menu->SetChecked(true);
    }
    return menu;
}

// Checks what MakeToolbar then relies on: that the image list is of the right kind and made first,
// and that each button's picture number exists in it.
Problem CheckToolbar(const forms::WindowDescription& description,
                     const forms::ControlDescription& control) {
    const forms::Settings s = control.Get();
    // Stays 0 without an image list, so a button that names a picture is then an error too.
    int images = 0;
    if (const auto* list = control.settings.Find("image-list")) {
        const auto& name = std::get<std::string>(list->value);
        const auto* imageList = description.Find(name);
        // Controls are made in order, so the list must be made before the toolbar.
        if (!imageList || imageList->kind != "imagelist" || imageList > &control) {
            return ErrorAt(description, list->line,
                           name + " must be an imagelist described before the toolbar");
        }
        images = static_cast<int>(imageList->Get().Pictures("image").size());
    }
    for (const auto* button : s.Groups("button")) {
        const auto* picture = button->Find("picture");
        if (!picture) {
            continue;
        }
        const int number = std::get<std::int32_t>(picture->value);
        // Numbers count from 1: with three pictures, 1 to 3 pass, while 0 and 4 are errors.
        if (number < 1 || number > images) {
            return ErrorAt(description, picture->line,
                           "picture " + std::to_string(number) +
                               " is not in the image list, which holds " + std::to_string(images));
        }
    }
    return std::nullopt;
}

Made MakeToolbar(const ControlRequest& request) {
    const forms::Settings& s = request.settings;
    // The toolbar is made in the window's client and docked there, whatever container the
    // description gives.
    FormClient* client = request.Window().Client();
    auto* toolbar = new QtToolbar(client);
    const QtImageList* images = nullptr;
    if (s.Has("image-list")) {
        // The cast is unchecked and rests on CheckToolbar having found an imagelist of this name
        // before the toolbar.
        images = static_cast<QtImageList*>(request.Earlier(s.Text("image-list")));
        toolbar->setIconSize(images->ImageSize());
    }
    for (const auto& b : s.EachGroup("button")) {
        // Stays an empty icon for a button without a picture, which then has only its texts.
        QIcon picture;
        if (images && b.Has("picture")) {
            picture = images->Sizes(b.Integer("picture", 1)).Icon();
        }
        toolbar->AddButton(picture, b.Text("tooltip"), b.Text("caption"), b.Boolean("enabled"));
    }
    toolbar->setFont(request.WindowFont());
    // Without a height, its buttons'.
    const int height =
        s.Has("height") ? TwipsToPixels(s.Integer("height", 0)) : toolbar->sizeHint().height();
    toolbar->resize(client->width(), height);
    client->DockTop(toolbar);
    return toolbar;
}

}  // namespace

// The first of each pair is the check, null for a kind that has none. A maker that starts to rely
// on something in the description without testing it needs a check here.
void AddStandardControlMakers(ControlMakers& makers) {
    makers.Add("label", {nullptr, MakeLabel});
    makers.Add("frame", {nullptr, MakeFrame});
    makers.Add("textbox", {nullptr, MakeTextBox});
    makers.Add("combobox", {nullptr, MakeComboBox});
    makers.Add("drivelist", {nullptr, MakeDriveList});
    makers.Add("folderlist", {nullptr, MakeFolderList});
    makers.Add("filelist", {nullptr, MakeFileList});
    makers.Add("image", {nullptr, MakeImage});
    makers.Add("timer", {nullptr, MakeTimer});
    makers.Add("menu", {CheckMenu, MakeMenu});
    makers.Add("toolbar", {CheckToolbar, MakeToolbar});
    makers.Add("imagelist", {nullptr, MakeImageList});
}

}  // namespace nomvex::qtui
