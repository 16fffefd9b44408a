#include "platform/qt/forms/FormBuilder.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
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
#include "platform/qt/forms/FontFromDescription.h"
#include "platform/qt/forms/FormWindow.h"
#include "platform/qt/forms/Twips.h"

#include <QLayout>
#include <QMenuBar>

#include <algorithm>
#include <climits>

namespace nomvex::qtui {

namespace {

const forms::Setting* SettingOf(const forms::Group& group, std::string_view key) {
    return group.Find(key);
}

bool HasItems(const forms::WindowDescription& description, const std::string& menu) {
    return std::any_of(description.controls.begin(), description.controls.end(),
                       [&](const forms::ControlDescription& c) {
                           return c.kind == "menu" && c.container == menu;
                       });
}

bool Resizable(const std::string& border) {
    return border == "sizable" || border == "sizable-tool-window";
}

}  // namespace

forms::DescriptionError FormBuilder::ErrorAt(int line, std::string message) const {
    return {Description().file, line, std::move(message)};
}

QtForm::LoadError FormBuilder::Build() {
    if (auto error = ReadPictures()) {
        return error;
    }
    if (auto error = Check()) {
        return error;
    }
    MakeWindow();
    // The form has its window from here on, so that custom controls being made can ask for
    // its handle and widget.
    m_form.m_window = m_window;
    m_form.m_environment.Registry().Register(m_window);
    for (const auto& control : Description().controls) {
        if (auto error = MakeControl(control)) {
            delete m_window;  // never shown; its controls go with it
            m_form.m_window = nullptr;
            m_form.m_controls.clear();
            m_form.m_order.clear();
            m_form.m_firstFocus = nullptr;
            return error;
        }
    }
    OrderTabs();
    return std::nullopt;
}

QtForm::LoadError FormBuilder::ReadPictures() {
    const PictureSource& source = m_form.m_environment.Pictures();
    const auto read = [&](const forms::Setting& setting) -> QtForm::LoadError {
        const auto* path = std::get_if<forms::PicturePath>(&setting.value);
        if (!path || m_pictures.count(path->path)) {
            return std::nullopt;
        }
        std::string why;
        QImage image = source.Read(path->path, why);
        if (image.isNull()) {
            return ErrorAt(setting.line, why);
        }
        m_pictures.emplace(path->path, std::move(image));
        return std::nullopt;
    };
    const auto& window = Description().settings;
    if (const auto* icon = SettingOf(window, "icon")) {
        std::string why;
        m_icon = source.ReadIcon(std::get<forms::PicturePath>(icon->value).path, why);
        if (m_icon.isNull()) {
            return ErrorAt(icon->line, why);
        }
    }
    if (const auto* picture = SettingOf(window, "picture")) {
        if (auto error = read(*picture)) {
            return error;
        }
    }
    for (const auto& control : Description().controls) {
        if (control.kind != "image" && control.kind != "imagelist") {
            continue;
        }
        for (const auto& setting : control.settings.settings) {
            if (setting.key == "picture" || setting.key == "image") {
                if (auto error = read(setting)) {
                    return error;
                }
            }
        }
    }
    return std::nullopt;
}

QtForm::LoadError FormBuilder::Check() {
    const auto& description = Description();
    for (const auto& control : description.controls) {
        if (control.custom && !m_form.m_environment.CustomFactory(control.kind)) {
            return ErrorAt(control.line,
                           "the custom control " + control.kind + " has no factory to make it");
        }
        if (control.kind == "menu") {
            if (const auto* shortcut = SettingOf(control.settings, "shortcut")) {
                const auto& text = std::get<std::string>(shortcut->value);
                if (!QtMenu::ParseShortcut(text)) {
                    return ErrorAt(shortcut->line, "the shortcut \"" + text +
                                                       "\" is not a key such as \"Ctrl+R\" or "
                                                       "\"F12\"");
                }
            }
        }
        if (control.kind != "toolbar") {
            continue;
        }
        int images = 0;
        if (const auto* list = SettingOf(control.settings, "image-list")) {
            const auto& name = std::get<std::string>(list->value);
            const auto* imageList = description.Find(name);
            // Controls are made in order, so the list must be made before the toolbar.
            if (!imageList || imageList->kind != "imagelist" || imageList > &control) {
                return ErrorAt(list->line,
                               name + " must be an imagelist described before the toolbar");
            }
            images = static_cast<int>(imageList->Get().Pictures("image").size());
        }
        for (const auto& setting : control.settings.settings) {
            if (setting.key != "button") {
                continue;
            }
            const auto* picture = SettingOf(std::get<forms::Group>(setting.value), "picture");
            if (!picture) {
                continue;
            }
            const int number = std::get<std::int32_t>(picture->value);
            if (number < 1 || number > images) {
                return ErrorAt(picture->line, "picture " + std::to_string(number) +
                                                  " is not in the image list, which holds " +
                                                  std::to_string(images));
            }
        }
    }
    return std::nullopt;
}

void FormBuilder::MakeWindow() {
    const forms::Settings window = Description().Get();
    const std::string border = window.Text("border", "sizable");
    const bool fixedKind = border == "fixed-dialog" || border == "fixed-tool-window" ||
                           border == "sizable-tool-window";
    const bool controlBox = window.Boolean("control-box", true);
    // The minimise and maximise buttons are part of the control box.
    const bool minButton = controlBox && window.Boolean("min-button", !fixedKind);
    const bool maxButton = controlBox && window.Boolean("max-button", !fixedKind);
    const std::string caption = window.Text("caption");
    const bool titleBar =
        border != "none" && (!caption.empty() || controlBox || minButton || maxButton);
    const bool taskbar = window.Boolean("show-in-taskbar", true) && border != "fixed-tool-window" &&
                         border != "sizable-tool-window";

    // Desktops leave tool windows out of their taskbars.
    Qt::WindowFlags flags = taskbar ? Qt::Window : Qt::Tool;
    if (!titleBar) {
        flags |= Qt::FramelessWindowHint;
    } else {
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
    m_window->setWindowTitle(TextFromBytes(caption));
    if (!m_icon.isNull()) {
        m_window->setWindowIcon(m_icon);
    }
    m_font = FontFromDescription(window.Font().value_or(forms::FontDescription{}));
    m_window->setFont(m_font);

    FormClient* client = m_window->Client();
    SetPaletteColor(*client, QPalette::Window,
                    window.Color("back-color", forms::syscolor::kButtonFace));
    SetPaletteColor(*client, QPalette::WindowText, forms::syscolor::kButtonText);
    if (const auto picture = window.Picture("picture")) {
        client->SetPicture(m_pictures.at(*picture));
    }
    const auto size = window.SizeOf("client-size").value_or(std::make_pair(4800, 3600));
    const QSize pixels(TwipsToPixels(size.first), TwipsToPixels(size.second));
    if (Resizable(border)) {
        client->setMinimumSize(0, 0);
        client->resize(pixels);
        m_window->resize(pixels);
    } else {
        client->setFixedSize(pixels);
        m_window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    }
}

QWidget* FormBuilder::ContainerOf(const forms::ControlDescription& control) const {
    if (control.container.empty()) {
        return m_window->Client();
    }
    return qobject_cast<QWidget*>(m_form.m_controls.at(control.container));
}

void FormBuilder::ApplyShown(QWidget& widget, const forms::ControlDescription& control) {
    const forms::Settings s = control.Get();
    if (const auto place = s.PlaceOf()) {
        widget.setGeometry(PlaceToPixels(*place));
    } else {
        widget.resize(widget.sizeHint());
    }
    if (s.Has("enabled")) {
        widget.setEnabled(s.Boolean("enabled", true));
    }
    if (!s.Boolean("visible", true)) {
        widget.setHidden(true);
    }
    if (!s.Boolean("tab-stop", true) && (widget.focusPolicy() & Qt::TabFocus)) {
        widget.setFocusPolicy(Qt::ClickFocus);
    }
    if (widget.focusPolicy() & Qt::TabFocus) {
        m_tabs.push_back(
            {s.Integer("tab-index", INT_MAX), static_cast<int>(m_tabs.size()), &widget});
    }
    m_form.m_environment.Registry().Register(&widget);
}

QtForm::LoadError FormBuilder::MakeControl(const forms::ControlDescription& control) {
    const forms::Settings s = control.Get();
    const auto font = [&](QWidget& widget) {
        // Set on every control, so a frame's own font never passes to what it holds.
        const auto own = s.Font();
        widget.setFont(own ? FontFromDescription(*own) : m_font);
    };
    // The colours a description leaves out are the control's own defaults.
    const auto colours = [&](auto& widget) {
        widget.SetBackColor(s.Color("back-color", widget.BackColor()));
        widget.SetForeColor(s.Color("fore-color", widget.ForeColor()));
        font(widget);
    };
    QObject* made = nullptr;
    if (control.kind == "menu") {
        MakeMenu(control);
        return std::nullopt;
    }
    if (control.kind == "toolbar") {
        MakeToolbar(control);
        return std::nullopt;
    }
    QWidget* parent = ContainerOf(control);
    if (control.custom) {
        QWidget* widget =
            (*m_form.m_environment.CustomFactory(control.kind))(control, m_form, parent);
        if (!widget) {
            return ErrorAt(control.line, "the " + control.kind + " control " + control.name +
                                             " could not be made");
        }
        if (widget->parentWidget() != parent) {
            widget->setParent(parent);
        }
        ApplyShown(*widget, control);
        made = widget;
    } else if (control.kind == "label") {
        auto* label = new QtLabel(parent);
        label->SetCaption(s.Text("caption"));
        label->SetBorder(s.Text("border", "none") == "single");
        const std::string alignment = s.Text("alignment", "left");
        label->SetTextAlignment(alignment == "right"    ? QtLabel::Alignment::Right
                                : alignment == "center" ? QtLabel::Alignment::Center
                                                        : QtLabel::Alignment::Left);
        label->SetTransparent(s.Boolean("transparent", false));
        label->setWordWrap(s.Boolean("word-wrap", true));
        colours(*label);
        ApplyShown(*label, control);
        made = label;
    } else if (control.kind == "frame") {
        auto* frame = new QtFrame(parent);
        frame->SetCaption(s.Text("caption"));
        colours(*frame);
        ApplyShown(*frame, control);
        made = frame;
    } else if (control.kind == "textbox") {
        auto* box = new QtTextBox(parent);
        box->SetText(s.Text("text"));
        box->SetMaxLength(s.Integer("max-length", 0));
        colours(*box);
        ApplyShown(*box, control);
        made = box;
    } else if (control.kind == "combobox") {
        auto* combo = new QtComboBox(parent);
        combo->SetSorted(s.Boolean("sorted", false));
        for (const auto& item : s.Texts("items")) {
            combo->AddItem(item);
        }
        combo->setEditText(TextFromBytes(s.Text("text")));
        colours(*combo);
        ApplyShown(*combo, control);
        made = combo;
    } else if (control.kind == "drivelist") {
        auto* drives = new QtDriveList(m_form.m_environment.volumes, parent);
        colours(*drives);
        ApplyShown(*drives, control);
        made = drives;
    } else if (control.kind == "folderlist") {
        auto* folders = new QtFolderList(parent);
        colours(*folders);
        ApplyShown(*folders, control);
        made = folders;
    } else if (control.kind == "filelist") {
        auto* files = new QtFileList(parent);
        files->SetPattern(s.Text("pattern", "*.*"));
        colours(*files);
        ApplyShown(*files, control);
        made = files;
    } else if (control.kind == "image") {
        auto* image = new QtImage(parent);
        if (const auto picture = s.Picture("picture")) {
            image->SetPicture(m_pictures.at(*picture));
        }
        image->SetStretch(s.Boolean("stretch", false));
        ApplyShown(*image, control);
        made = image;
    } else if (control.kind == "timer") {
        auto* timer = new QtTimer(m_form.m_environment.Services().All().timers, m_window);
        timer->SetInterval(s.Integer("interval", 0));
        timer->SetEnabled(s.Boolean("enabled", true));
        made = timer;
    } else if (control.kind == "imagelist") {
        QSize size;
        if (const auto given = s.SizeOf("image-size")) {
            size = QSize(given->first, given->second);
        }
        auto* images = new QtImageList(size, m_window);
        for (const auto& path : s.Pictures("image")) {
            images->Add(m_pictures.at(path));
        }
        made = images;
    }
    Q_ASSERT(made);  // the description was checked against these kinds
    made->setObjectName(QString::fromStdString(control.name));
    m_form.m_controls[control.name] = made;
    m_form.m_order.push_back(control.name);
    return std::nullopt;
}

void FormBuilder::MakeMenu(const forms::ControlDescription& control) {
    const forms::Settings s = control.Get();
    const QString caption = TextFromBytes(s.Text("caption"));
    const bool holdsItems = HasItems(Description(), control.name);
    QAction* action = nullptr;
    QMenu* items = nullptr;
    if (control.container.empty()) {
        if (!m_menuBar) {
            m_menuBar = new QMenuBar(m_window);
            m_window->layout()->setMenuBar(m_menuBar);
        }
        if (holdsItems) {
            items = m_menuBar->addMenu(caption);
            action = items->menuAction();
        } else {
            action = m_menuBar->addAction(caption);
        }
    } else {
        QMenu* parent = static_cast<QtMenu*>(m_form.m_controls.at(control.container))->Items();
        if (holdsItems) {
            items = parent->addMenu(caption);
            action = items->menuAction();
        } else {
            action = parent->addAction(caption);
        }
    }
    auto* menu = new QtMenu(action, items, m_window);
    menu->SetCaption(s.Text("caption"));
    if (s.Has("shortcut")) {
        menu->SetShortcut(*QtMenu::ParseShortcut(s.Text("shortcut")));
    }
    menu->SetEnabled(s.Boolean("enabled", true));
    menu->SetVisible(s.Boolean("visible", true));
    if (s.Boolean("checked", false)) {
        menu->SetChecked(true);
    }
    menu->setObjectName(QString::fromStdString(control.name));
    m_form.m_controls[control.name] = menu;
    m_form.m_order.push_back(control.name);
}

void FormBuilder::MakeToolbar(const forms::ControlDescription& control) {
    const forms::Settings s = control.Get();
    FormClient* client = m_window->Client();
    auto* toolbar = new QtToolbar(client);
    const QtImageList* images = nullptr;
    if (s.Has("image-list")) {
        images = dynamic_cast<QtImageList*>(m_form.m_controls.at(s.Text("image-list")));
        toolbar->setIconSize(images->ImageSize());
    }
    for (const auto* button : s.Groups("button")) {
        const forms::Settings b(*button);
        QIcon picture;
        if (images && b.Has("picture")) {
            picture = QIcon(QPixmap::fromImage(images->Image(b.Integer("picture", 1))));
        }
        toolbar->AddButton(picture, b.Text("tooltip"), b.Text("caption"),
                           b.Boolean("enabled", true));
    }
    toolbar->setFont(m_font);
    const int height =
        s.Has("height") ? TwipsToPixels(s.Integer("height", 0)) : toolbar->sizeHint().height();
    toolbar->resize(client->width(), height);
    client->DockTop(toolbar);
    if (s.Has("enabled")) {
        toolbar->setEnabled(s.Boolean("enabled", true));
    }
    if (!s.Boolean("visible", true)) {
        toolbar->setHidden(true);
    }
    m_form.m_environment.Registry().Register(toolbar);
    toolbar->setObjectName(QString::fromStdString(control.name));
    m_form.m_controls[control.name] = toolbar;
    m_form.m_order.push_back(control.name);
}

void FormBuilder::OrderTabs() {
    std::stable_sort(m_tabs.begin(), m_tabs.end(),
                     [](const Tab& a, const Tab& b) { return a.index < b.index; });
    for (std::size_t i = 1; i < m_tabs.size(); ++i) {
        QWidget::setTabOrder(m_tabs[i - 1].widget, m_tabs[i].widget);
    }
    for (const auto& tab : m_tabs) {
        if (tab.widget->isEnabled() && tab.widget->isVisibleTo(m_window)) {
            m_form.m_firstFocus = tab.widget;
            break;
        }
    }
}

}  // namespace nomvex::qtui
