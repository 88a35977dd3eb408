/*
 * Presents an array of member dictionaries as a single dictionary. Searches walk positions, which
 * PositionCount and MemberAt turn into member indexes and a searched flag, either from the set
 * order or from the members' enabled bytes. Lookups that return entries gather each member's
 * answer in a scratch CDictionaryData, stamp it and merge it into the caller's. Entry changes go
 * to one member by index and, on success, rebuild the shared abbreviations. Removing a member
 * shifts the later indexes, so indexes and line stamps obtained before may no longer fit. The
 * cursor made here yields no entries.
 */
#include "mt/engine/dictionary/dict_list/t_dict_list.h"

#include <new>

namespace MTBase {

namespace {

constexpr int32_t kStatusNoData = 3;

bool SameText(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynEqual;
}

// Stamps every line of data with the index of the member it came from.
void StampLines(CDictionaryData& data, int32_t member) {
    for (uint32_t i = 0; i < data.GetLineCount(); ++i) data.GetLineRef(i).SetIndex(member);
}

// Counts equal leading characters with no case folding: "walking" and "walker" share 4. It stops
// at the end of the shorter text, so an empty text gives 0.
uint32_t CommonPrefix(const CStrDyn& a, const CStrDyn& b) {
    uint32_t n = 0;
    while (n < a.GetLength() && n < b.GetLength() && a.GetText()[n] == b.GetText()[n]) ++n;
    return n;
}

}  // namespace

T_DICT_LIST::T_DICT_LIST(int32_t sourceLanguage, int32_t targetLanguage)
    : T_DICT(sourceLanguage, targetLanguage) {}

T_DICT_LIST::~T_DICT_LIST() {
    // Walks the whole array, not just the used slots, so unused slots must be null. The special
    // member is left alone because the list does not own it.
    for (T_DICT*& member : members_) {
        delete member;
        member = nullptr;
    }
}

bool T_DICT_LIST::AddMember(T_DICT* member, CStrDyn name, int32_t kind) {
    if (kind == kKindSpecial) {
        specialMember_ = member;
        if (member != nullptr) enabled_ = 0;
        return true;
    }
    // The null test must come before HasError, which is called through the pointer.
    if (memberCount_ >= kMaxMembers || member == nullptr || member->HasError()) return false;
    members_[memberCount_] = member;
    // FindMember compares with this shortened name, not with the name as it was passed in.
    memberNames_[memberCount_] = name.GetFileNamePart();
    memberKinds_[memberCount_] = kind;
    ++memberCount_;
    // Appended at once, whether or not the member is searched; a later rebuild keeps only the
    // searched members' abbreviations. While an order is set, the new member stays out of searches
    // until SetOrder names it.
    abbreviations_.AddList(member->GetAbbreviations()->ToText());
    return true;
}

// Index 0 is refused, so member 0, on which StepEntry depends, stays in place. Removing 1 out of 0
// to 3 moves 2 to 1 and 3 to 2, and slot 3 is cleared.
bool T_DICT_LIST::RemoveMember(int32_t index) {
    if (index <= 0 || index >= memberCount_) return false;
    delete members_[index];
    for (int32_t i = index; i + 1 < memberCount_; ++i) {
        members_[i] = members_[i + 1];
        memberNames_[i] = memberNames_[i + 1];
        memberKinds_[i] = memberKinds_[i + 1];
    }
    --memberCount_;
    // After the shift the last slot still holds a pointer that has moved down or been deleted. The
    // destructor visits all slots and would delete it a second time.
    members_[memberCount_] = nullptr;
    memberNames_[memberCount_] = CStrDyn();
    memberKinds_[memberCount_] = 0;
    // The order refers to members by index, and those indexes may now name other members.
    searchOrder_.RemoveAll();
    return true;
}

int32_t T_DICT_LIST::GetMemberKind(int32_t index) const {
    return InRange(index) ? memberKinds_[index] : -1;
}

// An empty order does not mean an empty search: positions are then the member indexes themselves.
int32_t T_DICT_LIST::PositionCount() const {
    return searchOrder_.GetSize() != 0 ? static_cast<int32_t>(searchOrder_.GetSize())
                                       : memberCount_;
}

// position must be below PositionCount. When searched comes back true the result is a valid member
// index, which is why callers test the flag before using it.
int32_t T_DICT_LIST::MemberAt(int32_t position, bool& searched) const {
    if (searchOrder_.GetSize() == 0) {
        searched = members_[position]->GetEnabled() != 0;
        return position;
    }
    const CIntPair& element = searchOrder_.GetAt(static_cast<uint32_t>(position));
    // Only the low byte counts: 1 means searched, while 0x100 has a low byte of 0 and means not
    // searched.
    searched = (element.second & 0xFF) != 0;
    // A member removed since the order was set is never searched.
    if (static_cast<uint32_t>(element.first) >= static_cast<uint32_t>(memberCount_)) {
        searched = false;
        return -1;
    }
    return element.first;
}

bool T_DICT_LIST::HasError() {
    bool error = status_ != 0;
    // HasError stands first in the expression so that each member is asked, even after an error
    // has been found.
    for (int32_t i = 0; i < memberCount_; ++i) error = members_[i]->HasError() || error;
    return error;
}

int32_t T_DICT_LIST::TakeStatus() {
    int32_t result = status_;
    for (int32_t i = 0; i < memberCount_; ++i) {
        // Each member's status is taken even when a result is already known, so one call empties
        // them all. With members at 0, 5 and 3 the answer is 5 and the 3 is dropped.
        const int32_t status = members_[i]->TakeStatus();
        if (result == 0) result = status;
    }
    status_ = 0;
    return result;
}

int32_t T_DICT_LIST::GetStatus() {
    if (status_ != 0) return status_;
    for (int32_t i = 0; i < memberCount_; ++i) {
        const int32_t status = members_[i]->GetStatus();
        if (status != 0) return status;
    }
    return 0;
}

// Goes by the members' enabled bytes alone; neither the search order nor the members' own
// IsWritable is consulted.
bool T_DICT_LIST::IsWritable() {
    for (int32_t i = 0; i < memberCount_; ++i) {
        if (members_[i]->GetEnabled() != 0) return true;
    }
    return false;
}

bool T_DICT_LIST::IsSpecialMemberWritable() {
    return specialMember_ != nullptr && specialMember_->IsWritable();
}

// The count is not a sum: it comes from the first searched member of the set order. With no order
// set the loop has nothing to visit and the answer is 0.
int32_t T_DICT_LIST::CountEntries(bool keysOnly) {
    for (uint32_t i = 0; i < searchOrder_.GetSize(); ++i) {
        const CIntPair& element = searchOrder_.GetAt(i);
        if ((element.second & 0xFF) != 0 && InRange(element.first)) {
            return members_[element.first]->CountEntries(keysOnly);
        }
    }
    return 0;
}

// Merges the answers of all searched members in search order. An error ends the lookup with false,
// though lines merged before it stay in data.
bool T_DICT_LIST::LookupWord(CStrDyn key, CDictionaryData* data) {
    if (data == nullptr) {
        status_ = kStatusNoData;
        return false;
    }
    CDictionaryData found(sourceLanguage_, targetLanguage_);
    data->RemoveAllLines();
    data->SetLookupKey(key);
    // The scratch object can fail to set itself up; its state is checked before a member writes
    // into it.
    if (found.state != 0) {
        status_ = kStatusNoData;
        return false;
    }
    bool any = false;
    for (int32_t p = 0; p < PositionCount(); ++p) {
        bool searched = false;
        const int32_t m = MemberAt(p, searched);
        if (m < 0) continue;
        T_DICT* member = members_[m];
        bool hit = false;
        if (searched) {
            hit = member->LookupWord(key, &found);
            StampLines(found, m);
            if (hit) {
                if (!data->MergeLinesFrom(found)) return false;
                any = true;
            }
        }
        // A miss may hide an error, so the member is asked, and its status moves up to the list.
        // hit is also false for a member that is not searched, so an error pending there ends the
        // lookup too.
        if (!hit && member->HasError()) {
            status_ = member->TakeStatus();
            return false;
        }
    }
    return any;
}

// Works in two passes: the first measures how well each member's answer fits the key, the second
// fetches the best ones again and merges them. For "walked", answers "walk" (4) and "wall" (3)
// leave only the first member's entry.
bool T_DICT_LIST::Lookup(CStrDyn key, CDictionaryData* data) {
    if (data == nullptr) {
        status_ = kStatusNoData;
        return false;
    }
    data->RemoveAllLines();
    CDictionaryData found(sourceLanguage_, targetLanguage_);
    if (found.state != 0) {
        status_ = kStatusNoData;
        return false;
    }
    const int32_t n = PositionCount();
    CArrayDyn<uint32_t> prefix;
    uint32_t longest = 0;
    for (int32_t p = 0; p < n; ++p) {
        bool searched = false;
        const int32_t m = MemberAt(p, searched);
        uint32_t common = 0;
        if (searched && members_[m]->Lookup(key, &found)) {
            StampLines(found, m);
            common = CommonPrefix(key, found.GetFirstHeadwordKey());
        }
        // A value is added for each position, 0 for those not searched or without an answer,
        // because the second pass reads the array by the same position.
        prefix.Add(common);
        if (common > longest) longest = common;
    }
    // Without a common prefix, the reference is the key of the first member
    // that found anything: the others' entries join only under that key.
    bool haveReference = false;
    CStrDyn reference;
    for (int32_t p = 0; p < n; ++p) {
        bool searched = false;
        const int32_t m = MemberAt(p, searched);
        if (!searched || (longest > 0 && prefix.GetAt(static_cast<uint32_t>(p)) != longest)) {
            continue;
        }
        // The lookup is repeated because found holds one answer at a time and the first pass has
        // overwritten the earlier ones.
        if (!members_[m]->Lookup(key, &found)) continue;
        StampLines(found, m);
        if (longest == 0) {
            if (!haveReference) {
                reference = found.GetFirstHeadwordKey();
                haveReference = true;
            } else if (!SameText(found.GetFirstHeadwordKey(), reference)) {
                // For a key sharing no first letter with the answers "y", "z" and "y", the first
                // sets the reference, "z" is dropped and the last is merged.
                continue;
            }
        }
        if (!data->MergeLinesFrom(found)) return false;
    }
    return data->GetLineCount() != 0;
}

// The first pass finds the greatest matched length, the second merges the members that reach it.
// Lengths 3, 5 and 5 give 5 and the entries of the last two.
bool T_DICT_LIST::LookupLongestPrefix(CStrDyn text, int32_t& matchedLength, CDictionaryData* data) {
    if (data == nullptr) {
        status_ = kStatusNoData;
        return false;
    }
    data->RemoveAllLines();
    CDictionaryData found(sourceLanguage_, targetLanguage_);
    int32_t longest = 0;
    for (int32_t p = 0; p < PositionCount(); ++p) {
        bool searched = false;
        const int32_t m = MemberAt(p, searched);
        int32_t length = 0;
        if (searched && members_[m]->LookupLongestPrefix(text, length, &found) &&
            length > longest) {
            longest = length;
        }
    }
    // Set before the test, so a search without a match reports length 0. With null data the
    // function returns earlier and leaves matchedLength as it was.
    matchedLength = longest;
    if (longest == 0) return false;
    for (int32_t p = 0; p < PositionCount(); ++p) {
        bool searched = false;
        const int32_t m = MemberAt(p, searched);
        int32_t length = 0;
        if (searched && members_[m]->LookupLongestPrefix(text, length, &found) &&
            length == longest) {
            StampLines(found, m);
            if (!data->MergeLinesFrom(found)) return false;
        }
    }
    return true;
}

bool T_DICT_LIST::HasEntry(const CStrDyn& key) {
    for (int32_t p = 0; p < PositionCount(); ++p) {
        bool searched = false;
        const int32_t m = MemberAt(p, searched);
        if (searched && members_[m]->HasEntry(key)) return true;
    }
    return false;
}

bool T_DICT_LIST::StepEntry(int32_t direction, uint8_t wantedPos, CDictionaryData* data) {
    if (memberCount_ == 0) return false;
    if (members_[0]->StepEntry(direction, wantedPos, data)) return true;
    if (data != nullptr) data->RemoveAllLines();
    // The member's status replaces the list's own, even when it is 0 because the step simply found
    // nothing more.
    status_ = members_[0]->TakeStatus();
    return false;
}

// Appends to forms without clearing it and without removing duplicates. An error ends the search
// with false, but forms added from earlier members remain.
bool T_DICT_LIST::LookupInflections(const CStrDyn& word, CInflFormList& forms) {
    bool any = false;
    for (int32_t p = 0; p < PositionCount(); ++p) {
        bool searched = false;
        const int32_t m = MemberAt(p, searched);
        if (m < 0) continue;
        bool hit = false;
        if (searched) {
            // A new list for each member, so that a member's forms reach the caller only if it
            // reports a hit.
            CInflFormList found;
            hit = members_[m]->LookupInflections(word, found);
            if (hit) {
                for (uint32_t i = 0; i < found.GetSize(); ++i) forms.Add(found.GetAt(i));
                any = true;
            }
        }
        if (!hit && members_[m]->HasError()) {
            status_ = members_[m]->TakeStatus();
            return false;
        }
    }
    return any;
}

// One searched member without a table is enough for false. With no searched member at all the
// answer is true.
bool T_DICT_LIST::HasInflectionTable() {
    for (int32_t p = 0; p < PositionCount(); ++p) {
        bool searched = false;
        const int32_t m = MemberAt(p, searched);
        if (searched && !members_[m]->HasInflectionTable()) return false;
    }
    return true;
}

// The order is checked in full before it is stored, so a rejected one leaves the old in force.
// Setting an empty order returns the search to the enabled bytes. Repeated indexes are accepted,
// and such a member is then searched at each of its positions.
bool T_DICT_LIST::SetOrder(const COrderList& order) {
    if (order.GetSize() == searchOrder_.GetSize()) {
        bool same = true;
        for (uint32_t i = 0; i < order.GetSize() && same; ++i) {
            const CIntPair& a = order.GetAt(i);
            const CIntPair& b = searchOrder_.GetAt(i);
            // Flags that differ only above the low byte count as equal, since MemberAt ignores
            // those bits.
            same = a.first == b.first && (a.second & 0xFF) == (b.second & 0xFF);
        }
        if (same) return true;
    }
    for (uint32_t i = 0; i < order.GetSize(); ++i) {
        // The unsigned comparison also catches negative indexes, which become very large values.
        if (static_cast<uint32_t>(order.GetAt(i).first) >= static_cast<uint32_t>(memberCount_)) {
            return true;
        }
    }
    searchOrder_ = order;
    // The abbreviations cover the searched members only, so a new order can change them.
    RebuildAbbreviations();
    return false;
}

T_DICT* T_DICT_LIST::GetGeneralMember() {
    for (int32_t i = 0; i < memberCount_; ++i) {
        if (memberKinds_[i] == kKindGeneral) return members_[i];
    }
    return nullptr;
}

T_DICT* T_DICT_LIST::GetSpecialMember() {
    return specialMember_;
}

void T_DICT_LIST::NotifySpecialMember() {
    if (specialMember_ != nullptr) specialMember_->OnNotify();
}

// Null when memory runs out, because the allocation does not throw; callers must check.
T_INDEX* T_DICT_LIST::NewIndex() {
    return new (std::nothrow) T_INDEX_LIST();
}

int32_t T_DICT_LIST::GetMemberCount() {
    return memberCount_;
}

// The comparison is exact and name is used as passed, without being cut to its file-name part. If
// two members share a name, the lower index is returned.
int32_t T_DICT_LIST::FindMember(CStrDyn name) {
    if (name.GetLength() < 3) return -1;
    for (int32_t i = 0; i < memberCount_; ++i) {
        if (SameText(memberNames_[i], name)) return i;
    }
    return -1;
}

CStrDyn T_DICT_LIST::GetMemberName(int32_t index) {
    return InRange(index) ? memberNames_[index] : CStrDyn();
}

bool T_DICT_LIST::CollectInfo(CArrayDyn<CDictInfo>& infos) {
    // Visits all members, searched or not, and passes over their results.
    for (int32_t i = 0; i < memberCount_; ++i) members_[i]->CollectInfo(infos);
    return true;
}

// Builds the list afresh from the searched members in search order, so abbreviations of members no
// longer searched drop out.
void T_DICT_LIST::RebuildAbbreviations() {
    abbreviations_.Clear();
    for (int32_t p = 0; p < PositionCount(); ++p) {
        bool searched = false;
        const int32_t m = MemberAt(p, searched);
        if (searched) abbreviations_.AddList(members_[m]->GetAbbreviations()->ToText());
    }
}

// A result of 0 means the change succeeded and may have altered the member's abbreviations. After
// any other result the present list is kept.
int32_t T_DICT_LIST::AfterEntryChange(int32_t result) {
    if (result == 0) RebuildAbbreviations();
    return result;
}

// The index is handed on unchanged, so the member is called with its own position in this list;
// the other calls by index do the same.
bool T_DICT_LIST::HasHeadword(int32_t member, CStrDyn word) {
    return InRange(member) && members_[member]->HasHeadword(member, word);
}

T_DICT::CDictEntryList T_DICT_LIST::GetEntries(int32_t member, CStrDyn word) {
    return InRange(member) ? members_[member]->GetEntries(member, word) : CDictEntryList();
}

T_DICT::CDictEntryList T_DICT_LIST::GetEntriesForUpdate(int32_t member, CStrDyn word) {
    return InRange(member) ? members_[member]->GetEntriesForUpdate(member, word) : CDictEntryList();
}

int32_t T_DICT_LIST::AddEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                                CInflFormList* forms) {
    // The status is only returned here, not stored in status_, so GetStatus does not show a wrong
    // index.
    if (!InRange(member)) return kStatusNoData;
    return AfterEntryChange(members_[member]->AddEntries(member, key, entries, forms));
}

