#pragma once

#include "platform/forms/files/FileListModel.h"
#include "platform/qt/controls/ControlColors.h"

#include <QListView>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::qtui {

class FileListItems;

// The file list: the files of one folder that match a pattern, in the order of
// forms::FileListModel. The entries are the names' exact bytes; a name that is not UTF-8
// is shown readably, while its entry keeps its bytes. One entry at a time can be selected;
// Click follows each change of the selection.
class QtFileList final : public WithColors<QListView> {
    Q_OBJECT
public:
    // Starts on the current folder, read once with the pattern given; from the reading given
    // when it is one of the current folder, as a folder list made before hands over.
    QtFileList(std::string_view pattern, QWidget* parent,
               std::optional<forms::FolderEntries> reading = std::nullopt);
    ~QtFileList() override;

    const std::string& Path() const { return m_model.Path(); }
    // Reads the folder; a folder that cannot be read lists nothing, and ReadError says so.
    void SetPath(std::string path);
    // The same, from a reading of the folder at path when one is given, as the folder list
    // hands over, instead of reading the folder again.
    void SetPath(std::string path, std::optional<forms::FolderEntries> reading);
    // The errno value of the last reading when the folder could not be read; 0 when it was.
    int ReadError() const { return m_model.FolderError(); }
    // What the list shows, for those that work on its files.
    const forms::FileListModel& Model() const { return m_model; }
    const std::string& Pattern() const { return m_model.Pattern(); }
    void SetPattern(std::string_view pattern);
    // Reads the folder again with the current pattern; nothing is selected after it.
    void Refresh();
    // Reads the folder again as it changed on disk, keeping the selected entry and the
    // entry at the top of the view where they are still listed, else the scroll position.
    // From a reading of the listed folder when one is given (as the folder list hands over),
    // instead of reading it again.
    void RefreshKeepingView(std::optional<forms::FolderEntries> reading = std::nullopt);

    std::size_t ListCount() const { return m_model.Count(); }
    // An entry, in display order, as the bytes of its name.
    std::string List(std::size_t index) const { return std::string(m_model.Entry(index)); }
    std::vector<std::string_view> Entries() const { return m_model.Entries(); }
    // The listed folder, kept open by the list: -1 when it could not be opened.
    int FolderFd() const { return m_model.FolderFd(); }
    // The selected entry, -1 for none (as after every reading of the folder).
    int ListIndex() const;
    void SetListIndex(int index);
    // The selected entry's name, empty for none.
    std::string FileName() const;
    // What the row of an entry shows.
    QString ShownText(std::size_t index) const;

    std::function<void()> OnClick;

private:
    // The index of an entry, -1 when it is not listed.
    int IndexOf(std::string_view name) const;

    forms::FileListModel m_model;
    FileListItems* m_items;
    bool m_rereading = false;
};

}  // namespace nomvex::qtui
