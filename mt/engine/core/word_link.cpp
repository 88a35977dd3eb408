#include "mt/engine/core/word_link.h"

#include <new>

namespace MTBase {
namespace {

struct SlotUse {
    bool valueRead;
    bool fixedRead;
    bool set;
};

const SlotUse kSlots[kWordLinkSlotCount] = {
    {true, true, true},    {true, true, true},   {true, true, true},    {true, true, true},
    {true, true, true},    {true, true, true},   {true, true, true},    {true, true, true},
    {false, false, false}, {true, true, true},   {true, true, true},    {false, true, true},
    {false, false, false},
};

bool IsSlot(int32_t slot) {
    return slot >= 0 && slot < kWordLinkSlotCount;
}

}  // namespace

CWordLinkRep* CWordLinkRep::Clone() const {
    return new (std::nothrow) CWordLinkRep(*this);
}

void CWordLink::Assign(const CWordLink& other) {
    if (rep_.Get() == other.rep_.Get()) return;
    rep_ = other.rep_;
    state = other.state;
}

void CWordLink::MakeUnique() {
    MutableRep();
}

CWordLinkRep* CWordLink::MutableRep() {
    return rep_.MakeUnique(*this, [] { return new (std::nothrow) CWordLinkRep; });
}

CStrDyn CWordLink::GetText1() const {
    return rep_.Get() != nullptr ? rep_.Get()->text1 : CStrDyn();
}
CStrDyn CWordLink::GetText2() const {
    return rep_.Get() != nullptr ? rep_.Get()->text2 : CStrDyn();
}
CStrDyn CWordLink::GetText3() const {
    return rep_.Get() != nullptr ? rep_.Get()->text3 : CStrDyn();
}
CStrDyn CWordLink::GetText4() const {
    return rep_.Get() != nullptr ? rep_.Get()->text4 : CStrDyn();
}
uint8_t CWordLink::GetMarkByte() const {
    return rep_.Get() != nullptr ? rep_.Get()->mark : 0;
}
int32_t CWordLink::GetSourceIndex() const {
    return rep_.Get() != nullptr ? rep_.Get()->sourceIndex : -1;
}
int32_t CWordLink::GetTargetIndex() const {
    return rep_.Get() != nullptr ? rep_.Get()->targetIndex : -1;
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

int32_t CWordLink::GetAttrValue(int32_t slot) const {
    if (rep_.Get() == nullptr || !IsSlotValueReadable(slot)) return 0;
    return rep_.Get()->attrs[slot] & kWordLinkValueMask;
}

bool CWordLink::IsAttrFixed(int32_t slot) const {
    if (rep_.Get() == nullptr || !IsSlotFixedReadable(slot)) return false;
    return (rep_.Get()->attrs[slot] & kWordLinkFixed) != 0;
}

void CWordLink::SetAttr(int32_t slot, int32_t value, bool fixed) {
    if (!IsSlotSettable(slot)) return;
    if (CWordLinkRep* rep = MutableRep()) rep->attrs[slot] = fixed ? value | kWordLinkFixed : value;
}

}  // namespace MTBase
