/*
 * Reads and writes the fields of a word link through its shared body. Getters go through GetRep
 * and answer a default when there is no body; setters go through MutableRep, which gives the
 * handle a body of its own, so a write does not show in other handles. Attribute access is first
 * checked against one table of slot permissions.
 */
#include "mt/engine/core/word_link.h"

#include <new>

namespace MTBase {
namespace {

struct SlotUse {
    bool valueRead;
    bool fixedRead;
    bool set;
};

// Indexed by slot number, so the order of rows matters and must follow CWordLinkRep::attrs. Slot
// 11 can be set and its fixed mark read, but its value is not readable.
const SlotUse kSlots[kWordLinkSlotCount] = {
    {true, true, true},     // 0 Tense
    {true, true, true},     // 1 Number
    {true, true, true},     // 2 Person
    {true, true, true},     // 3 Case
    {true, true, true},     // 4 Tense
    {true, true, true},     // 5 Number
    {true, true, true},     // 6 Person
    {true, true, true},     // 7 Case
    {false, false, false},  // 8 unused
    {true, true, true},     // 9 Perfect
    {true, true, true},     // 10 Mood
    {false, true, true},    // 11 Voice
    {false, false, false},  // 12 unused
};

// Has to be tested before kSlots or attrs is indexed; the callers rely on && to skip the table for
// a slot out of range.
bool IsSlot(int32_t slot) {
    return slot >= 0 && slot < kWordLinkSlotCount;
}

}  // namespace

CWordLinkRep* CWordLinkRep::Clone() const {
    return new (std::nothrow) CWordLinkRep(*this);
}

CStrDyn CWordLink::GetText1() const {
    return GetRep() != nullptr ? GetRep()->text1 : CStrDyn();
}
CStrDyn CWordLink::GetText2() const {
    return GetRep() != nullptr ? GetRep()->text2 : CStrDyn();
}
CStrDyn CWordLink::GetText3() const {
    return GetRep() != nullptr ? GetRep()->text3 : CStrDyn();
}
CStrDyn CWordLink::GetText4() const {
    return GetRep() != nullptr ? GetRep()->text4 : CStrDyn();
}
uint8_t CWordLink::GetMarkByte() const {
    return GetRep() != nullptr ? GetRep()->mark : 0;
}
int32_t CWordLink::GetSourceIndex() const {
    return GetRep() != nullptr ? GetRep()->sourceIndex : -1;
}
int32_t CWordLink::GetTargetIndex() const {
    return GetRep() != nullptr ? GetRep()->targetIndex : -1;
}

void CWordLink::SetText1(const CStrDyn& text) {
    if (CWordLinkRep* rep = MutableRep()) rep->text1 = text;
}
void CWordLink::SetText2(const CStrDyn& text) {
    if (CWordLinkRep* rep = MutableRep()) rep->text2 = text;
}
void CWordLink::SetText3(const CStrDyn& text) {
    if (CWordLinkRep* rep = MutableRep()) rep->text3 = text;
}
void CWordLink::SetText4(const CStrDyn& text) {
    if (CWordLinkRep* rep = MutableRep()) rep->text4 = text;
}
void CWordLink::SetMarkByte(uint8_t mark) {
    if (CWordLinkRep* rep = MutableRep()) rep->mark = mark;
}
void CWordLink::SetSourceIndex(int32_t index) {
    if (CWordLinkRep* rep = MutableRep()) rep->sourceIndex = index;
}
void CWordLink::SetTargetIndex(int32_t index) {
    if (CWordLinkRep* rep = MutableRep()) rep->targetIndex = index;
}
void CWordLink::SetFlag2(bool on) {
    if (CWordLinkRep* rep = MutableRep()) {
        // Changes bit 2 alone, so the other flag bits survive.
        rep->flags = on ? rep->flags | kWordLinkUnknownWord : rep->flags & ~kWordLinkUnknownWord;
    }
}

bool CWordLink::IsSlotValueReadable(int32_t slot) {
    return IsSlot(slot) && kSlots[slot].valueRead;
}
bool CWordLink::IsSlotFixedReadable(int32_t slot) {
    return IsSlot(slot) && kSlots[slot].fixedRead;
}
bool CWordLink::IsSlotSettable(int32_t slot) {
    return IsSlot(slot) && kSlots[slot].set;
}

// A result of 0 can mean no body, a slot that may not be read, or a stored 0. The mask removes the
// fixed mark: 0x8003 reads as 3.
int32_t CWordLink::GetAttrValue(int32_t slot) const {
    if (GetRep() == nullptr || !IsSlotValueReadable(slot)) return 0;
    return GetRep()->attrs[slot] & kWordLinkValueMask;
}

bool CWordLink::IsAttrFixed(int32_t slot) const {
    if (GetRep() == nullptr || !IsSlotFixedReadable(slot)) return false;
    return (GetRep()->attrs[slot] & kWordLinkFixed) != 0;
}

void CWordLink::SetAttr(int32_t slot, int32_t value, bool fixed) {
    // Checked before MutableRep so that a refused slot does not cause a body to be cloned.
    if (!IsSlotSettable(slot)) return;
    // Replaces the whole slot, so storing with `fixed` false also clears an earlier mark: 3 is
    // stored as 0x8003 when fixed and as 3 otherwise.
    if (CWordLinkRep* rep = MutableRep()) rep->attrs[slot] = fixed ? value | kWordLinkFixed : value;
}

}  // namespace MTBase
