#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nomvex::rename {

// The journal's numbers are little-endian whatever the machine, and its names are framed by
// their length, so that a name may hold any byte.
void PutU8(std::string& out, std::uint8_t value);
void PutU32(std::string& out, std::uint32_t value);
void PutU64(std::string& out, std::uint64_t value);
// A 32-bit length, then the bytes.
void PutBytes(std::string& out, std::string_view bytes);
// The CRC-32C of everything in out from `from` on, appended.
void PutCrc(std::string& out, std::size_t from);
// Whether bytes end in the CRC-32C of what comes before it.
bool CrcHolds(std::string_view bytes);

// Reads those back from a run of bytes. Every read past the end fails, and so does every read
// after it: a caller checks once, at the end of what it reads.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}

    std::uint8_t U8();
    std::uint32_t U32();
    std::uint64_t U64();
    std::string_view Bytes();
    // Exactly these bytes next.
    bool Expect(std::string_view bytes);

    bool Ok() const { return m_ok; }
    bool AtEnd() const { return m_ok && m_at == m_bytes.size(); }
    std::size_t Offset() const { return m_at; }

private:
    std::optional<std::string_view> Take(std::size_t size);

    std::string_view m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

}  // namespace nomvex::rename
