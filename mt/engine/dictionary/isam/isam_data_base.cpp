// ISAM file. Integers are little-endian. n is the fan-out (1-255), B the
// number of branch blocks (at most 255), L the size of the leaf area.
//
//   area           starts at                    size
//   header         0                            3164
//   root index     3164                         n * 14
//   branch blocks  3164 + n * 14                B * n * 16 (block k at k * n * 16)
//   leaf area      after the branch blocks      L
//   record area    after the leaf area          to the end of the file
//
// Header:
//   0    16    version: length byte, at most 14 characters, NUL, zeros
//   16   4     entry count (keys in the index)
//   20   42    description: length byte, at most 41 characters
//   62   62    not used (zeros)
//   124  2     n
//   126  2     B
//   128  4     L
//   132  2     not used
//   134  30    character table of the record text code: entries 0-14 take
//              one nibble, entries 15-29 two
//   164  3000  abbreviation list, "|"-separated, NUL-terminated
//
// Root entry (14 bytes): key length (at most 11), key (11 bytes, zero
// padded), number of its branch block, 0. Branch entry (16 bytes): key
// length, key (11 bytes), 32-bit offset of a leaf block in the leaf area.
// An upper-level key is the first key of the part of the index its entry
// leads to, cut to 11 characters; entries are in ascending key order.
//
// Leaf block: in the inflection layout a 32-bit base offset first; then n
// entries of
//   1      key length (1-41)
//   1      number of leading characters taken from the previous key of the
//          block (a single blank before the first entry; NUL past its end)
//   m      the other characters (length - min(shared, length))
//   4 / 2  record offset in the record area (dictionary layout), or 16-bit
//          offset added to the block's base (inflection layout)
//
// Every level holds exactly n entries per block: entries past the last real
// one repeat it whole (key and what it leads to). The key at root entry a,
// branch entry b and leaf entry c has the ordinal (a * n + b) * n + c;
// ordinals 0 to entry count - 1 exist.
//
// Dictionary record: its length in characters, then the characters coded in
// nibbles (high nibble first, packed across bytes, the record starting on a
// byte boundary): nibble x (0-14) is table entry x; 15, y (0-14) is entry
// 15 + y; 15, 15, h, l is the byte 16 * h + l. The length counts a final
// terminator character, read as NUL. With a version ending in "CT1.01" or
// holding "7.00" the length is one byte b below 128, else (b - 128) + 128 *
// the next byte; with any other version it is 32-bit.
//
// Inflection record: plain bytes up to and including a NUL, at most 16384.
#include "mt/engine/dictionary/isam/isam_data_base.h"

#include <cstring>
#include <new>
#include <string>

#include "mt/engine/dictionary/entries/entry_record.h"
#include "mt/libraries/objectstate/dyn_trace.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace MTBase {

namespace {

uint32_t U16(const uint8_t* p) {
    return p[0] | (p[1] << 8);
}

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24);
}

// The key of an upper-level entry, read as a NUL-terminated text.
std::string_view UpperKey(const uint8_t* entry) {
    const char* key = reinterpret_cast<const char*>(entry + 1);
    const size_t length = std::min<size_t>(entry[0], CIsamDataBase::kUpperKeyLength);
    return std::string_view(key, strnlen(key, length));
}

int Compare(std::string_view a, std::string_view b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

CStrDyn Text(std::string_view s) {
    return CStrDyn(s.data(), static_cast<uint32_t>(s.size()));
}

CStrDyn CountedText(const uint8_t* field, size_t max) {
    const size_t length = std::min<size_t>(field[0], max);
    return CStrDyn(reinterpret_cast<const char*>(field + 1), static_cast<uint32_t>(length));
}

// Floor search over count keys: the index of the last key not above k
// (0 when k is below all); without `floor`, where the search ended.
template <typename KeyOf>
uint32_t BinarySearch(uint32_t count, std::string_view k, bool floor, int* last, KeyOf keyOf) {
    int lo = 0;
    int hi = static_cast<int>(count) - 1;
    int mid = 0;
    int c = 0;
    while (lo <= hi) {
        mid = (lo + hi) / 2;
        c = Compare(k, keyOf(static_cast<uint32_t>(mid)));
        if (c < 0) {
            hi = mid - 1;
        } else if (c == 0) {
            break;
        } else {
            lo = mid + 1;
        }
    }
    if (floor && c < 0 && mid > 0) --mid;
    *last = c;
    return static_cast<uint32_t>(mid);
}

}  // namespace

