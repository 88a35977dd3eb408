/*
 * Answers dictionary queries from a pair of indexed files and refuses edits. A word is turned into
 * a key, the reader finds the key and decodes its record into the shared codec, and ReceiveEntry
 * copies the lines out to the caller. That copy must follow the read directly, since the next read
 * replaces the codec's content. After calls on the dictionary file its status is moved into the
 * dictionary's own, while the inflection file's status is dropped. The index class walks the same
 * reader but keeps its own position.
 */
#include "mt/engine/dictionary/isam/t_dict_isam.h"

#include "mt/engine/dictionary/entries/entry_lines.h"

#include "mt/engine/dictionary/entries/line_words.h"
#include "mt/engine/dictionary/language/language_table.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"

namespace MTBase {

namespace {

constexpr int32_t kStatusNoData = 3;

bool Same(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, MTBase::kStrDynExact) == MTBase::kStrDynEqual;
}

}  // namespace

T_DICT_ISAM::T_DICT_ISAM(int32_t sourceLanguage, int32_t targetLanguage, const CStrDyn& path)
    : T_DICT(sourceLanguage, targetLanguage), recordCodec_(sourceLanguage, targetLanguage) {
    writable_ = 0;
    enabled_ = 1;
    const CStrDyn d6 = MTBase::MTFileGetKindDir6();
    const CStrDyn d7 = MTBase::MTFileGetKindDir7();
    CStrDyn dir = path.GetDirPart();
    dir.EnsureTrailingBackslash();
    // Set only when the path lies exactly in d7 and d7 differs from d6; if the two are one
    // directory the flag stays 0.
    locationFlag_ = !Same(d7, d6) && Same(dir, d7) ? 1 : 0;
    dictionaryFile_ =
        std::make_unique<CIsamDataBase>(path.WithExtension("IDD"), &recordCodec_, true);
    inflectionFile_ =
        std::make_unique<CIsamInflFormTable>(path.WithExtension("IID"), sourceLanguage);
    // The version comes from the opened file and selects the record layout, so this must precede
    // the first read of an entry.
    recordCodec_.SetVersion(dictionaryFile_->GetVersion());
    TakeFileStatus();
    if (!HasError()) abbreviations_.AddList(dictionaryFile_->GetAbbreviations());
    path_ = path;
}

// The reader was given a pointer to recordCodec_, so it has to go before the codec does.
T_DICT_ISAM::~T_DICT_ISAM() {
    dictionaryFile_.reset();
    inflectionFile_.reset();
}

// A zero status leaves the dictionary's own as it is, so a later successful call within one
// operation does not hide an earlier error.
void T_DICT_ISAM::TakeFileStatus() {
    const int32_t status = dictionaryFile_->state;
    dictionaryFile_->state = 0;
    if (status != 0) SetStatus(status);
}

void T_DICT_ISAM::ReceiveEntry(CDictionaryData* data) {
    CDictionaryDataFull entry;
    recordCodec_.GetData(&entry);
    data->RemoveAllLines();
    for (uint32_t i = 0; i < entry.GetLineCount(); ++i) data->AddLine(entry.GetLineRef(i));
}

CStrDyn T_DICT_ISAM::Key(const CStrDyn& word) const {
    return DictionaryKey(sourceLanguage_, word);
}

// Walks the keys from the empty key, which stands before the first, until NextKey returns an empty
// one. With keysOnly it counts keys; otherwise it counts distinct lines over all entries, so a
// repeated line counts once. After an error the result is the count so far.
int32_t T_DICT_ISAM::CountEntries(bool keysOnly) {
    status_ = 0;
    int32_t count = 0;
    CDictionaryDataFull data(1, sourceLanguage_, targetLanguage_);
    CDistinctLineCounter lines;
    for (CStrDyn key = dictionaryFile_->NextKey(CStrDyn()); key.GetLength() != 0;
         key = dictionaryFile_->NextKey(key)) {
        if (keysOnly) {
            ++count;
            continue;
        }
        // Without an error, false means an entry that gave no lines; it is skipped and the walk
        // goes on.
        if (!Lookup(key, &data)) {
            if (HasError()) break;
            continue;
        }
        for (uint32_t i = 0; i < data.GetLineCount(); ++i) lines.Add(data.GetLineRef(i));
    }
    if (!keysOnly) count = lines.GetCount();
    // Picks up a failure of NextKey, which ends the loop just as the last key does.
    if (!HasError()) TakeFileStatus();
    return count;
}

