/*
 * Keeps a word's attribute values in one heap block: a header, then the entries that were set,
 * sorted by index without duplicates. Writers first obtain a table that no other reference shares,
 * then go through Store, which replaces an entry or opens a gap for it and may swap the block for
 * a larger one. Reads of numbered attributes as numbers skip the search through an array in the
 * header. That array must change together with the entries, or GetInt and GetValue would disagree.
 */
#include "mt/engine/dictionary/wordinfo/word_attr_values.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <new>
#include <type_traits>
#include <utility>

#include "mt/libraries/objectstate/dyn_heap.h"

namespace MTBase {

namespace {

// Room for the values a looked-up word starts with (the word as found and
// the marks of the lookup); a table that needs more doubles its room.
constexpr uint32_t kFirstRoom = 6;

// Entries() points just past the header, so a header size that is no multiple of the entry
// alignment would misalign the first entry.
static_assert(sizeof(CWordAttrValues) % alignof(CWordAttrValues::Entry) == 0,
              "the entries follow the header");

// NumberPlace answers 17 for no place; the array below turns that into 255, which no real place (0
// to 16) can equal.
constexpr uint8_t kUnnumbered = 255;

// NumberPlace of each index; kUnnumbered for the attributes that have none.
constexpr std::array<uint8_t, kWordAttrValueCount> kNumberPlace = [] {
    std::array<uint8_t, kWordAttrValueCount> places{};
    for (uint32_t i = 0; i < kWordAttrValueCount; ++i) {
        const uint32_t place = NumberPlace(i);
        places[i] = place < kNumberedAttrCount ? static_cast<uint8_t>(place) : kUnnumbered;
    }
    return places;
}();

}  // namespace

CWordAttrValues* CWordAttrValues::Create(uint32_t room) {
    void* block = DynHeapAlloc(sizeof(CWordAttrValues) + room * sizeof(Entry));
    return block != nullptr ? ::new (block) CWordAttrValues(room) : nullptr;
}

CWordAttrValues* CWordAttrValues::Clone() const {
    CWordAttrValues* clone = Create(capacity);
    if (clone == nullptr) return nullptr;
    for (const Entry* e = Entries(); e != Entries() + count; ++e) {
        new (clone->Entries() + clone->count) Entry(*e);
        // Raised only once the entry is constructed, because the destructor destroys exactly count
        // entries.
        ++clone->count;
    }
    std::copy(std::begin(numbers), std::end(numbers), clone->numbers);
    return clone;
}

CWordAttrValues::~CWordAttrValues() {
    for (uint32_t i = 0; i < count; ++i) Entries()[i].~Entry();
}

// Reads through the table pointer unchecked, so callers test for a missing table first.
const CVarDyn* CWordAttrValuesRef::Find(uint32_t index) const {
    const CWordAttrValues* table = table_.Get();
    // LowerBound may stop at a larger index: with entries 0, 5 and 7, index 6 gives position 2,
    // whose index 7 differs, so the result is null.
    const uint32_t i = table->LowerBound(index);
    return i < table->count && table->Entries()[i].index == index ? &table->Entries()[i].value
                                                                  : nullptr;
}

CVarDyn CWordAttrValuesRef::GetValue(uint32_t index) const {
    if (table_.Get() == nullptr || index >= kWordAttrValueCount) return CVarDyn();
    const CVarDyn* value = Find(index);
    return value != nullptr ? *value : CVarDyn::ConstructInt(0);
}

void CWordAttrValuesRef::GetValues(std::span<const int32_t> indexes, CVarDyn* out) const {
    for (size_t k = 0; k < indexes.size(); ++k) {
        // A negative index becomes a huge unsigned number, so the one upper bound check rejects it
        // too.
        const uint32_t index = static_cast<uint32_t>(indexes[k]);
        const CVarDyn* value = nullptr;
        if (table_.Get() == nullptr || index >= kWordAttrValueCount) {
            out[k] = CVarDyn();
        } else if ((value = Find(index)) != nullptr) {
            out[k] = *value;
        } else {
            out[k] = CVarDyn::ConstructInt(0);
        }
    }
}

int32_t CWordAttrValuesRef::GetInt(uint32_t index) const {
    const CWordAttrValues* table = table_.Get();
    if (table == nullptr || index >= kWordAttrValueCount) return 0;
    if (const uint8_t place = kNumberPlace[index]; place != kUnnumbered) {
        return table->numbers[place];
    }
    const CVarDyn* value = Find(index);
    return value != nullptr ? value->ToInt() : 0;
}

void CWordAttrValuesRef::GetInts(std::span<const uint32_t> indexes, int32_t* out) const {
    const CWordAttrValues* table = table_.Get();
    if (table == nullptr) {
        std::fill_n(out, indexes.size(), 0);
        return;
    }
    // The unnumbered ones in one walk, which keeps its place.
    const CWordAttrValues::Entry* entry = table->Entries();
    const CWordAttrValues::Entry* const end = entry + table->count;
    // The indexes must ascend, because entry never steps back. With entries at 0, 7 and 9, asking
    // for 7 after 9 would find entry already past it and give 0.
    for (size_t k = 0; k < indexes.size(); ++k) {
        const uint32_t index = indexes[k];
        const uint8_t place = index < kWordAttrValueCount ? kNumberPlace[index] : kUnnumbered;
        if (place != kUnnumbered) {
            out[k] = table->numbers[place];
            continue;
        }
        while (entry != end && entry->index < index) ++entry;
        out[k] = entry != end && entry->index == index ? entry->value.ToInt() : 0;
    }
}

template <typename Value>
void CWordAttrValuesRef::StoreEach(std::span<const int32_t> indexes, std::span<Value> values) {
    // Stays false until a valid index turns up, so a list of bad indexes neither creates nor
    // copies a table.
    bool unique = false;
    for (size_t i = 0; i < indexes.size(); ++i) {
        const uint32_t index = static_cast<uint32_t>(indexes[i]);
        if (index >= kWordAttrValueCount) continue;
        if (!unique && !(unique = MakeUnique())) continue;
        if constexpr (std::is_const_v<Value>) {
            Store(index, values[i]);
        } else {
            Store(index, std::move(values[i]));
        }
    }
}

template <typename Value>
void CWordAttrValuesRef::Store(uint32_t index, Value&& value) {
    const uint8_t place = kNumberPlace[index];
    // Read before the value is forwarded, since a move may leave nothing to convert.
    const int32_t number = place != kUnnumbered ? value.ToInt() : 0;
    CWordAttrValues* table = table_.Get();
    uint32_t i = table->LowerBound(index);
    if (i < table->count && table->Entries()[i].index == index) {
        table->Entries()[i].value = std::forward<Value>(value);
    } else {
        // The index is new here, so a full table holds fewer than 81 entries and Grow really gains
        // room: 6, 12, 24, 48, 81.
        if (table->count == table->capacity) {
            if (!Grow()) return;
            // Grow replaced the block, so the old pointer is stale; i still holds, as the order is
            // unchanged.
            table = table_.Get();
        }
        // Open the gap at i: the last entry moves into fresh room, the
        // others shift along.
        CWordAttrValues::Entry* entries = table->Entries();
        if (i == table->count) {
            new (entries + i) CWordAttrValues::Entry{index, std::forward<Value>(value)};
        } else {
            CWordAttrValues::Entry& last = entries[table->count - 1];
            // The slot at count is raw memory and needs construction; the assignments after it
            // work on live entries, from the end down so that none is overwritten before it has
            // moved. Inserting at position 1 of 3 moves slot 2 to 3, then slot 1 to 2.
            new (entries + table->count) CWordAttrValues::Entry(std::move(last));
            for (uint32_t k = table->count - 1; k > i; --k) entries[k] = std::move(entries[k - 1]);
            entries[i].index = index;
            entries[i].value = std::forward<Value>(value);
        }
        ++table->count;
    }
    if (place != kUnnumbered) table->numbers[place] = number;
}

void CWordAttrValuesRef::SetValue(uint32_t index, const CVarDyn& value) {
    if (index >= kWordAttrValueCount || !MakeUnique()) return;
    Store(index, value);
}

void CWordAttrValuesRef::SetValues(std::span<const int32_t> indexes,
                                   std::span<const CVarDyn> values) {
    StoreEach(indexes, values);
}

void CWordAttrValuesRef::MoveValuesIn(std::span<const int32_t> indexes, std::span<CVarDyn> values) {
    StoreEach(indexes, values);
}

CStrDyn CWordAttrValuesRef::GetAsText() const {
    CStrDyn text;
    if (table_.Get() == nullptr) return text;
    const CWordAttrValues* table = table_.Get();
    for (const CWordAttrValues::Entry* e = table->Entries(); e != table->Entries() + table->count;
         ++e) {
        const CVarDyn& v = e->value;
        // A stored number 0 reads the same as an unset index, so leaving it out loses nothing.
        if (v.type == kVarDynEmpty || (v.type == kVarDynInt && v.value == 0)) continue;
        text.AppendTagged(CStrDyn::ConstructFromULong(e->index));
        text.AppendTagged(v.Encode());
    }
    return text;
}

void CWordAttrValuesRef::AssignFromText(const CStrDyn& text) {
    Release();
    if (text.GetLength() == 0) return;
    CStrDyn rest = text;
    while (rest.HasTagged()) {
        const CStrDyn indexText = rest.TakeTagged();
        CVarDyn value;
        // The value chunk is taken even when its index proves bad, which keeps the following pairs
        // in step.
        value.Decode(rest.TakeTagged());
        // Only plain decimal indexes name a slot; a sign or other bytes
        // would let ToInt read a different number than the text shows.
        uint32_t index = indexText.GetLength() > 0 ? 0 : kWordAttrValueCount;
        // The loop ends once index reaches 81, so at most 80 is multiplied and nothing overflows.
        // 0081 runs 0, 0, 8, 81 and is dropped.
        for (uint32_t i = 0; i < indexText.GetLength() && index < kWordAttrValueCount; ++i) {
            const char c = indexText.GetCharAt(i);
            index = c >= '0' && c <= '9' ? index * 10 + static_cast<uint32_t>(c - '0')
                                         : kWordAttrValueCount;
        }
        SetValue(index, value);
    }
    // If no index was valid, a non-empty text still yields an empty table, whose values read as 0
    // instead of empty.
    if (table_.Get() == nullptr && state == kObjectStateSound) MakeUnique();
}

void CWordAttrValuesRef::Assign(const CWordAttrValuesRef& other) {
    table_ = other.table_;
    state = other.state;
}

bool CWordAttrValuesRef::MakeUnique() {
    return table_.MakeUnique(*this, [] { return CWordAttrValues::Create(kFirstRoom); }) != nullptr;
}

bool CWordAttrValuesRef::Grow() {
    const CWordAttrValues* table = table_.Get();
    const uint32_t room =
        table->capacity * 2 < kWordAttrValueCount ? table->capacity * 2 : kWordAttrValueCount;
    CWordAttrValues* larger = CWordAttrValues::Create(room);
    if (larger == nullptr) {
        state = kObjectStateNoMemory;
        return false;
    }
    for (const CWordAttrValues::Entry* e = table->Entries(); e != table->Entries() + table->count;
         ++e) {
        new (larger->Entries() + larger->count) CWordAttrValues::Entry(*e);
        ++larger->count;
    }
    std::copy(std::begin(table->numbers), std::end(table->numbers), larger->numbers);
    larger->state = table->state;
    // Adopted last, when entries, numbers and state are complete, so a failed allocation above
    // leaves the old table in use.
    table_.Adopt(larger);
    return true;
}

}  // namespace MTBase
