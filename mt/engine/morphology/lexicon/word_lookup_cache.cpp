/*
 * Stores lookup results in a string-keyed LRU cache and finished words in three hash maps beside
 * it. Results are copied on the way in and on the way out, but the copies go on sharing line
 * bodies, and the maps for line words and marked words use the address of such a shared body as
 * key. The Insert methods for words may decline what they are given, so a caller must be able to
 * go on with the words it built itself.
 */
#include "mt/engine/morphology/lexicon/word_lookup_cache.h"

#include <memory>
#include <string>

namespace MTBase {
namespace {

// A handle whose body and line array are its own.
CLexiconData PrivateCopy(const CLexiconData& data) {
    // MakeUnique comes first so that the next call works on the copy's own body. The count passed
    // is the present one: the call separates the line array and adds no lines.
    CLexiconData copy(data);
    copy.MakeUnique();
    copy.ExtendToCount(data.GetLineCount());
    return copy;
}

}  // namespace

CStrDyn CWordLookupCache::MakeKey(const CStrDyn& word, uint8_t first, uint8_t second) {
    // The suffix is always two characters, so words ending in digits keep distinct keys: with both
    // flags clear "x" gives "x11" and "x1" gives "x111".
    CStrDyn key(word);
    key.AppendChar(first != 0 ? '0' : '1');
    key.AppendChar(second != 0 ? '0' : '1');
    return key;
}

bool CWordLookupCache::Find(const CStrDyn& word, uint8_t first, uint8_t second,
                            CLexiconData& data) {
    CCacheableObject* found = nullptr;
    if (!cache_.Lookup(MakeKey(word, first, second), &found) || found == nullptr) return false;
    // Deletes the object handed out by the cache on every path, the failed cast included.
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

bool CWordLookupCache::FindLineWords(const CDictLine& line, CWordInfo& source,
                                     CWordInfo& target) const {
    const CWordInfoVirtualRep* body = CWordInfoAccess(line).Rep();
    if (body == nullptr) return false;
    const auto found = lineWords_.find(body);
    if (found == lineWords_.end()) return false;
    source = found->second.source;
    target = found->second.target;
    return true;
}

void CWordLookupCache::InsertLineWords(const CDictLine& line, const CWordInfo& source,
                                       const CWordInfo& target) {
    const CWordInfoAccess held(line);
    // Held once by the caller, now twice.
    if (held.Rep() == nullptr || held.GetRefCount() <= 2) return;
    if (source.state != kObjectStateSound || target.state != kObjectStateSound) return;
    // The size is tested before the key is looked up, so with 800 lines kept even a replacement
    // empties the map first and leaves one entry.
    if (lineWords_.size() >= kLineWordLimit) lineWords_.clear();
    // The stored handle counts as an owner, so the body stays shared, and thus unchanged, even
    // after the result it came from is evicted.
    lineWords_.insert_or_assign(held.Rep(), LineWords{held, source, target});
}

bool CWordLookupCache::FindMarkedWord(const CWordInfo& word, const CStrDyn& literal, uint8_t marks,
                                      CWordInfo& marked) const {
    if (markedWords_.empty()) return false;
    const CWordInfoVirtualRep* body = CWordInfoAccess(word).Rep();
    if (body == nullptr) return false;
    const auto found = markedWords_.find(body);
    if (found == markedWords_.end()) return false;
    for (const MarkedWord& variant : found->second.variants) {
        if (variant.marks == marks && variant.literal.Equals(literal)) {
            marked = variant.marked;
            return true;
        }
    }
    return false;
}

void CWordLookupCache::InsertMarkedWord(const CWordInfo& word, const CStrDyn& literal,
                                        uint8_t marks, const CWordInfo& marked) {
    const CWordInfoAccess held(word);
    // Held by the caller, now here too: shared, so never changed in place.
    if (held.Rep() == nullptr || held.GetRefCount() <= 2) return;
    if (word.state != kObjectStateSound || marked.state != kObjectStateSound) return;
    // The count is of variants, not of map entries: one word kept with three sets of marks counts
    // 3. It must be reset together with the map.
    if (markedCount_ >= kLineWordLimit) {
        markedWords_.clear();
        markedCount_ = 0;
    }
    MarkedWords& entry = markedWords_[held.Rep()];
    // An empty handle tells an entry just created by the subscript from one that already has
    // variants.
    if (entry.word.Rep() == nullptr) entry.word = held;
    entry.variants.push_back(MarkedWord{literal, marks, marked});
    ++markedCount_;
}

namespace {

// The key of an unknown word: the text, then a byte each for the part of
// speech, the proper-noun flag and the marks.
std::string UnknownKey(const CStrDyn& text, uint8_t pos, bool proper, uint8_t marks) {
    // The three bytes added are of fixed number, and a zero among them still takes its place, so
    // text and flags cannot run together.
    std::string key(text.GetLength() != 0 ? text.GetText() : "", text.GetLength());
    key.push_back(static_cast<char>(pos));
    key.push_back(proper ? '1' : '0');
    key.push_back(static_cast<char>(marks));
    return key;
}

}  // namespace

bool CWordLookupCache::FindUnknownWords(const CStrDyn& text, uint8_t pos, bool proper,
                                        uint8_t marks, CWordInfo& source, CWordInfo& target) const {
    if (unknownWords_.empty()) return false;
    const auto found = unknownWords_.find(UnknownKey(text, pos, proper, marks));
    if (found == unknownWords_.end()) return false;
    source = found->second.source;
    target = found->second.target;
    return true;
}

void CWordLookupCache::InsertUnknownWords(const CStrDyn& text, uint8_t pos, bool proper,
                                          uint8_t marks, const CWordInfo& source,
                                          const CWordInfo& target) {
    // No reference count is tested here, since the key is made of the contents and not of a body's
    // address.
    if (source.state != kObjectStateSound || target.state != kObjectStateSound) return;
    if (unknownWords_.size() >= kLineWordLimit) unknownWords_.clear();
    unknownWords_.insert_or_assign(UnknownKey(text, pos, proper, marks),
                                   UnknownWords{source, target});
}

}  // namespace MTBase