bool T_DICT_ISAM::Lookup(CStrDyn key, CDictionaryData* data) {
    status_ = 0;
    if (data == nullptr) {
        SetStatus(kStatusNoData);
        return false;
    }
    const bool read = dictionaryFile_->ReadEntry(key);
    TakeFileStatus();
    if (HasError() || !read) return false;
    ReceiveEntry(data);
    return data->GetLineCount() != 0;
}

bool T_DICT_ISAM::LookupLongestPrefix(CStrDyn text, int32_t& matchedLength, CDictionaryData* data) {
    status_ = 0;
    if (data == nullptr) {
        SetStatus(kStatusNoData);
        return false;
    }
    const bool read = dictionaryFile_->FindLongestPrefix(text, &matchedLength);
    TakeFileStatus();
    if (HasError() || !read) return false;
    ReceiveEntry(data);
    return data->GetLineCount() != 0;
}

bool T_DICT_ISAM::HasEntry(const CStrDyn& key) {
    status_ = 0;
    const bool found = dictionaryFile_->Find(Key(key));
    TakeFileStatus();
    return found;
}

// Starts from data's lookup key or, if that is empty, its first headword, and fails when that key
// is not in the file. A direction of 0 steps backwards. With a wantedPos other than 0, entries are
// passed over until the first line has that part of speech; if none does, data is left holding the
// last entry passed over.
bool T_DICT_ISAM::StepEntry(int32_t direction, uint8_t wantedPos, CDictionaryData* data) {
    status_ = 0;
    if (data == nullptr) return false;
    CStrDyn start = data->GetLookupKey();
    if (start.GetLength() == 0) start = data->GetLineHeadword(0);
    const bool found = dictionaryFile_->Find(Key(start));
    TakeFileStatus();
    if (!found) return false;
    for (;;) {
        // The position is taken afresh from the reader each round, so the loop advances only
        // because Next and Prev also move the reader's cursor.
        CIsamPosition p;
        dictionaryFile_->GetCursor(&p);
        const bool moved = direction > 0 ? dictionaryFile_->Next(&p) : dictionaryFile_->Prev(&p);
        TakeFileStatus();
        if (!moved) return false;
        ReceiveEntry(data);
        if (wantedPos == 0 || data->GetLinePos(0, true) == wantedPos) break;
    }
    // Makes the next StepEntry call continue from the entry just found.
    data->SetLookupKey(data->GetLineHeadword(0));
    return true;
}

bool T_DICT_ISAM::LookupInflections(const CStrDyn& word, CInflFormList& forms) {
    // ReadForms overwrites its key with the stored one; the copy keeps the caller's word
    // unchanged.
    CStrDyn key = word;
    return inflectionFile_->ReadForms(key, forms);
}

bool T_DICT_ISAM::HasInflectionTable() {
    return inflectionFile_->GetFile().IsOpen() && inflectionFile_->GetFile().GetEntryCount() != 0;
}

T_INDEX* T_DICT_ISAM::NewIndex() {
    auto* index = new T_INDEX_ISAM(this);
    if (index->status != 0) {
        delete index;
        return nullptr;
    }
    return index;
}

CAbbreviation* T_DICT_ISAM::GetAbbreviations() {
    return &abbreviations_;
}

int32_t T_DICT_ISAM::GetEntryCount() {
    return static_cast<int32_t>(dictionaryFile_->GetEntryCount());
}

// Follows the reader's shared cursor, so a lookup in between changes the answer.
int32_t T_DICT_ISAM::GetCurrentPosition() {
    CIsamPosition p;
    dictionaryFile_->GetCursor(&p);
    return static_cast<int32_t>(dictionaryFile_->Ordinal(p));
}

CStrDyn T_DICT_ISAM::GetKeyAtPosition(int32_t position) {
    status_ = 0;
    // Must come before the cast, which would turn -1 into 4294967295.
    if (position < 0) return CStrDyn();
    CStrDyn key = dictionaryFile_->KeyAt(static_cast<uint32_t>(position));
    TakeFileStatus();
    return key;
}

T_DICT::CDictInfo T_DICT_ISAM::GetInfo() {
    const CStrDyn name = path_.GetFileNamePart();
    return CDictInfo(name.Mid(2, name.GetLength()), dictionaryFile_->GetDescription(),
                     MTBase::LanguageCodeToLangId(sourceLanguage_),
                     MTBase::LanguageCodeToLangId(targetLanguage_), 0, 0, locationFlag_, enabled_);
}

bool T_DICT_ISAM::CollectInfo(MTBase::CArrayDyn<CDictInfo>& infos) {
    infos.Add(GetInfo());
    return true;
}

