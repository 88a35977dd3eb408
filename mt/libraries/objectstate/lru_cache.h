// CLruCache<TEntry>: a bounded most-recently-used list over CArrayDyn.
//
// Entries are kept oldest first (index 0) and newest last. TEntry is a handle
// type with a key test `bool MatchesKey(const TKey&) const`; copying an entry
// shares its body. Not thread-safe; the engine admits one call at a time.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/object_state.h"

namespace MTBase {

template <typename TEntry>
class CLruCache : public CObjectState {
  public:
    explicit CLruCache(int32_t maxEntries) : maxEntries_(maxEntries) {}

    // Searches from the newest entry to the oldest; the first that matches
    // is copied into out and becomes the newest. Without a match returns
    // false and leaves out and the order unchanged.
    template <typename TKey>
    bool Lookup(const TKey& key, TEntry& out) {
        for (uint32_t i = entries_.GetSize(); i-- > 0;) {
            if (!entries_.GetAt(i).MatchesKey(key)) continue;
            out = entries_.GetAt(i);
            entries_.RemoveAt(i);
            entries_.Add(out);
            return true;
        }
        return false;
    }

    // Appends entry as the newest, first dropping the oldest when the cache
    // is full. Does not look for an equal key: insert after a failed Lookup.
    void Insert(const TEntry& entry) {
        if (static_cast<int64_t>(entries_.GetSize()) >= maxEntries_) entries_.RemoveAt(0);
        entries_.Add(entry);
    }

    int32_t GetMaxEntries() const { return maxEntries_; }
    const CArrayDyn<TEntry>& GetEntries() const { return entries_; }

  private:
    int32_t maxEntries_;
    CArrayDyn<TEntry> entries_;
};

}  // namespace MTBase
