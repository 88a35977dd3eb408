/*
 * Moves the primitive fields of the binary form between a CXFile and memory: little-endian
 * integers, doubles and counted UTF-16 units. Everything goes through ReadExactly and
 * WriteExactly, which turn a short transfer into an exception, so the callers above them need no
 * result checks. Lengths and counts pass through MTGenericReadCount, which compares them with the
 * bytes left in the stream before memory is reserved for them.
 */
#include "mt/libraries/mtbase/generic/generic_binary.h"

#include <bit>
#include <cstddef>
#include <new>
#include <vector>

#include "mt/libraries/mtbase/mt_exception.h"
#include "mt/libraries/mtbase/streams/xfile.h"

namespace MTBase {
namespace {

[[noreturn]] void ThrowWriteError(int32_t line) {
    throw CMTXFileException(kMTErrorInputOutput, u"Write operation failed", "generic", line);
}

void ReadExactly(CXFile& stream, unsigned char* buffer, uint32_t count) {
    // A count of zero never reaches the stream, so the null data pointer an empty vector may have
    // is not passed on.
    if (count > 0 && stream.ReadBlock(buffer, count) != count) MTThrowGenericReadError(__LINE__);
}

void WriteExactly(CXFile& stream, const unsigned char* buffer, uint32_t count) {
    if (count > 0 && stream.WriteBlock(buffer, count) != count) ThrowWriteError(__LINE__);
}

uint64_t ReadLittleEndian(CXFile& stream, int bytes) {
    unsigned char buffer[8];
    ReadExactly(stream, buffer, static_cast<uint32_t>(bytes));
    uint64_t value = 0;
    // Starts from the last byte, which is the most significant: AC 20 00 00 gives 0x20, then
    // 0x20AC. The buffer limits `bytes` to 8.
    for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | buffer[i];
    return value;
}

void WriteLittleEndian(CXFile& stream, uint64_t value, int bytes) {
    unsigned char buffer[8];
    for (int i = 0; i < bytes; ++i) buffer[i] = static_cast<unsigned char>(value >> (8 * i));
    WriteExactly(stream, buffer, static_cast<uint32_t>(bytes));
}

}  // namespace

void MTThrowGenericReadError(int32_t line) {
    throw CMTXFileException(kMTErrorInputOutput, u"Read operation failed", "generic", line);
}

int64_t MTGenericBytesLeft(CXFile& stream) {
    CXFileRep* rep = stream.GetRep();
    if (rep == nullptr) return 0;
    // Negative when the position lies past the end; MTGenericReadCount then refuses even a count
    // of zero.
    return static_cast<int64_t>(rep->GetSize()) - rep->GetPosition();
}

int32_t MTGenericReadInt32(CXFile& stream) {
    // Narrowing to 32 unsigned bits first keeps the bit pattern, so FF FF FF FF becomes -1.
    return static_cast<int32_t>(static_cast<uint32_t>(ReadLittleEndian(stream, 4)));
}

int32_t MTGenericReadCount(CXFile& stream, int32_t minItemBytes) {
    const int32_t count = MTGenericReadInt32(stream);
    // The product is taken in 64 bits because a large count would overflow 32. Four items of at
    // least 4 bytes need 16, so with 12 bytes left they are refused.
    if (count < 0 || static_cast<int64_t>(count) * minItemBytes > MTGenericBytesLeft(stream)) {
        MTThrowGenericReadError(__LINE__);
    }
    return count;
}

double MTGenericReadDouble(CXFile& stream) {
    return std::bit_cast<double>(ReadLittleEndian(stream, 8));
}

CUniStr MTGenericReadUnits(CXFile& stream) {
    const int32_t byteCount = MTGenericReadCount(stream, 1);
    std::vector<unsigned char> bytes;
    std::vector<char16_t> units;
    try {
        bytes.resize(static_cast<std::size_t>(byteCount));
        // An odd byte count rounds down: 3 bytes make one unit. The read below still takes all 3,
        // so the stream ends up behind the field.
        units.resize(static_cast<std::size_t>(byteCount / 2));
    } catch (const std::bad_alloc&) {
        throw CMemoryError();
    }
    ReadExactly(stream, bytes.data(), static_cast<uint32_t>(byteCount));
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    const auto length = static_cast<int32_t>(units.size());
    CUniStr text(units.data(), length, true);
    if (text.GetLength() != length) throw CMemoryError();
    return text;
}

void MTGenericWriteInt32(CXFile& stream, int32_t value) {
    WriteLittleEndian(stream, static_cast<uint32_t>(value), 4);
}

void MTGenericWriteDouble(CXFile& stream, double value) {
    WriteLittleEndian(stream, std::bit_cast<uint64_t>(value), 8);
}

void MTGenericWriteUnits(CXFile& stream, const CUniStr& text) {
    const int32_t length = text.GetLength();
    const char16_t* units = text.GetText();
    std::vector<unsigned char> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(length) * 2);
    } catch (const std::bad_alloc&) {
        throw CMemoryError();
    }
    // Splits units low byte first, so U+20AC becomes AC 20. The buffer is complete before the
    // length is written, so running out of memory here leaves the stream untouched.
    for (int32_t i = 0; i < length; ++i) {
        bytes[2 * i] = static_cast<unsigned char>(units[i]);
        bytes[2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
    }
    MTGenericWriteInt32(stream, length * 2);
    WriteExactly(stream, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace MTBase