int32_t T_DICT_LIST::UpdateEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                                   CInflFormList* newForms, CInflFormList* oldForms) {
    if (!InRange(member)) return kStatusNoData;
    return AfterEntryChange(
        members_[member]->UpdateEntries(member, key, entries, newForms, oldForms));
}

int32_t T_DICT_LIST::ReplaceEntries(int32_t member, CStrDyn key, CDictEntryList* entries,
                                    CInflFormList* newForms, CInflFormList* oldForms) {
    if (!InRange(member)) return kStatusNoData;
    return AfterEntryChange(
        members_[member]->ReplaceEntries(member, key, entries, newForms, oldForms));
}

int32_t T_DICT_LIST::DeleteEntries(int32_t member, CStrDyn key, CInflFormList* oldForms) {
    if (!InRange(member)) return kStatusNoData;
    return AfterEntryChange(members_[member]->DeleteEntries(member, key, oldForms));
}

// Changes no entries as far as the list is concerned: the abbreviations are not rebuilt, and an
// index out of range gives 0 rather than 3.
int32_t T_DICT_LIST::ReleaseEntry(int32_t member, CStrDyn word) {
    return InRange(member) ? members_[member]->ReleaseEntry(member, word) : 0;
}

CStrDyn T_DICT_LIST::GetNextHeadword(int32_t member, CStrDyn word) {
    return InRange(member) ? members_[member]->GetNextHeadword(member, word) : CStrDyn();
}

