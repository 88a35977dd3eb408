// CWordLookupCache: the lexicon's cache of recent lookup results, 200 slots
// under keys of the word and two lookup flags, the least recently used slot
// replaced when all are taken.
//
// Nothing is shared between the cache and its callers: Insert keeps a
// private copy of the data (own body, own line array) and Find hands out
// another, so a caller may change what it gets without changing the cache.
// Owned by one lexicon body and used by one thread at a time.
//
// The cache also keeps the words the slot builders make from the lines of
// the results it hands out (see FindLineWords).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/dictionary/wordinfo/word_info_access.h"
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
    // Drops the results and the line words.
    void Clear() {
        cache_.Clear();
        lineWords_.clear();
        markedWords_.clear();
        markedCount_ = 0;
        unknownWords_.clear();
    }

    // The source and target words made from a dictionary line
    // (CWordInfo::SetFromDictLine, full and plain): they depend on the line
    // alone. They are kept under the line's body while it is shared, as the
    // lines of a cached result are with the copies handed out; a shared body
    // is never changed in place, so the same body gives the same words. A
    // hit hands out words sharing the kept bodies (a change of either copies
    // it first); a line whose body is held once is not kept. When
    // kLineWordLimit lines are kept, all are dropped before the next.
    static constexpr uint32_t kLineWordLimit = 4 * kSlots;
    bool FindLineWords(const CDictLine& line, CWordInfo& source, CWordInfo& target) const;
    void InsertLineWords(const CDictLine& line, const CWordInfo& source, const CWordInfo& target);

    // The source word of a pair after the marks of a source-word lookup
    // (the literal word, then the flags in `marks`, see the lookup): it
    // depends on the unmarked word and the marks alone. Kept under the
    // unmarked word's body while it is shared, as the line words are; a hit
    // hands out the marked word sharing its body. When kLineWordLimit words
    // are kept, all are dropped before the next.
    bool FindMarkedWord(const CWordInfo& word, const CStrDyn& literal, uint8_t marks,
                        CWordInfo& marked) const;
    void InsertMarkedWord(const CWordInfo& word, const CStrDyn& literal, uint8_t marks,
                          const CWordInfo& marked);

    // The source and target words of the slot of an unknown word: made from
    // its text, part of speech and proper-noun flag, the source word marked
    // Unknown, with the text as its literal word, then with the flags in
    // `marks` (see the source-word lookup); they depend on these alone. A
    // hit hands out words sharing the kept bodies. When kLineWordLimit are
    // kept, all are dropped before the next.
    bool FindUnknownWords(const CStrDyn& text, uint8_t pos, bool proper, uint8_t marks,
                          CWordInfo& source, CWordInfo& target) const;
    void InsertUnknownWords(const CStrDyn& text, uint8_t pos, bool proper, uint8_t marks,
                            const CWordInfo& source, const CWordInfo& target);

  private:
    int32_t status_ = 0;
    CStrLruCache cache_;

    struct LineWords {
        CWordInfoAccess line;  // holds the body, so the key stays its own
        CWordInfo source;
        CWordInfo target;
    };
    std::unordered_map<const CWordInfoVirtualRep*, LineWords> lineWords_;

    struct MarkedWord {
        CStrDyn literal;
        uint8_t marks;
        CWordInfo marked;
    };
    struct MarkedWords {
        CWordInfoAccess word;  // holds the unmarked body, so the key stays its own
        std::vector<MarkedWord> variants;
    };
    std::unordered_map<const CWordInfoVirtualRep*, MarkedWords> markedWords_;
    uint32_t markedCount_ = 0;

    struct UnknownWords {
        CWordInfo source;
        CWordInfo target;
    };
    std::unordered_map<std::string, UnknownWords> unknownWords_;
};

}  // namespace MTBase
