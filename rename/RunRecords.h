#pragma once

#include "FileIdentity.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nomvex::rename {

// The journal of one run as it lies on disk: a header (the folder's path, how its files are
// told apart, the file system's type and the folder's own identity), then one record per
// rename that happened, in the order they happened: the old name, the new name and the
// file's identity, each record framed by its length. A record cut short, as a crash or a
// full disk leaves the last one, ends the records; everything before it holds.
class RunRecords {
public:
    static constexpr std::string_view kMagic = "NMVXJRN1";

    struct Record {
        std::string_view oldName, newName;
        FileIdentity identity;
    };

    static std::string Header(std::string_view folderPath, FileIdentity::Way way,
                              std::uint32_t fsType, const FileIdentity& folder);
    static void AppendRecord(std::string& out, std::string_view oldName, std::string_view newName,
                             const FileIdentity& identity);

    // Nothing when the bytes do not start with a whole header.
    static std::optional<RunRecords> Parse(std::string bytes);

    const std::string& FolderPath() const { return m_path; }
    FileIdentity::Way Way() const { return m_way; }
    std::uint32_t FsType() const { return m_fsType; }
    const FileIdentity& Folder() const { return m_folder; }

    std::size_t Count() const { return m_records.size(); }
    // Valid while the object lives.
    Record At(std::size_t i) const;

private:
    std::string m_bytes;
    std::string m_path;
    FileIdentity::Way m_way = FileIdentity::Way::Unconfirmable;
    std::uint32_t m_fsType = 0;
    FileIdentity m_folder;
    // Where each whole record's content starts and how long it is.
    std::vector<std::pair<std::size_t, std::uint32_t>> m_records;
};

}  // namespace nomvex::rename
