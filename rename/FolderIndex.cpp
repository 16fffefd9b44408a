/*
 * Writes a folder's index as magic, path, run count, runs and checksum, and reads it back in the
 * same order. Parse checks the checksum before it looks at any field, and gives an index only when
 * every byte is accounted for.
 */
#include "FolderIndex.h"

#include "JournalBytes.h"

namespace nomvex::rename {

std::string FolderIndex::Bytes() const {
    std::string out(kMagic);
    PutBytes(out, path);
    PutU32(out, static_cast<std::uint32_t>(runs.size()));
    for (const Run& run : runs) {
        PutU64(out, run.id);
        PutU8(out, static_cast<std::uint8_t>(run.state));
    }
    PutCrc(out, 0);
    return out;
}

std::optional<FolderIndex> FolderIndex::Parse(std::string_view bytes) {
    if (!CrcHolds(bytes)) {
        return std::nullopt;
    }
    const std::string_view content = bytes.substr(0, bytes.size() - 4);
    ByteReader in(content);
    FolderIndex index;
    in.Expect(kMagic);
    index.path = in.Bytes();
    const std::uint32_t count = in.U32();
    // Nine bytes a run: a count the bytes cannot hold is no index.
    if (!in.Ok() || count > (content.size() - in.Offset()) / 9) {
        return std::nullopt;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t id = in.U64();
        const std::uint8_t state = in.U8();
        if (state < static_cast<std::uint8_t>(State::Recorded) ||
            state > static_cast<std::uint8_t>(State::Pending)) {
            return std::nullopt;
        }
        index.runs.push_back({id, static_cast<State>(state)});
    }
    if (!in.AtEnd()) {
        return std::nullopt;
    }
    return index;
}

}  // namespace nomvex::rename
