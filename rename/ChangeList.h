#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>

namespace nomvex::rename {

class FileCalls;

// The change list "files.txt" of one run. It is written as a new file under a hidden name of
// its own in the folder, synced and closed, and then renamed over the old files.txt, the one
// name a run ever replaces: the file is never truncated (ftruncate answers EIO after seconds
// on smbnetfs), a run killed on the way leaves the hidden file and never a damaged list, and a
// files.txt with other hard links keeps their content under them. A files.txt that is a
// symbolic link, a pipe, a device or a folder counts as a list that cannot be created and is
// never touched, so no file outside the folder is replaced. Where the folder folds case, an
// old list spelt otherwise (FILES.TXT) keeps its spelling. Lines are buffered and written in
// large blocks; the list is complete only when every write, the fsync, the close and the
// rename succeeded.
class ChangeList {
public:
    static constexpr std::string_view kFileName = "files.txt";
    // Between the old and the new name on each line.
    static constexpr std::string_view kSeparator = "    <<.. Changed From   To ..>>   ";
    static constexpr std::string_view kLineEnd = "\r\n";
    // Where the list is written until it is renamed into place. Only a run killed before that
    // leaves it, and the next run that writes a list removes it (runs in one folder take
    // turns under the folder lock).
    static constexpr std::string_view kHiddenName = ".nomvex-files.txt";

    enum class State { Open, Complete, NotCreated, Incomplete };
    // For a list not created because files.txt is there but is no regular file.
    static constexpr int kNotRegular = -1;

    // dirfd is the run's folder, or -1 when it could not be opened; folderError then says
    // why.
    ChangeList(int dirfd, FileCalls& calls, int folderError = 0);
    ~ChangeList();
    ChangeList(const ChangeList&) = delete;
    ChangeList& operator=(const ChangeList&) = delete;

    // Whether the list is being written: created, and no write failed yet.
    bool IsOpen() const { return m_fd >= 0; }

    // True when the entry of that name in the folder is the name this list will take:
    // files.txt itself, or, where the folder folds case (foldsCase, or the list's own probe),
    // any ASCII case of "files.txt" and any name that is the old list's file, which is what
    // "files.txt" names there. Renaming it would carry that name away from the list. Only a
    // name that can be the list costs a system call. A name found so is the spelling that the
    // list takes.
    bool IsThisList(int dirfd, const std::string& name, bool foldsCase) const;
    // Whether the name is "files.txt" in some ASCII case.
    static bool NamesTheList(std::string_view name);

    void AddLine(std::string_view oldName, std::string_view newName);
    // The one place of the line's format: the old name, the separator, the new name and the
    // line end, appended to text. The dry run prints its lines through it too.
    static void AppendLine(std::string& text, std::string_view oldName, std::string_view newName);
    // Writes what is buffered, syncs, closes and renames the list into place; the state is
    // then Complete, NotCreated or Incomplete. A list whose writing failed still takes the
    // place of the old one, holding the lines written before the failure, so that files.txt
    // never tells an earlier run's changes as this run's.
    void Close();
    // The first half of Close: what is buffered written, synced and closed, for a list whose
    // renaming into place may block (a folder that stopped answering); Close then does the
    // rest. Whether the list still waits to be renamed into place.
    void Seal();
    bool AwaitsPlace() const { return m_written; }

    State GetState() const { return m_state; }
    // The errno value (or kNotRegular) that kept the list from being created or completed.
    int Error() const { return m_error; }

private:
    bool Create();
    void Flush();
    void Fail(int error);
    // The name the list replaces: the old list's own spelling where the folder folds case.
    std::string Target() const;
    void PutInPlace();

    FileCalls& m_calls;
    int m_dirfd = -1;
    int m_fd = -1;
    bool m_written = false;  // the hidden file exists and is to be put in place
    bool m_oldThere = false;
    dev_t m_oldDevice = 0;  // of the old files.txt, when there is one
    ino_t m_oldInode = 0;
    bool m_foldsCase = false;  // as the hidden file's probe showed
    mutable std::string m_spelling;
    State m_state = State::NotCreated;
    int m_error = 0;
    std::string m_buffer;
};

}  // namespace nomvex::rename
