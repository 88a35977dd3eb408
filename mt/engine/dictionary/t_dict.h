// T_DICT: the dictionary back-end interface; T_INDEX: its key-order cursor.
//
// A dictionary maps a key (a word folded for the source language and
// upper-cased) to an entry, the dictionary lines stored under that key.
// Everything above the back ends sees dictionaries only through this
// interface; the virtual operations are declared in their fixed slot order,
// and back ends add their own after the last one.
//
// Status protocol, kept by every back end:
//   1. An operation that consults the store starts with status 0 and ends
//      with the store's status moved into its own.
//   2. A missing key (3) and the end of the keys (2) are answers, not
//      errors: the back end clears its status again and answers false or
//      empty.
//   3. A back end that reports a member's error stores what the member's
//      TakeStatus returns.
//   4. The entry-changing operations (AddEntries ... ReleaseEntry) return the
//      status itself, 0 for success; a read-only back end returns
//      kStatusReadOnly (43, as the keyed table's refused write).
//   5. Callers that want the reason of a result take it with TakeStatus.
// Data objects a back end needs and does not receive (null) give status 3
// and false. A dictionary that is not open answers false or empty with
// status 0.
//
// Ownership: a list dictionary owns its members; a cursor from NewIndex
// belongs to the caller and must be deleted before its dictionary. One
// thread at a time.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/attributes/infl_form.h"
#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/dictionary/entries/abbreviation.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/descriptor_items.h"
#include "mt/libraries/objectstate/dict_entry.h"
#include "mt/libraries/objectstate/dict_info.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

class T_INDEX;

// What a read-only back end answers to an entry change.
inline constexpr int32_t kStatusReadOnly = 43;

class T_DICT {
  public:
    using CStrDyn = MTBase::CStrDyn;
    using CDictionaryData = MTBase::CDictionaryData;
    using CDictEntryList = MTBase::CDictEntryList;
    using CDictInfo = MTBase::CDictInfo;
    using CInflFormList = MTBase::CArrayDyn<MTBase::CInflForm>;
    using COrderList = MTBase::CArrayDyn<MTBase::CIntPair>;

    T_DICT(int32_t sourceLanguage, int32_t targetLanguage);
    T_DICT(const T_DICT&) = delete;
    T_DICT& operator=(const T_DICT&) = delete;

