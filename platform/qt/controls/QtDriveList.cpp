#include "platform/qt/controls/QtDriveList.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/Raise.h"

#include <unistd.h>
#include <algorithm>
#include <climits>

namespace nomvex::qtui {

namespace {

std::string CurrentFolder() {
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string("/");
}

}  // namespace

QtDriveList::QtDriveList(VolumeSource volumes, QWidget* parent)
    : WithColors(parent, {{QPalette::Base, QPalette::Button},
                          {QPalette::Text, QPalette::ButtonText},
                          forms::syscolor::kWindow,
                          forms::syscolor::kWindowText}),
      m_source(std::move(volumes)) {
    setEditable(false);
    Fill(m_source ? m_source() : std::vector<Volume>{}, {});
    const std::size_t start = VolumeHolding(m_volumes, CurrentFolder());
    m_chosen = start < m_volumes.size() ? static_cast<int>(start) : (m_volumes.empty() ? -1 : 0);
    {
        const QSignalBlocker quiet(this);
        setCurrentIndex(m_chosen);
    }
    connect(this, &QComboBox::activated, this, [this](int index) { Choose(index); });
}

std::string QtDriveList::Drive() const {
    return m_chosen >= 0 ? m_volumes[static_cast<std::size_t>(m_chosen)].mountPoint : std::string();
}

bool QtDriveList::SetDrive(std::string_view path) {
    const std::size_t holding = VolumeHolding(m_volumes, path);
    if (holding >= m_volumes.size()) {
        return false;
    }
    Choose(static_cast<int>(holding));
    return true;
}

void QtDriveList::Refresh() {
    if (m_source) {
        Fill(m_source(), Drive());
    }
}

void QtDriveList::showPopup() {
    Refresh();
    QComboBox::showPopup();
}

void QtDriveList::Fill(std::vector<Volume> volumes, std::string_view keep) {
    // The chosen volume stays in the list even when it is gone, so the choice never changes
    // behind the user's back.
    int chosen = -1;
    if (!keep.empty()) {
        const auto found = std::find_if(volumes.begin(), volumes.end(),
                                        [&](const Volume& v) { return v.mountPoint == keep; });
        if (found == volumes.end() && m_chosen >= 0) {
            volumes.push_back(m_volumes[static_cast<std::size_t>(m_chosen)]);
            chosen = static_cast<int>(volumes.size()) - 1;
        } else if (found != volumes.end()) {
            chosen = static_cast<int>(found - volumes.begin());
        }
    }
    m_volumes = std::move(volumes);
    const QSignalBlocker quiet(this);
    clear();
    for (const auto& volume : m_volumes) {
        addItem(ReadableName(VolumeText(volume)));
    }
    if (!keep.empty()) {
        m_chosen = chosen;
    }
    setCurrentIndex(m_chosen);
}

void QtDriveList::Choose(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    const bool changed = index != m_chosen;
    m_chosen = index;
    if (currentIndex() != index) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
    }
    if (changed) {
        Raise(OnChange);
    }
}

}  // namespace nomvex::qtui