std::string_view CIsamDataBase::LeafEntry::Key() const {
    return std::string_view(key, strnlen(key, length));
}

CIsamDataBase::CIsamDataBase(const CStrDyn& name, CStruct* recordSink, bool dictionaryLayout)
    : name_(name), sink_(recordSink), dictionaryLayout_(dictionaryLayout) {
    if (name.GetLength() == 0) return;
    Open(name);
    if (state != 0) {
        open_ = false;
        index_.clear();
        leaf_.clear();
        n_ = 0;
        entryCount_ = 0;
    }
}

CIsamDataBase::~CIsamDataBase() = default;

void CIsamDataBase::Open(const CStrDyn& name) {
    std::unique_ptr<MTBase::CFileBinary> file(MTFileOpenRead(0, name));
    if (file == nullptr || file->GetError() != MTBase::kMTFileErrorNone) {
        state = kStatusNotOpened;
        return;
    }
    fileLength_ = static_cast<uint64_t>(file->GetLength());
    auto readError = [&]() {
        std::string text = "Error reading ";
        text.append(name.GetText(), name.GetLength());
        MTBase::DynTraceMessage(text.c_str());
        state = kStatusNotOpened;
    };
    if (fileLength_ < kHeaderSize) return readError();
    // The whole file is kept: index blocks and records are decoded from
    // memory.
    try {
        index_.resize(fileLength_);
    } catch (const std::bad_alloc&) {
        state = kStatusNotOpened;
        return;
    }
    uint32_t count = 0;
    file->Seek(0);
    file->ReadSome(index_.data(), static_cast<uint32_t>(fileLength_), &count);
    if (count != fileLength_ || file->GetError() != MTBase::kMTFileErrorNone) return readError();
    const uint8_t* h = index_.data();
    n_ = U16(h + kFanOutOffset);
    branchCount_ = U16(h + kBranchCountOffset);
    leafAreaSize_ = U32(h + kLeafAreaSizeOffset);
    entryCount_ = U32(h + kEntryCountOffset);
    branchAreaOffset_ = kHeaderSize + uint64_t{n_} * kRootEntrySize;
    leafAreaOffset_ = branchAreaOffset_ + uint64_t{branchCount_} * n_ * kBranchEntrySize;
    recordAreaOffset_ = leafAreaOffset_ + leafAreaSize_;
    if (n_ < 1 || n_ > 255 || branchCount_ > 255 || entryCount_ > uint64_t{n_} * n_ * n_ ||
        recordAreaOffset_ > fileLength_) {
        state = kStatusNotOpened;
        return;
    }
    index_[kAbbreviationOffset + kAbbreviationField - 1] = 0;
    std::memcpy(charTable_.data(), index_.data() + kCharTableOffset, kCharTableSize);
    leaf_.resize(n_);
    open_ = true;
    const CStrDyn version = GetVersion();
    shortLengths_ = EntryLayoutForVersion(std::string_view(
                        version.GetText(), version.GetLength())) == EntryLayout::kOld;
}

CStrDyn CIsamDataBase::GetVersion() const {
    if (index_.empty()) return CStrDyn();
    return CountedText(&index_[kVersionOffset], kVersionField - 2);
}

CStrDyn CIsamDataBase::GetDescription() const {
    if (index_.empty()) return CStrDyn();
    return CountedText(&index_[kDescriptionOffset], kDescriptionLength);
}

