/*
 * Ties three structures together by slot number: an index from key to slot, arrays holding each
 * slot's object and key, and a doubly linked list by use. Lookup and Insert find the slot through
 * the index, and Unlink followed by Touch moves a slot to the recent end. Slots are handed out in
 * ascending order until all are used; after that Insert recycles the one at leastRecent_.
 */
#include "mt/libraries/objectstate/str_lru_cache.h"

#include <algorithm>

namespace MTBase {

// The cap keeps each slot number below kStrHashNone, which marks the end of the list and a missing
// key.
CStrLruCache::CStrLruCache(uint32_t slots) : slots_(std::min(slots, kStrHashNone)) {
    index_.Create();
    newer_.SetSize(slots_);
    older_.SetSize(slots_);
    objects_.SetSize(slots_);
    keys_.SetSize(slots_);
    for (uint32_t slot = 0; slot < slots_; ++slot) {
        *objects_.ElementAt(slot) = nullptr;
        *newer_.ElementAt(slot) = kStrHashNone;
        *older_.ElementAt(slot) = kStrHashNone;
    }
}

CStrLruCache::~CStrLruCache() {
    Clear();
}

// Sets only the recent end, never leastRecent_, so a caller that links into an empty list must set
// that one itself.
void CStrLruCache::Touch(uint32_t slot) {
    if (mostRecent_ != kStrHashNone && mostRecent_ != slot) {
        newer_.SetAt(mostRecent_, slot);
        older_.SetAt(slot, mostRecent_);
    } else {
        older_.SetAt(slot, kStrHashNone);
    }
    mostRecent_ = slot;
    newer_.SetAt(slot, kStrHashNone);
}

// The slot's own links keep their old values until Touch rewrites both. Unlinking the sole slot
// leaves both list ends at kStrHashNone.
void CStrLruCache::Unlink(uint32_t slot) {
    const uint32_t newer = Newer(slot);
    const uint32_t older = Older(slot);
    if (newer != kStrHashNone) {
        older_.SetAt(newer, older);
    } else {
        mostRecent_ = older;
    }
    if (older != kStrHashNone) {
        newer_.SetAt(older, newer);
    } else {
        leastRecent_ = newer;
    }
}

bool CStrLruCache::Lookup(const CStrDyn& key, CCacheableObject** out) {
    *out = nullptr;
    const uint32_t slot = index_.Lookup(key);
    // The first test also catches a missing key, since used_ never exceeds kStrHashNone.
    if (slot >= used_ || objects_.GetAt(slot) == nullptr) return false;
    *out = objects_.GetAt(slot)->Clone();
    // Needed for more than speed: unlinking a sole slot would clear leastRecent_, and Touch would
    // not restore it.
    if (slot != mostRecent_) {
        Unlink(slot);
        Touch(slot);
    }
    ++hits_;
    return true;
}

bool CStrLruCache::Insert(const CStrDyn& key, const CCacheableObject& object) {
    ++inserts_;
    const uint32_t present = index_.Lookup(key);
    if (present != kStrHashNone) {
        if (present >= used_ || objects_.GetAt(present) == nullptr) return false;
        // Cloned before the old copy is deleted, so a null clone leaves the old entry in place.
        // Replacing does not change the slot's place in the use order.
        CCacheableObject* copy = object.Clone();
        if (copy == nullptr) return false;
        delete objects_.GetAt(present);
        objects_.SetAt(present, copy);
        return true;
    }
    if (slots_ == 0) return false;
    // Cloned before a slot is chosen, so a null clone evicts nothing.
    CCacheableObject* copy = object.Clone();
    if (copy == nullptr) return false;

    uint32_t slot;
    if (used_ < slots_) {
        slot = used_++;
    } else {
        slot = leastRecent_;
        // Must come before keys_ is overwritten, as that array is the way back from a slot to its
        // key.
        index_.Remove(keys_.GetAt(slot));
        delete objects_.GetAt(slot);
        objects_.SetAt(slot, nullptr);
        keys_.SetAt(slot, CStrDyn());
        Unlink(slot);
    }
    Touch(slot);
    // The list was empty, either at the first insert or after the only slot was evicted, so this
    // slot is both ends.
    if (leastRecent_ == kStrHashNone) leastRecent_ = slot;
    objects_.SetAt(slot, copy);
    keys_.SetAt(slot, key);
    return index_.Insert(key, slot);
}

// Resets entries and the use list, but the insert and hit counts run on.
void CStrLruCache::Clear() {
    index_.Reset();
    for (uint32_t slot = 0; slot < slots_; ++slot) {
        delete objects_.GetAt(slot);
        objects_.SetAt(slot, nullptr);
        newer_.SetAt(slot, kStrHashNone);
        older_.SetAt(slot, kStrHashNone);
        keys_.SetAt(slot, CStrDyn());
    }
    used_ = 0;
    mostRecent_ = kStrHashNone;
    leastRecent_ = kStrHashNone;
}

}  // namespace MTBase