bool T_DICT_ISAM::HasHeadword(int32_t, CStrDyn word) {
    CDictionaryDataFull data(1, sourceLanguage_, targetLanguage_);
    if (!LookupWord(Key(word), &data)) return false;
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
        // Words that differ only in case share a key: "Bank" and "BANK" both give BANK. Only an
        // exact match with a stored headword counts.
        if (Same(data.GetLineHeadword(i), word)) return true;
    }
    return false;
}

T_DICT::CDictEntryList T_DICT_ISAM::GetEntries(int32_t, CStrDyn word) {
    CDictionaryDataFull data(1, sourceLanguage_, targetLanguage_);
    LookupWord(Key(word), &data);
    return EntriesOfWord(data, word, sourceLanguage_, targetLanguage_);
}

T_DICT::CDictEntryList T_DICT_ISAM::GetEntriesForUpdate(int32_t member, CStrDyn word) {
    return GetEntries(member, word);
}

int32_t T_DICT_ISAM::AddEntries(int32_t, CStrDyn, CDictEntryList*, CInflFormList*) {
    return kStatusReadOnly;
}

int32_t T_DICT_ISAM::UpdateEntries(int32_t, CStrDyn, CDictEntryList*, CInflFormList*,
                                   CInflFormList*) {
    return kStatusReadOnly;
}

int32_t T_DICT_ISAM::ReplaceEntries(int32_t, CStrDyn, CDictEntryList*, CInflFormList*,
                                    CInflFormList*) {
    return kStatusReadOnly;
}

int32_t T_DICT_ISAM::DeleteEntries(int32_t, CStrDyn, CInflFormList*) {
    return kStatusReadOnly;
}

// GetEntriesForUpdate is a plain read that holds nothing, so there is nothing to give back.
int32_t T_DICT_ISAM::ReleaseEntry(int32_t, CStrDyn) {
    return 0;
}

// An empty result covers both the end of the file and a failed read; data is then left as it was.
CStrDyn T_DICT_ISAM::AdjacentEntry(const CStrDyn& word, int32_t direction, CDictionaryData* data) {
    const CStrDyn key = Key(word);
    CStrDyn k = direction < 1 ? dictionaryFile_->PrevKey(key) : dictionaryFile_->NextKey(key);
    TakeFileStatus();
    if (k.GetLength() == 0) return k;
    const bool read = dictionaryFile_->ReadEntry(k);
    TakeFileStatus();
    if (!read) return CStrDyn();
    ReceiveEntry(data);
    return k;
}

// One key can hold several headwords, so the neighbour is sought first among the lines at the
// word's own key, and only then in the adjacent entry.
CStrDyn T_DICT_ISAM::NeighbourHeadword(const CStrDyn& word, int direction) {
    status_ = 0;
    CDictionaryDataFull data(1, sourceLanguage_, targetLanguage_);
    // Captures data by reference, so the second call works on the adjacent entry's lines.
    auto lineWord = [&]() {
        return direction > 0 ? NextLineWord(word, data) : PrevLineWord(word, data);
    };
    Lookup(Key(word), &data);
    CStrDyn w = lineWord();
    if (w.GetLength() != 0) return w;
    data.RemoveAllLines();
    if (AdjacentEntry(word, direction, &data).GetLength() == 0) return CStrDyn();
    return lineWord();
}

CStrDyn T_DICT_ISAM::GetNextHeadword(int32_t, CStrDyn word) {
    return NeighbourHeadword(word, 1);
}

CStrDyn T_DICT_ISAM::GetPrevHeadword(int32_t, CStrDyn word) {
    return NeighbourHeadword(word, -1);
}

CStrDyn T_DICT_ISAM::GetNextEntryWord(CStrDyn word) {
    return GetNextHeadword(0, word);
}

CStrDyn T_DICT_ISAM::GetPrevEntryWord(CStrDyn word) {
    return GetPrevHeadword(0, word);
}

// The dictionary file is asked first, so a word in both files gets kind 1. When neither has it,
// kind is not set.
bool T_DICT_ISAM::IsKnownWordForm(CStrDyn word, uint8_t& kind) {
    status_ = 0;
    const CStrDyn key = Key(word);
    const bool inDictionary = dictionaryFile_->Find(key);
    TakeFileStatus();
    if (inDictionary) {
        kind = 1;
        return true;
    }
    CIsamDataBase& forms = inflectionFile_->GetFile();
    const bool inForms = forms.IsOpen() && forms.Find(key);
    forms.state = 0;
    if (!inForms) return false;
    kind = 0;
    return true;
}

