/*
 * Supplies the default behaviour of the dictionary interface and its cursor. Most defaults are
 * inert answers (false, 0, null or empty) that a back end overrides for what it supports. The real
 * logic lies in LookupWord, GetNearestWordForm and SeekExact, which build exact or fallback
 * answers from the virtual operations of the back end. The status is one shared field: operations
 * store a failure there and it stays until it is taken or overwritten.
 */
#include "mt/engine/dictionary/t_dict.h"

namespace MTBase {

namespace {

constexpr int32_t kStatusNoData = 3;

// Key equality is an exact comparison, because keys are already folded and upper-cased.
bool SameKey(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, MTBase::kStrDynExact) == MTBase::kStrDynEqual;
}

}  // namespace

T_DICT::T_DICT(int32_t sourceLanguage, int32_t targetLanguage)
    : sourceLanguage_(sourceLanguage),
      targetLanguage_(targetLanguage),
      abbreviations_(sourceLanguage) {}

T_DICT::~T_DICT() = default;

void T_DICT::SetStatus(int32_t status) {
    status_ = status;
}

bool T_DICT::HasError() {
    return status_ != 0;
}

// Taking the status also clears it, so a failure is handed over once; GetStatus leaves it in
// place.
int32_t T_DICT::TakeStatus() {
    int32_t status = status_;
    status_ = 0;
    return status;
}

int32_t T_DICT::GetStatus() {
    return status_;
}

bool T_DICT::IsWritable() {
    return writable_ != 0;
}

bool T_DICT::IsSpecialMemberWritable() {
    return true;
}

bool T_DICT::LookupWord(CStrDyn key, CDictionaryData* data) {
    if (data == nullptr) {
        status_ = kStatusNoData;
        return false;
    }
    // Emptied before the first test that can fail, so a missing key does not leave the lines of an
    // earlier lookup.
    data->RemoveAllLines();
    data->SetLookupKey(key);
    // Lookup settles for a neighbouring entry, so a missing key has to be stopped here.
    if (!HasEntry(key)) return false;
    if (!Lookup(key, data)) return false;
    // The entry's first headword must lead back to the key: an entry under "HOUSES" that starts
    // with "dwelling" gives false.
    return SameKey(data->GetFirstHeadwordKey(), key);
}

bool T_DICT::LookupInflections(const CStrDyn&, CInflFormList&) {
    return false;
}

bool T_DICT::HasInflectionTable() {
    return false;
}

bool T_DICT::SetOrder(const COrderList&) {
    return true;
}

T_DICT* T_DICT::GetGeneralMember() {
    return nullptr;
}

T_DICT* T_DICT::GetSpecialMember() {
    return nullptr;
}

void T_DICT::NotifySpecialMember() {}

void T_DICT::OnNotify() {}

bool T_DICT::ReservedFalse1() {
    return false;
}

void T_DICT::ReservedNoop() {}

bool T_DICT::StoreEntry(CDictionaryData*) {
    return false;
}

bool T_DICT::RemoveEntry(const CStrDyn&) {
    return false;
}

bool T_DICT::ReservedFalse2() {
    return false;
}

bool T_DICT::ReservedTrue() {
    return true;
}

int32_t T_DICT::ReservedZero() {
    return 0;
}

// A back end without a cursor keeps this default, so callers must check for null.
T_INDEX* T_DICT::NewIndex() {
    return nullptr;
}

CAbbreviation* T_DICT::GetAbbreviations() {
    return &abbreviations_;
}

int32_t T_DICT::GetEntryCount() {
    return entryCount_;
}

int32_t T_DICT::GetCurrentPosition() {
    return 0;
}

CStrDyn T_DICT::GetKeyAtPosition(int32_t) {
    return CStrDyn();
}

int32_t T_DICT::GetMemberCount() {
    return 0;
}

// -1 can never be a valid index, whereas 0 would name the first member.
int32_t T_DICT::FindMember(CStrDyn) {
    return -1;
}

