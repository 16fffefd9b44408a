#include "platform/qt/controls/LiveFolderLists.h"

#include "platform/forms/files/MountedVolumes.h"
#include "platform/qt/controls/QtFileList.h"
#include "platform/qt/controls/QtFolderList.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QShortcut>
#include <QSocketNotifier>
#include <QWidget>

#include <sys/inotify.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace nomvex::qtui {

namespace {

// What changes the lists: entries made, removed or renamed, and the folder itself removed or
// renamed. Writes into files and changes of their modes do not. The file system's unmount
// is told without being asked for.
constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

LiveFolderLists::LiveFolderLists(QtFolderList& folders, QtFileList& files, QWidget& window)
    : QObject(&window),
      m_folders(&folders),
      m_files(&files),
      m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] { Refresh(); });
    // Without inotify (its instances used up), the lists still follow activation and F5.
    if (m_inotify.IsOpen()) {
        m_notifier = new QSocketNotifier(m_inotify.Get(), QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            if (TakeEvents() && m_holds == 0 && !m_settle.isActive()) {
                m_settle.start();
            }
        });
    }
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), &window);
    f5->setContext(Qt::WindowShortcut);
    connect(f5, &QShortcut::activated, this, [this] { Refresh(); });
    window.installEventFilter(this);
    // Every new listing (another folder, another pattern, a run's refresh) may show another
    // folder to watch.
    connect(files.model(), &QAbstractItemModel::modelReset, this, [this] { Watch(); });
    Watch();
}

LiveFolderLists::~LiveFolderLists() = default;

void LiveFolderLists::Refresh() {
    if (m_holds > 0 || !m_folders || !m_files || m_files->Path() == m_unreadPath) {
        return;
    }
    m_settle.stop();
    const std::string path = m_files->Path();
    if (m_folders->Path() != path) {
        m_folders->Refresh();
        (void)m_folders->TakeReading();
        m_files->RefreshKeepingView();
        return;
    }
    forms::FolderEntries reading(path);
    const int error = reading.Reader().Error();
    if (error == ENOENT || error == ENOTDIR) {
        LeaveGoneFolder();
        return;
    }
    m_folders->Refresh(std::move(reading));
    m_files->RefreshKeepingView(m_folders->TakeReading());
}

void LiveFolderLists::LeaveGoneFolder() {
    // As a file manager does: the nearest folder above that is still there. The folder
    // list's Change moves the window's file list; a file list left behind is moved here.
    std::string up = m_folders->Path();
    do {
        up = forms::ResolvePath(up, "..");
    } while (up != "/" && !m_folders->SetPath(up));
    if (up == "/") {
        (void)m_folders->SetPath(up);
    }
    if (m_files && m_folders && m_files->Path() != m_folders->Path()) {
        // The folder list's SetPath let its reading go after its Change: this one reads.
        m_files->SetPath(m_folders->Path());
    }
}

void LiveFolderLists::LeaveUnread() {
    if (m_files) {
        m_unreadPath = m_files->Path();
    }
    m_settle.stop();
}

void LiveFolderLists::Hold() {
    if (m_holds++ > 0) {
        return;
    }
    m_waitedAtHold = m_settle.isActive();
    m_settle.stop();
    if (m_notifier) {
        m_notifier->setEnabled(false);
    }
}

void LiveFolderLists::Resume() {
    if (m_holds == 0 || --m_holds > 0) {
        return;
    }
    (void)TakeEvents();  // the program's own changes
    if (m_notifier) {
        m_notifier->setEnabled(true);
    }
    if (m_waitedAtHold) {
        m_settle.start();
    }
}

bool LiveFolderLists::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !m_reported) {
        Refresh();
    }
    return QObject::eventFilter(watched, event);
}

void LiveFolderLists::Watch() {
    if (!m_files) {
        return;
    }
    const int fd = m_files->FolderFd();
    const std::string& path = m_files->Path();
    if (path != m_watchedPath) {
        m_watchedPath = path;
        m_unreadPath.clear();
        m_reported = forms::FolderReportsChanges(fd);
    } else if (fd == m_watchedFd) {
        return;
    }
    m_watchedFd = fd;
    if (!m_inotify.IsOpen()) {
        return;
    }
    // The folder that the list holds open, even when its path has meanwhile been renamed.
    const int watch =
        fd >= 0 ? ::inotify_add_watch(m_inotify.Get(),
                                      ("/proc/self/fd/" + std::to_string(fd)).c_str(), kChanges)
                : -1;
    if (m_watch >= 0 && m_watch != watch) {
        (void)::inotify_rm_watch(m_inotify.Get(), m_watch);
    }
    m_watch = watch;
}

bool LiveFolderLists::TakeEvents() {
    if (!m_inotify.IsOpen()) {
        return false;
    }
    bool changed = false;
    alignas(inotify_event) char buffer[16384];
    ssize_t got = 0;
    while ((got = ::read(m_inotify.Get(), buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof event;
            at += static_cast<ssize_t>(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW) {
                changed = true;  // events were lost: what they said is unknown
            } else if (event.wd == m_watch && (event.mask & (kChanges | IN_UNMOUNT)) &&
                       (event.len == 0 || name[0] != '.')) {
                changed = true;  // hidden entries are on no list
            }
        }
    }
    return changed;
}

}  // namespace nomvex::qtui
