/*
 * Keeps loaded procedure images in an array and finds them through a name index that maps each key
 * to an array position. Lookups pass through Find, which first tries a small table of recent hits
 * and only then builds the key. Clear empties the array, the index and the recent table together,
 * because positions held in one mean nothing without the others.
 */
#include "mt/engine/rules/image/procedure_image_cache.h"

#include "mt/engine/dictionary/language/language_table.h"

namespace MTBase {

CProcedureImageCache::CProcedureImageCache() {
    if (!index_.Create()) state = kObjectStateNoMemory;
}

CStrDyn CProcedureImageCache::MakeKey(const CStrDyn& name, int32_t a, int32_t b) {
    CStrDyn key = StrDynConcat(name, GetLanguageLetter(a));
    key.AppendChar(GetLanguageLetter(b));
    return key;
}

uint32_t CProcedureImageCache::Find(const CStrDyn& name, int32_t a, int32_t b) const {
    // A blank slot holds an empty name, languages 0 and 0 and position 0, so an empty name could
    // match it by address. Such names go straight to the index.
    if (name.GetLength() == 0) return index_.Lookup(MakeKey(name, a, b));
    const auto address = reinterpret_cast<uintptr_t>(name.GetText());
    Recent& slot = recent_[(address >> 4) % kRecentSlots];
    if (slot.name.GetText() == name.GetText() && slot.languageA == a && slot.languageB == b) {
        return slot.position;
    }
    const uint32_t position = index_.Lookup(MakeKey(name, a, b));
    // Only hits are remembered. Store does not touch the slots, so a remembered miss would hide an
    // image stored later.
    if (position < entries_.GetSize()) slot = {name, a, b, position};
    return position;
}

void CProcedureImageCache::ForgetRecent() {
    for (Recent& slot : recent_) slot = Recent();
}

void CProcedureImageCache::InvalidateIfOlder(uint32_t g) {
    if (g > generation_) Clear();
}

bool CProcedureImageCache::Contains(const CStrDyn& name, int32_t a, int32_t b) const {
    return Find(name, a, b) != kStrHashNone;
}

CProcedureImageRef CProcedureImageCache::Get(const CStrDyn& name, int32_t a, int32_t b) const {
    const uint32_t position = Find(name, a, b);
    if (position >= entries_.GetSize()) return CProcedureImageRef();
    return entries_.GetAt(position).image;
}

bool CProcedureImageCache::Store(const CStrDyn& name, const CProcedureImageRef& image, int32_t a,
                                 int32_t b, uint32_t g) {
    if (entries_.GetSize() != 0 && g > generation_) Clear();
    // Set after the clear, which puts the generation back to 0.
    generation_ = g;
    if (!index_.HasTable()) index_.Create();
    Entry entry;
    entry.image = image;
    entry.languageA = a;
    entry.languageB = b;
    if (!entries_.Add(entry) || !index_.Insert(MakeKey(name, a, b), entries_.GetSize() - 1)) {
        state = kObjectStateNoMemory;
        Clear();
        // The next store makes a fresh index: a failed growth leaves the
        // old one's arrays failing.
        index_.Release();
        return false;
    }
    return true;
}

void CProcedureImageCache::Clear() {
    // A fresh array: a failed growth leaves its own state behind.
    entries_ = CArrayDyn<Entry>();
    index_.Reset();
    ForgetRecent();
    generation_ = 0;
}

CStrFlagListCache::CStrFlagListCache() {
    if (!index_.Create()) state = kObjectStateNoMemory;
}

}  // namespace MTBase
