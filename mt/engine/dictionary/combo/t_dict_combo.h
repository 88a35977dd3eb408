// T_DICT_COMBO: two dictionaries of one language pair presented as one, a
// read-only main dictionary under an editable overlay (a table dictionary);
// T_INDEX_COMBO: its cursor over both in one key order.
//
// Reading prefers the overlay: an overlay entry hides main's entry of the
// same key, and an overlay entry holding the tombstone line (tombstone.h)
// hides it without replacing it, so LookupWord and HasEntry answer false
// for a deleted key and no reader ever sees the tombstone line (the
// nearest lookup, Lookup, alone delivers an exact overlay entry as
// stored). Writing always goes to the overlay; editing or deleting a
// headword of a key that only main holds first copies into the overlay
// main's lines of that key that the edit leaves alone, and a tombstone
// entry is written only when a deletion leaves nothing of the key.
//
// Origin of the last LookupWord, Lookup or LookupLongestPrefix: 0 nowhere,
// 1 main, 2 overlay. The entry lists of GetEntries and GetEntriesForUpdate
// carry an origin code in their `extra` field: 3 from main, 2 from the
// overlay while main holds the key too, 1 from the overlay alone.
//
// Status: member errors are taken into the combination's own status with
// the member's TakeStatus, so HasError and TakeStatus report them once.
// The abbreviation set is the union of the members' sets, rebuilt after
// every successful edit. The combination owns both members; a cursor must
// be deleted before it. One thread at a time.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "mt/engine/dictionary/t_dict.h"

namespace MTBase {

class T_DICT_COMBO : public T_DICT {
  public:
    static constexpr int32_t kOriginNone = 0;
    static constexpr int32_t kOriginMain = 1;
    static constexpr int32_t kOriginOverlay = 2;
    // Origin codes of entry lists.
    static constexpr int32_t kEntriesOverlayOnly = 1;
    static constexpr int32_t kEntriesOverlayOverMain = 2;
    static constexpr int32_t kEntriesMain = 3;

    // Takes both members (neither null); the languages are main's.
    T_DICT_COMBO(T_DICT* main, T_DICT* overlay);
    ~T_DICT_COMBO() override;

    bool HasError() override;
    int32_t TakeStatus() override;
    int32_t GetStatus() override;
    bool IsWritable() override;
    int32_t CountEntries(bool keysOnly) override;
    // The overlay's entry without its tombstone line; a key whose overlay
    // entry held only the tombstone is not found, main not asked.
    bool LookupWord(CStrDyn key, CDictionaryData* data) override;
    // The nearer of the two members' entries at the key's place; an exact
    // overlay entry is delivered as stored.
    bool Lookup(CStrDyn key, CDictionaryData* data) override;
    // The longer match; the overlay's on a tie. A key deleted in the overlay
    // is passed over to the next shorter prefix, and no tombstone line is
    // delivered.
    bool LookupLongestPrefix(CStrDyn text, int32_t& matchedLength, CDictionaryData* data) override;
    bool HasEntry(const CStrDyn& key) override;
    bool StepEntry(int32_t direction, uint8_t wantedPos, CDictionaryData* data) override;
    // The overlay's forms, then main's that are not among them.
    bool LookupInflections(const CStrDyn& word, CInflFormList& forms) override;
    bool HasInflectionTable() override;
    bool StoreEntry(CDictionaryData* data) override;
    bool RemoveEntry(const CStrDyn& key) override;
    // Null when a member cursor cannot be built.
    T_INDEX* NewIndex() override;
    int32_t GetEntryCount() override;
    int32_t GetCurrentPosition() override;
    CStrDyn GetKeyAtPosition(int32_t position) override;
    // Main's descriptor with the overlay's writable flag.
    bool CollectInfo(MTBase::CArrayDyn<CDictInfo>& infos) override;
    bool HasHeadword(int32_t member, CStrDyn word) override;
    CDictEntryList GetEntries(int32_t member, CStrDyn word) override;
    // For a key only main holds, a placeholder entry is stored in the
    // overlay first (ReleaseEntry without an edit removes it again).
    CDictEntryList GetEntriesForUpdate(int32_t member, CStrDyn word) override;
    int32_t AddEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                       CInflFormList* forms) override;
    int32_t UpdateEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                          CInflFormList* newForms, CInflFormList* oldForms) override;
    int32_t ReplaceEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                           CInflFormList* newForms, CInflFormList* oldForms) override;
    // Removes the word's lines from the overlay. For a key main holds, the
    // lines of its other headwords stay: main's are copied into the
    // overlay when only main held the key; a tombstone entry is written
    // only when nothing of the key is left.
    int32_t DeleteEntries(int32_t member, CStrDyn key, CInflFormList* oldForms) override;
    int32_t ReleaseEntry(int32_t member, CStrDyn word) override;
    // The first headword of main's entry after (before) the entry of the
    // word's key; empty when main lacks that key or at its end. member is
    // not used.
    CStrDyn GetNextHeadword(int32_t member, CStrDyn key) override;
    CStrDyn GetPrevHeadword(int32_t member, CStrDyn key) override;
    // The nearer of the members' next (previous) words, deleted words
    // passed over.
    CStrDyn GetNextEntryWord(CStrDyn key) override;
    CStrDyn GetPrevEntryWord(CStrDyn key) override;
    bool IsKnownWordForm(CStrDyn word, uint8_t& kind) override;
    // Equal answers of the two members come from the overlay.
    CStrDyn GetNextWordForm(CStrDyn word, uint8_t& kind) override;
    CStrDyn GetPrevWordForm(CStrDyn word, uint8_t& kind) override;

    // Main's reserved field (always 0).
    virtual int32_t GetMainReserved2();

    int32_t GetOrigin() const { return origin_; }
    T_DICT* GetMain() const { return main_; }
    T_DICT* GetOverlay() const { return overlay_; }

  private:
    // A member's status taken into the own one (a 0 leaves it alone).
    void TakeFrom(T_DICT* member);
    // The overlay's entry of key holds the tombstone and nothing else.
    bool IsDeleted(const CStrDyn& key);
    // The member's longest prefix of text into data, deleted keys passed
    // over; 0 when none (or on an error, taken into the own status).
    int32_t PrefixOf(T_DICT* member, const CStrDyn& text, CDictionaryData* data);
    void RebuildAbbreviations();
    CStrDyn Key(const CStrDyn& word) const;
    // Adds to entries a record of each line of found (main's entry of key)
    // whose headword is not key, in front of the caller's records when it
    // sorts before key.
    static void CopyOtherHeadwords(const CDictionaryDataVirtual& found, const CStrDyn& key,
                                   CDictEntryList& entries);
    // UpdateEntries and ReplaceEntries; replace picks the overlay's call.
    int32_t EditCopyingMain(bool replace, int32_t member, const CStrDyn& key,
                            CDictEntryList* entries, CInflFormList* newForms,
                            CInflFormList* oldForms);
    CDictEntryList Entries(int32_t member, const CStrDyn& word, bool forUpdate);
    // direction 1: GetNextEntryWord, -1: GetPrevEntryWord.
    CStrDyn NeighbourEntryWord(const CStrDyn& key, int direction);
    CStrDyn NeighbourHeadword(const CStrDyn& key, int direction);

    // data, read from the overlay under key, is a placeholder stored by
    // GetEntriesForUpdate that no edit has replaced yet.
    bool IsPendingPlaceholder(const CStrDyn& key, const CDictionaryDataVirtual& data);

    T_DICT* main_;
    T_DICT* overlay_;
    // Keys whose overlay entry is a placeholder awaiting an edit or a
    // release; lookups pass over it to main's entry.
    std::set<std::string> placeholders_;
    int32_t origin_ = kOriginNone;
};