CStrDyn CIsamDataBase::GetAbbreviations() const {
    if (index_.empty()) return CStrDyn();
    return CStrDyn(reinterpret_cast<const char*>(&index_[kAbbreviationOffset]));
}

const uint8_t* CIsamDataBase::BranchEntry(uint32_t i) const {
    return &index_[branchAreaOffset_ +
                   (uint64_t{static_cast<uint32_t>(currentBranch_)} * n_ + i) * kBranchEntrySize];
}

std::string_view CIsamDataBase::RootKey(uint32_t i) const {
    return UpperKey(RootEntry(i));
}

std::string_view CIsamDataBase::BranchKey(uint32_t i) const {
    return UpperKey(BranchEntry(i));
}

bool CIsamDataBase::SelectBranch(uint32_t block) {
    if (block >= branchCount_) {
        currentBranch_ = -1;
        Fail(kStatusDamaged);
        return false;
    }
    currentBranch_ = static_cast<int32_t>(block);
    return true;
}

bool CIsamDataBase::LoadLeaf(uint32_t offset) {
    if (currentLeaf_ == offset) return true;
    currentLeaf_ = -1;
    const uint8_t* area = &index_[leafAreaOffset_];
    uint64_t pos = offset;
    auto take = [&](uint32_t k) -> const uint8_t* {
        if (pos + k > leafAreaSize_) return nullptr;
        const uint8_t* p = area + pos;
        pos += k;
        return p;
    };
    uint32_t base = 0;
    if (!dictionaryLayout_) {
        const uint8_t* p = take(4);
        if (p == nullptr) return Fail(kStatusDamaged), false;
        base = U32(p);
    }
    const char* previous = " ";
    uint32_t previousLength = 1;
    for (uint32_t i = 0; i < n_; ++i) {
        LeafEntry& e = leaf_[i];
        const uint8_t* head = take(2);
        if (head == nullptr || head[0] == 0 || head[0] == 255 || head[0] > kLeafKeyLength) {
            return Fail(kStatusDamaged), false;
        }
        const uint32_t length = head[0];
        const uint32_t shared = std::min<uint32_t>(head[1], length);
        const uint8_t* tail = take(length - shared);
        const uint8_t* off = take(dictionaryLayout_ ? 4 : 2);
        if (tail == nullptr || off == nullptr) return Fail(kStatusDamaged), false;
        // Characters taken past the end of the previous key are NUL.
        const uint32_t copied = std::min(shared, previousLength);
        std::memmove(e.key, previous, copied);
        std::memset(e.key + copied, 0, shared - copied);
        std::memcpy(e.key + shared, tail, length - shared);
        e.key[length] = 0;
        e.length = static_cast<uint8_t>(length);
        e.offset = dictionaryLayout_ ? U32(off) : base + U16(off);
        previous = e.key;
        previousLength = length;
    }
    currentLeaf_ = offset;
    return true;
}

bool CIsamDataBase::FirstKeyOfLeafBlock(uint32_t block, std::string* key) {
    const CIsamPosition p = PositionOf(block * n_);
    const uint32_t branch = RootEntry(p.rootIndex)[12];
    if (branch >= branchCount_) return Fail(kStatusDamaged), false;
    const uint8_t* entry =
        &index_[branchAreaOffset_ + (uint64_t{branch} * n_ + p.branchIndex) * kBranchEntrySize];
    const uint64_t at = uint64_t{U32(entry + 12)} + (dictionaryLayout_ ? 0 : 4);
    if (at + 2 > leafAreaSize_) return Fail(kStatusDamaged), false;
    const uint8_t* e = &index_[leafAreaOffset_ + at];
    const uint32_t length = e[0];
    const uint32_t shared = std::min<uint32_t>(e[1], length);
    if (length == 0 || length > kLeafKeyLength || at + 2 + length - shared > leafAreaSize_) {
        return Fail(kStatusDamaged), false;
    }
    // The previous key of a block's first entry is a single blank.
    key->assign(std::min<uint32_t>(shared, 1), ' ');
    key->append(shared > 1 ? shared - 1 : 0, '\0');
    key->append(reinterpret_cast<const char*>(e + 2), length - shared);
    key->resize(strnlen(key->c_str(), key->size()));
    return true;
}

