#include "mt/engine/morphology/lexicon/word_lookup_cache.h"

#include <memory>

namespace MTBase {
namespace {

// A handle whose body and line array are its own.
CLexiconData PrivateCopy(const CLexiconData& data) {
    CLexiconData copy(data);
    copy.MakeUnique();
    copy.ExtendToCount(data.GetLineCount());
    return copy;
}

}  // namespace

CStrDyn CWordLookupCache::MakeKey(const CStrDyn& word, uint8_t first, uint8_t second) {
    CStrDyn key(word);
    key.AppendChar(first != 0 ? '0' : '1');
    key.AppendChar(second != 0 ? '0' : '1');
    return key;
}

bool CWordLookupCache::Find(const CStrDyn& word, uint8_t first, uint8_t second,
                            CLexiconData& data) {
    CCacheableObject* found = nullptr;
    if (!cache_.Lookup(MakeKey(word, first, second), &found) || found == nullptr) return false;
    std::unique_ptr<CCacheableObject> owned(found);
    const auto* cached = dynamic_cast<const CLexiconData*>(found);
    if (cached == nullptr) return false;
    data = PrivateCopy(*cached);
    return true;
}

bool CWordLookupCache::Insert(const CStrDyn& word, uint8_t first, uint8_t second,
                              const CLexiconData& data) {
    const CLexiconData copy = PrivateCopy(data);
    return cache_.Insert(MakeKey(word, first, second), copy);
}

}  // namespace MTBase
