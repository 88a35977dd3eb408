// CWordLookupCache: the lexicon's cache of recent lookup results, 200 slots
// under keys of the word and two lookup flags, the least recently used slot
// replaced when all are taken.
//
// Nothing is shared between the cache and its callers: Insert keeps a
// private copy of the data (own body, own line array) and Find hands out
// another, so a caller may change what it gets without changing the cache.
// Owned by one lexicon body and used by one thread at a time.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/str_lru_cache.h"

namespace MTBase {

class CWordLookupCache {
  public:
    static constexpr uint32_t kSlots = 200;

    CWordLookupCache() : cache_(kSlots) {}
    CWordLookupCache(const CWordLookupCache&) = delete;
    CWordLookupCache& operator=(const CWordLookupCache&) = delete;

    int32_t GetStatus() const { return status_; }
    // The key: the word (as given, not folded) followed by one digit per
    // flag, '0' for a set flag and '1' for a clear one.
    static CStrDyn MakeKey(const CStrDyn& word, uint8_t first, uint8_t second);
    // On a hit `data` takes a private copy of the cached result (its old
    // body released) and the slot becomes the most recent; on a miss
    // `data` is untouched.
    bool Find(const CStrDyn& word, uint8_t first, uint8_t second, CLexiconData& data);
    // Keeps a private copy of `data` under the key; true when stored.
    bool Insert(const CStrDyn& word, uint8_t first, uint8_t second, const CLexiconData& data);
    void Clear() { cache_.Clear(); }

  private:
    int32_t status_ = 0;
    CStrLruCache cache_;
};

}  // namespace MTBase
