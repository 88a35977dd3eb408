// Little-endian field access for the kit's table files (lr_table.h,
// dfa_table.h). The reader checks every length against what is left and
// throws CParserKitException naming the file's kind when a field runs past
// the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lr_parser {

class CTableReader {
  public:
    // `bytes` must outlive the reader; `kind` names the format in messages.
    CTableReader(std::string_view bytes, const char* kind) : m_bytes(bytes), m_kind(kind) {}

    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    // A u16 length followed by that many bytes.
    std::string Name();
    // Throws unless `count` items of `itemSize` bytes fit in what is left,
    // so that a count can be trusted before anything is allocated for it.
    void Expect(uint64_t count, uint64_t itemSize) const;
    // Throws unless every byte was read.
    void ExpectEnd() const;
    [[noreturn]] void Fail(const std::string& what) const;

  private:
    std::string_view Take(size_t count);

    std::string_view m_bytes;
    size_t m_pos = 0;
    const char* m_kind;
};

class CTableWriter {
  public:
    void U8(uint8_t value) { m_bytes.push_back(static_cast<char>(value)); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    // Throws when `name` is longer than a u16 count allows.
    void Name(const std::string& name);
    const std::string& Bytes() const { return m_bytes; }

  private:
    std::string m_bytes;
};

// The whole file at `path` (absolute, or relative to the current folder).
// Throws CParserKitException naming `kind` and the path when it cannot be
// read.
std::string ReadTableFile(const std::string& path, const char* kind);
// Writes `bytes` to `path` through a temporary name in the same folder and a
// rename, so that a failure leaves no partial file under `path`.
void WriteTableFile(const std::string& path, const std::string& bytes, const char* kind);

}  // namespace lr_parser
