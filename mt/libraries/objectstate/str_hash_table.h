// CStrHashTable: a chained hash table from counted strings to 32-bit values,
// and CStrHashRef, the counted reference through which it is shared.
//
// Slots 0 .. B-1 are the bucket heads, slots from B on overflow slots that
// chains take as they grow. A slot has an entry number (into the key and
// value arrays) and a link: a bucket head whose link is 0 is an empty
// bucket, and kStrHashNone ends a chain. Freed entries and overflow slots
// are kept on free lists (a free entry's value is the next free entry, a
// free slot's link the next free slot) and reused before the arrays grow.
//
// kStrHashNone also answers "no value", so entry and slot numbers must stay
// below it: an insertion that would need entry or slot number 0xFFFF is
// refused. Keys compare with CStrDyn::Compare mode 0 (exact). Not
// thread-safe.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

inline constexpr uint32_t kStrHashNone = 0xFFFF;
inline constexpr uint32_t kStrHashDefaultBuckets = 4001;

class CStrHashTable : public CObjectState {
  public:
    // A table of `buckets` buckets (at least 1).
    explicit CStrHashTable(uint32_t buckets);
    CStrHashTable(const CStrHashTable&) = delete;
    CStrHashTable& operator=(const CStrHashTable&) = delete;

    // Empties the table.
    void Reset();
    // The bucket of `key`: the ELF string hash over the key's bytes taken
    // as signed 8-bit numbers, modulo the bucket count.
    uint32_t Hash(const CStrDyn& key) const;
    // Stores key -> value unless the key is present (its value then stays).
    // False only when the table is full or out of memory.
    bool Insert(const CStrDyn& key, uint32_t value);
    // The key's value, or kStrHashNone when it is absent.
    uint32_t Lookup(const CStrDyn& key) const;
    // False when the key is absent.
    bool Remove(const CStrDyn& key);

  private:
    friend class CStrHashRef;

    uint32_t SlotEntry(uint32_t slot) const { return slotEntries_.GetAt(slot); }
    uint32_t SlotLink(uint32_t slot) const { return slotLinks_.GetAt(slot); }
    bool KeyAt(uint32_t slot, const CStrDyn& key) const {
        return keys_.GetAt(SlotEntry(slot)).Equals(key);
    }

    uint32_t buckets_;
    CArrayDyn<CStrDyn> keys_;
    CArrayDyn<uint32_t> values_;
    CArrayDyn<uint32_t> slotEntries_;
    CArrayDyn<uint32_t> slotLinks_;
    uint32_t freeSlot_ = kStrHashNone;
    uint32_t freeEntry_ = kStrHashNone;
    int32_t refCount_ = 0;  // the CStrHashRef holders
};

// A counted reference to a CStrHashTable; copies share the table, and the
// last reference released destroys it. Without a table (creation failed or
// never asked for) every operation fails: false, or kStrHashNone.
class CStrHashRef : public CObjectState {
  public:
    CStrHashRef() = default;
    CStrHashRef(const CStrHashRef& other);
    CStrHashRef& operator=(const CStrHashRef& other);
    ~CStrHashRef() { Release(); }

    // Releases the current table and refers to a new one of 4001 buckets.
    bool Create();
    bool Insert(const CStrDyn& key, uint32_t value);
    uint32_t Lookup(const CStrDyn& key) const;
    bool Remove(const CStrDyn& key);
    void Reset();
    void Release();
    bool HasTable() const { return table_ != nullptr; }

  private:
    CStrHashTable* table_ = nullptr;
};

}  // namespace MTBase