// Takes the neighbour from each file and returns the nearer one. Going forward from BANK with BAR
// in the dictionary and BANKS among the forms, BANKS is less and wins with kind 0; going backward
// the greater wins. Equal keys count as the dictionary's, kind 1. If neither file has a neighbour,
// the result is empty and kind is 0.
CStrDyn T_DICT_ISAM::NeighbourForm(const CStrDyn& word, int direction, uint8_t& kind) {
    status_ = 0;
    const CStrDyn key = Key(word);
    const CStrDyn a = direction > 0 ? dictionaryFile_->NextKey(key) : dictionaryFile_->PrevKey(key);
    TakeFileStatus();
    CIsamDataBase& forms = inflectionFile_->GetFile();
    CStrDyn b;
    if (forms.IsOpen()) b = direction > 0 ? forms.NextKey(key) : forms.PrevKey(key);
    forms.state = 0;
    if (a.GetLength() != 0 && b.GetLength() != 0) {
        const int32_t order = b.Compare(a, MTBase::kStrDynExact);
        const bool takeForm =
            direction > 0 ? order == MTBase::kStrDynLess : order == MTBase::kStrDynGreater;
        kind = takeForm ? 0 : 1;
        return takeForm ? b : a;
    }
    if (a.GetLength() != 0) {
        kind = 1;
        return a;
    }
    kind = 0;
    return b;
}

CStrDyn T_DICT_ISAM::GetNearestWordForm(CStrDyn word, uint8_t& kind) {
    CStrDyn previous = GetPrevWordForm(word, kind);
    if (previous.GetLength() != 0) return previous;
    return GetNextWordForm(word, kind);
}

CStrDyn T_DICT_ISAM::GetNextWordForm(CStrDyn word, uint8_t& kind) {
    return NeighbourForm(word, 1, kind);
}

CStrDyn T_DICT_ISAM::GetPrevWordForm(CStrDyn word, uint8_t& kind) {
    return NeighbourForm(word, -1, kind);
}

T_INDEX_ISAM::T_INDEX_ISAM(T_DICT_ISAM* owner) : owner_(owner) {
    if (owner == nullptr) {
        status = 1;
        return;
    }
    owner->GetDictionaryFile().GetCursor(&position_);
}

T_INDEX_ISAM::~T_INDEX_ISAM() = default;

// The dictionary's error goes first, then data's own; whichever is taken is also cleared at its
// source. With neither set, status is unchanged, which is how a plain end of the file differs from
// a failure.
void T_INDEX_ISAM::TakeFailure(CDictionaryData* data) {
    if (owner_->HasError()) {
        status = owner_->TakeStatus();
    } else if (data->state != 0) {
        status = data->state;
        data->state = 0;
    }
}

// Lookup may land on a neighbouring key, and the position is copied from the reader afterwards, so
// stepping continues from the entry actually read. On failure the old position stays.
bool T_INDEX_ISAM::SeekAtOrAfter(CDictionaryData* data, CStrDyn key) {
    if (data == nullptr) {
        status = 3;
        return false;
    }
    if (owner_->Lookup(key, data)) {
        owner_->GetDictionaryFile().GetCursor(&position_);
        return true;
    }
    TakeFailure(data);
    return false;
}

// Steps from position_ and not from the reader's cursor, so lookups made between two steps do not
// shift this index.
bool T_INDEX_ISAM::Step(CDictionaryData* data, bool forward) {
    if (data == nullptr) {
        status = 3;
        return false;
    }
    CIsamDataBase& file = owner_->GetDictionaryFile();
    const bool moved = forward ? file.Next(&position_) : file.Prev(&position_);
    // Has to run before TakeFailure, which looks for the error in the dictionary and not in the
    // file.
    owner_->TakeFileStatus();
    if (moved) {
        owner_->ReceiveEntry(data);
        return true;
    }
    TakeFailure(data);
    return false;
}

bool T_INDEX_ISAM::ReadNext(CDictionaryData* data) {
    return Step(data, true);
}

bool T_INDEX_ISAM::ReadPrev(CDictionaryData* data) {
    return Step(data, false);
}

// Reads the record again through GoTo, since the codec may hold another entry by now. The lines
// are removed first, so a failed read does not leave old ones behind.
bool T_INDEX_ISAM::ReadCurrent(CDictionaryData* data) {
    if (data == nullptr) return false;
    data->RemoveAllLines();
    const bool read = owner_->GetDictionaryFile().GoTo(position_);
    owner_->TakeFileStatus();
    if (read) {
        owner_->ReceiveEntry(data);
        return true;
    }
    status = owner_->TakeStatus();
    return false;
}

}  // namespace MTBase
