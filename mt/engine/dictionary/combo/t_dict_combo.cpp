/*
 * Joins two dictionaries, main and overlay, into one: an exact lookup asks the overlay first and
 * falls back to main, and edits are written to the overlay. A tombstone line in the overlay hides
 * main's entry of the same key. Lookups leave in origin_ which member answered, and the entry and
 * edit methods read it right after. An edit runs from GetEntriesForUpdate through an edit method
 * to ReleaseEntry; for a key that main alone holds, the first stores a placeholder in the overlay
 * and notes its key in placeholders_, and the later calls drop that note.
 */
#include "mt/engine/dictionary/combo/t_dict_combo.h"

#include <string>

#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/dictionary/entries/entry_lines.h"
#include "mt/engine/dictionary/entries/line_words.h"
#include "mt/engine/dictionary/entries/tombstone.h"
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"

namespace MTBase {

namespace {

constexpr int32_t kStatusNoData = 3;
constexpr char kPlaceholderTranslation[] = "*";

int32_t Cmp(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact);
}

bool Same(const CStrDyn& a, const CStrDyn& b) {
    return Cmp(a, b) == kStrDynEqual;
}

bool Empty(const CStrDyn& s) {
    return s.GetLength() == 0;
}

// The entry GetEntriesForUpdate stores in the overlay for a key only main
// holds, so that the edit finds an overlay entry to lock.
bool IsPlaceholder(const CDictionaryDataVirtual& data) {
    // The shape alone proves nothing, since a real entry may also translate to "*";
    // IsPendingPlaceholder therefore asks placeholders_ too.
    return data.GetLineCount() == 1 &&
           Same(data.GetLineTranslation(0), CStrDyn(kPlaceholderTranslation)) &&
           Empty(data.GetLineRef(0).GetComment()) && Empty(data.GetLineRef(0).GetPhrase());
}

std::string Std(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

}  // namespace

// True while the key is noted in placeholders_ and the stored data still looks like the
// placeholder. Expects the key in the form Key() gives, which is how Entries notes it.
bool T_DICT_COMBO::IsPendingPlaceholder(const CStrDyn& key, const CDictionaryDataVirtual& data) {
    return !placeholders_.empty() && placeholders_.count(Std(key)) != 0 && IsPlaceholder(data);
}

// Takes over both pointers, which the destructor deletes. Neither may be null: main is read in the
// initializer list and overlay in RebuildAbbreviations.
T_DICT_COMBO::T_DICT_COMBO(T_DICT* main, T_DICT* overlay)
    : T_DICT(main->GetSourceLanguage(), main->GetTargetLanguage()), main_(main), overlay_(overlay) {
    RebuildAbbreviations();
}

T_DICT_COMBO::~T_DICT_COMBO() {
    delete main_;
    delete overlay_;
}

// Carries a member's status over to this object. A zero leaves an earlier status_ standing; a
// nonzero one replaces it.
void T_DICT_COMBO::TakeFrom(T_DICT* member) {
    const int32_t status = member->TakeStatus();
    if (status != 0) status_ = status;
}

void T_DICT_COMBO::RebuildAbbreviations() {
    abbreviations_.Clear();
    abbreviations_.AddList(main_->GetAbbreviations()->ToText());
    abbreviations_.AddList(overlay_->GetAbbreviations()->ToText());
}

CStrDyn T_DICT_COMBO::Key(const CStrDyn& word) const {
    return DictionaryKey(sourceLanguage_, word);
}

bool T_DICT_COMBO::HasError() {
    return status_ != 0 || main_->HasError() || overlay_->HasError();
}

int32_t T_DICT_COMBO::TakeStatus() {
    // All three are taken before the choice, so no member's status is left untaken when another
    // one wins. The object's own goes before main's, and main's before the overlay's: 0, 0 and 3
    // give 3.
    const int32_t own = T_DICT::TakeStatus();
    const int32_t fromMain = main_->TakeStatus();
    const int32_t fromOverlay = overlay_->TakeStatus();
    if (own != 0) return own;
    return fromMain != 0 ? fromMain : fromOverlay;
}

int32_t T_DICT_COMBO::GetStatus() {
    if (status_ != 0) return status_;
    const int32_t fromMain = main_->GetStatus();
    return fromMain != 0 ? fromMain : overlay_->GetStatus();
}

bool T_DICT_COMBO::IsWritable() {
    return main_->IsWritable() || overlay_->IsWritable();
}

int32_t T_DICT_COMBO::CountEntries(bool keysOnly) {
    return main_->CountEntries(keysOnly);
}

// Exact lookup that respects deletions. A placeholder counts as absent from the overlay, so main
// answers and origin_ says so; Entries and the edit methods rely on that to recognise a key only
// main holds. On failure origin_ stays kOriginNone.
bool T_DICT_COMBO::LookupWord(CStrDyn key, CDictionaryData* data) {
    origin_ = kOriginNone;
    if (data == nullptr) {
        status_ = kStatusNoData;
        return false;
    }
    if (overlay_->LookupWord(key, data) && !IsPendingPlaceholder(key, *data)) {
        origin_ = kOriginOverlay;
        // The tombstone line comes off before the caller sees the data. If other lines remain,
        // they are the entry. If none do, a removed tombstone means the word is deleted, and main
        // must not be asked or the word would come back.
        const bool deleted = RemoveTombstoneLine(*data);
        if (data->GetLineCount() != 0) return true;
        origin_ = kOriginNone;
        if (deleted) return false;
    }
    if (main_->LookupWord(key, data)) {
        origin_ = kOriginMain;
        return true;
    }
    return false;
}

// Finds the entry for the key or, when neither member has it exactly, picks the nearer of the keys
// the two members offer.
bool T_DICT_COMBO::Lookup(CStrDyn key, CDictionaryData* data) {
    origin_ = kOriginNone;
    if (HasError()) return false;
    if (data == nullptr) {
        status_ = kStatusNoData;
        return false;
    }
    if (overlay_->LookupWord(key, data)) {
        origin_ = kOriginOverlay;
        return true;
    }
    if (overlay_->HasError()) {
        TakeFrom(overlay_);
        return false;
    }
    if (!main_->Lookup(key, data)) {
        TakeFrom(main_);
        return false;
    }
    const CStrDyn mk = data->GetFirstHeadwordKey();
    if (Same(mk, key)) {
        origin_ = kOriginMain;
        return true;
    }
    CStrDyn ok;
    if (overlay_->Lookup(key, data)) {
        ok = data->GetFirstHeadwordKey();
    } else if (overlay_->HasError()) {
        TakeFrom(overlay_);
        return false;
    }
    // Example: for key "m", with "p" from main and "n" from the overlay, c is greater and b is
    // less, so the overlay wins. With "n" from main and "p" from the overlay, c and b are both
    // less and the last branch runs.
    const int32_t a = Cmp(key, mk);
    const int32_t b = Cmp(key, ok);
    const int32_t c = Cmp(mk, ok);
    if (c == kStrDynEqual || b == kStrDynEqual || Empty(mk)) {
        origin_ = kOriginOverlay;
    } else if (a == kStrDynEqual || Empty(ok)) {
        origin_ = kOriginMain;
    } else if ((c == kStrDynGreater && b == kStrDynLess) ||
               (c == kStrDynLess && b == kStrDynGreater)) {
        // The overlay's key lies between the key and main's: it is nearer.
        origin_ = kOriginOverlay;
    } else {
        // Here main's key is nearer, or the two lie on opposite sides of the key. The overlay
        // still wins if it holds main's key itself, since its version goes first.
        origin_ = overlay_->LookupWord(mk, data) ? kOriginOverlay : kOriginMain;
    }
    if (origin_ == kOriginOverlay) return true;
    // Main has to be asked again: data may hold what the overlay's lookups left there.
    if (!main_->Lookup(key, data)) {
        TakeFrom(main_);
        return false;
    }
    return true;
}

bool T_DICT_COMBO::IsDeleted(const CStrDyn& key) {
    CDictionaryData scratch(sourceLanguage_, targetLanguage_);
    if (!overlay_->LookupWord(key, &scratch)) return false;
    return RemoveTombstoneLine(scratch) && scratch.GetLineCount() == 0;
}

// Gives the length of the member's longest prefix of the text that isn't deleted, or 0 for none or
// for an error; the caller tells these apart with HasError. A tombstone in the overlay rules out a
// prefix found in main as well.
int32_t T_DICT_COMBO::PrefixOf(T_DICT* member, const CStrDyn& text, CDictionaryData* data) {
    // A deleted key is passed over to the next shorter prefix of the text.
    CStrDyn rest = text;
    for (;;) {
        int32_t length = 0;
        if (HasError()) return 0;
        if (!member->LookupLongestPrefix(rest, length, data) || length <= 0) {
            TakeFrom(member);
            return 0;
        }
        const CStrDyn prefix = rest.Mid(0, static_cast<uint32_t>(length));
        const bool deleted = IsDeleted(prefix);
        TakeFrom(overlay_);
        if (!deleted) {
            if (member == overlay_) RemoveTombstoneLine(*data);
            return length;
        }
        // Cuts one below the deleted match: for "abcd" with "abc" deleted, the next search runs on
        // "ab". The text shrinks each round, so the loop ends.
        rest = rest.Mid(0, static_cast<uint32_t>(length - 1));
        if (rest.GetLength() == 0) return 0;
    }
}

bool T_DICT_COMBO::LookupLongestPrefix(CStrDyn text, int32_t& matchedLength,
                                       CDictionaryData* data) {
    origin_ = kOriginNone;
    if (HasError()) return false;
    int32_t lenOverlay = PrefixOf(overlay_, text, data);
    const int32_t lenMain = PrefixOf(main_, text, data);
    if (HasError() || lenOverlay + lenMain <= 0) return false;
    int32_t n = 0;
    // The longer match wins and a tie goes to the overlay: 3 against 5 picks main, 4 against 4 the
    // overlay.
    if (lenOverlay < lenMain) {
        origin_ = kOriginMain;
        n = lenMain;
    } else {
        // Searched again because main's search came last and was given the same data.
        lenOverlay = PrefixOf(overlay_, text, data);
        origin_ = kOriginOverlay;
        n = lenOverlay;
    }
    matchedLength = n;
    return n > 0 && !HasError();
}

// Applies Key() itself, and overwrites origin_ through LookupWord, so a caller that needs origin_
// must read it first.
bool T_DICT_COMBO::HasEntry(const CStrDyn& key) {
    CDictionaryData scratch(sourceLanguage_, targetLanguage_);
    return LookupWord(Key(key), &scratch);
}

bool T_DICT_COMBO::StepEntry(int32_t direction, uint8_t wantedPos, CDictionaryData* data) {
    const bool found = main_->StepEntry(direction, wantedPos, data);
    TakeFrom(main_);
    return found;
}

// Appends to forms, the overlay's first. Main's are then added unless both codes and the form
// match one already there: two from the overlay and three from main, with one in common, add four.
bool T_DICT_COMBO::LookupInflections(const CStrDyn& word, CInflFormList& forms) {
    const uint32_t before = forms.GetSize();
    if (!overlay_->LookupInflections(word, forms) || forms.GetSize() == before) {
        return main_->LookupInflections(word, forms);
    }
    CInflFormList fromMain;
    main_->LookupInflections(word, fromMain);
    const uint32_t mine = forms.GetSize();
    for (uint32_t i = 0; i < fromMain.GetSize(); ++i) {
        const CInflForm& item = fromMain.GetAt(i);
        bool known = false;
        for (uint32_t j = 0; j < mine && !known; ++j) {
            const CInflForm& have = forms.GetAt(j);
            known =
                have.code1 == item.code1 && have.code2 == item.code2 && Same(have.form, item.form);
        }
        if (!known) forms.Add(item);
    }
    return true;
}

bool T_DICT_COMBO::HasInflectionTable() {
    return main_->HasInflectionTable();
}

bool T_DICT_COMBO::StoreEntry(CDictionaryData* data) {
    return overlay_->StoreEntry(data);
}

bool T_DICT_COMBO::RemoveEntry(const CStrDyn& key) {
    return overlay_->RemoveEntry(key);
}

T_INDEX* T_DICT_COMBO::NewIndex() {
    auto* index = new T_INDEX_COMBO(this);
    if (index->status != 0) {
        delete index;
        return nullptr;
    }
    return index;
}

int32_t T_DICT_COMBO::GetEntryCount() {
    return main_->GetEntryCount();
}

int32_t T_DICT_COMBO::GetCurrentPosition() {
    return main_->GetCurrentPosition();
}

CStrDyn T_DICT_COMBO::GetKeyAtPosition(int32_t position) {
    return main_->GetKeyAtPosition(position);
}

// One record stands for the pair. Its writable flag is the overlay's, because edits go there; if
// the overlay has an error, main's flag stays.
bool T_DICT_COMBO::CollectInfo(MTBase::CArrayDyn<CDictInfo>& infos) {
    CDictInfo info = main_->GetInfo();
    if (!overlay_->HasError()) info.writable = overlay_->GetInfo().writable;
    infos.Add(info);
    return true;
}

bool T_DICT_COMBO::HasHeadword(int32_t, CStrDyn word) {
    return HasEntry(word);
}

// Shared body of GetEntries and GetEntriesForUpdate. The list's extra field tells the caller
// whether main, the overlay alone, or the overlay on top of main supplied the entry.
T_DICT::CDictEntryList T_DICT_COMBO::Entries(int32_t member, const CStrDyn& word, bool forUpdate) {
    const CStrDyn key = Key(word);
    CDictEntryList empty(LanguageCodeToLangId(sourceLanguage_),
                         LanguageCodeToLangId(targetLanguage_));
    CDictionaryData scratch(sourceLanguage_, targetLanguage_);
    if (!LookupWord(key, &scratch)) return empty;
    if (origin_ == kOriginMain) {
        if (forUpdate) {
            CDictionaryData placeholder(sourceLanguage_, targetLanguage_);
            placeholder.AddLine(CDictLine::ConstructFromParts(
                word, 1, 0, CInflectionMap(), CDictAttrSet(), kPlaceholderTranslation, "", ""));
            // The store has to come before the overlay's GetEntriesForUpdate, which needs an entry
            // to lock. The key is noted only after a successful store, and from then on LookupWord
            // reports main for it again.
            if (!overlay_->StoreEntry(&placeholder) || overlay_->HasError()) return empty;
            placeholders_.insert(Std(key));
            CDictEntryList locked = overlay_->GetEntriesForUpdate(member, word);
            if (overlay_->HasError()) return locked;
        }
        CDictEntryList list =
            forUpdate ? main_->GetEntriesForUpdate(member, word) : main_->GetEntries(member, word);
        list.extra = kEntriesMain;
        return list;
    }
    CDictEntryList list = forUpdate ? overlay_->GetEntriesForUpdate(member, word)
                                    : overlay_->GetEntries(member, word);
    list.extra = main_->LookupWord(key, &scratch) ? kEntriesOverlayOverMain : kEntriesOverlayOnly;
    return list;
}

T_DICT::CDictEntryList T_DICT_COMBO::GetEntries(int32_t member, CStrDyn word) {
    return Entries(member, word, false);
}

T_DICT::CDictEntryList T_DICT_COMBO::GetEntriesForUpdate(int32_t member, CStrDyn word) {
    return Entries(member, word, true);
}

int32_t T_DICT_COMBO::AddEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                                 CInflFormList* forms) {
    placeholders_.erase(Std(Key(key)));
    const int32_t result = overlay_->AddEntries(member, key, entries, forms);
    if (result == 0) RebuildAbbreviations();
    return result;
}

