/*
 * Packs one flag a record into a magic, a 32-bit count, the bits and a checksum, and reads the
 * same layout back.
 */
#include "SettledFiles.h"

#include "JournalBytes.h"

namespace nomvex::rename {

std::string SettledFiles::Bytes() const {
    std::string out(kMagic);
    PutU32(out, static_cast<std::uint32_t>(settled.size()));
    std::string bits((settled.size() + 7) / 8, '\0');
    for (std::size_t i = 0; i < settled.size(); ++i) {
        if (settled[i]) {
            // Lowest bit first, as Parse reads it: record 9 is bit 1 of byte 1.
            bits[i / 8] = static_cast<char>(bits[i / 8] | (1 << (i % 8)));
        }
    }
    out += bits;
    PutCrc(out, 0);
    return out;
}

std::optional<SettledFiles> SettledFiles::Parse(std::string_view bytes) {
    if (!CrcHolds(bytes)) {
        return std::nullopt;
    }
    ByteReader in(bytes.substr(0, bytes.size() - 4));
    in.Expect(kMagic);
    const std::uint32_t count = in.U32();
    // The exact length is checked before the resize, so a wrong count cannot ask for more flags
    // than the bytes hold.
    if (!in.Ok() || bytes.size() - 4 - in.Offset() != (std::size_t{count} + 7) / 8) {
        return std::nullopt;
    }
    SettledFiles files;
    files.settled.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[in.Offset() + i / 8]);
        files.settled[i] = (byte >> (i % 8)) & 1;
    }
    return files;
}

}  // namespace nomvex::rename
