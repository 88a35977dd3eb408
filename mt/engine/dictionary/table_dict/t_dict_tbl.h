// T_DICT_TBL: the dictionary back end that can be read and written, over
// the keyed table (table_ct.h); T_INDEX_TBL: its cursor in key order.
//
// Files of a dictionary with base path B (B without extension):
//   B.CDS                the superfile, holding the members
//   B.CDD, B.CDI         the entry table (records and keys)
//   N.CID, N.CII         the inflected-form table, N the file-name part of B
//   B.CJS (.CJD, .CJI)   the journal, for a journaled dictionary, made by
//                        its first entry
//   B.frq                optional frequent words, one a line, kept in memory
// Outside a superfile the entry table is the plain pair B.CDD/B.CDI and
// the inflected-form table the plain pair B.CID/B.CII.
//
// Header properties of the entry table: 66000 "version" (required; written
// at creation as kVersionText; chooses the record layout), 66001 "journal"
// ("1": journaled), 66002 "abbr" (the abbreviations, '|'-joined), 66003
// "desc" (the description given to the constructor by default), 66004
// "forms" ("form": the inflected-form table is keyed by form). A store
// without "version" is not opened: it reads empty and is never created
// over.
//
// Inflected forms: the record of a form key lists the keys of the
// headwords it belongs to, with the form's number and codes, as in the
// ISAM inflection file; the forms an edit names are the forms' keys, and
// they are filed under the edited headword's key. A dictionary without
// "forms" = "form" was written when the records were keyed by headword:
// opened for writing, its records are turned around (CInflFormTable::
// TurnRecords, which marks the inflected-form table in the same store
// transaction) and the property set; read-only, it is read as it is.
//
// Keys: a headword folded for the source language, then upper-cased; the
// table keeps its first 40 bytes, so longer headwords share a key. The
// operations that take a key (LookupWord, Lookup, LookupLongestPrefix,
// HasEntry, RemoveEntry, the cursor) take it in that form; the others build
// it from the word they receive.
//
// Modes of the constructor: 0 open, else the same file name in the base
// directory (location kind 0); 1 open; 2 open when present, else stay
// closed without error until the first write creates it; 3 create (status
// 37 when the dictionary exists, and nothing changes).
//
// Status: the T_DICT protocol; 2 past the last entry, 3 not found or no
// data, 4 before the first entry, 15 no table object, 25 files missing, 26
// an entry edit while another process writes the dictionary, 37 create
// over an existing dictionary; the keyed table's codes otherwise
// (table_ct.h: 35 a record held by another owner, 43/47 read-only).
//
// A dictionary opened while another process wrote it is read-only; each
// entry edit opens it afresh, so edits work again once that process has
// closed it.
//
// Record locks: GetEntriesForUpdate keeps the entry locked when it has
// lines of the word; UpdateEntries writes and keeps it locked; AddEntries,
// ReplaceEntries and DeleteEntries write and release it; ReleaseEntry
// releases it. Another dictionary object on the same file meanwhile gets 35
// from its edits.
//
// Frequent-word cache: the entries of the B.frq words, read at
// construction; LookupWord answers them from memory, without inflection
// forms, as lines of their own that the caller may change. A key this dictionary writes or deletes
// leaves the cache; other processes' changes to cached keys stay unseen.
//
// A journal that cannot be opened or cannot record is logged and the write
// goes on. One thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "mt/engine/dictionary/entries/struct_big_synt_vantrel.h"
#include "mt/engine/dictionary/t_dict.h"
#include "mt/engine/dictionary/table/table_ct.h"
#include "mt/engine/dictionary/table_dict/dict_journal.h"
#include "mt/engine/dictionary/table_dict/infl_form_table.h"