int32_t T_DICT_COMBO::EditCopyingMain(bool replace, int32_t member, const CStrDyn& key,
                                      CDictEntryList* entries, CInflFormList* newForms,
                                      CInflFormList* oldForms) {
    // This has to be filled while the key is still in placeholders_: after the erase below,
    // LookupWord would report the placeholder as an overlay entry, and main's other headwords
    // would not be copied.
    CDictionaryDataFull found(1, sourceLanguage_, targetLanguage_);
    // A placeholder from GetEntriesForUpdate still counts as main's entry.
    const bool copy = entries != nullptr && LookupWord(Key(key), &found) && origin_ == kOriginMain;
    placeholders_.erase(Std(Key(key)));
    if (copy) CopyOtherHeadwords(found, key, *entries);
    const int32_t result = replace
                               ? overlay_->ReplaceEntries(member, key, entries, newForms, oldForms)
                               : overlay_->UpdateEntries(member, key, entries, newForms, oldForms);
    if (result == 0) RebuildAbbreviations();
    return result;
}

void T_DICT_COMBO::CopyOtherHeadwords(const CDictionaryDataVirtual& found, const CStrDyn& key,
                                      CDictEntryList& entries) {
    // The overlay entry replaces main's: main's lines of the other
    // headwords under this key go with it, in their order, those that sort
    // before the key in front of the caller's records.
    uint32_t front = 0;
    for (uint32_t i = 0; i < found.GetLineCount(); ++i) {
        const CDictLine& line = found.GetLineRef(i);
        // Skips lines with a nonzero flag and the edited headword itself, whose lines the caller's
        // records replace. The key is the caller's word, not its Key() form.
        if (found.GetLineFlag(i) != 0 || Same(line.GetHeadword(), key)) continue;
        const CDictEntry record = EntryFromLine(line);
        if (Cmp(line.GetHeadword(), key) == kStrDynLess) {
            // The counter advances with each insert, which keeps these lines in order. With key
            // "b", main lines "a1", "a2", "b", "c" and the caller's record X, the result is a1,
            // a2, X, c.
            entries.entries.InsertAt(front++, record);
        } else {
            entries.entries.Add(record);
        }
    }
}