bool CIsamDataBase::LoadBlocks(const CIsamPosition& p) {
    if (p.rootIndex >= n_ || p.branchIndex >= n_ || p.leafIndex >= n_) return false;
    return SelectBranch(RootEntry(p.rootIndex)[12]) &&
           LoadLeaf(U32(BranchEntry(p.branchIndex) + 12));
}

bool CIsamDataBase::Search(std::string_view k) {
    if (!IsOpen() || entryCount_ == 0) return false;
    int last = 0;
    // Filler entries repeat the entry before them whole; the first of such
    // a run is the real one, whose ordinal counts.
    uint32_t root = BinarySearch(n_, k, true, &last, [&](uint32_t i) { return RootKey(i); });
    while (root > 0 && std::memcmp(RootEntry(root - 1), RootEntry(root), kRootEntrySize) == 0) {
        --root;
    }
    cursor_.rootIndex = static_cast<uint16_t>(root);
    if (!SelectBranch(RootEntry(root)[12])) return false;
    uint32_t branch = BinarySearch(n_, k, true, &last, [&](uint32_t i) { return BranchKey(i); });
    while (branch > 0 &&
           std::memcmp(BranchEntry(branch - 1), BranchEntry(branch), kBranchEntrySize) == 0) {
        --branch;
    }
    cursor_.branchIndex = static_cast<uint16_t>(branch);
    longKey_ = k.size() >= 10;
    if (!LoadLeaf(U32(BranchEntry(branch) + 12))) return false;
    uint32_t leaf = BinarySearch(n_, k, false, &last, [&](uint32_t i) { return leaf_[i].Key(); });
    cursor_.leafIndex = static_cast<uint16_t>(leaf);
    // Upper-level keys are cut, so a long key may belong before this block:
    // the cursor goes back to the last key not above it (the first key when
    // there is none). Halving over the first keys of the leaf blocks before
    // this one finds the block without decoding the ones in between.
    if (longKey_ && leaf == 0 && last < 0) {
        uint32_t lo = 0;
        uint32_t hi = Ordinal(cursor_) / n_;
        int64_t block = -1;
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            std::string first;
            if (!FirstKeyOfLeafBlock(mid, &first)) return false;
            if (Compare(first, k) <= 0) {
                block = mid;
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        cursor_ = PositionOf(block < 0 ? 0 : static_cast<uint32_t>(block) * n_);
        if (!LoadBlocks(cursor_)) return false;
        if (block >= 0) {
            while (cursor_.leafIndex + 1u < n_ &&
                   Compare(leaf_[cursor_.leafIndex + 1].Key(), k) <= 0) {
                ++cursor_.leafIndex;
            }
        }
    }
    while (cursor_.leafIndex > 0 && leaf_[cursor_.leafIndex - 1].Key() == CursorKey() &&
           leaf_[cursor_.leafIndex - 1].offset == leaf_[cursor_.leafIndex].offset) {
        --cursor_.leafIndex;
    }
    return true;
}

CIsamPosition CIsamDataBase::PositionOf(uint32_t ordinal) const {
    CIsamPosition p;
    p.rootIndex = static_cast<uint16_t>(ordinal / (n_ * n_));
    p.branchIndex = static_cast<uint16_t>(ordinal % (n_ * n_) / n_);
    p.leafIndex = static_cast<uint16_t>(ordinal % n_);
    return p;
}

bool CIsamDataBase::Increment(CIsamPosition* p) const {
    if (++p->leafIndex < n_) return true;
    p->leafIndex = 0;
    if (++p->branchIndex < n_) return true;
    p->branchIndex = 0;
    return ++p->rootIndex < n_;
}

bool CIsamDataBase::Decrement(CIsamPosition* p) const {
    if (p->leafIndex-- > 0) return true;
    p->leafIndex = static_cast<uint16_t>(n_ - 1);
    if (p->branchIndex-- > 0) return true;
    p->branchIndex = static_cast<uint16_t>(n_ - 1);
    return p->rootIndex-- > 0;
}

bool CIsamDataBase::Settle(CIsamPosition* p) {
    if (!LoadBlocks(*p)) return false;
    while (p->leafIndex > 0 && leaf_[p->leafIndex - 1].Key() == leaf_[p->leafIndex].Key()) {
        --p->leafIndex;
    }
    while (Ordinal(*p) + 1 > entryCount_ && !(*p == CIsamPosition())) {
        if (!Decrement(p)) {
            *p = CIsamPosition();
            break;
        }
    }
    return true;
}

bool CIsamDataBase::StepBack() {
    CIsamPosition p = cursor_;
    if (!Settle(&p) || p == CIsamPosition()) return false;
    const CIsamPosition copy = p;
    if (!Decrement(&p)) {
        p = copy;
        return false;
    }
    if (!LoadBlocks(p)) return false;
    cursor_ = p;
    return true;
}

bool CIsamDataBase::Find(const CStrDyn& key) {
    const std::string_view k(key.GetText(), key.GetLength());
    return Search(k) && CursorKey() == k;
}

bool CIsamDataBase::ReadEntry(const CStrDyn& key) {
    return Search(std::string_view(key.GetText(), key.GetLength())) && Deliver(cursor_);
}

CStrDyn CIsamDataBase::NextKey(const CStrDyn& key) {
    const std::string_view k(key.GetText(), key.GetLength());
    if (!Search(k)) return CStrDyn();
    if (Compare(k, CursorKey()) < 0) return Text(CursorKey());
    CIsamPosition p = cursor_;
    if (!Settle(&p) || Ordinal(p) + 1 >= entryCount_ || !Increment(&p) || !LoadBlocks(p)) {
        return CStrDyn();
    }
    return Text(leaf_[p.leafIndex].Key());
}

CStrDyn CIsamDataBase::PrevKey(const CStrDyn& key) {
    const std::string_view k(key.GetText(), key.GetLength());
    if (!Search(k)) return CStrDyn();
    if (Compare(k, CursorKey()) > 0) return Text(CursorKey());
    CIsamPosition p = cursor_;
    if (!Settle(&p) || p == CIsamPosition() || !Decrement(&p) || !LoadBlocks(p)) return CStrDyn();
    return Text(leaf_[p.leafIndex].Key());
}

bool CIsamDataBase::FindLongestPrefix(const CStrDyn& text, int32_t* length) {
    if (!Search(std::string_view(text.GetText(), text.GetLength()))) return false;
    const CStrDyn first4 = text.Mid(0, 4);
    for (;;) {
        const CStrDyn e = Text(CursorKey());
        if (text.StartsWith(e)) {
            if (!Deliver(cursor_)) return false;
            *length = static_cast<int32_t>(e.GetLength());
            return true;
        }
        if (e.Compare(first4, MTBase::kStrDynExact) == MTBase::kStrDynLess || !StepBack()) {
            return false;
        }
    }
}

CStrDyn CIsamDataBase::KeyAt(uint32_t ordinal) {
    if (!IsOpen() || ordinal >= entryCount_) return CStrDyn();
    const CIsamPosition p = PositionOf(ordinal);
    if (!LoadBlocks(p)) return CStrDyn();
    return Text(leaf_[p.leafIndex].Key());
}

bool CIsamDataBase::GoTo(const CIsamPosition& p) {
    if (!IsOpen()) return false;
    cursor_ = p;
    return LoadBlocks(p) && Deliver(p);
}

bool CIsamDataBase::Next(CIsamPosition* p) {
    if (!IsOpen() || entryCount_ == 0) return false;
    const CIsamPosition copy = *p;
    if (!Settle(p) || Ordinal(*p) + 1 >= entryCount_) return false;
    if (!Increment(p)) {
        *p = copy;
        return false;
    }
    return GoTo(*p);
}

bool CIsamDataBase::Prev(CIsamPosition* p) {
    if (!IsOpen() || entryCount_ == 0) return false;
    const CIsamPosition copy = *p;
    if (!Settle(p) || *p == CIsamPosition()) return false;
    if (!Decrement(p)) {
        *p = copy;
        return false;
    }
    return GoTo(*p);
}

bool CIsamDataBase::Deliver(const CIsamPosition& p) {
    if (!LoadBlocks(p)) return false;
    const LeafEntry& e = leaf_[p.leafIndex];
    if (!ReadRecord(e.offset)) return false;
    sink_->SetKey(Text(e.Key()));
    if (!sink_->Decode()) {
        sink_->state = 0;
        Fail(kStatusDamaged);
        return false;
    }
    return true;
}

void CIsamDataBase::SeekRecord(uint64_t pos) {
    filePos_ = pos;
    nibblePending_ = false;
}

bool CIsamDataBase::NextByte(uint8_t* b) {
    if (filePos_ >= fileLength_) return false;
    *b = index_[filePos_++];
    return true;
}

bool CIsamDataBase::NextNibble(uint8_t* v) {
    if (nibblePending_) {
        nibblePending_ = false;
        *v = savedByte_ & 0x0F;
        return true;
    }
    if (!NextByte(&savedByte_)) return false;
    nibblePending_ = true;
    *v = savedByte_ >> 4;
    return true;
}

bool CIsamDataBase::ReadRecord(uint32_t offset) {
    const uint64_t start = recordAreaOffset_ + offset;
    sink_->Clear();
    if (start >= fileLength_) return Fail(kStatusDamaged), false;
    SeekRecord(start);
    if (!dictionaryLayout_) {
        sink_->ReserveBuffer(kInflectionRecordLimit);
        uint8_t* out = sink_->GetBuffer();
        if (out == nullptr) return Fail(kStatusNotOpened), false;
        for (uint32_t i = 0; i < kInflectionRecordLimit; ++i) {
            if (!NextByte(&out[i])) break;
            if (out[i] == 0) {
                sink_->SetRecordBytes(i + 1);
                return true;
            }
        }
        return Fail(kStatusDamaged), false;
    }
    uint8_t b = 0;
    uint64_t length = 0;
    if (shortLengths_) {
        if (!NextByte(&b)) return Fail(kStatusDamaged), false;
        length = b;
        if (b >= 128) {
            uint8_t high = 0;
            if (!NextByte(&high)) return Fail(kStatusDamaged), false;
            length = (b - 128) + 128u * high;
        }
    } else {
        uint8_t bytes[4];
        for (uint8_t& x : bytes) {
            if (!NextByte(&x)) return Fail(kStatusDamaged), false;
        }
        length = U32(bytes);
    }
    // Every character takes at least one nibble.
    if (length == 0 || (length + 1) / 2 > fileLength_ - filePos_)
        return Fail(kStatusDamaged), false;
    sink_->ReserveBuffer(static_cast<uint32_t>(length + 20));
    uint8_t* out = sink_->GetBuffer();
    if (out == nullptr) return Fail(kStatusNotOpened), false;
    for (uint64_t i = 0; i < length; ++i) {
        uint8_t x = 0;
        if (!NextNibble(&x)) return Fail(kStatusDamaged), false;
        if (x == 15) {
            uint8_t y = 0;
            if (!NextNibble(&y)) return Fail(kStatusDamaged), false;
            if (y == 15) {
                uint8_t hi = 0;
                uint8_t lo = 0;
                if (!NextNibble(&hi) || !NextNibble(&lo)) return Fail(kStatusDamaged), false;
                out[i] = static_cast<uint8_t>(hi * 16 + lo);
            } else {
                out[i] = charTable_[15 + y];
            }
        } else {
            out[i] = charTable_[x];
        }
    }
    out[length - 1] = 0;
    sink_->SetRecordBytes(static_cast<uint32_t>(length - 1));
    return true;
}

}  // namespace MTBase
