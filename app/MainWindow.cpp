#include "app/MainWindow.h"
#include "platform/qt/controls/Raise.h"

#include "app/AboutWindow.h"
#include "app/WebAddress.h"
#include "app/WorkerRun.h"

#include "platform/forms/hosting/EventArgs.h"
#include "platform/qt/controls/LiveFolderLists.h"
#include "platform/qt/controls/QtComboBox.h"
#include "platform/qt/controls/QtDriveList.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtFolderList.h"
#include "platform/qt/controls/QtMenu.h"
#include "platform/qt/controls/QtTextBox.h"
#include "platform/qt/controls/QtToolbar.h"
#include "platform/qt/forms/ControlBinder.h"
#include "platform/qt/forms/InputGate.h"
#include "platform/qt/hosting/QtControlHost.h"
#include "rename/RunHandOver.h"

#include <QAbstractItemModel>

#include <cassert>
#include <cstdio>
#include <cstring>
#include <mutex>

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

forms::Result<void> MainWindow::Check(const qtui::QtForm& form) {
    return qtui::ControlBinder::Check<MainWindowControls>(form);
}

forms::Result<void> MainWindow::Show() {
    if (auto checked = Check(*m_form); !checked) {
        return checked;
    }
    return m_form->Show();
}

void MainWindow::Load() {
    qtui::QtForm& form = *m_form;
    MainWindowControls& c = m_controls.emplace();
    if (!qtui::ControlBinder::Bind(form, c)) {
        assert(false && "Show checks the description first");
        m_controls.reset();
        return;
    }
    m_renameWindow.Attach(c);
    m_help.InitHelp(form.Handle());
    m_live = new qtui::LiveFolderLists(*c.folders, *c.files, *form.Widget());

    auto* patterns = c.patterns;
    for (const char* pattern : kPatterns) {
        patterns->AddItem(pattern);
    }
    patterns->OnChange = [this] { ApplyPattern(); };
    patterns->OnClick = [this] { ApplyPattern(); };
    // The file list was read with this very pattern a moment ago, as the window was made:
    // applying it again would only read the folder a second time.
    auto* files = c.files;
    if (files->Pattern() != patterns->Text()) {
        ApplyPattern();
    }
    // Every reading of the file list, whatever moved it (drive, folder, pattern, a run's
    // refresh), may show a folder with or without a run to undo.
    QObject::connect(files->model(), &QAbstractItemModel::modelReset, files,
                     [this] { UpdateUndoItem(); });

    c.drives->OnChange = [this] { DriveChanged(); };
    c.folders->OnChange = [this] { FolderChanged(); };
    c.folders->OnOpenRefused = [this](const std::string& path) { FolderRefused(path); };

    c.toolbar->OnButtonClick = [this](int index) { ToolbarClicked(index); };
    c.openButton->On("Click", [this](forms::EventArgs&) { m_engine.OpenChangeList(); });

    c.exitItem->OnClick = [this] { m_form->Unload(); };
    c.renameItem->OnClick = [this] { Rename(); };
    // A run of another program in the folder (nomvex-rename in a terminal) shows by the time
    // the menu opens.
    c.editMenu->OnClick = [this] { UpdateUndoItem(); };
    c.undoItem->OnClick = [this] { Undo(); };
    c.searchItem->OnClick = [this] { m_help.SearchHelp(); };
    c.contentsItem->OnClick = [this] { m_help.ShowHelpContents(); };
    c.webItem->OnClick = [this] { m_link.OpenLink(kWebAddress); };
    c.aboutItem->OnClick = [this] { ShowAbout(); };

    // A held key repeats a shortcut: a run and an undo start once for each press.
    c.renameItem->Action()->setAutoRepeat(false);
    c.undoItem->Action()->setAutoRepeat(false);
    c.toolbar->Button(1)->setAutoRepeat(false);
    // The two boxes keep Ctrl+Z for undoing their own typing; everywhere else it is the item's.
    c.undoItem->LeaveShortcutTo(c.baseName);
    c.undoItem->LeaveShortcutTo(patterns);
    UpdateUndoItem();
}

void MainWindow::Unload() {
    // The window may outlive its unloading for a moment (it goes once the handler that
    // unloads it has returned): no refresh may move the lists meanwhile.
    HoldWatching();
    m_help.QuitHelp();
    m_controls.reset();  // destroyed with the window
    qtui::Raise(OnUnloaded);
}

void MainWindow::HoldWatching() {
    if (m_live) {
        m_live->Hold();
    }
}

void MainWindow::ResumeWatching() {
    if (m_live) {
        m_live->Resume();
    }
}

