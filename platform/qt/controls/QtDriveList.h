#pragma once

#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/MountedVolumes.h"

#include <QComboBox>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::qtui {

// A drop-down list of the mounted volumes, each shown by its mount point and label. It
// starts on the volume that holds the current folder. Opening the list reads the volumes
// again, so a stick plugged in meanwhile is there. Change follows every change of the
// chosen volume, picked by the user or set by the program.
class QtDriveList final : public WithColors<QComboBox> {
    Q_OBJECT
public:
    using VolumeSource = std::function<std::vector<Volume>()>;

    explicit QtDriveList(VolumeSource volumes = ReadMountedVolumes, QWidget* parent = nullptr);

    // The chosen volume's mount point, as bytes; empty when there is none.
    std::string Drive() const;
    // Chooses the volume that holds a path. False, and nothing changes, when none does.
    bool SetDrive(std::string_view path);
    int Count() const { return static_cast<int>(m_volumes.size()); }
    const Volume& VolumeAt(int index) const {
        return m_volumes.at(static_cast<std::size_t>(index));
    }
    // Reads the volumes again, keeping the chosen one.
    void Refresh();

    std::function<void()> OnChange;

    void showPopup() override;

private:
    void Fill(std::vector<Volume> volumes, std::string_view keep);
    void Choose(int index);

    VolumeSource m_source;
    std::vector<Volume> m_volumes;
    int m_chosen = -1;
};

}  // namespace nomvex::qtui
