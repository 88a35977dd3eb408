/*
 * Stores, finds and removes string keys with 32-bit values, and counts the references that share a
 * table. A key is hashed to a bucket, and the chain of slots from there leads to entries in the
 * key and value arrays. Insertion and removal keep the free lists and the chains in step. The
 * reference type forwards its calls to the table it holds and deletes the table when its count
 * reaches 0.
 */
#include "mt/libraries/objectstate/str_hash_table.h"

#include <new>

namespace MTBase {

// At least one bucket is needed because Hash divides by the count. The arrays get their error sink
// before Reset first sizes them.
CStrHashTable::CStrHashTable(uint32_t buckets) : buckets_(buckets == 0 ? 1 : buckets) {
    keys_.SetErrorSink(&state);
    values_.SetErrorSink(&state);
    slotEntries_.SetErrorSink(&state);
    slotLinks_.SetErrorSink(&state);
    Reset();
}

void CStrHashTable::Reset() {
    keys_.RemoveAll();
    values_.RemoveAll();
    slotEntries_.RemoveAll();
    slotLinks_.RemoveAll();
    freeSlot_ = kStrHashNone;
    freeEntry_ = kStrHashNone;
    if (!slotEntries_.SetSize(buckets_) || !slotLinks_.SetSize(buckets_)) return;
    for (uint32_t slot = 0; slot < buckets_; ++slot) {
        *slotEntries_.ElementAt(slot) = 0;
        *slotLinks_.ElementAt(slot) = 0;
    }
}

uint32_t CStrHashTable::Hash(const CStrDyn& key) const {
    uint32_t h = 0;
    const char* text = key.GetText();
    for (uint32_t i = 0; i < key.GetLength(); ++i) {
        // Bytes from 0x80 up are added as negative numbers: 0xE4 alone adds 0xFFFFFFE4, which the
        // folding below turns into 0x0FFFFF14. Unsigned bytes would send such keys to other
        // buckets.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(text[i])));
        const uint32_t g = h & 0xF0000000u;
        if (g != 0) h = h ^ g ^ (g >> 24);
    }
    return h % buckets_;
}

uint32_t CStrHashTable::Lookup(const CStrDyn& key) const {
    uint32_t slot = Hash(key);
    // An empty bucket must stop here, since its link of 0 would lead on into slot 0, the head of
    // another bucket.
    if (SlotLink(slot) == 0) return kStrHashNone;
    for (; slot != kStrHashNone; slot = SlotLink(slot)) {
        if (KeyAt(slot, key)) return values_.GetAt(SlotEntry(slot));
    }
    return kStrHashNone;
}

bool CStrHashTable::Insert(const CStrDyn& key, uint32_t value) {
    const uint32_t bucket = Hash(key);
    uint32_t last = kStrHashNone;
    if (SlotLink(bucket) != 0) {
        for (uint32_t slot = bucket; slot != kStrHashNone; slot = SlotLink(slot)) {
            if (KeyAt(slot, key)) return true;
            last = slot;
        }
    }

    // The entry (and, for a chain, the slot) is chosen before anything
    // changes, so a refused insertion leaves the table as it was.
    const uint32_t entry = freeEntry_ != kStrHashNone ? freeEntry_ : keys_.GetSize();
    if (entry >= kStrHashNone) return false;
    uint32_t slot = bucket;
    // With no chain yet, the bucket head itself takes the entry and no overflow slot is needed.
    if (last != kStrHashNone) {
        slot = freeSlot_ != kStrHashNone ? freeSlot_ : slotLinks_.GetSize();
        if (slot >= kStrHashNone) return false;
    }
    // The next free numbers are read now because they are stored in the value and link that the
    // writes below replace.
    const uint32_t nextFreeEntry = entry == freeEntry_ ? values_.GetAt(entry) : freeEntry_;
    const uint32_t nextFreeSlot =
        (last != kStrHashNone && slot == freeSlot_) ? SlotLink(slot) : freeSlot_;

    if (!keys_.SetAt(entry, key) || !values_.SetAt(entry, value) ||
        !slotEntries_.SetAt(slot, entry) || !slotLinks_.SetAt(slot, kStrHashNone)) {
        return false;
    }
    // The old tail is linked last, so the chain leads to the new slot only once it is filled.
    if (last != kStrHashNone) slotLinks_.SetAt(last, slot);
    freeEntry_ = nextFreeEntry;
    freeSlot_ = nextFreeSlot;
    return true;
}

bool CStrHashTable::Remove(const CStrDyn& key) {
    const uint32_t bucket = Hash(key);
    if (SlotLink(bucket) == 0) return false;
    uint32_t previous = kStrHashNone;
    for (uint32_t slot = bucket; slot != kStrHashNone; previous = slot, slot = SlotLink(slot)) {
        if (!KeyAt(slot, key)) continue;

        const uint32_t entry = SlotEntry(slot);
        keys_.SetAt(entry, CStrDyn());
        // The freed entry's value now holds the next free entry, and the next insertion takes this
        // entry first.
        values_.SetAt(entry, freeEntry_);
        freeEntry_ = entry;

        uint32_t freed = slot;
        const uint32_t successor = SlotLink(slot);
        if (successor != kStrHashNone) {
            // A bucket head cannot move, so the successor is copied into this slot and the
            // successor's slot is freed. With 4001 buckets and a chain 7 -> 4001, removing the key
            // at 7 moves slot 4001's content to 7 and frees 4001.
            slotEntries_.SetAt(slot, SlotEntry(successor));
            slotLinks_.SetAt(slot, SlotLink(successor));
            freed = successor;
        } else {
            slotLinks_.SetAt(slot, 0);
            slotEntries_.SetAt(slot, 0);
            if (previous != kStrHashNone) slotLinks_.SetAt(previous, kStrHashNone);
        }
        // Bucket heads stay in place, so just overflow slots join the free list.
        if (freed >= buckets_) {
            slotLinks_.SetAt(freed, freeSlot_);
            freeSlot_ = freed;
        }
        return true;
    }
    return false;
}

CStrHashRef::CStrHashRef(const CStrHashRef& other) : table_(other.table_) {
    if (table_ != nullptr) ++table_->refCount_;
}

CStrHashRef& CStrHashRef::operator=(const CStrHashRef& other) {
    if (table_ == other.table_) return *this;
    // The new table is counted before the old one is released. Two references to the same table
    // have already returned, so self-assignment leaves the count alone.
    if (other.table_ != nullptr) ++other.table_->refCount_;
    Release();
    table_ = other.table_;
    return *this;
}

bool CStrHashRef::Create() {
    // The old table is given up first, so a failed creation leaves the reference without a table.
    Release();
    table_ = new (std::nothrow) CStrHashTable(kStrHashDefaultBuckets);
    if (table_ == nullptr) return false;
    table_->refCount_ = 1;
    return true;
}

bool CStrHashRef::Insert(const CStrDyn& key, uint32_t value) {
    return table_ != nullptr && table_->Insert(key, value);
}

uint32_t CStrHashRef::Lookup(const CStrDyn& key) const {
    return table_ != nullptr ? table_->Lookup(key) : kStrHashNone;
}

bool CStrHashRef::Remove(const CStrDyn& key) {
    return table_ != nullptr && table_->Remove(key);
}

void CStrHashRef::Reset() {
    // The table is emptied for every reference that shares it.
    if (table_ != nullptr) table_->Reset();
}

void CStrHashRef::Release() {
    if (table_ != nullptr && --table_->refCount_ == 0) delete table_;
    // Clearing the pointer makes a second release, such as the one in the destructor, do nothing.
    table_ = nullptr;
}

}  // namespace MTBase