CStrDyn T_DICT_LIST::GetPrevHeadword(int32_t member, CStrDyn word) {
    return InRange(member) ? members_[member]->GetPrevHeadword(member, word) : CStrDyn();
}

// Going forward, the answers "cat", "bee" and an empty one give "bee"; going backward they give
// "cat". On a tie the earlier position keeps its place, because only a strictly better answer
// replaces it.
template <typename Ask>
CStrDyn T_DICT_LIST::BestWord(int direction, uint8_t& kind, Ask ask) {
    const int32_t better = direction > 0 ? kStrDynLess : kStrDynGreater;
    CStrDyn best;
    for (int32_t p = 0; p < PositionCount(); ++p) {
        bool searched = false;
        const int32_t m = MemberAt(p, searched);
        if (!searched) continue;
        uint8_t answerKind = 0;
        CStrDyn answer = ask(members_[m], answerKind);
        // An empty answer means the member has no such word. It must be skipped, or it could be
        // taken for the least one.
        if (answer.GetLength() == 0) continue;
        if (best.GetLength() == 0 || answer.Compare(best, kStrDynExact) == better) {
            best = answer;
            // Set only together with best, so kind keeps the caller's value when no member
            // answers.
            kind = answerKind;
        }
    }
    return best;
}

CStrDyn T_DICT_LIST::GetNextEntryWord(CStrDyn word) {
    // Required by BestWord but not used, as these words carry no kind.
    uint8_t kind = 0;
    return BestWord(1, kind, [&](T_DICT* d, uint8_t&) { return d->GetNextEntryWord(word); });
}

