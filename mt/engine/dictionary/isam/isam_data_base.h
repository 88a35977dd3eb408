// CIsamDataBase: the reader of one read-only ISAM file (format in
// isam_data_base.cpp), a dictionary file ("IDD", dictionary layout) or an
// inflection file ("IID", inflection layout).
//
// The reader answers exact lookups, delivers a key's record to a record
// codec (CStruct, not owned, which must outlive the reader), steps a
// three-part position forwards and backwards in key order, and returns
// neighbouring keys, the longest stored key that begins a text and the key
// at an ordinal position. Keys are compared byte by byte as given; callers
// normalise them.
//
// Delivering a record: the codec's Clear, ReserveBuffer (the record bytes
// are decoded into its buffer), SetRecordBytes, SetKey (the leaf key) and
// Decode. A record is decoded anew every time it is delivered.
//
// The whole file is read at opening and kept (it is compressed: prefix-
// coded keys, nibble-coded records), and the file is closed again; one
// decoded leaf block is cached.
//
// Status (the CObjectState word), never cleared by the reader: the owner
// takes it after each call.
//   3  the file could not be opened or read, its header is out of range, an area
//      lies outside the file, or memory ran out (the reader then holds no
//      entries and every operation fails)
//   6  damaged content: a block number or leaf offset outside its area, a
//      leaf key length of 0, 255 or above 41, a record length of 0 or a
//      record that runs past the end of the file, an inflection record
//      without NUL within 16384 bytes, or a record its codec refuses
// An empty name gives a reader without file, entries or error.
//
// One thread at a time; every call moves the shared cursor and buffers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mt/engine/dictionary/table/struct.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

// A place in the index: root entry, entry of its branch block, entry of that
// entry's leaf block. Its ordinal is (rootIndex * n + branchIndex) * n +
// leafIndex for the file's fan-out n.
struct CIsamPosition {
    uint16_t rootIndex = 0;
    uint16_t branchIndex = 0;
    uint16_t leafIndex = 0;

    bool operator==(const CIsamPosition&) const = default;
};

class CIsamDataBase : public MTBase::CObjectState {
  public:
    static constexpr int32_t kStatusNotOpened = 3;
    static constexpr int32_t kStatusDamaged = 6;

    static constexpr uint32_t kHeaderSize = 3164;
    static constexpr uint32_t kRootEntrySize = 14;
    static constexpr uint32_t kBranchEntrySize = 16;
    static constexpr uint32_t kUpperKeyLength = 11;
    static constexpr uint32_t kLeafKeyLength = 41;
    static constexpr uint32_t kInflectionRecordLimit = 16384;
    // Header fields.
    static constexpr uint32_t kVersionOffset = 0;
    static constexpr uint32_t kVersionField = 16;
    static constexpr uint32_t kEntryCountOffset = 16;
    static constexpr uint32_t kDescriptionOffset = 20;
    static constexpr uint32_t kDescriptionLength = 41;
    static constexpr uint32_t kFanOutOffset = 124;
    static constexpr uint32_t kBranchCountOffset = 126;
    static constexpr uint32_t kLeafAreaSizeOffset = 128;
    static constexpr uint32_t kCharTableOffset = 134;
    static constexpr uint32_t kCharTableSize = 30;
    static constexpr uint32_t kAbbreviationOffset = 164;
    static constexpr uint32_t kAbbreviationField = 3000;

    // Opens the file (location kind 0, or a member of a registered
    // container) and reads its header and index. Check the status.
    CIsamDataBase(const MTBase::CStrDyn& name, CStruct* recordSink, bool dictionaryLayout);
    CIsamDataBase(const CIsamDataBase&) = delete;
    CIsamDataBase& operator=(const CIsamDataBase&) = delete;
    virtual ~CIsamDataBase();