CStrDyn T_DICT::GetMemberName(int32_t) {
    return CStrDyn();
}

T_DICT::CDictInfo T_DICT::GetInfo() {
    return CDictInfo();
}

bool T_DICT::CollectInfo(MTBase::CArrayDyn<CDictInfo>&) {
    return false;
}

bool T_DICT::HasHeadword(int32_t, CStrDyn) {
    return false;
}

T_DICT::CDictEntryList T_DICT::GetEntries(int32_t, CStrDyn) {
    return CDictEntryList();
}

T_DICT::CDictEntryList T_DICT::GetEntriesForUpdate(int32_t, CStrDyn) {
    return CDictEntryList();
}

// This default and the four changing operations after it store nothing yet return 0, the success
// value. A back end that refuses changes must override them to return kStatusReadOnly.
int32_t T_DICT::AddEntries(int32_t, CStrDyn, CDictEntryList*, CInflFormList*) {
    return 0;
}

int32_t T_DICT::UpdateEntries(int32_t, CStrDyn, CDictEntryList*, CInflFormList*, CInflFormList*) {
    return 0;
}

int32_t T_DICT::ReplaceEntries(int32_t, CStrDyn, CDictEntryList*, CInflFormList*, CInflFormList*) {
    return 0;
}

int32_t T_DICT::DeleteEntries(int32_t, CStrDyn, CInflFormList*) {
    return 0;
}

int32_t T_DICT::ReleaseEntry(int32_t, CStrDyn) {
    return 0;
}

CStrDyn T_DICT::GetNextHeadword(int32_t, CStrDyn) {
    return CStrDyn();
}

CStrDyn T_DICT::GetPrevHeadword(int32_t, CStrDyn) {
    return CStrDyn();
}

CStrDyn T_DICT::GetNextEntryWord(CStrDyn) {
    return CStrDyn();
}

CStrDyn T_DICT::GetPrevEntryWord(CStrDyn) {
    return CStrDyn();
}

// kind is left untouched, so it means nothing to the caller after false.
bool T_DICT::IsKnownWordForm(CStrDyn, uint8_t&) {
    return false;
}

// All three steps write to the same kind, so it describes the last one asked. An empty text means
// no form was found, which is why the length of the previous form decides whether the next is
// tried.
CStrDyn T_DICT::GetNearestWordForm(CStrDyn word, uint8_t& kind) {
    if (IsKnownWordForm(word, kind)) return word;
    CStrDyn previous = GetPrevWordForm(word, kind);
    if (previous.GetLength() != 0) return previous;
    return GetNextWordForm(word, kind);
}

CStrDyn T_DICT::GetNextWordForm(CStrDyn, uint8_t&) {
    return CStrDyn();
}

CStrDyn T_DICT::GetPrevWordForm(CStrDyn, uint8_t&) {
    return CStrDyn();
}

T_INDEX::~T_INDEX() = default;

bool T_INDEX::SeekExact(CDictionaryData* data, CStrDyn key) {
    if (data == nullptr) return false;
    if (!SeekAtOrAfter(data, key)) return false;
    if (SameKey(data->GetFirstHeadwordKey(), key)) return true;
    // The seek may have read a neighbour, such as "D" for "C". Its lines are dropped so that they
    // are not taken for the wanted entry; the cursor itself is not moved back.
    data->RemoveAllLines();
    return false;
}

bool T_INDEX::NextEditableEntry(CDictionaryData* data) {
    return ReadNext(data);
}

bool T_INDEX::PrevEditableEntry(CDictionaryData* data) {
    return ReadPrev(data);
}

// Answers true without reading anything, so data keeps the lines it had.
bool T_INDEX::Refresh(CDictionaryData*) {
    return true;
}

void T_INDEX::ReleaseCurrent() {}

int32_t T_INDEX::GetOrigin() {
    return 0;
}

}  // namespace MTBase