CStrDyn T_DICT_LIST::GetPrevEntryWord(CStrDyn word) {
    uint8_t kind = 0;
    return BestWord(-1, kind, [&](T_DICT* d, uint8_t&) { return d->GetPrevEntryWord(word); });
}

// The first searched member that knows the form decides, so the search order settles which kind is
// reported if members differ.
bool T_DICT_LIST::IsKnownWordForm(CStrDyn word, uint8_t& kind) {
    for (int32_t p = 0; p < PositionCount(); ++p) {
        bool searched = false;
        const int32_t m = MemberAt(p, searched);
        if (searched && members_[m]->IsKnownWordForm(word, kind)) return true;
    }
    return false;
}

// kind: the one of the member whose answer won.
CStrDyn T_DICT_LIST::GetNextWordForm(CStrDyn word, uint8_t& kind) {
    return BestWord(1, kind, [&](T_DICT* d, uint8_t& k) { return d->GetNextWordForm(word, k); });
}

CStrDyn T_DICT_LIST::GetPrevWordForm(CStrDyn word, uint8_t& kind) {
    return BestWord(-1, kind, [&](T_DICT* d, uint8_t& k) { return d->GetPrevWordForm(word, k); });
}

T_INDEX_LIST::~T_INDEX_LIST() = default;

// Fails without touching data or setting a status, so to a caller it looks like a dictionary with
// no entries.
bool T_INDEX_LIST::SeekAtOrAfter(CDictionaryData*, CStrDyn) {
    return false;
}

bool T_INDEX_LIST::ReadNext(CDictionaryData*) {
    return false;
}

bool T_INDEX_LIST::ReadPrev(CDictionaryData*) {
    return false;
}

// Unlike the seek and the two steps, this empties data, so lines from an earlier read are not
// mistaken for a current entry. Null is accepted.
bool T_INDEX_LIST::ReadCurrent(CDictionaryData* data) {
    if (data != nullptr) data->RemoveAllLines();
    return false;
}

}  // namespace MTBase