namespace MTBase {

class T_DICT_TBL : public T_DICT {
  public:
    static constexpr int32_t kPropertyVersion = 66000;
    static constexpr int32_t kPropertyJournal = 66001;
    static constexpr int32_t kPropertyAbbreviations = 66002;
    static constexpr int32_t kPropertyDescription = 66003;
    static constexpr int32_t kPropertyFormKeys = CInflFormTable::kPropertyFormKeys;
    static constexpr const char* kFormKeysText = CInflFormTable::kFormKeysText;
    static constexpr const char* kVersionText = "Vantrel Dictionary Ver. CT1.02";

    enum Mode : int32_t { kOpenOrBase = 0, kOpen = 1, kOpenIfPresent = 2, kCreate = 3 };

    T_DICT_TBL(int32_t sourceLanguage, int32_t targetLanguage, const CStrDyn& path, int32_t mode,
               const CStrDyn& description);
    ~T_DICT_TBL() override;

    bool IsWritable() override;
    int32_t CountEntries(bool keysOnly) override;
    // Frequent words from memory; otherwise the stored entry.
    bool LookupWord(CStrDyn key, CDictionaryData* data) override;
    bool Lookup(CStrDyn key, CDictionaryData* data) override;
    bool LookupLongestPrefix(CStrDyn text, int32_t& matchedLength, CDictionaryData* data) override;
    bool HasEntry(const CStrDyn& key) override;
    bool StepEntry(int32_t direction, uint8_t wantedPos, CDictionaryData* data) override;
    bool LookupInflections(const CStrDyn& word, CInflFormList& forms) override;
    bool HasInflectionTable() override;
    // Writes data as the entry of its key (a new entry, or in place of the
    // stored one), creating a missing dictionary.
    bool StoreEntry(CDictionaryData* data) override;
    // False with status 3 when the key is not stored.
    bool RemoveEntry(const CStrDyn& key) override;
    T_INDEX* NewIndex() override;
    int32_t GetEntryCount() override;
    CStrDyn GetKeyAtPosition(int32_t position) override;
    CDictInfo GetInfo() override;
    bool CollectInfo(MTBase::CArrayDyn<CDictInfo>& infos) override;
    bool HasHeadword(int32_t member, CStrDyn word) override;
    CDictEntryList GetEntries(int32_t member, CStrDyn word) override;
    CDictEntryList GetEntriesForUpdate(int32_t member, CStrDyn word) override;
    int32_t AddEntries(int32_t member, CStrDyn word, CDictEntryList* entries,
                       CInflFormList* forms) override;
    int32_t UpdateEntries(int32_t member, CStrDyn word, CDictEntryList* entries,
                          CInflFormList* newForms, CInflFormList* oldForms) override;
    int32_t ReplaceEntries(int32_t member, CStrDyn word, CDictEntryList* entries,
                           CInflFormList* newForms, CInflFormList* oldForms) override;
    int32_t DeleteEntries(int32_t member, CStrDyn word, CInflFormList* oldForms) override;
    int32_t ReleaseEntry(int32_t member, CStrDyn word) override;
    CStrDyn GetNextHeadword(int32_t member, CStrDyn word) override;
    CStrDyn GetPrevHeadword(int32_t member, CStrDyn word) override;
    CStrDyn GetNextEntryWord(CStrDyn word) override;
    CStrDyn GetPrevEntryWord(CStrDyn word) override;
    bool IsKnownWordForm(CStrDyn word, uint8_t& kind) override;
    CStrDyn GetNearestWordForm(CStrDyn word, uint8_t& kind) override;
    CStrDyn GetNextWordForm(CStrDyn word, uint8_t& kind) override;
    CStrDyn GetPrevWordForm(CStrDyn word, uint8_t& kind) override;

