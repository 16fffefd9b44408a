#pragma once

#include "FileIdentity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::rename {

// The journal of one run as it lies on disk: a header (the folder's path, how its files are
// told apart, the file system's type, the folder's own identity and the start of the hidden
// names the run's renamer uses), then one record per
// rename that happened, in the order they happened (the old name, the new name and the
// file's identity), then a closing record with the number of renames the run made. The
// header and every record carry a CRC-32C, and each record is framed by its length. The
// first record that is cut short or fails its checksum ends the records: everything before
// it holds, and a closing record at the file's end still tells how many were lost.
class RunRecords {
public:
    static constexpr std::string_view kMagic = "NMVXJRN2";
    // What journals before the checksums began with; never read.
    static constexpr std::string_view kOlderMagic = "NMVXJRN1";
    // A closing record's bytes: length, kind, count, checksum.
    static constexpr std::size_t kClosingSize = 4 + 1 + 8 + 4;

    struct Record {
        std::string_view oldName, newName;
        FileIdentity identity;
    };

    // hiddenPrefix: the start that every hidden name of the run's renamer shares, written
    // once here rather than with each step that makes one, so that what a killed run left
    // can be told as its own.
    static std::string Header(std::string_view folderPath, FileIdentity::Way way,
                              std::uint32_t fsType, const FileIdentity& folder,
                              std::string_view hiddenPrefix = {});
    static void AppendRecord(std::string& out, std::string_view oldName, std::string_view newName,
                             const FileIdentity& identity);
    // The run made `renames` renames in all, recorded or not.
    static void AppendClosing(std::string& out, std::uint64_t renames);

    // Nothing when the bytes do not start with a whole header whose checksum holds.
    static std::optional<RunRecords> Parse(std::string bytes);
    static bool IsOlderFormat(std::string_view bytes) { return bytes.starts_with(kOlderMagic); }

    const std::string& FolderPath() const { return m_path; }
    FileIdentity::Way Way() const { return m_way; }
    std::uint32_t FsType() const { return m_fsType; }
    const FileIdentity& Folder() const { return m_folder; }
    const std::string& HiddenPrefix() const { return m_hiddenPrefix; }

    // The sound records.
    std::size_t Count() const { return m_records.size(); }
    // Valid while the object lives.
    Record At(std::size_t i) const;
    // How many renames of the run its journal lost: those its closing record counts beyond
    // the sound records; nothing when no closing record could be read (the run was cut short
    // or its file damaged), so that how many were lost is not known.
    std::optional<std::uint64_t> Unread() const { return m_unread; }

private:
    std::string m_bytes;
    std::string m_path;
    FileIdentity::Way m_way = FileIdentity::Way::Unconfirmable;
    std::uint32_t m_fsType = 0;
    FileIdentity m_folder;
    std::string m_hiddenPrefix;
    // Where each whole record's content starts and how long it is.
    std::vector<std::pair<std::size_t, std::uint32_t>> m_records;
    std::optional<std::uint64_t> m_unread;
};

}  // namespace nomvex::rename