int32_t T_DICT_COMBO::UpdateEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                                    CInflFormList* newForms, CInflFormList* oldForms) {
    return EditCopyingMain(false, member, key, entries, newForms, oldForms);
}

int32_t T_DICT_COMBO::ReplaceEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                                     CInflFormList* newForms, CInflFormList* oldForms) {
    return EditCopyingMain(true, member, key, entries, newForms, oldForms);
}

// Deletes the word from the overlay, then keeps main's entry from showing through. Depending on
// what is left, the overlay needs nothing more, a copy of main's other headwords, or a tombstone.
int32_t T_DICT_COMBO::DeleteEntries(int32_t member, CStrDyn key, CInflFormList* oldForms) {
    // A key only main holds (a placeholder still counts as main's) keeps
    // main's lines of its other headwords, copied into the overlay.
    CDictionaryDataFull found(1, sourceLanguage_, targetLanguage_);
    const bool mainOnly = LookupWord(Key(key), &found) && origin_ == kOriginMain;
    placeholders_.erase(Std(Key(key)));
    int32_t result = overlay_->DeleteEntries(member, key, oldForms);
    if (result != 0) return result;
    if (!main_->HasEntry(Key(key))) {
        TakeFrom(main_);
        RebuildAbbreviations();
        return result;
    }
    CDictEntryList kept(sourceLanguage_, targetLanguage_);
    if (mainOnly) {
        CopyOtherHeadwords(found, key, kept);
        // An overlay entry with the remaining headwords already hides main's entry, so no
        // tombstone is needed. If main holds "a" and "b" under the key, deleting "b" leaves the
        // overlay with "a".
        if (kept.entries.GetSize() != 0) {
            result = overlay_->ReplaceEntries(member, key, &kept, nullptr, nullptr);
            if (result == 0) RebuildAbbreviations();
            return result;
        }
    } else if (overlay_->HasEntry(Key(key))) {
        // The overlay's other lines of the key still hide main's entry.
        RebuildAbbreviations();
        return result;
    }
    // Nothing of the key is left: a tombstone hides main's entry.
    CDictEntry record;
    record.MakeUnique();
    if (CDictEntryRep* rep = record.GetMutableRep()) rep->Reset();
    record.SetHeadword(key);
    record.SetTranslation(GetTombstone());
    kept.entries.Add(record);
    result = overlay_->UpdateEntries(member, key, &kept, oldForms, oldForms);
    if (result == 0) RebuildAbbreviations();
    return result;
}

