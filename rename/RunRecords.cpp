/*
 * Turns a run's journal into bytes and back. The writing functions only append to a string, so the
 * caller decides when it reaches the disk; the fields go out in the same order in which Parse
 * reads them, and the two must change together. Parse checks the header, then walks the frames
 * from the front and keeps only the position of each record that passes, until one fails or the
 * closing record comes. At decodes a record again from the kept bytes on each call.
 */
#include "RunRecords.h"

#include "JournalBytes.h"
#include "base/PathNames.h"

#include <cassert>

namespace nomvex::rename {

namespace {

enum : std::uint8_t { kRename = 1, kClosing = 2 };

// A rename record's content, after its kind byte.
std::optional<RunRecords::Record> ReadRecord(std::string_view content) {
    ByteReader in(content);
    RunRecords::Record record;
    record.oldName = in.Bytes();
    record.newName = in.Bytes();
    auto identity = FileIdentity::ReadFrom(in);
    // A matching checksum is not enough: a record also has to use up its content exactly and name
    // two different plain file names.
    if (!identity || !in.AtEnd() || !base::IsPlainFileName(record.oldName) ||
        !base::IsPlainFileName(record.newName) || record.oldName == record.newName) {
        return std::nullopt;
    }
    record.identity = *identity;
    return record;
}

// The count of a closing record whose frame is exactly these bytes.
std::optional<std::uint64_t> ReadClosing(std::string_view frame) {
    if (frame.size() != RunRecords::kClosingSize || !CrcHolds(frame)) {
        return std::nullopt;
    }
    ByteReader in(frame);
    const std::uint32_t length = in.U32();
    const std::uint8_t kind = in.U8();
    const std::uint64_t count = in.U64();
    // The length counts the kind byte and the eight of the count, hence 9. Bytes taken from the
    // file's tail may be part of something else, so each field is checked.
    if (!in.Ok() || length != 9 || kind != kClosing) {
        return std::nullopt;
    }
    return count;
}

void PutFrame(std::string& out, std::size_t start) {
    // The length leaves out itself and the checksum: a closing record has 13 bytes here, which
    // gives 9. It goes in, low byte first, before the checksum, which covers it too.
    const auto length = static_cast<std::uint32_t>(out.size() - start - 4);
    for (std::size_t i = 0; i < 4; ++i) {
        out[start + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    PutCrc(out, start);
}

}  // namespace

std::string RunRecords::Header(std::string_view folderPath, FileIdentity::Way way,
                               std::uint32_t fsType, const FileIdentity& folder,
                               std::string_view hiddenPrefix) {
    std::string out(kMagic);
    PutBytes(out, folderPath);
    PutU8(out, static_cast<std::uint8_t>(way));
    PutU32(out, fsType);
    folder.AppendTo(out);
    PutBytes(out, hiddenPrefix);
    PutCrc(out, 0);
    return out;
}

void RunRecords::AppendRecord(std::string& out, std::string_view oldName, std::string_view newName,
                              const FileIdentity& identity) {
    const std::size_t start = out.size();
    PutU32(out, 0);  // the length, once it is known
    PutU8(out, kRename);
    PutBytes(out, oldName);
    PutBytes(out, newName);
    identity.AppendTo(out);
    PutFrame(out, start);
}

void RunRecords::AppendClosing(std::string& out, std::uint64_t renames) {
    const std::size_t start = out.size();
    PutU32(out, 0);
    PutU8(out, kClosing);
    PutU64(out, renames);
    PutFrame(out, start);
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
    run.m_hiddenPrefix = in.Bytes();
    if (!in.Ok() || !folder || way < 1 || way > 3 || !CrcHolds(all.substr(0, in.Offset() + 4))) {
        return std::nullopt;
    }
    run.m_way = static_cast<FileIdentity::Way>(way);
    run.m_folder = *folder;
    const std::size_t first = in.Offset() + 4;
    std::optional<std::uint64_t> closing;
    std::size_t at = first;
    while (all.size() - at >= 4 + 1 + 4) {
        ByteReader lengthOf(all.substr(at, 4));
        const std::uint32_t length = lengthOf.U32();
        // The loop's condition leaves at least 9 bytes, so the subtraction cannot wrap. With 20
        // bytes left, a length of 12 just fits and 13 ends the records.
        if (length == 0 || all.size() - at - 4 - 4 < length) {
            break;  // the record the run was cut short in, or a damaged length
        }
        const std::string_view frame = all.substr(at, 4 + std::size_t{length} + 4);
        if (!CrcHolds(frame)) {
            break;
        }
        if (static_cast<std::uint8_t>(frame[4]) == kClosing) {
            closing = ReadClosing(frame);
            break;
        }
        if (static_cast<std::uint8_t>(frame[4]) != kRename ||
            !ReadRecord(frame.substr(5, length - 1))) {
            break;
        }
        // Offsets rather than views, so that they still hold when the object and its bytes are
        // moved.
        run.m_records.emplace_back(at + 5, length - 1);
        at += frame.size();
    }
    // Damage in the middle: the closing record at the end still tells how many there were.
    if (!closing && all.size() - first >= kClosingSize) {
        closing = ReadClosing(all.substr(all.size() - kClosingSize));
    }
    // With 7 sound records, a count of 10 gives 3 unread and a count of 7 gives 0. A count below 7
    // contradicts the records and leaves the number unknown.
    if (closing && *closing >= run.m_records.size()) {
        run.m_unread = *closing - run.m_records.size();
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