void MainWindow::ApplyPattern() {
    // Setting the pattern reads the folder again: that is the refresh.
    m_controls->files->SetPattern(m_controls->patterns->Text());
}

void MainWindow::DriveChanged() {
    if (m_restoring) {
        return;
    }
    auto* drives = m_controls->drives;
    auto* folders = m_controls->folders;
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
    auto* files = m_controls->files;
    auto* folders = m_controls->folders;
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
    m_controls->drives->SetDrive(before);
    m_restoring = false;
    Message("The folder " + folder + " cannot be read: " + Why(why) +
            ".\nThe lists stay where they were.");
}

void MainWindow::FolderRefused(const std::string& path) {
    const int why = m_controls->folders->Refusal();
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
            if (m_messageBoxes.Show({.text = question,
                                     .buttons = forms::MessageBoxes::kYesNo,
                                     .icon = forms::MessageBoxes::kQuestion,
                                     .title = kTitle,
                                     .owner = m_form->Handle()}) !=
                forms::MessageBoxes::kAnswerYes) {
                return;  // nothing renamed, nothing changed
            }
            m_unsafeSharesAgreed.insert(folder);
        }
    }
    qtui::InputGate gate;
    m_gate = &gate;
    HoldWatching();
    gate.Hold();
    m_renameWindow.HoldLook();
    struct RunJob final : WorkerRun::Job {
        void Work() override { report = run->Run(); }
        std::optional<rename::RenameRun> run;
        rename::RunHandOver handOver;
        rename::RunReport report{0};
    };
    auto job = std::make_shared<RunJob>();
    const std::string folder = m_renameWindow.FileListPath();
    job->run.emplace(m_engine.StartRun(m_controls->files->Pattern(),
                                       {.allowUnsafeShare = !question.empty()}, &job->progress,
                                       &job->cancel));
    job->run->HandOverTo(&job->handOver);
    rename::RunReport report(0);
    const bool answered =
        OnWorker("Renaming", job, [&] {
            // The thread is blocked in a call of the folder's: what it gathered is written
            // from here, on a thread of its own, since the folder may block that too (the
            // list's rename into place waits behind the blocked rename).
            struct Outcome {
                std::mutex mutex;
                std::optional<rename::RunHandOver::Taken> told, done;
            };
            auto outcome = std::make_shared<Outcome>();
            WorkerRun::Await(
                [job, outcome] {
                    auto done = job->handOver.TakeOver(
                        WorkerRun::kGiveUpAfter, [&](const rename::RunHandOver::Taken& taken) {
                            const std::lock_guard lock(outcome->mutex);
                            outcome->told = taken;
                        });
                    const std::lock_guard lock(outcome->mutex);
                    outcome->done = std::move(done);
                },
                WorkerRun::kGiveUpAfter);
            const std::lock_guard lock(outcome->mutex);
            const auto& taken = outcome->done ? outcome->done : outcome->told;
            if (taken && taken->started) {
                report = taken->report;
            } else if (taken) {
                report.Refuse("The run was stopped before its first file: the folder " + folder +
                              " does not answer. Nothing was renamed.");
            } else {
                report.Refuse("The run was stopped, but the folder " + folder +
                              " does not answer: the fate of the files renamed last is unknown, "
                              "and the list of changes, files.txt, and the journal for undo may "
                              "be incomplete.");
            }
        }) == WorkerRun::End::Ended;
    if (answered) {
        report = job->report;
    }
    gate.Unhold();
    m_renameWindow.ShowHeldLook();
    if (!answered && m_live) {
        m_live->LeaveUnread();
    }
    m_engine.FinishRun(report, answered);
    ResumeWatching();
    m_gate = nullptr;
    if (m_ending && m_controls) {
        m_form->Unload();
    }
}

