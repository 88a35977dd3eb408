// T_DICT_ISAM: the read-only dictionary back end over an ISAM file pair,
// the dictionary file path + ".IDD" (entries, CStructSanitizedVantrel
// records) and the optional inflection file path + ".IID"; T_INDEX_ISAM:
// its cursor in key order.
//
// Keys: a word folded for the source language, then upper-cased (German
// "stra\xDF" + "e" gives STRASSE). Lookup and LookupLongestPrefix take keys
// as given; the other operations build the key from a word.
//
// Every editing operation is refused (kStatusReadOnly) and changes nothing; the
// dictionary is never writable. Every reading operation starts with status
// 0; after each call on the dictionary file the dictionary takes the
// reader's status (3 not opened or unreadable, 6
// damaged; isam_data_base.h), so HasError and TakeStatus report it. A
// missing inflection file is no error: the inflection operations then
// answer false or empty.
//
// A cursor from NewIndex refers to its dictionary and must be deleted
// before it. One thread at a time: every operation moves the reader's
// shared cursor.
#pragma once

#include <cstdint>
#include <memory>

#include "mt/engine/dictionary/isam/isam_data_base.h"
#include "mt/engine/dictionary/isam/isam_infl_form_table.h"
#include "mt/engine/dictionary/isam/struct_sanitized_vantrel.h"
#include "mt/engine/dictionary/t_dict.h"

namespace MTBase {

class T_DICT_ISAM : public T_DICT {
  public:
    T_DICT_ISAM(int32_t sourceLanguage, int32_t targetLanguage, const CStrDyn& path);
    ~T_DICT_ISAM() override;

    int32_t CountEntries(bool keysOnly) override;
    // The entry at the key's place (the key's or a neighbour's).
    bool Lookup(CStrDyn key, CDictionaryData* data) override;
    bool LookupLongestPrefix(CStrDyn text, int32_t& matchedLength, CDictionaryData* data) override;
    bool HasEntry(const CStrDyn& key) override;
    bool StepEntry(int32_t direction, uint8_t wantedPos, CDictionaryData* data) override;
    bool LookupInflections(const CStrDyn& word, CInflFormList& forms) override;
    bool HasInflectionTable() override;
    T_INDEX* NewIndex() override;
    CAbbreviation* GetAbbreviations() override;
    int32_t GetEntryCount() override;
    int32_t GetCurrentPosition() override;
    CStrDyn GetKeyAtPosition(int32_t position) override;
    CDictInfo GetInfo() override;
    bool CollectInfo(MTBase::CArrayDyn<CDictInfo>& infos) override;
    bool HasHeadword(int32_t member, CStrDyn word) override;
    CDictEntryList GetEntries(int32_t member, CStrDyn word) override;
    CDictEntryList GetEntriesForUpdate(int32_t member, CStrDyn word) override;
    int32_t AddEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                       CInflFormList* forms) override;
    int32_t UpdateEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                          CInflFormList* newForms, CInflFormList* oldForms) override;
    int32_t ReplaceEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                           CInflFormList* newForms, CInflFormList* oldForms) override;
    int32_t DeleteEntries(int32_t member, CStrDyn key, CInflFormList* oldForms) override;
    int32_t ReleaseEntry(int32_t member, CStrDyn word) override;
    CStrDyn GetNextHeadword(int32_t member, CStrDyn word) override;
    CStrDyn GetPrevHeadword(int32_t member, CStrDyn word) override;
    CStrDyn GetNextEntryWord(CStrDyn word) override;
    CStrDyn GetPrevEntryWord(CStrDyn word) override;
    // kind 1: a key of the dictionary file; 0: a key of the inflection file.
    bool IsKnownWordForm(CStrDyn word, uint8_t& kind) override;
    // The previous form, or the next one when there is none.
    CStrDyn GetNearestWordForm(CStrDyn word, uint8_t& kind) override;
    CStrDyn GetNextWordForm(CStrDyn word, uint8_t& kind) override;
    CStrDyn GetPrevWordForm(CStrDyn word, uint8_t& kind) override;

    // For the cursor: the reader, the reader's status moved into the
    // dictionary's, and the decoded entry moved into data.
    CIsamDataBase& GetDictionaryFile() { return *dictionaryFile_; }
    void TakeFileStatus();
    void ReceiveEntry(CDictionaryData* data);

  private:
    CStrDyn Key(const CStrDyn& word) const;
    // The entry before (direction < 1) or after the word's key into data;
    // its key, empty when there is none.
    CStrDyn AdjacentEntry(const CStrDyn& word, int32_t direction, CDictionaryData* data);
    // The neighbouring form of either file: direction 1 next, -1 previous.
    CStrDyn NeighbourForm(const CStrDyn& word, int direction, uint8_t& kind);
    CStrDyn NeighbourHeadword(const CStrDyn& word, int direction);

    CStructSanitizedVantrel recordCodec_;
    std::unique_ptr<CIsamDataBase> dictionaryFile_;
    std::unique_ptr<CIsamInflFormTable> inflectionFile_;
    CStrDyn path_;
};

class T_INDEX_ISAM : public T_INDEX {
  public:
    // Starts at the dictionary's cursor; status 1 without a dictionary.
    explicit T_INDEX_ISAM(T_DICT_ISAM* owner);
    ~T_INDEX_ISAM() override;

    bool SeekAtOrAfter(CDictionaryData* data, CStrDyn key) override;
    bool ReadNext(CDictionaryData* data) override;
    bool ReadPrev(CDictionaryData* data) override;
    bool ReadCurrent(CDictionaryData* data) override;

  private:
    bool Step(CDictionaryData* data, bool forward);
    void TakeFailure(CDictionaryData* data);

    CIsamPosition position_;
    T_DICT_ISAM* owner_;
};

}  // namespace MTBase
