#pragma once

#include "base/OwnedFd.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <string>

class QSocketNotifier;
class QWidget;

namespace nomvex::qtui {

class QtFileList;
class QtFolderList;

// Keeps a window's folder list and file list in step with the folder on disk. Changes that
// the file system reports (inotify on the file list's folder) are gathered for kSettleMs
// after the first of them, then both lists are read again from one reading of the folder, so
// that a burst of changes gives a few refreshes a second at most. A folder on a file system
// that reports nothing of others' changes (network shares, FUSE) is read again whenever the
// window is activated. F5 in the window reads it again at once. The lists keep their
// selection and scroll position. When the folder itself is removed or renamed away, the lists
// move to the nearest folder above it that is still there. Nothing runs while the folder is quiet:
// no timer, no poll.
//
// While the program changes the folder itself (a run or an undo), the watching is held: what
// happens meanwhile is dropped, as the run refreshes the lists at its end.
class LiveFolderLists final : public QObject {
    Q_OBJECT
public:
    static constexpr int kSettleMs = 250;

    // Made a child of window, whose activation and F5 it follows.
    LiveFolderLists(QtFolderList& folders, QtFileList& files, QWidget& window);
    ~LiveFolderLists() override;

    // Reads the folder once and refreshes both lists from it. Nothing while held.
    void Refresh();
    // Holds and resumes the watching; holds nest, and the last Resume ends them. A change
    // still waiting when the first Hold came is refreshed after the last Resume.
    void Hold();
    void Resume();
    // Whether the folder shown is on a file system that reports its changes.
    bool Reported() const { return m_reported; }
    // The folder shown stopped answering (a run's call in it never returned): it is read
    // again neither on activation nor by F5, since the read would block the window behind
    // that call, until the lists show another folder.
    void LeaveUnread();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Watches the file list's folder, when that is another than the one watched.
    void Watch();
    void LeaveGoneFolder();
    // Reads what inotify has; true when something of the folder shown changed.
    bool TakeEvents();

    QPointer<QtFolderList> m_folders;
    QPointer<QtFileList> m_files;
    base::OwnedFd<> m_inotify;
    QSocketNotifier* m_notifier = nullptr;
    QTimer m_settle;
    int m_watch = -1;
    int m_watchedFd = -1;
    std::string m_watchedPath;
    std::string m_unreadPath;
    bool m_reported = true;
    int m_holds = 0;
    bool m_waitedAtHold = false;
};

}  // namespace nomvex::qtui