    // Cursor operations.
    bool NextInflectedForm(const CStrDyn& form, CStrDyn& next);
    // The entry after (before) the current one; entries without lines are
    // passed over. False at the end (status 0) or on a failure.
    bool ReadNextEntry(CDictionaryData* data);
    bool ReadPrevEntry(CDictionaryData* data);
    // Positions at the greatest key not above key, else the least above,
    // and reads that entry.
    bool SeekNear(const CStrDyn& key, CDictionaryData* data);
    // The record last read into data.
    bool DecodeCurrent(CDictionaryData* data);
    // Reads the entry of data's first headword key with its record lock.
    bool ReadAndLock(CDictionaryData* data);
    void UnlockCurrent();

    bool IsOpen() const { return table_ != nullptr && table_->IsOpen(); }
    const CStrDyn& GetBasePath() const { return basePath_; }
    CStrDyn GetProperty(int32_t id) const;
    bool IsJournaled() const;

  private:
    bool Open(const CStrDyn& path);
    CTableProperties Properties() const;
    bool CreateStore();
    // Builds the inflected-form table beside the entry table.
    void OpenInflections(bool mayCreate);
    bool EnsureOpenForWrite();
    // A table opened read-only because another process wrote it is opened
    // afresh: read-write once that process has closed it. False, with
    // status 26, while the other process still writes it.
    bool ClaimWriteAccess();
    // Turns the records of a form table keyed by headword around and marks
    // the table as keyed by form; a dictionary that cannot be written is
    // left alone. A failure is logged.
    void KeyFormsByForm();
    void LoadFrequentWords();
    CStrDyn Key(const CStrDyn& word) const;
    // Runs op under the entry table's lock; the table status op left (or
    // the lock's refusal), cleared in the table. The store's read snapshot
    // is dropped afterwards unless keepSnapshot (a walk goes on in it).
    template <typename Op>
    int32_t UnderLock(Op op, bool keepSnapshot = false);
    // The table's status moved into the dictionary's (0 stays 0).
    int32_t MoveTableStatus();
    // The stored entry of key into data, with its record lock when lock is
    // set; not found is no error.
    bool ReadEntry(const CStrDyn& key, CDictionaryData* data, bool lock);
    bool Step(int direction, CDictionaryData* data);
    void JournalPrevious(const CStrDyn& key);
    void JournalEntry(const CDictionaryDataFull& entry);
    void WriteAbbreviations();
    // Adds or removes the headword key in the records of the forms, one
    // group of equal form texts at a time.
    void ChangeForms(const CStrDyn& key, const CInflFormList* forms, bool add);
    enum class Edit { kAdd, kUpdate, kReplace, kDelete };
    int32_t EditEntries(Edit edit, const CStrDyn& word, CDictEntryList* entries,
                        CInflFormList* newForms, CInflFormList* oldForms);
    CStrDyn NeighbourHeadword(const CStrDyn& word, int direction);
    // The neighbouring key of either table: direction 1 next, -1 previous.
    CStrDyn NeighbourForm(const CStrDyn& word, int direction, uint8_t& kind);

    CStructBigSyntVantrel codec_;
    std::unique_ptr<CTableCT> table_;
    std::unique_ptr<CInflFormTable> inflections_;
    std::unique_ptr<CDictJournal> journal_;
    CStrDyn basePath_;
    CStrDyn description_;
    std::vector<CDictionaryDataFull> cacheEntries_;
    std::unordered_map<std::string, uint32_t> cacheIndex_;
};

class T_INDEX_TBL : public T_INDEX {
  public:
    // Status 1 without a dictionary.
    explicit T_INDEX_TBL(T_DICT_TBL* owner);
    ~T_INDEX_TBL() override;

    bool SeekAtOrAfter(CDictionaryData* data, CStrDyn key) override;
    bool ReadNext(CDictionaryData* data) override;
    bool ReadPrev(CDictionaryData* data) override;
    bool ReadCurrent(CDictionaryData* data) override;
    // Reads the current entry again with its record lock.
    bool Refresh(CDictionaryData* data) override;
    void ReleaseCurrent() override;
    // 2: a table dictionary.
    int32_t GetOrigin() override;

  private:
    T_DICT_TBL* owner_;
};

}  // namespace MTBase
