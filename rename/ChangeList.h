#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace nomvex::rename {

// The change list "files.txt" of one run, open for writing while the run lasts. It is
// created, or emptied when it exists, and only ever as a regular file of the folder itself:
// a files.txt that is a symbolic link, a pipe, a device or a folder counts as a list that
// cannot be created, so that no file outside the folder is emptied and opening never
// blocks. Lines are buffered and written in large blocks; a failed write drops the rest.
class ChangeList {
public:
    static constexpr std::string_view kFileName = "files.txt";
    // Between the old and the new name on each line.
    static constexpr std::string_view kSeparator = "    <<.. Changed From   To ..>>   ";
    static constexpr std::string_view kLineEnd = "\r\n";

    // dirfd is the run's folder, or -1 when it could not be opened.
    explicit ChangeList(int dirfd);
    ~ChangeList();
    ChangeList(const ChangeList&) = delete;
    ChangeList& operator=(const ChangeList&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    // True when the entry of that name in the folder is this open change list, whatever the
    // case of the name: renaming it would carry the list away under another name.
    bool IsThisList(int dirfd, const std::string& name) const;

    void AddLine(std::string_view oldName, std::string_view newName);
    void Close();

private:
    void Flush();

    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    std::string m_buffer;
};

}  // namespace nomvex::rename
