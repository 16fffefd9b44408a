#include "app/MainWindow.h"

#include "app/AboutWindow.h"
#include "app/WebAddress.h"

#include "platform/forms/hosting/EventArgs.h"
#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/QtComboBox.h"
#include "platform/qt/controls/QtDriveList.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtFolderList.h"
#include "platform/qt/controls/QtMenu.h"
#include "platform/qt/controls/QtTextBox.h"
#include "platform/qt/controls/QtToolbar.h"
#include "platform/qt/forms/InputGate.h"
#include "platform/qt/hosting/HostedControls.h"
#include "platform/qt/hosting/QtControlHost.h"
#include "platform/qt/services/QtMessageBoxes.h"

#include <QAbstractItemModel>
#include <QMessageBox>
#include <QPushButton>

#include <cassert>
#include <cstring>

namespace nomvex::app {

namespace {

// The patterns the pattern box offers, in this order and this spelling.
constexpr const char* kPatterns[] = {"*.Jpg", "*.Bmp",  "*.Gif", "*.Exe", "*.Bat", "*.com", "*.Asp",
                                     "*.Htm", "*.Html", "*.Mp3", "*.Wav", "*.Wma", "*.*"};

constexpr const char* kTitle = "Nomvex Pro";

std::string Why(int error) {
    return std::strerror(error);
}

}  // namespace

MainWindow::MainWindow(std::unique_ptr<qtui::QtForm> form, forms::Services services,
                       AboutWindow& about)
    : m_form(std::move(form)),
      m_about(about),
      m_help(services.help, services.app),
      m_link(services.shell, services.screenPointer, services.messageBoxes),
      m_renameWindow([this](std::string_view text) { Message(text); }),
      m_engine(m_renameWindow, services.programs),
      m_messageBoxes(services.messageBoxes) {
    assert(m_form);
    m_engine.SetUndoChangedHandler([this] { UpdateUndoItem(); });
    m_form->OnLoad = [this] { Load(); };
    m_form->OnUnload = [this] { Unload(); };
}

qtui::QtForm::LoadError MainWindow::Show() {
    return m_form->Show();
}

void MainWindow::Load() {
    qtui::QtForm& form = *m_form;
    m_renameWindow.Attach(form);
    m_help.InitHelp(form.Handle());

    auto* patterns = form.Find<qtui::QtComboBox>("Combo1");
    for (const char* pattern : kPatterns) {
        patterns->AddItem(pattern);
    }
    patterns->OnChange = [this] { ApplyPattern(); };
    patterns->OnClick = [this] { ApplyPattern(); };
    // The file list was read with this very pattern a moment ago, as the window was made:
    // applying it again would only read the folder a second time.
    auto* files = form.Find<qtui::QtFileList>("File1");
    if (files->Pattern() != patterns->Text()) {
        ApplyPattern();
    }
    // Every reading of the file list, whatever moved it (drive, folder, pattern, a run's
    // refresh), may show a folder with or without a run to undo.
    QObject::connect(files->model(), &QAbstractItemModel::modelReset, files,
                     [this] { UpdateUndoItem(); });

    form.Find<qtui::QtDriveList>("Drive1")->OnChange = [this] { DriveChanged(); };
    auto* folders = form.Find<qtui::QtFolderList>("Dir1");
    folders->OnChange = [this] { FolderChanged(); };
    folders->OnOpenRefused = [this](const std::string& path) { FolderRefused(path); };

    form.Find<qtui::QtToolbar>("Toolbar1")->OnButtonClick = [this](int index) {
        ToolbarClicked(index);
    };
    qtui::FindHosted(form, "buttonopen")->On("Click", [this](forms::EventArgs&) {
        m_engine.OpenChangeList();
    });

    const auto onMenu = [&form](const char* name, std::function<void()> handler) {
        form.Find<qtui::QtMenu>(name)->OnClick = std::move(handler);
    };
    onMenu("mnuexit", [this] { m_form->Unload(); });
    onMenu("mnurename", [this] { Rename(); });
    // A run of another program in the folder (rename-folder in a terminal) shows by the time
    // the menu opens.
    onMenu("Mnuedit", [this] { UpdateUndoItem(); });
    onMenu("mnuundo", [this] { Undo(); });
    onMenu("mnusearch", [this] { m_help.SearchHelp(); });
    onMenu("mnucontents", [this] { m_help.ShowHelpContents(); });
    onMenu("mnuweb", [this] { m_link.OpenLink(kWebAddress); });
    onMenu("mnuaboutnomvexpro", [this] { ShowAbout(); });

    // A held key repeats a shortcut: a run and an undo start once for each press.
    auto* undo = form.Find<qtui::QtMenu>("mnuundo");
    form.Find<qtui::QtMenu>("mnurename")->Action()->setAutoRepeat(false);
    undo->Action()->setAutoRepeat(false);
    form.Find<qtui::QtToolbar>("Toolbar1")->Button(1)->setAutoRepeat(false);
    // The two boxes keep Ctrl+Z for undoing their own typing; everywhere else it is the item's.
    undo->LeaveShortcutTo(form.Find<qtui::QtTextBox>("Text1"));
    undo->LeaveShortcutTo(patterns);
    UpdateUndoItem();
}

void MainWindow::Unload() {
    m_help.QuitHelp();
    if (onUnloaded) {
        auto handler = onUnloaded;
        handler();
    }
}

void MainWindow::ApplyPattern() {
    auto* files = m_form->Find<qtui::QtFileList>("File1");
    // Setting the pattern reads the folder again: that is the refresh.
    files->SetPattern(m_form->Find<qtui::QtComboBox>("Combo1")->Text());
}

void MainWindow::DriveChanged() {
    if (m_restoring) {
        return;
    }
    auto* drives = m_form->Find<qtui::QtDriveList>("Drive1");
    auto* folders = m_form->Find<qtui::QtFolderList>("Dir1");
    const std::string drive = drives->Drive();
    if (folders->SetPath(drive)) {
        return;  // the folder list's Change moves the file list
    }
    const int why = folders->Refusal();
    m_restoring = true;
    drives->SetDrive(folders->Path());
    m_restoring = false;
    Message("The drive " + drive + " cannot be opened: " + Why(why) +
            ".\nThe lists stay where they were.");
}

void MainWindow::FolderChanged() {
    if (m_restoring) {
        return;
    }
    auto* files = m_form->Find<qtui::QtFileList>("File1");
    auto* folders = m_form->Find<qtui::QtFolderList>("Dir1");
    const std::string before = files->Path();
    const std::string folder = folders->Path();
    files->SetPath(folder, folders->TakeReading());  // the folder list's reading
    const int why = files->ReadError();
    if (why == 0) {
        return;
    }
    m_restoring = true;
    files->SetPath(before);
    folders->SetPath(before);
    m_form->Find<qtui::QtDriveList>("Drive1")->SetDrive(before);
    m_restoring = false;
    Message("The folder " + folder + " cannot be read: " + Why(why) +
            ".\nThe lists stay where they were.");
}

void MainWindow::FolderRefused(const std::string& path) {
    const int why = m_form->Find<qtui::QtFolderList>("Dir1")->Refusal();
    Message("The folder " + path + " cannot be opened: " + Why(why) + ".");
}

void MainWindow::ToolbarClicked(int index) {
    switch (index) {
        case 1:
            Rename();
            break;
        case 2:
            m_help.ShowHelpContents();
            break;
        case 3:
            m_form->Unload();
            break;
        default:
            break;
    }
}

void MainWindow::Rename() {
    if (m_gate != nullptr) {
        return;  // one under way already, its report open
    }
    // Asked before the run and its gate: the question box takes input as any box does.
    const std::string question = m_engine.UnsafeShareQuestion();
    if (!question.empty()) {
        const std::string folder = m_renameWindow.FileListPath();
        if (!m_unsafeSharesAgreed.contains(folder)) {
            if (m_messageBoxes.Show(question, forms::MessageBoxes::kYesNo,
                                    forms::MessageBoxes::kQuestion,
                                    kTitle) != forms::MessageBoxes::kAnswerYes) {
                return;  // nothing renamed, nothing changed
            }
            m_unsafeSharesAgreed.insert(folder);
        }
    }
    qtui::InputGate gate;
    m_gate = &gate;
    m_engine.RenameAllFiles({.allowUnsafeShare = !question.empty()});
    m_gate = nullptr;
}

void MainWindow::Undo() {
    if (m_gate != nullptr) {
        return;
    }
    qtui::InputGate gate;
    m_gate = &gate;
    // From a report that tells of pending files, "Undo Earlier Run" goes on to the run
    // before, under the same gate.
    for (bool skipPending = false;; skipPending = true) {
        const rename::UndoReport report =
            m_engine.UndoLastRename({.skipPending = skipPending, .showReport = false});
        const std::string text = report.Message();
        if (text.empty()) {
            break;
        }
        if (!report.BlocksEarlier()) {
            Message(text);
            break;
        }
        if (!AskUndoEarlier(text)) {
            break;
        }
    }
    m_gate = nullptr;
}

void MainWindow::UpdateUndoItem() {
    if (auto* undo = m_form->Find<qtui::QtMenu>("mnuundo")) {
        undo->SetEnabled(m_engine.HasRunToUndo());
    }
}

bool MainWindow::AskUndoEarlier(std::string_view text) {
    if (m_gate != nullptr) {
        m_gate->Drop();  // a key pressed during the undo does not answer its report
    }
    if (askUndoEarlier) {
        auto ask = askUndoEarlier;
        return ask(text);
    }
    if (showMessage) {
        Message(text);
        return false;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kTitle), qtui::TextFromBytes(text),
                    QMessageBox::Ok, m_form->Widget());
    QPushButton* earlier =
        box.addButton(QString::fromLatin1("Undo Earlier Run"), QMessageBox::ActionRole);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    qtui::CopyOnCtrlC(box);
    box.exec();
    return box.clickedButton() == static_cast<QAbstractButton*>(earlier);
}

void MainWindow::ShowAbout() {
    if (auto error = m_about.ShowModal(*m_form)) {
        Message("The about window cannot be shown: " + error->ToString());
    }
}

void MainWindow::Message(std::string_view text) {
    if (m_gate != nullptr) {
        m_gate->Drop();  // a key pressed during the run does not answer its report
    }
    if (showMessage) {
        auto show = showMessage;
        show(text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kTitle), qtui::TextFromBytes(text),
                    QMessageBox::Ok, m_form->Widget());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    qtui::CopyOnCtrlC(box);
    box.exec();
}

}  // namespace nomvex::app