    // True when the key is stored. Moves the cursor to the key's place.
    bool Find(const MTBase::CStrDyn& key);
    // Moves the cursor as Find does and delivers the record there, whether
    // or not it is the key's.
    bool ReadEntry(const MTBase::CStrDyn& key);
    // The least stored key above key, the greatest below it; empty when
    // there is none. The cursor stays.
    MTBase::CStrDyn NextKey(const MTBase::CStrDyn& key);
    MTBase::CStrDyn PrevKey(const MTBase::CStrDyn& key);
    // Delivers the record of a stored key that begins text and sets
    // *length to its length. The walk starts at text's place and goes back
    // while the keys do not sort below text's first four characters.
    bool FindLongestPrefix(const MTBase::CStrDyn& text, int32_t* length);
    // The key at an ordinal position below the entry count; empty when
    // there is none. The cursor stays.
    MTBase::CStrDyn KeyAt(uint32_t ordinal);
    void GetCursor(CIsamPosition* out) const { *out = cursor_; }
    // Makes p the cursor and delivers its record.
    bool GoTo(const CIsamPosition& p);
    // Moves p to the following or preceding key and delivers its record;
    // false at either end (p then stays at the last or first key).
    bool Next(CIsamPosition* p);
    bool Prev(CIsamPosition* p);

    bool IsOpen() const { return open_; }
    uint32_t GetEntryCount() const { return entryCount_; }
    uint32_t GetFanOut() const { return n_; }
    uint32_t Ordinal(const CIsamPosition& p) const {
        return (uint32_t{p.rootIndex} * n_ + p.branchIndex) * n_ + p.leafIndex;
    }
    // Header texts: the version (counted text at offset 0), the description
    // (counted text at offset 20) and the abbreviation list.
    MTBase::CStrDyn GetVersion() const;
    MTBase::CStrDyn GetDescription() const;
    MTBase::CStrDyn GetAbbreviations() const;

  private:
    struct LeafEntry {
        uint8_t length = 0;
        char key[kLeafKeyLength + 1] = {};
        uint32_t offset = 0;
        std::string_view Key() const;
    };

    void Open(const MTBase::CStrDyn& name);
    void Fail(int32_t status) {
        if (state == 0) state = status;
    }
    bool Search(std::string_view key);
    bool SelectBranch(uint32_t block);
    bool LoadLeaf(uint32_t offset);
    // The first key of the leaf block with that global number (ordinal / n),
    // read without loading the block.
    bool FirstKeyOfLeafBlock(uint32_t block, std::string* key);
    // Loads the branch and leaf blocks of p.
    bool LoadBlocks(const CIsamPosition& p);
    bool Settle(CIsamPosition* p);
    CIsamPosition PositionOf(uint32_t ordinal) const;
    bool Increment(CIsamPosition* p) const;
    bool Decrement(CIsamPosition* p) const;
    bool StepBack();
    bool Deliver(const CIsamPosition& p);
    bool ReadRecord(uint32_t offset);

    std::string_view RootKey(uint32_t i) const;
    std::string_view BranchKey(uint32_t i) const;
    const uint8_t* RootEntry(uint32_t i) const { return &index_[kHeaderSize + i * kRootEntrySize]; }
    const uint8_t* BranchEntry(uint32_t i) const;
    std::string_view CursorKey() const { return leaf_[cursor_.leafIndex].Key(); }

    // The byte reader over the record area.
    void SeekRecord(uint64_t pos);
    // The next byte; false at the end of the file.
    bool NextByte(uint8_t* b);
    bool NextNibble(uint8_t* v);

    MTBase::CStrDyn name_;
    bool open_ = false;
    CStruct* sink_;
    bool dictionaryLayout_;
    bool shortLengths_ = false;
    uint32_t n_ = 0;
    uint32_t branchCount_ = 0;
    uint32_t leafAreaSize_ = 0;
    uint32_t entryCount_ = 0;
    uint64_t branchAreaOffset_ = 0;
    uint64_t leafAreaOffset_ = 0;
    uint64_t recordAreaOffset_ = 0;
    uint64_t fileLength_ = 0;
    // The whole file.
    std::vector<uint8_t> index_;
    std::array<uint8_t, kCharTableSize> charTable_{};
    int32_t currentBranch_ = -1;
    int64_t currentLeaf_ = -1;
    std::vector<LeafEntry> leaf_;
    CIsamPosition cursor_;
    bool longKey_ = false;
    uint64_t filePos_ = 0;
    bool nibblePending_ = false;
    uint8_t savedByte_ = 0;
};

}  // namespace MTBase