int32_t T_DICT_COMBO::ReleaseEntry(int32_t member, CStrDyn word) {
    const int32_t result = overlay_->ReleaseEntry(member, word);
    // Saved here because the lookup and removal below may set a status of their own; it is put
    // back at the end, so the caller still sees how the release went.
    const int32_t kept = overlay_->TakeStatus();
    const CStrDyn key = Key(word);
    CDictionaryData stored(sourceLanguage_, targetLanguage_);
    // A placeholder that no edit replaced goes again.
    if (!overlay_->LookupWord(key, &stored) || IsPendingPlaceholder(key, stored)) {
        overlay_->RemoveEntry(key);
    }
    // Erased after the check above, which needs the note to recognise the placeholder.
    placeholders_.erase(Std(key));
    overlay_->TakeStatus();
    overlay_->SetStatus(kept);
    return result;
}

CStrDyn T_DICT_COMBO::NeighbourHeadword(const CStrDyn& key, int direction) {
    // The step starts from the entry of the word's key: data holds one line
    // of that word (the lookup key is kept by lexicon data only).
    CDictionaryDataFull data(1, sourceLanguage_, targetLanguage_);
    data.AddLine(
        CDictLine::ConstructFromParts(key, 0, 0, CInflectionMap(), CDictAttrSet(), "", "", ""));
    if (!main_->StepEntry(direction, 0, &data)) {
        TakeFrom(main_);
        return CStrDyn();
    }
    return data.GetLineCount() != 0 ? data.GetFirstHeadword() : CStrDyn();
}

