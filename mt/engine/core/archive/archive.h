// The archive of parse trees and translation units: a byte stream and the
// reader and writer that walk it.
//
// Encoding: a plain concatenation of records without alignment or headers;
// int32 is 4 bytes little-endian, a byte is 1 byte, every count is an int32.
// The records of the value types live in archive_records.h, those of the
// dictionary values beside their classes.
//
// The writer never fails on its own (a stream decides what to do with the
// bytes). The reader checks what it reads: a short read, a negative count,
// an unknown class id or nesting deeper than kArchiveMaxDepth puts it into
// a failed state, after which every read answers false and reads nothing.
// An allocation that fails anywhere in a read fails the reader the same
// way and marks it out of memory (IsOutOfMemory). The record reader that
// meets a failure leaves the object it was reading at its defaults, and so
// does every record reader above it; after an allocation failure each of
// those objects that has a state word takes 3000 (ArchiveReadFailed).
// Counts never size an allocation before the bytes they count have been
// read.
//
// The object table pairs the archive ids of node bodies with the bodies
// already written or read in this archive, so that a node reached several
// times is stored once; it owns no node.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "mt/engine/core/tree_node.h"
#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

inline constexpr int32_t kArchiveMaxDepth = 256;

// The stream an archive runs over; the archive does not own it.
class CArchiveByteStream {
  public:
    virtual ~CArchiveByteStream() = default;
    // Fills `buffer` with the next n bytes; false when fewer were left (the
    // buffer's contents are then unspecified).
    virtual bool Read(uint8_t* buffer, size_t n) = 0;
    // Appends n bytes.
    virtual void Write(const uint8_t* buffer, size_t n) = 0;
};

// A stream over a byte vector: writes append, reads consume from the
// front.
class CArchiveMemoryStream : public CArchiveByteStream {
  public:
    CArchiveMemoryStream() = default;
    CArchiveMemoryStream(const uint8_t* data, size_t size) : bytes_(data, data + size) {}
    explicit CArchiveMemoryStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    bool Read(uint8_t* buffer, size_t n) override;
    void Write(const uint8_t* buffer, size_t n) override;

    const std::vector<uint8_t>& GetBytes() const { return bytes_; }
    size_t GetRemaining() const { return bytes_.size() - position_; }

  private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
};

// The pairs (archive id, node body) of one archive. The first growth makes
// room for 400 pairs, each later one adds half the capacity. Two hash
// indexes answer the lookups in constant time with what a search from the
// newest pair would find: a later pair for the same id or body replaces
// the earlier one in its index. Each index takes in the pairs added since
// its last lookup when it is next asked, so a writer (which asks by body)
// never builds the index by id, nor a reader the index by body.
class CArchiveObjectTable {
  public:
    void Add(int32_t id, ::CTreeNodeRep* body);
    // The newest pair's body or id; null / 0 when absent.
    ::CTreeNodeRep* FindBody(int32_t id) const;
    int32_t FindId(const ::CTreeNodeRep* body) const;
    size_t GetCount() const { return pairs_.size(); }

  private:
    struct Pair {
        int32_t id;
        ::CTreeNodeRep* body;
    };
    std::vector<Pair> pairs_;
    mutable std::unordered_map<int32_t, ::CTreeNodeRep*> byId_;
    mutable std::unordered_map<const ::CTreeNodeRep*, int32_t> byBody_;
    mutable size_t idIndexed_ = 0;    // pairs taken into byId_
    mutable size_t bodyIndexed_ = 0;  // pairs taken into byBody_
};

class CArchiveWriter {
  public:
    explicit CArchiveWriter(CArchiveByteStream& stream) : stream_(stream) {}

    void WriteBytes(const uint8_t* bytes, size_t n) { stream_.Write(bytes, n); }
    void WriteByte(uint8_t value) { stream_.Write(&value, 1); }
    void WriteInt32(int32_t value);

    CArchiveObjectTable& Objects() { return objects_; }

  private:
    CArchiveByteStream& stream_;
    CArchiveObjectTable objects_;
};

class CArchiveReader {
  public:
    explicit CArchiveReader(CArchiveByteStream& stream) : stream_(stream) {}

    // False (and the reader failed) when the stream holds fewer bytes.
    bool ReadBytes(uint8_t* bytes, size_t n);
    bool ReadByte(uint8_t& value);
    bool ReadInt32(int32_t& value);
    // ReadInt32 of a count; a negative count fails the reader.
    bool ReadCount(int32_t& count);

    // Marks the archive malformed; every later read fails.
    void Fail() { failed_ = true; }
    // Fails the reader because memory ran out.
    void FailNoMemory() {
        failed_ = true;
        outOfMemory_ = true;
    }
    bool IsFailed() const { return failed_; }
    bool IsOutOfMemory() const { return outOfMemory_; }

    CArchiveObjectTable& Objects() { return objects_; }

  private:
    friend class CArchiveNesting;

    CArchiveByteStream& stream_;
    CArchiveObjectTable objects_;
    int32_t depth_ = 0;
    bool failed_ = false;
    bool outOfMemory_ = false;
};

// Ends a record reader that failed, its object already at its defaults:
// the object takes state 3000 when the reader ran out of memory. Answers
// false.
inline bool ArchiveReadFailed(const CArchiveReader& reader, CObjectState& object) {
    if (reader.IsOutOfMemory()) object.state = kObjectStateNoMemory;
    return false;
}

// Counts one level of nesting for as long as it lives; a level beyond
// kArchiveMaxDepth fails the reader. Record readers that can hold records
// of their own kind (units, slots, nodes) take one before reading.
class CArchiveNesting {
  public:
    explicit CArchiveNesting(CArchiveReader& reader);
    ~CArchiveNesting() { --reader_.depth_; }
    CArchiveNesting(const CArchiveNesting&) = delete;
    CArchiveNesting& operator=(const CArchiveNesting&) = delete;

    // False when the level is too deep or the reader has failed.
    bool IsAllowed() const { return !reader_.failed_; }

  private:
    CArchiveReader& reader_;
};

}  // namespace MTBase
