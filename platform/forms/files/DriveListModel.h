#pragma once

#include "MountedVolumes.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::forms {

// The drive list as a window shows it: the volumes a source gives and the chosen one. The
// chosen volume stays in the list even when a new reading no longer has it, so the choice
// never changes behind the user's back.
class DriveListModel {
public:
    using VolumeSource = std::function<std::vector<Volume>()>;

    // Reads the volumes and chooses the one that holds startPath, or the first when none
    // does; none when there are no volumes. A null source gives no volumes.
    DriveListModel(VolumeSource source, std::string_view startPath);

    std::size_t Count() const { return m_volumes.size(); }
    const Volume& VolumeAt(std::size_t i) const { return m_volumes.at(i); }
    // The chosen volume's index, -1 for none.
    int Chosen() const { return m_chosen; }
    // The chosen volume's mount point; empty when there is none.
    std::string Drive() const;

    // Chooses a volume by index; returns whether the choice changed. An index outside the
    // list changes nothing.
    bool Choose(int index);
    // The index of the volume that holds a path, -1 when none does.
    int IndexHolding(std::string_view path) const;
    // Reads the volumes again, keeping the chosen one.
    void Refresh();

private:
    VolumeSource m_source;
    std::vector<Volume> m_volumes;
    int m_chosen = -1;
};

}  // namespace nomvex::forms
