/*
 * Turns strings, variant values, bit maps and arrays into archive records and back. Writers put
 * lengths and states ahead of the contents, and readers consume the fields in the same order,
 * since nothing in the stream marks where a field starts. A reader first resets its target,
 * gathers the record in locals and hands it over only when complete, so a failure midway leaves no
 * partial object. Variable-length bytes come in through ReadChunked, and both array kinds share
 * the list templates of the header.
 */
#include "mt/engine/core/archive/archive_records.h"

#include <string>
#include <vector>

namespace MTBase {
namespace {

// Bytes read per step, so that a count read from the archive allocates no
// more than the bytes that actually follow it.
constexpr int32_t kChunk = 4096;

// Reads n bytes in chunks into `out`; false when the stream runs short.
bool ReadChunked(CArchiveReader& reader, int32_t n, std::string& out) {
    // A length of 5000 is read as 4096 and then 904 bytes. On failure `out` may keep earlier
    // chunks, so callers must drop it.
    out.clear();
    uint8_t chunk[kChunk];
    while (n > 0) {
        const int32_t step = n < kChunk ? n : kChunk;
        if (!reader.ReadBytes(chunk, static_cast<size_t>(step))) return false;
        out.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(step));
        n -= step;
    }
    return true;
}

}  // namespace

CArchiveWriter& ArchiveWriteString(CArchiveWriter& writer, const CStrDyn& text) {
    const uint32_t n = text.GetLength();
    writer.WriteInt32(static_cast<int32_t>(n));
    writer.WriteBytes(reinterpret_cast<const uint8_t*>(text.GetText()), n);
    return writer;
}

bool ArchiveReadString(CArchiveReader& reader, CStrDyn& text) {
    // Cleared before the first read, so each failing return leaves the text empty.
    text.Release();
    int32_t n = 0;
    std::string bytes;
    if (!reader.ReadCount(n) || !ReadChunked(reader, n, bytes)) return false;
    text.AssignChars(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return true;
}

CArchiveWriter& ArchiveWriteValue(CArchiveWriter& writer, const CVarDyn& value) {
    writer.WriteByte(static_cast<uint8_t>(value.type));
    writer.WriteInt32(value.state);
    ArchiveWriteString(writer, value.text);
    writer.WriteInt32(value.value);
    return writer;
}

bool ArchiveReadValue(CArchiveReader& reader, CVarDyn& value) {
    value = CVarDyn();
    // Fields collect here, so a failure after the text was read cannot leak it into `value`.
    CVarDyn read;
    uint8_t type = 0;
    if (!reader.ReadByte(type) || !reader.ReadInt32(read.state) ||
        !ArchiveReadString(reader, read.text) || !reader.ReadInt32(read.value)) {
        return ArchiveReadFailed(reader, value);
    }
    read.type = type;
    value = read;
    return true;
}

CArchiveWriter& ArchiveWriteBitMap(CArchiveWriter& writer, const CBitMap& map) {
    writer.WriteInt32(map.state);
    writer.WriteInt32(static_cast<int32_t>(map.GetBitCount()));
    if (map.IsNull()) {
        writer.WriteByte(0);
        return writer;
    }
    const uint32_t bytes = map.GetByteCount();
    writer.WriteByte(1);
    writer.WriteInt32(static_cast<int32_t>(bytes));
    writer.WriteInt32(static_cast<int32_t>(map.GetBitCount()));
    // A map of 0 bits can still have storage; its record ends after the two zero counts.
    if (bytes == 0) return writer;
    std::vector<uint8_t> storage(bytes);
    map.CopyBytesTo(storage.data(), bytes);
    writer.WriteBytes(storage.data(), bytes);
    return writer;
}

bool ArchiveReadBitMap(CArchiveReader& reader, CBitMap& map, uint32_t width) {
    map.AssignWithState(CBitMap(width));
    int32_t state = 0;
    int32_t bits = 0;
    uint8_t hasStorage = 0;
    if (!reader.ReadInt32(state) || !reader.ReadInt32(bits) || !reader.ReadByte(hasStorage)) {
        return false;
    }
    // Compared as unsigned because bit counts may use all 32 bits; a stored -1 counts as
    // 4294967295.
    if (static_cast<uint32_t>(bits) != width) {
        reader.Fail();
        return false;
    }
    CBitMap read(width);
    if (hasStorage != 0) {
        int32_t byteCount = 0;
        int32_t storageBits = 0;
        std::string bytes;
        if (!reader.ReadCount(byteCount) || !reader.ReadInt32(storageBits) ||
            !ReadChunked(reader, byteCount, bytes)) {
            return false;
        }
        // The sum is taken in 64 bits, since a width near 2^32 would wrap in 32 and accept too few
        // bytes. Width 12 needs 19 / 8 = 2 bytes.
        if (storageBits != bits || static_cast<uint64_t>(byteCount) != (uint64_t{width} + 7) / 8) {
            reader.Fail();
            return false;
        }
        read.SetBytes(reinterpret_cast<const uint8_t*>(bytes.data()),
                      static_cast<uint32_t>(bytes.size()));
        // Still having no storage after SetBytes is taken as a failed allocation, not as a
        // malformed record.
        if (read.IsNull()) {
            reader.FailNoMemory();
            return ArchiveReadFailed(reader, map);
        }
    }
    // The stored state is plain data: a saved 3000 comes back without failing the reader.
    read.state = state;
    map.AssignWithState(read);
    return true;
}

namespace {

bool ReadInt(CArchiveReader& reader, int32_t& item) {
    return reader.ReadInt32(item);
}

bool ReadChar(CArchiveReader& reader, char& item) {
    uint8_t byte = 0;
    const bool read = reader.ReadByte(byte);
    // ReadByte zeroes `byte` before reading, so a failed read yields 0 here.
    item = static_cast<char>(byte);
    return read;
}

void WriteInt(CArchiveWriter& writer, int32_t item) {
    writer.WriteInt32(item);
}

void WriteChar(CArchiveWriter& writer, char item) {
    writer.WriteByte(static_cast<uint8_t>(item));
}

}  // namespace

CArchiveWriter& ArchiveWriteIntArray(CArchiveWriter& writer, const CArrayDyn<int32_t>& items) {
    return ArchiveWriteList(writer, items, WriteInt);
}

bool ArchiveReadIntArray(CArchiveReader& reader, CArrayDyn<int32_t>& items) {
    return ArchiveReadList(reader, items, ReadInt);
}

CArchiveWriter& ArchiveWriteByteArray(CArchiveWriter& writer, const CArrayDyn<char>& items) {
    return ArchiveWriteList(writer, items, WriteChar);
}

bool ArchiveReadByteArray(CArchiveReader& reader, CArrayDyn<char>& items) {
    return ArchiveReadList(reader, items, ReadChar);
}

}  // namespace MTBase
