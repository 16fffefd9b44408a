/*
 * Shows the model's volumes in a drop-down list and keeps the two in step. Refresh rereads the
 * model and Fill rebuilds the items from it; this happens when the mounts change and before each
 * opening of the list. User picks and SetDrive both end in Choose, which updates the model first
 * and raises OnChange only when the model reports a change.
 */
#include "platform/qt/controls/QtDriveList.h"

#include "platform/qt/controls/BytesText.h"
#include "platform/qt/controls/ControlColors.h"
#include "platform/qt/controls/CurrentFolder.h"
#include "platform/qt/controls/Raise.h"

#include "platform/forms/files/MountInfo.h"

#include <QSocketNotifier>

namespace nomvex::qtui {

QtDriveList::QtDriveList(VolumeSource volumes, QWidget* parent)
    : WithColors(parent, {{QPalette::Base, QPalette::Button},
                          {QPalette::Text, QPalette::ButtonText},
                          forms::syscolor::kWindow,
                          forms::syscolor::kWindowText}),
      m_model(std::move(volumes), CurrentFolder()),
      m_mounts(forms::MountInfo::Open()) {
    setEditable(false);
    Fill();
    // Where /proc is not mounted the list is read again only when it is opened.
    if (m_mounts.IsOpen()) {
        // The kernel signals a changed mount table under /proc as an exceptional condition, not as
        // readable data.
        m_mountsChanged = new QSocketNotifier(m_mounts.Get(), QSocketNotifier::Exception, this);
        connect(m_mountsChanged, &QSocketNotifier::activated, this, [this] { Refresh(); });
    }
    connect(this, &QComboBox::activated, this, [this](int index) { Choose(index); });
}

bool QtDriveList::SetDrive(std::string_view path) {
    const int holding = m_model.IndexHolding(path);
    if (holding < 0) {
        return false;
    }
    Choose(holding);
    return true;
}

void QtDriveList::Refresh() {
    m_model.Refresh();
    Fill();
}

void QtDriveList::showPopup() {
    Refresh();
    QComboBox::showPopup();
}

void QtDriveList::Fill() {
    // Rebuilding the items is not a choice, so the combo's signals stay silent.
    const QSignalBlocker quiet(this);
    clear();
    for (std::size_t i = 0; i < m_model.Count(); ++i) {
        addItem(ReadableName(forms::VolumeText(m_model.VolumeAt(i))));
    }
    setCurrentIndex(m_model.Chosen());
}

void QtDriveList::Choose(int index) {
    if (index < 0 || index >= Count()) {
        return;
    }
    const bool changed = m_model.Choose(index);
    // After a user's pick the index is already current; after SetDrive it may still have to move.
    if (currentIndex() != index) {
        const QSignalBlocker quiet(this);
        setCurrentIndex(index);
    }
    if (changed) {
        Raise(OnChange);
    }
}

}  // namespace nomvex::qtui