CStrDyn T_DICT_COMBO::GetNextHeadword(int32_t, CStrDyn key) {
    return NeighbourHeadword(key, 1);
}

CStrDyn T_DICT_COMBO::GetPrevHeadword(int32_t, CStrDyn key) {
    return NeighbourHeadword(key, -1);
}

CStrDyn T_DICT_COMBO::NeighbourEntryWord(const CStrDyn& start, int direction) {
    // The nearer of the members' neighbours; a deleted one is passed over
    // by walking on from it, in a loop, so that a long run of deleted words
    // does not grow the stack and no word between two deleted ones is
    // skipped.
    const int32_t nearer = direction > 0 ? kStrDynLess : kStrDynGreater;
    auto neighbour = [&](T_DICT* member, const CStrDyn& key) {
        return direction > 0 ? member->GetNextEntryWord(key) : member->GetPrevEntryWord(key);
    };
    CStrDyn key = start;
    for (;;) {
        const CStrDyn m = neighbour(main_, key);
        const CStrDyn o = neighbour(overlay_, key);
        // Main wins when it is strictly nearer or the overlay offers none; equal words give the
        // same text either way. Going forward from "b" with "d" from main and "c" from the
        // overlay, the comparison gives greater, not less, so "c" is taken.
        const CStrDyn word = !Empty(m) && (Empty(o) || Cmp(m, o) == nearer) ? m : o;
        if (Empty(word) || HasEntry(word)) return word;
        key = word;
    }
}

