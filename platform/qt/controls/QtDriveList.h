#pragma once

#include "base/OwnedFd.h"
#include "platform/forms/files/DriveListModel.h"
#include "platform/qt/controls/ControlColors.h"

#include <QComboBox>

class QSocketNotifier;

#include <functional>
#include <string>
#include <string_view>

namespace nomvex::qtui {

// A drop-down list of the mounted volumes of a forms::DriveListModel, each shown by its
// mount point and label. It starts on the volume that holds the current folder. The volumes
// are read again after every mount and unmount (the kernel marks /proc/self/mountinfo, which
// the list polls for that mark only), and when the list is opened. Change follows every
// change of the chosen volume, picked by the user or set by the program.
class QtDriveList final : public WithColors<QComboBox> {
    Q_OBJECT
public:
    using VolumeSource = forms::DriveListModel::VolumeSource;

    explicit QtDriveList(VolumeSource volumes = forms::ReadMountedVolumes,
                         QWidget* parent = nullptr);

    // The chosen volume's mount point, as bytes; empty when there is none.
    std::string Drive() const { return m_model.Drive(); }
    // Chooses the volume that holds a path. False, and nothing changes, when none does.
    bool SetDrive(std::string_view path);
    int Count() const { return static_cast<int>(m_model.Count()); }
    const forms::Volume& VolumeAt(int index) const {
        return m_model.VolumeAt(static_cast<std::size_t>(index));
    }
    // Reads the volumes again, keeping the chosen one.
    void Refresh();

    std::function<void()> OnChange;

    void showPopup() override;

private:
    void Fill();
    void Choose(int index);

    forms::DriveListModel m_model;
    base::OwnedFd<> m_mounts;
    QSocketNotifier* m_mountsChanged = nullptr;
};

}  // namespace nomvex::qtui
