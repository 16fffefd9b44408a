#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace nomvex::rename {

class FileCalls;

// The change list "files.txt" of one run, open for writing while the run lasts. It is
// created, or emptied when it exists, and only ever as a regular file of the folder itself:
// a files.txt that is a symbolic link, a pipe, a device or a folder counts as a list that
// cannot be created, so that no file outside the folder is emptied and opening never
// blocks. A files.txt with other hard links is not emptied through them: the folder gets a
// new file of that name and the other links keep their content. Lines are buffered and
// written in large blocks; the list is complete only when every write, an fsync and the
// close succeeded.
class ChangeList {
public:
    static constexpr std::string_view kFileName = "files.txt";
    // Between the old and the new name on each line.
    static constexpr std::string_view kSeparator = "    <<.. Changed From   To ..>>   ";
    static constexpr std::string_view kLineEnd = "\r\n";

    enum class State { Open, Complete, NotCreated, Incomplete };
    // For a list not created because files.txt is there but is no regular file.
    static constexpr int kNotRegular = -1;

    // dirfd is the run's folder, or -1 when it could not be opened; folderError then says
    // why.
    ChangeList(int dirfd, FileCalls& calls, int folderError = 0);
    ~ChangeList();
    ChangeList(const ChangeList&) = delete;
    ChangeList& operator=(const ChangeList&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    // True when the entry of that name in the folder is this open change list: the same
    // file, or, where the folder folds case (foldsCase), any ASCII case of "files.txt",
    // which is what opening "files.txt" opened there. Renaming it would carry the list away
    // under another name. Only a name that can be the list costs a system call.
    bool IsThisList(int dirfd, const std::string& name, bool foldsCase) const;
    // Whether the name is "files.txt" in some ASCII case.
    static bool NamesTheList(std::string_view name);

    void AddLine(std::string_view oldName, std::string_view newName);
    // The one place of the line's format: the old name, the separator, the new name and the
    // line end, appended to text. The dry run prints its lines through it too.
    static void AppendLine(std::string& text, std::string_view oldName, std::string_view newName);
    // Writes what is buffered, syncs and closes; the state is then Complete, NotCreated or
    // Incomplete.
    void Close();

    State GetState() const { return m_state; }
    // The errno value (or kNotRegular) that kept the list from being created or completed.
    int Error() const { return m_error; }

private:
    bool Create(int dirfd);
    void Flush();
    void Fail(int error);

    FileCalls& m_calls;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    State m_state = State::NotCreated;
    int m_error = 0;
    std::string m_buffer;
};

}  // namespace nomvex::rename
