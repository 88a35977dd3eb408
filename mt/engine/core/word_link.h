// CWordLink: what the engine records about one source word of a segment and
// the target word it became (texts, indexes, attribute slots, flags).
//
// A handle {state, body} under the rules of CDynHandle (dyn_handle.h):
// copies share the body, every setter first makes it the handle's own (a
// clone shares the texts), and the last handle frees it. Without a body the
// getters answer empty texts, mark 0, index -1, value 0 and false; a setter
// that cannot get a body (state 3000) stores nothing.
//
// Attribute slots hold a rule attribute value in bits 0-14 and the fixed
// mark in bit 15. The slots and what may be read and set:
//
//   slot  attribute     value read  fixed read  set
//   0-3   Tense, Number, Person, Case   yes  yes  yes
//   4-7   Tense, Number, Person, Case   yes  yes  yes
//   8     none          no          no          no
//   9     Perfect       yes         yes         yes
//   10    Mood          yes         yes         yes
//   11    Voice         no          yes         yes
//   12    none          no          no          no
//
// The indexed operations refuse what the table does not allow (reading 0 or
// false, storing nothing); the named ones exist where the table allows.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/dyn_value.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

inline constexpr int32_t kWordLinkSlotCount = 13;
inline constexpr int32_t kWordLinkFixed = 0x8000;
inline constexpr int32_t kWordLinkValueMask = 0x7FFF;
// flags: bit 2 marks a word the dictionaries did not know; bits 0 and 1 are
// read but nothing sets them.
inline constexpr int32_t kWordLinkFlag0 = 1;
inline constexpr int32_t kWordLinkFlag1 = 2;
inline constexpr int32_t kWordLinkUnknownWord = 4;

struct CWordLinkRep : CDynBody {
    // A new body (count 1) sharing the texts and copying everything else;
    // null when it cannot be allocated.
    CWordLinkRep* Clone() const;

    CStrDyn text1;  // the source word's text
    CStrDyn text2;  // headword of the word's dictionary information
    CStrDyn text3;  // the word's own text
    CStrDyn text4;  // the target word
    uint8_t reserved = 0;
    uint8_t mark = 0;  // part-of-speech number of the word's dictionary information
    int32_t sourceIndex = -1;
    int32_t targetIndex = -1;
    int32_t attrs[kWordLinkSlotCount] = {};
    int32_t flags = 0;
};

// Copying, Assign, Release and MakeUnique as for every CDynValue
// (dyn_value.h).
class CWordLink : public CDynValue<CWordLinkRep> {
  public:
    CStrDyn GetText1() const;
    CStrDyn GetText2() const;
    CStrDyn GetText3() const;
    CStrDyn GetText4() const;
    uint8_t GetMarkByte() const;
    int32_t GetSourceIndex() const;
    int32_t GetTargetIndex() const;
    bool IsFlag0Set() const { return (GetFlags() & kWordLinkFlag0) != 0; }
    bool IsFlag1Set() const { return (GetFlags() & kWordLinkFlag1) != 0; }
    bool IsFlag2Set() const { return (GetFlags() & kWordLinkUnknownWord) != 0; }

    void SetText1(const CStrDyn& text);
    void SetText2(const CStrDyn& text);
    void SetText3(const CStrDyn& text);
    void SetText4(const CStrDyn& text);
    void SetMarkByte(uint8_t mark);
    void SetSourceIndex(int32_t index);
    void SetTargetIndex(int32_t index);
    // Sets or clears flag bit 2 (unknown word).
    void SetFlag2(bool on);

    // Slot access as the slot table allows; see above.
    static bool IsSlotValueReadable(int32_t slot);
    static bool IsSlotFixedReadable(int32_t slot);
    static bool IsSlotSettable(int32_t slot);
    int32_t GetAttrValue(int32_t slot) const;
    bool IsAttrFixed(int32_t slot) const;
    // Stores value (callers pass values below 0x8000), with bit 15 set when
    // fixed.
    void SetAttr(int32_t slot, int32_t value, bool fixed);

    int32_t GetAttr0Value() const { return GetAttrValue(0); }
    int32_t GetAttr1Value() const { return GetAttrValue(1); }
    int32_t GetAttr2Value() const { return GetAttrValue(2); }
    int32_t GetAttr3Value() const { return GetAttrValue(3); }
    int32_t GetAttr4Value() const { return GetAttrValue(4); }
    int32_t GetAttr5Value() const { return GetAttrValue(5); }
    int32_t GetAttr6Value() const { return GetAttrValue(6); }
    int32_t GetAttr7Value() const { return GetAttrValue(7); }
    int32_t GetAttr9Value() const { return GetAttrValue(9); }
    int32_t GetAttr10Value() const { return GetAttrValue(10); }
    bool IsAttr0Fixed() const { return IsAttrFixed(0); }
    bool IsAttr1Fixed() const { return IsAttrFixed(1); }
    bool IsAttr2Fixed() const { return IsAttrFixed(2); }
    bool IsAttr3Fixed() const { return IsAttrFixed(3); }
    bool IsAttr4Fixed() const { return IsAttrFixed(4); }
    bool IsAttr5Fixed() const { return IsAttrFixed(5); }
    bool IsAttr6Fixed() const { return IsAttrFixed(6); }
    bool IsAttr7Fixed() const { return IsAttrFixed(7); }
    bool IsAttr9Fixed() const { return IsAttrFixed(9); }
    bool IsAttr10Fixed() const { return IsAttrFixed(10); }
    bool IsAttr11Fixed() const { return IsAttrFixed(11); }
    void SetAttr0(int32_t value, bool fixed) { SetAttr(0, value, fixed); }
    void SetAttr1(int32_t value, bool fixed) { SetAttr(1, value, fixed); }
    void SetAttr2(int32_t value, bool fixed) { SetAttr(2, value, fixed); }
    void SetAttr3(int32_t value, bool fixed) { SetAttr(3, value, fixed); }
    void SetAttr4(int32_t value, bool fixed) { SetAttr(4, value, fixed); }
    void SetAttr5(int32_t value, bool fixed) { SetAttr(5, value, fixed); }
    void SetAttr6(int32_t value, bool fixed) { SetAttr(6, value, fixed); }
    void SetAttr7(int32_t value, bool fixed) { SetAttr(7, value, fixed); }
    void SetAttr9(int32_t value, bool fixed) { SetAttr(9, value, fixed); }
    void SetAttr10(int32_t value, bool fixed) { SetAttr(10, value, fixed); }
    void SetAttr11(int32_t value, bool fixed) { SetAttr(11, value, fixed); }

  private:
    int32_t GetFlags() const { return GetRep() != nullptr ? GetRep()->flags : 0; }
};

}  // namespace MTBase