CStrDyn T_DICT_COMBO::GetNextEntryWord(CStrDyn key) {
    return NeighbourEntryWord(key, 1);
}

CStrDyn T_DICT_COMBO::GetPrevEntryWord(CStrDyn key) {
    return NeighbourEntryWord(key, -1);
}

bool T_DICT_COMBO::IsKnownWordForm(CStrDyn word, uint8_t& kind) {
    if (main_->IsKnownWordForm(word, kind)) return true;
    return overlay_->IsKnownWordForm(word, kind);
}

// Each member writes to its own kind, so the one returned belongs to the chosen word. On equal
// words the overlay's is used; when neither member has a word, the result is empty.
CStrDyn T_DICT_COMBO::GetNextWordForm(CStrDyn word, uint8_t& kind) {
    uint8_t km = 0;
    const CStrDyn m = main_->GetNextWordForm(word, km);
    uint8_t ko = 0;
    const CStrDyn o = overlay_->GetNextWordForm(word, ko);
    if (!Empty(m) && (Empty(o) || Cmp(m, o) == kStrDynLess)) {
        kind = km;
        return m;
    }
    kind = ko;
    return o;
}

CStrDyn T_DICT_COMBO::GetPrevWordForm(CStrDyn word, uint8_t& kind) {
    uint8_t km = 0;
    const CStrDyn m = main_->GetPrevWordForm(word, km);
    uint8_t ko = 0;
    const CStrDyn o = overlay_->GetPrevWordForm(word, ko);
    // Going backwards, the greater word is the nearer one.
    if (!Empty(m) && (Empty(o) || Cmp(m, o) == kStrDynGreater)) {
        kind = km;
        return m;
    }
    kind = ko;
    return o;
}

int32_t T_DICT_COMBO::GetMainReserved2() {
    return main_->GetReserved2();
}

}  // namespace MTBase
