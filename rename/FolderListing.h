#pragma once

#include "RunListing.h"

#include "platform/forms/files/FileListModel.h"

#include <string>
#include <string_view>

namespace nomvex::rename {

// A run's own reading of its folder, for a run off the interface thread, which must not touch
// the window's list: the file list's own model, so the same pattern picks the same files in
// the same order as the list the window shows. It reads the folder open as dirfd through a
// description of its own, never the folder's path again while dirfd is open.
class FolderListing : public RunListing {
public:
    FolderListing(int dirfd, std::string path, std::string_view pattern);

    void Read() override { m_files.Refresh(); }
    int Folder() const override { return m_files.FolderFd(); }
    std::size_t Count() const override { return m_files.Count(); }
    std::string Entry(std::size_t i) const override { return std::string(m_files.Entry(i)); }

private:
    forms::FileListModel m_files;
};

}  // namespace nomvex::rename
