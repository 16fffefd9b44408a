#include "RunRecords.h"

#include "JournalBytes.h"
#include "base/PathNames.h"

#include <cassert>

namespace nomvex::rename {

namespace {

std::optional<RunRecords::Record> ReadRecord(std::string_view content) {
    ByteReader in(content);
    RunRecords::Record record;
    record.oldName = in.Bytes();
    record.newName = in.Bytes();
    auto identity = FileIdentity::ReadFrom(in);
    // Zeros or stray bytes where a record was cut short never make plain names.
    if (!identity || !in.AtEnd() || !base::IsPlainFileName(record.oldName) ||
        !base::IsPlainFileName(record.newName)) {
        return std::nullopt;
    }
    record.identity = *identity;
    return record;
}

}  // namespace

std::string RunRecords::Header(std::string_view folderPath, FileIdentity::Way way,
                               std::uint32_t fsType, const FileIdentity& folder) {
    std::string out(kMagic);
    PutBytes(out, folderPath);
    PutU8(out, static_cast<std::uint8_t>(way));
    PutU32(out, fsType);
    folder.AppendTo(out);
    return out;
}

void RunRecords::AppendRecord(std::string& out, std::string_view oldName, std::string_view newName,
                              const FileIdentity& identity) {
    const std::size_t start = out.size();
    PutU32(out, 0);  // the length, once it is known
    PutBytes(out, oldName);
    PutBytes(out, newName);
    identity.AppendTo(out);
    const auto length = static_cast<std::uint32_t>(out.size() - start - 4);
    for (std::size_t i = 0; i < 4; ++i) {
        out[start + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    }
}

std::optional<RunRecords> RunRecords::Parse(std::string bytes) {
    RunRecords run;
    run.m_bytes = std::move(bytes);
    const std::string_view all = run.m_bytes;
    ByteReader in(all);
    in.Expect(kMagic);
    run.m_path = in.Bytes();
    const std::uint8_t way = in.U8();
    run.m_fsType = in.U32();
    const auto folder = FileIdentity::ReadFrom(in);
    if (!in.Ok() || !folder || way < 1 || way > 3) {
        return std::nullopt;
    }
    run.m_way = static_cast<FileIdentity::Way>(way);
    run.m_folder = *folder;
    for (std::size_t at = in.Offset(); all.size() - at >= 4;) {
        ByteReader lengthOf(all.substr(at, 4));
        const std::uint32_t length = lengthOf.U32();
        if (all.size() - at - 4 < length || !ReadRecord(all.substr(at + 4, length))) {
            break;  // the record the run was cut short in, and anything after it
        }
        run.m_records.emplace_back(at + 4, length);
        at += 4 + std::size_t{length};
    }
    return run;
}

RunRecords::Record RunRecords::At(std::size_t i) const {
    assert(i < m_records.size());
    const auto [at, length] = m_records[i];
    const auto record = ReadRecord(std::string_view(m_bytes).substr(at, length));
    assert(record);  // checked when parsed
    return *record;
}

}  // namespace nomvex::rename
