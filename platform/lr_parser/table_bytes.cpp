/*
 * Moves fixed-width little-endian values between a byte string and memory, and whole strings
 * between memory and files. The integer and name readers go through Take, which checks the length
 * and advances the one cursor, so calls must follow the order of the format. The writer appends to
 * one buffer, which reaches the disk only when a caller hands it to WriteTableFile.
 */
#include "platform/lr_parser/table_bytes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/fd_io.h"
#include "platform/lr_parser/parser_kit_exception.h"

namespace lr_parser {

void CTableReader::Fail(const std::string& what) const {
    throw CParserKitException(std::string(m_kind) + " table: " + what);
}

std::string_view CTableReader::Take(size_t count) {
    // m_pos never passes the end, so the subtraction cannot wrap, whereas m_pos + count could.
    if (count > m_bytes.size() - m_pos) Fail("the file is cut short");
    std::string_view field = m_bytes.substr(m_pos, count);
    m_pos += count;
    return field;
}

uint8_t CTableReader::U8() {
    return static_cast<uint8_t>(Take(1)[0]);
}

uint16_t CTableReader::U16() {
    std::string_view b = Take(2);
    return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | static_cast<uint8_t>(b[1]) << 8);
}

uint32_t CTableReader::U32() {
    std::string_view b = Take(4);
    uint32_t value = 0;
    // The last byte is the highest: 01 02 00 00 becomes 0x201, or 513. The cast to uint8_t keeps a
    // negative char from spreading its sign bits.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(b[i]);
    return value;
}

std::string CTableReader::Name() {
    const uint16_t length = U16();
    return std::string(Take(length));
}

void CTableReader::Expect(uint64_t count, uint64_t itemSize) const {
    // Dividing avoids an overflow of count * itemSize; with 10 bytes left, two items of 4 fit and
    // three do not.
    if (itemSize != 0 && count > (m_bytes.size() - m_pos) / itemSize) Fail("the file is cut short");
}

void CTableReader::ExpectEnd() const {
    if (m_pos != m_bytes.size()) Fail("unexpected bytes after the last table");
}

void CTableWriter::U16(uint16_t value) {
    U8(static_cast<uint8_t>(value));
    U8(static_cast<uint8_t>(value >> 8));
}

void CTableWriter::U32(uint32_t value) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(value >> (8 * i)));
}

void CTableWriter::Name(const std::string& name) {
    if (name.size() > 0xFFFF) throw CParserKitException("symbol name too long: " + name);
    U16(static_cast<uint16_t>(name.size()));
    m_bytes += name;
}

std::string ReadTableFile(const std::string& path, const char* kind) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw CParserKitException(std::string(kind) + " table: cannot open " + path);
    std::string bytes;
    const bool ok = platform::ReadAll(fd, &bytes);
    ::close(fd);
    if (!ok) throw CParserKitException(std::string(kind) + " table: cannot read " + path);
    return bytes;
}

void WriteTableFile(const std::string& path, const std::string& bytes, const char* kind) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && platform::WriteAll(fd, bytes.data(), bytes.size());
    // close() comes first in the expression so that it runs even after a failed write, and its own
    // failure counts too.
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
        throw CParserKitException(std::string(kind) + " table: cannot write " + path);
    }
}

}  // namespace lr_parser
