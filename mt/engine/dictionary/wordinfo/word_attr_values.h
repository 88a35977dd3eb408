// CWordAttrValuesRef: a counted reference to a word's attribute-value table,
// the values that the rules read and write by attribute number.
//
// The table stands for exactly kWordAttrValueCount CVarDyn values, each initially
// the number 0; index 0 holds the word as found in the text. References
// share the table; SetValue copies a shared table first (copy-on-write, by
// the rules of CDynHandle in dyn_handle.h).
// Without a table every value reads as the empty value (all fields zero).
// An index at or past kWordAttrValueCount reads as the empty value and is
// never stored.
//
// Text form (GetAsText, AssignFromText): for each set value (type not 0,
// and for an integer a value other than 0), in index order, the index in
// decimal and then the value's CVarDyn::Encode form, each as a tagged chunk
// ("~", the decimal length, "#", the text). The number 3 at index 5 gives
// "~1#5~2#i3".
//
// Not thread-safe: a reference and every one sharing its table are used by
// one thread at a time.
#pragma once

#include <cstdint>
#include <iterator>
#include <span>

#include "mt/engine/core/rule_keywords.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/dyn_heap_object.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

inline constexpr uint32_t kWordAttrValueCount = 81;

// The attributes a table keeps as numbers beside its entries: the
// grammatical values a verb group reads of its word and of its pronouns on
// every call.
inline constexpr int32_t kNumberedAttrs[] = {
    RuleAttr::Tense,          RuleAttr::Number,  RuleAttr::Mood,   RuleAttr::Perfect,
    RuleAttr::Negative,       RuleAttr::Voice,   RuleAttr::Person, RuleAttr::Modal,
    RuleAttr::Progressive,    RuleAttr::Case,    RuleAttr::Gender, RuleAttr::VerbSubject,
    RuleAttr::AgreeWith,      RuleAttr::IDOPron, RuleAttr::DOPron, RuleAttr::VerbReflexive,
    RuleAttr::AddressFamiliar};
inline constexpr uint32_t kNumberedAttrCount = std::size(kNumberedAttrs);

// The place of attribute `index`'s number among a table's numbers;
// kNumberedAttrCount when it has none.
constexpr uint32_t NumberPlace(uint32_t index) {
    for (uint32_t k = 0; k < kNumberedAttrCount; ++k) {
        if (static_cast<uint32_t>(kNumberedAttrs[k]) == index) return k;
    }
    return kNumberedAttrCount;
}

// The shared table; lives on the object-state heap. Only the values that
// were set are kept, as {index, value} entries in index order right after
// the header (every other index reads as the number 0), so a word that sets
// a handful of values carries a small block instead of the whole table.
// Beside them the header holds the numbered attributes' numbers (number
// NumberPlace(index) for attribute index), each CVarDyn::ToInt of the value
// stored (0 when none is), which GetInt, GetInts and GetNumbers read
// instead of searching. Store, the entries' one writer, keeps
// them with every value it stores; Create starts them at 0, Clone and Grow
// copy them with the entries.
struct alignas(CVarDyn) CWordAttrValues : CObjectState, CDynHeapObject {
    struct Entry {
        uint32_t index;
        CVarDyn value;
    };

    int32_t refcount = 1;
    uint32_t count = 0;
    uint32_t capacity = 0;
    int32_t numbers[kNumberedAttrCount] = {};

    // A new empty table with room for `capacity` entries (state 0); null
    // when the heap fails.
    static CWordAttrValues* Create(uint32_t capacity);
    // A new table holding copies of the values (state 0); null when the
    // heap fails.
    CWordAttrValues* Clone() const;
    ~CWordAttrValues();

    Entry* Entries() { return reinterpret_cast<Entry*>(this + 1); }
    const Entry* Entries() const { return reinterpret_cast<const Entry*>(this + 1); }
    // The first entry whose index is not below `index` (count when none).
    uint32_t LowerBound(uint32_t index) const {
        uint32_t i = 0;
        while (i < count && Entries()[i].index < index) ++i;
        return i;
    }

  private:
    explicit CWordAttrValues(uint32_t room) : capacity(room) {}
};

class CWordAttrValuesRef : public CObjectState {
  public:
    CWordAttrValuesRef() = default;
    // Shares the other's table and copies its state.
    CWordAttrValuesRef(const CWordAttrValuesRef& other) = default;
    CWordAttrValuesRef& operator=(const CWordAttrValuesRef& other) {
        Assign(other);
        return *this;
    }
    bool HasTable() const { return table_.Get() != nullptr; }
    // Holders of the table; 0 without one.
    int32_t GetRefCount() const { return table_.GetRefCount(); }

    // A copy of value `index`.
    CVarDyn GetValue(uint32_t index) const;
    // GetValue of each of `indexes` (in any order) into `out`, which holds
    // at least indexes.size() values.
    void GetValues(std::span<const int32_t> indexes, CVarDyn* out) const;
    // Value `index` as a number (CVarDyn::ToInt), read in place (from the
    // header for a numbered attribute).
    int32_t GetInt(uint32_t index) const;
    // GetInt of each of `indexes` (ascending) into `out`: the numbered ones
    // from the header, the others in one pass over the table. `out` holds
    // at least indexes.size() numbers.
    void GetInts(std::span<const uint32_t> indexes, int32_t* out) const;
    // GetInt of each of the numbered attributes `kIndexes` into `out`, in
    // their order, read from the header.
    template <uint32_t... kIndexes>
    void GetNumbers(int32_t* out) const {
        static_assert(((NumberPlace(kIndexes) < kNumberedAttrCount) && ...));
        const CWordAttrValues* table = table_.Get();
        size_t k = 0;
        ((out[k++] = table != nullptr ? table->numbers[NumberPlace(kIndexes)] : 0), ...);
    }
    // Makes the table unique, then stores the value; an index at or past
    // kWordAttrValueCount stores nothing. When the table cannot be made,
    // state becomes 3000 and nothing is stored.
    void SetValue(uint32_t index, const CVarDyn& value);
    // SetValue of each of `indexes` (in order) to the value beside it, the
    // table made unique once for all of them.
    void SetValues(std::span<const int32_t> indexes, std::span<const CVarDyn> values);
    // SetValues that moves each value into the table instead of sharing its
    // text (a value stored is left moved-from).
    void MoveValuesIn(std::span<const int32_t> indexes, std::span<CVarDyn> values);

    CStrDyn GetAsText() const;
    // Releases the table; a non-empty text gives a new table filled from the
    // text form. Values of an index past the table are dropped.
    void AssignFromText(const CStrDyn& text);

    // Shares the other's table (the old one released) and copies its state.
    void Assign(const CWordAttrValuesRef& other);
    // Drops this reference; the table is destroyed with its last one.
    void Release() { table_.Release(); }

  private:
    // The value stored for `index` in the table (which must exist); null
    // when none is.
    const CVarDyn* Find(uint32_t index) const;
    // Gives this reference a table of its own; false (state 3000, values
    // not stored) when none can be allocated.
    bool MakeUnique();
    // Stores the value in the (unique) table, `index` below
    // kWordAttrValueCount, and its number when the attribute is numbered.
    template <typename Value>
    void Store(uint32_t index, Value&& value);
    // SetValues, each value handed on as `Value` (const or moved).
    template <typename Value>
    void StoreEach(std::span<const int32_t> indexes, std::span<Value> values);
    // Makes room for one more entry in the (unique) table by moving it to a
    // larger block; false (state 3000, the table kept) when none can be
    // allocated.
    bool Grow();

    CDynHandle<CWordAttrValues> table_;
};

}  // namespace MTBase