void MainWindow::Undo() {
    if (m_gate != nullptr) {
        return;
    }
    qtui::InputGate gate;
    m_gate = &gate;
    // From a report that tells of pending files, "Undo Earlier Run" goes on to the run
    // before, under the same gate.
    for (bool skipPending = false; !m_ending; skipPending = true) {
        HoldWatching();
        const rename::UndoReport report = UndoOnWorker(skipPending);
        ResumeWatching();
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
    if (m_ending && m_controls) {
        m_form->Unload();
    }
}

rename::UndoReport MainWindow::UndoOnWorker(bool skipPending) {
    const rename::RenameEngine::UndoOptions options{.skipPending = skipPending,
                                                    .showReport = false};
    if (!m_engine.HasRunToUndo()) {
        return m_engine.UndoLastRename(options);  // nothing to undo: told at once
    }
    m_gate->Hold();
    m_renameWindow.HoldLook();
    struct UndoJob final : WorkerRun::Job {
        explicit UndoJob(rename::LastRunUndo u) : undo(std::move(u)) {}
        void Work() override { report = undo.Undo(); }
        rename::LastRunUndo undo;
        std::optional<rename::UndoReport> report;
    };
    const std::string folder = m_renameWindow.FileListPath();
    auto job = std::make_shared<UndoJob>(m_engine.StartUndo(options));
    job->undo.Watch(&job->progress, &job->cancel);
    std::optional<rename::UndoReport> report;
    if (OnWorker("Undoing", job) == WorkerRun::End::Ended) {
        report = job->report;
    }
    m_gate->Unhold();
    m_renameWindow.ShowHeldLook();
    if (!report) {
        // Given up: the undo's thread is blocked in a call of the folder's.
        if (m_live) {
            m_live->LeaveUnread();
        }
        m_engine.FinishUndo(rename::UndoReport(folder), options);
        Message("The undo was stopped, but the folder " + folder +
                " does not answer: the fate of the file it was giving back is unknown. A later "
                "undo tries again the files that were not given back.");
        return rename::UndoReport(folder);
    }
    m_engine.FinishUndo(*report, options);
    return *report;
}

WorkerRun::End MainWindow::OnWorker(std::string verb, std::shared_ptr<WorkerRun::Job> job,
                                    const std::function<void()>& givenUp) {
    WorkerRun worker(m_form->Widget(), std::move(verb), *m_gate);
    worker.OnProgressShown = [this](bool shown) { ShowCommandsDisabled(shown); };
    m_worker = &worker;
    if (m_ending) {
        worker.Cancel();
    }
    const WorkerRun::End end = worker.Run(std::move(job));
    if (end == WorkerRun::End::GivenUp && givenUp) {
        givenUp();
    }
    m_worker = nullptr;
    return end;
}

void MainWindow::ShowCommandsDisabled(bool disabled) {
    if (!disabled) {
        for (const QPointer<QWidget>& widget : m_disabled) {
            if (widget) {
                widget->setEnabled(true);
            }
        }
        m_disabled.clear();
        return;
    }
    m_renameWindow.ShowHeldLook();
    m_renameWindow.HoldLook();
    // Every control and the menu bar, as the window holds them; the progress window is a
    // window of its own and stays as it is.
    QWidget* window = m_form->Widget();
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && child->isEnabled()) {
            child->setEnabled(false);
            m_disabled.emplace_back(child);
        }
    }
}

void MainWindow::Terminate() {
    if (m_ending) {
        return;
    }
    m_ending = true;
    if (m_worker != nullptr) {
        // The run or the undo stops after the file under way, writes what it did, and the
        // window closes after it.
        m_worker->Cancel();
        return;
    }
    // Exactly the close box; a box that is open goes with the window.
    m_form->Widget()->close();
}

void MainWindow::UpdateUndoItem() {
    if (m_controls) {
        m_controls->undoItem->SetEnabled(m_engine.HasRunToUndo());
    }
}

bool MainWindow::AskUndoEarlier(std::string_view text) {
    if (m_gate != nullptr) {
        m_gate->Drop();  // a key pressed during the undo does not answer its report
    }
    if (OnAskUndoEarlier) {
        auto ask = OnAskUndoEarlier;
        return ask(text);
    }
    if (OnMessage) {
        Message(text);
        return false;
    }
    return m_messageBoxes.Show({.text = text,
                                .buttons = forms::MessageBoxes::kOk,
                                .icon = forms::MessageBoxes::kExclamation,
                                .title = kTitle,
                                .owner = m_form->Handle(),
                                .extraButton = "Undo Earlier Run"}) ==
           forms::MessageBoxes::kAnswerExtra;
}

void MainWindow::ShowAbout() {
    if (auto shown = m_about.ShowModal(*m_form); !shown) {
        Message("The about window cannot be shown: " + shown.Error().ToString());
    }
}

void MainWindow::Message(std::string_view text) {
    if (m_ending) {
        // Nobody is there to read a box: the session is ending.
        std::fprintf(stderr, "Nomvex Pro: %.*s\n", static_cast<int>(text.size()), text.data());
        return;
    }
    if (m_gate != nullptr) {
        m_gate->Drop();  // a key pressed during the run does not answer its report
    }
    if (OnMessage) {
        auto show = OnMessage;
        show(text);
        return;
    }
    m_messageBoxes.Show({.text = text,
                         .buttons = forms::MessageBoxes::kOk,
                         .icon = forms::MessageBoxes::kExclamation,
                         .title = kTitle,
                         .owner = m_form->Handle()});
}

}  // namespace nomvex::app
