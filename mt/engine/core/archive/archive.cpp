/*
 * Moves integers and raw bytes to and from a byte stream and remembers which node bodies an
 * archive already holds. Typed reads all go through ReadBytes, which latches the first failure, so
 * callers can chain reads and test the last answer. The table's lookups fill its indexes lazily,
 * so even const lookups change shared state.
 */
#include "mt/engine/core/archive/archive.h"

#include <cstring>

namespace MTBase {

bool CArchiveMemoryStream::Read(uint8_t* buffer, size_t n) {
    if (n > GetRemaining()) {
        // Uses up the tail, so a smaller read cannot resume inside a broken record: with 2 bytes
        // left, a read of 4 leaves 0.
        position_ = bytes_.size();
        return false;
    }
    if (n != 0) std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return true;
}

void CArchiveMemoryStream::Write(const uint8_t* buffer, size_t n) {
    bytes_.insert(bytes_.end(), buffer, buffer + n);
}

void CArchiveObjectTable::Add(int32_t id, ::CTreeNodeRep* body) {
    if (pairs_.size() == pairs_.capacity()) {
        const size_t capacity = pairs_.capacity();
        // Capacities run 400, 600, 900.
        pairs_.reserve(capacity == 0 ? 400 : capacity + capacity / 2);
    }
    pairs_.push_back({id, body});
}

::CTreeNodeRep* CArchiveObjectTable::FindBody(int32_t id) const {
    if (idIndexed_ < pairs_.size()) {
        byId_.reserve(pairs_.capacity());
        for (; idIndexed_ < pairs_.size(); ++idIndexed_) {
            byId_[pairs_[idIndexed_].id] = pairs_[idIndexed_].body;
        }
    }
    const auto it = byId_.find(id);
    return it != byId_.end() ? it->second : nullptr;
}

int32_t CArchiveObjectTable::FindId(const ::CTreeNodeRep* body) const {
    if (bodyIndexed_ < pairs_.size()) {
        byBody_.reserve(pairs_.capacity());
        for (; bodyIndexed_ < pairs_.size(); ++bodyIndexed_) {
            byBody_[pairs_[bodyIndexed_].body] = pairs_[bodyIndexed_].id;
        }
    }
    const auto it = byBody_.find(body);
    return it != byBody_.end() ? it->second : 0;
}

void CArchiveWriter::WriteInt32(int32_t value) {
    // Shifting the unsigned form keeps negatives well defined: -2 becomes 0xFFFFFFFE, stored as FE
    // FF FF FF.
    const uint32_t v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    stream_.Write(bytes, 4);
}

bool CArchiveReader::ReadBytes(uint8_t* bytes, size_t n) {
    if (failed_) return false;
    if (!stream_.Read(bytes, n)) failed_ = true;
    return !failed_;
}

bool CArchiveReader::ReadByte(uint8_t& value) {
    value = 0;
    return ReadBytes(&value, 1);
}

bool CArchiveReader::ReadInt32(int32_t& value) {
    uint8_t b[4] = {};
    value = 0;
    if (!ReadBytes(b, 4)) return false;
    value = static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 |
                                 uint32_t{b[3]} << 24);
    return true;
}

bool CArchiveReader::ReadCount(int32_t& count) {
    if (!ReadInt32(count)) return false;
    if (count < 0) {
        count = 0;
        failed_ = true;
    }
    return !failed_;
}

CArchiveNesting::CArchiveNesting(CArchiveReader& reader) : reader_(reader) {
    // Counts even a refused level, because the destructor decrements regardless; level 256 passes,
    // 257 fails.
    if (++reader_.depth_ > kArchiveMaxDepth) reader_.failed_ = true;
}

}  // namespace MTBase
