// CStrLruCache: a fixed number of slots that keep copies of cacheable
// objects under string keys, replacing the least recently used slot when
// all are taken.
//
// A hash table maps each key to its slot; the slots in use form a list by
// use, linked through the newer and older link arrays (kStrHashNone ends
// it in either direction). The cache owns the copies it stores and hands
// out new copies, which the caller owns. Not thread-safe.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/cacheable_object.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/str_hash_table.h"

namespace MTBase {

class CStrLruCache {
  public:
    explicit CStrLruCache(uint32_t slots);
    CStrLruCache(const CStrLruCache&) = delete;
    CStrLruCache& operator=(const CStrLruCache&) = delete;
    ~CStrLruCache();

    // A new copy of the object kept under `key` into *out (null when there
    // is none), making the slot the most recently used.
    bool Lookup(const CStrDyn& key, CCacheableObject** out);
    // Keeps a copy of `object` under `key`: a key already present gets the
    // new copy in its slot; otherwise a free slot, or the least recently
    // used one, is taken.
    bool Insert(const CStrDyn& key, const CCacheableObject& object);
    void Clear();
    // Makes `slot` (not linked at the moment) the most recently used.
    void Touch(uint32_t slot);

    uint32_t GetInsertCount() const { return inserts_; }
    uint32_t GetHitCount() const { return hits_; }

  private:
    // Takes `slot` out of the use list.
    void Unlink(uint32_t slot);
    uint32_t Newer(uint32_t slot) const { return newer_.GetAt(slot); }
    uint32_t Older(uint32_t slot) const { return older_.GetAt(slot); }

    uint32_t slots_;
    CStrHashRef index_;
    uint32_t mostRecent_ = kStrHashNone;
    uint32_t leastRecent_ = kStrHashNone;
    uint32_t used_ = 0;
    CArrayDyn<uint32_t> newer_;
    CArrayDyn<uint32_t> older_;
    CArrayDyn<CCacheableObject*> objects_;
    CArrayDyn<CStrDyn> keys_;
    uint32_t inserts_ = 0;
    uint32_t hits_ = 0;
};

}  // namespace MTBase