    // Virtual operations, in slot order.
    virtual ~T_DICT();
    virtual void SetStatus(int32_t status);
    virtual bool HasError();
    // Returns the status and sets it to 0.
    virtual int32_t TakeStatus();
    virtual int32_t GetStatus();
    virtual bool IsWritable();
    virtual bool IsSpecialMemberWritable();
    // Lines of every entry in key order, a line equal to the one counted
    // just before it (headword, translation, phrase, part of speech,
    // morphology code) not counted again; keys only with keysOnly where the
    // back end supports it.
    virtual int32_t CountEntries(bool keysOnly) = 0;
    // Exact lookup: data receives the entry stored under key; true only when
    // an entry with that key exists. The base asks HasEntry and Lookup and
    // compares data's first headword key with key; the lines read stay in
    // data either way.
    virtual bool LookupWord(CStrDyn key, CDictionaryData* data);
    // Nearest lookup: data receives the entry at key's place, the one of
    // the greatest key not above key, else of the least key above it; true
    // when one was read.
    virtual bool Lookup(CStrDyn key, CDictionaryData* data) = 0;
    // data receives an entry whose key is a prefix of text; matchedLength
    // its length; false when none.
    virtual bool LookupLongestPrefix(CStrDyn text, int32_t& matchedLength,
                                     CDictionaryData* data) = 0;
    virtual bool HasEntry(const CStrDyn& key) = 0;
    // The entry after (direction > 0) or before the one of data's lookup key
    // (its first headword without one); with wantedPos, the next whose first
    // line has that part of speech. False at either end.
    virtual bool StepEntry(int32_t direction, uint8_t wantedPos, CDictionaryData* data) = 0;
    virtual bool LookupInflections(const CStrDyn& word, CInflFormList& forms);
    virtual bool HasInflectionTable();
    virtual bool SetOrder(const COrderList& order);
    virtual T_DICT* GetGeneralMember();
    virtual T_DICT* GetSpecialMember();
    virtual void NotifySpecialMember();
    virtual void OnNotify();
    virtual bool ReservedFalse1();
    virtual void ReservedNoop();
    virtual bool StoreEntry(CDictionaryData* data);
    virtual bool RemoveEntry(const CStrDyn& key);
    virtual bool ReservedFalse2();
    virtual bool ReservedTrue();
    virtual int32_t ReservedZero();
    // A new cursor, owned by the caller; null when it cannot be built.
    virtual T_INDEX* NewIndex();
    // Never null; the set belongs to the dictionary and lives as long as it.
    // The base answers the dictionary's own set (in its source language),
    // empty unless the dictionary fills it.
    virtual CAbbreviation* GetAbbreviations();
    virtual int32_t GetEntryCount();
    virtual int32_t GetCurrentPosition();
    virtual CStrDyn GetKeyAtPosition(int32_t position);
    virtual int32_t GetMemberCount();
    virtual int32_t FindMember(CStrDyn name);
    virtual CStrDyn GetMemberName(int32_t index);
    virtual CDictInfo GetInfo();
    virtual bool CollectInfo(MTBase::CArrayDyn<CDictInfo>& infos);
    virtual bool HasHeadword(int32_t member, CStrDyn word);
    virtual CDictEntryList GetEntries(int32_t member, CStrDyn word);
    virtual CDictEntryList GetEntriesForUpdate(int32_t member, CStrDyn word);
    virtual int32_t AddEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                               CInflFormList* forms);
    virtual int32_t UpdateEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                                  CInflFormList* newForms, CInflFormList* oldForms);
    virtual int32_t ReplaceEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                                   CInflFormList* newForms, CInflFormList* oldForms);
    virtual int32_t DeleteEntries(int32_t member, CStrDyn key, CInflFormList* oldForms);
    virtual int32_t ReleaseEntry(int32_t member, CStrDyn word);
    virtual CStrDyn GetNextHeadword(int32_t member, CStrDyn key);
    virtual CStrDyn GetPrevHeadword(int32_t member, CStrDyn key);
    virtual CStrDyn GetNextEntryWord(CStrDyn key);
    virtual CStrDyn GetPrevEntryWord(CStrDyn key);
    // kind: 1 a key of the dictionary, 0 a form of its inflection table.
    virtual bool IsKnownWordForm(CStrDyn word, uint8_t& kind);
    // The base composes the three others: word itself when known, else the
    // previous form, else the next one.
    virtual CStrDyn GetNearestWordForm(CStrDyn word, uint8_t& kind);
    virtual CStrDyn GetNextWordForm(CStrDyn word, uint8_t& kind);
    virtual CStrDyn GetPrevWordForm(CStrDyn word, uint8_t& kind);

    // Plain accessors.
    uint8_t GetLocationFlag() const { return locationFlag_; }
    void SetLocationFlag(uint8_t flag) { locationFlag_ = flag; }
    void SetEntryCount(int32_t count) { entryCount_ = count; }
    int32_t GetReserved2() const { return reserved2_; }
    uint8_t GetEnabled() const { return enabled_; }
    void SetEnabled(uint8_t enabled) { enabled_ = enabled; }
    int32_t GetSourceLanguage() const { return sourceLanguage_; }
    int32_t GetTargetLanguage() const { return targetLanguage_; }

  protected:
    int32_t status_ = 0;
    uint8_t writable_ = 1;
    int32_t entryCount_ = 0;
    int32_t reserved2_ = 0;
    uint8_t locationFlag_ = 0;
    uint8_t enabled_ = 1;
    int32_t sourceLanguage_;
    int32_t targetLanguage_;
    CAbbreviation abbreviations_;
};

class T_INDEX {
  public:
    using CStrDyn = MTBase::CStrDyn;
    using CDictionaryData = MTBase::CDictionaryData;

    T_INDEX() = default;
    T_INDEX(const T_INDEX&) = delete;
    T_INDEX& operator=(const T_INDEX&) = delete;

    // Virtual operations, in slot order. The destructor does not destroy the
    // dictionary walked.
    virtual ~T_INDEX();
    // Positions on the entry Lookup would deliver for key (the greatest key
    // not above it, else the least above) and reads it.
    virtual bool SeekAtOrAfter(CDictionaryData* data, CStrDyn key) = 0;
    // The next entry that has lines; false at the end.
    virtual bool ReadNext(CDictionaryData* data) = 0;
    // The previous entry; false at the start.
    virtual bool ReadPrev(CDictionaryData* data) = 0;
    // Clears data's lines and reads the entry under the cursor again.
    virtual bool ReadCurrent(CDictionaryData* data) = 0;
    // SeekAtOrAfter, then true only when data's first headword key equals
    // key; otherwise data is left without lines.
    virtual bool SeekExact(CDictionaryData* data, CStrDyn key);
    virtual bool NextEditableEntry(CDictionaryData* data);
    virtual bool PrevEditableEntry(CDictionaryData* data);
    virtual bool Refresh(CDictionaryData* data);
    virtual void ReleaseCurrent();
    // 0 from a main dictionary, 1 from an overlay alone, 2 from an overlay
    // whose main dictionary holds the key too.
    virtual int32_t GetOrigin();

    // 1 when the cursor could not be built (NewIndex then deletes it).
    int32_t status = 0;
};

}  // namespace MTBase
