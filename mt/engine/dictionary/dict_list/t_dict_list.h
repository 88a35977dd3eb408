// T_DICT_LIST: a dictionary made of up to 50 member dictionaries of one
// language pair, searched in a search order; T_INDEX_LIST: its cursor, which
// holds no entries.
//
// Search order: empty after construction and after every RemoveMember; then
// every member whose enabled byte is set is searched, in member order. A set
// order is a list of {member index, searched flag (low byte)} pairs walked
// in its own order. The special member (added with kind 2) is never searched
// and never owned; the ordinary members are owned and deleted with the list.
// Kind 0 marks a general member (GetGeneralMember); other kinds are kept for
// the owner.
//
// Lookups ask every searched member and merge what the members find, each
// line stamped with the index of its member. The entry-changing operations
// name their member by index; an index out of range answers the
// operation's empty result, and for the four entry changes status 3.
//
// Status: the list's own status first, then its members' in member order
// (HasError, GetStatus, TakeStatus), so a member's error is seen through the
// list until taken. One thread at a time.
#pragma once

#include <cstdint>

#include "mt/engine/dictionary/t_dict.h"

namespace MTBase {

class T_DICT_LIST : public T_DICT {
  public:
    static constexpr int32_t kMaxMembers = 50;
    static constexpr int32_t kKindGeneral = 0;
    static constexpr int32_t kKindSpecial = 2;

    T_DICT_LIST(int32_t sourceLanguage, int32_t targetLanguage);
    ~T_DICT_LIST() override;

    // Kind 2 makes member the special member (null clears it) and, when it
    // is not null, clears the list's enabled byte; true. Otherwise the list
    // takes the member (and ownership) when it has room, the member is not
    // null and shows no error; the stored name is name's file-name part. A
    // refused member stays the caller's (false).
    bool AddMember(T_DICT* member, CStrDyn name, int32_t kind);
    // Deletes member index (never 0); the later members move down and the
    // search order is emptied.
    bool RemoveMember(int32_t index);
    int32_t GetMemberKind(int32_t index) const;

    bool HasError() override;
    int32_t TakeStatus() override;
    int32_t GetStatus() override;
    bool IsWritable() override;
    bool IsSpecialMemberWritable() override;
    int32_t CountEntries(bool keysOnly) override;
    bool LookupWord(CStrDyn key, CDictionaryData* data) override;
    // The entries of the members whose entry at the key shares the longest
    // common prefix with it; without any common prefix, those whose key
    // equals the first found one's. data is emptied first; false when no
    // member found an entry.
    bool Lookup(CStrDyn key, CDictionaryData* data) override;
    bool LookupLongestPrefix(CStrDyn text, int32_t& matchedLength, CDictionaryData* data) override;
    bool HasEntry(const CStrDyn& key) override;
    // Forwarded to member 0; false on a list without members.
    bool StepEntry(int32_t direction, uint8_t wantedPos, CDictionaryData* data) override;
    bool LookupInflections(const CStrDyn& word, CInflFormList& forms) override;
    bool HasInflectionTable() override;
    // True when nothing changed (the same order, or an order naming a member
    // that does not exist); false when the order was replaced.
    bool SetOrder(const COrderList& order) override;
    T_DICT* GetGeneralMember() override;
    T_DICT* GetSpecialMember() override;
    void NotifySpecialMember() override;
    T_INDEX* NewIndex() override;
    int32_t GetMemberCount() override;
    // Names of fewer than three characters never match.
    int32_t FindMember(CStrDyn name) override;
    CStrDyn GetMemberName(int32_t index) override;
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
    bool IsKnownWordForm(CStrDyn word, uint8_t& kind) override;
    CStrDyn GetNextWordForm(CStrDyn word, uint8_t& kind) override;
    CStrDyn GetPrevWordForm(CStrDyn word, uint8_t& kind) override;

  private:
    // Position i of the search: its member index, -1 when the position
    // names no member; `searched` whether it is searched.
    int32_t PositionCount() const;
    int32_t MemberAt(int32_t position, bool& searched) const;
    bool InRange(int32_t index) const { return index >= 0 && index < memberCount_; }
    void RebuildAbbreviations();
    // The status of an entry change, with the abbreviations rebuilt.
    int32_t AfterEntryChange(int32_t result);
    // The least (direction 1) or greatest (-1) non-empty answer of ask over
    // the searched members; kind becomes the winner's.
    template <typename Ask>
    CStrDyn BestWord(int direction, uint8_t& kind, Ask ask);

    T_DICT* specialMember_ = nullptr;
    T_DICT* members_[kMaxMembers] = {};
    CStrDyn memberNames_[kMaxMembers];
    int32_t memberKinds_[kMaxMembers] = {};
    int32_t memberCount_ = 0;
    COrderList searchOrder_;
};

class T_INDEX_LIST : public T_INDEX {
  public:
    ~T_INDEX_LIST() override;
    bool SeekAtOrAfter(CDictionaryData* data, CStrDyn key) override;
    bool ReadNext(CDictionaryData* data) override;
    bool ReadPrev(CDictionaryData* data) override;
    // Empties data.
    bool ReadCurrent(CDictionaryData* data) override;
};

}  // namespace MTBase
