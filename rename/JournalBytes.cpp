/*
 * Encodes the journal's numbers, length-framed byte runs and checksums onto the end of a string,
 * and decodes them again through ByteReader. Both directions go through one pair of little-endian
 * templates, so they cannot disagree on byte order. The reader keeps a position and a flag that,
 * once false, stays false, so decoding can run on and be judged at the end.
 */
#include "JournalBytes.h"

#include "Crc32c.h"

namespace nomvex::rename {

namespace {

template <typename T>
void PutLittleEndian(std::string& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        // The lowest byte goes first: the 32-bit value 0x01020304 is stored as 04 03 02 01.
        out.push_back(static_cast<char>(value & 0xFF));
        value = static_cast<T>(value >> 8);
    }
}

template <typename T>
T GetLittleEndian(std::string_view bytes) {
    T value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) {
        // Through unsigned char, as a signed byte from 0x80 up would set all the higher bits.
        value = static_cast<T>(value << 8) | static_cast<unsigned char>(bytes[i]);
    }
    return value;
}

}  // namespace

void PutU8(std::string& out, std::uint8_t value) {
    out.push_back(static_cast<char>(value));
}

void PutU32(std::string& out, std::uint32_t value) {
    PutLittleEndian(out, value);
}

void PutU64(std::string& out, std::uint64_t value) {
    PutLittleEndian(out, value);
}

void PutBytes(std::string& out, std::string_view bytes) {
    PutU32(out, static_cast<std::uint32_t>(bytes.size()));
    out.append(bytes);
}

void PutCrc(std::string& out, std::size_t from) {
    PutU32(out, Crc32c(std::string_view(out).substr(from)));
}

bool CrcHolds(std::string_view bytes) {
    if (bytes.size() < 4) {
        return false;
    }
    return Crc32c(bytes.substr(0, bytes.size() - 4)) ==
           GetLittleEndian<std::uint32_t>(bytes.substr(bytes.size() - 4));
}

std::optional<std::string_view> ByteReader::Take(std::size_t size) {
    // Subtracting cannot wrap, as m_at never passes the end; m_at + size could.
    if (!m_ok || m_bytes.size() - m_at < size) {
        m_ok = false;
        return std::nullopt;
    }
    const std::string_view taken = m_bytes.substr(m_at, size);
    m_at += size;
    return taken;
}

std::uint8_t ByteReader::U8() {
    const auto bytes = Take(1);
    return bytes ? static_cast<std::uint8_t>((*bytes)[0]) : 0;
}

std::uint32_t ByteReader::U32() {
    const auto bytes = Take(4);
    return bytes ? GetLittleEndian<std::uint32_t>(*bytes) : 0;
}

std::uint64_t ByteReader::U64() {
    const auto bytes = Take(8);
    return bytes ? GetLittleEndian<std::uint64_t>(*bytes) : 0;
}

std::string_view ByteReader::Bytes() {
    const std::uint32_t size = U32();
    // After a failed length, size is 0 but Take still fails.
    return Take(size).value_or(std::string_view());
}

bool ByteReader::Expect(std::string_view bytes) {
    const auto taken = Take(bytes.size());
    if (taken && *taken != bytes) {
        m_ok = false;
    }
    return m_ok;
}

}  // namespace nomvex::rename