class T_INDEX_COMBO : public T_INDEX {
  public:
    // Status 1 when a member cursor cannot be built.
    explicit T_INDEX_COMBO(T_DICT_COMBO* dict);
    ~T_INDEX_COMBO() override;

    // Keys deleted in the overlay are never shown: a seek that lands on one
    // moves on to the next key, the walks pass over them, and an entry
    // that keeps other lines beside its tombstone is read without it.
    bool SeekAtOrAfter(CDictionaryData* data, CStrDyn key) override;
    // Each key once, an entry both members hold from the overlay.
    bool ReadNext(CDictionaryData* data) override;
    bool ReadPrev(CDictionaryData* data) override;
    bool ReadCurrent(CDictionaryData* data) override;
    // The next (previous) entry the overlay holds, deleted keys passed over.
    bool NextEditableEntry(CDictionaryData* data) override;
    bool PrevEditableEntry(CDictionaryData* data) override;
    // 0 a main entry, 1 an overlay entry alone, 2 an overlay entry that
    // main holds too.
    int32_t GetOrigin() override;

  private:
    enum Side : int32_t { kNone = 0, kMain = 1, kOverlay = 2 };
    bool Resync(CDictionaryData* data);
    // One side's cursor one step (direction 1 forward); a side that runs
    // off its end gets an empty key and is no failure.
    bool Move(Side side, int direction, CDictionaryData* data);
    void Recompare(const CStrDyn& reference);
    // Step passes over deleted keys; StepOnce moves to the next key.
    bool Step(int direction, CDictionaryData* data);
    bool StepOnce(int direction, CDictionaryData* data);
    // data, just read by ReadCurrent, is a deleted key of the overlay.
    bool ShowsDeleted(const CDictionaryData* data) const;
    // The overlay cursor's current entry, read into data, holds only the
    // tombstone.
    bool OverlayEntryDeleted(CDictionaryData* data);
    bool Editable(int direction, CDictionaryData* data);
    // A cursor's status taken into the own one; true when there was one.
    bool TakeFrom(T_INDEX* cursor);

    T_DICT_COMBO* dict_;
    int32_t side_ = kNone;
    T_INDEX* mainCursor_ = nullptr;
    CStrDyn mainKey_;
    T_INDEX* overlayCursor_ = nullptr;
    CStrDyn overlayKey_;
    int32_t cmpRefMain_ = 0;
    int32_t cmpRefOverlay_ = 0;
    int32_t cmpMainOverlay_ = 0;
};

}  // namespace MTBase
