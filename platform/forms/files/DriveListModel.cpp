/*
 * Keeps a list of volumes and the index of the chosen one in step as volumes come and go. The
 * constructor fills both, Choose moves the index, and Refresh swaps in a new list and finds the
 * index again by mount point, since positions may shift between readings.
 */
#include "DriveListModel.h"

#include <algorithm>

namespace nomvex::forms {

DriveListModel::DriveListModel(VolumeSource source, std::string_view startPath)
    : m_source(std::move(source)) {
    if (m_source) {
        m_volumes = m_source();
    }
    const int start = IndexHolding(startPath);
    m_chosen = start >= 0 ? start : (m_volumes.empty() ? -1 : 0);
}

std::string DriveListModel::Drive() const {
    return m_chosen >= 0 ? m_volumes[static_cast<std::size_t>(m_chosen)].mountPoint : std::string();
}

bool DriveListModel::Choose(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_volumes.size() || index == m_chosen) {
        return false;
    }
    m_chosen = index;
    return true;
}

int DriveListModel::IndexHolding(std::string_view path) const {
    const std::size_t holding = VolumeHolding(m_volumes, path);
    // VolumeHolding returns an index, and one past the list means that no volume holds the path.
    return holding < m_volumes.size() ? static_cast<int>(holding) : -1;
}

void DriveListModel::Refresh() {
    if (!m_source) {
        return;
    }
    std::vector<Volume> volumes = m_source();
    const std::string keep = Drive();
    int chosen = -1;
    if (!keep.empty()) {
        const auto found = std::find_if(volumes.begin(), volumes.end(),
                                        [&](const Volume& v) { return v.mountPoint == keep; });
        if (found != volumes.end()) {
            chosen = static_cast<int>(found - volumes.begin());
        } else {
            // The chosen volume is missing from the new reading, so its old entry goes at the end:
            // after 3 volumes read, it is index 3. m_volumes must still be the old list here.
            volumes.push_back(m_volumes[static_cast<std::size_t>(m_chosen)]);
            chosen = static_cast<int>(volumes.size()) - 1;
        }
    }
    m_volumes = std::move(volumes);
    if (!keep.empty()) {
        m_chosen = chosen;
    } else if (m_chosen >= 0 && static_cast<std::size_t>(m_chosen) >= m_volumes.size()) {
        m_chosen = -1;  // a chosen volume without a mount point cannot be kept
    }
}

}  // namespace nomvex::forms
