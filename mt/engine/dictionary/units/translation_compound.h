// CTranslationCompound: the unit body for a word made of parts (a compound
// split into pieces, or a word marked as a literal); each part is a
// translation slot and the last part is the head part
// (translation_unit.h has the interface and the handle rules).
//
// Kinds: 0 empty (no part answers), 1 built part by part (AppendCompound),
// 4 a literal (InitLiteral); 2 and 3 only come from archives and differ in
// the part rules. The head rule: the word operations use the last part only
// while the state is 0, the kind is 1, 3 or 4 and there is a part.
// AppendCompound changes the body in place, shared or not.
#pragma once

#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/libraries/objectstate/dyn_heap_object.h"

namespace MTBase {

inline constexpr int32_t kCompoundEmpty = 0;
inline constexpr int32_t kCompoundParts = 1;
inline constexpr int32_t kCompoundLiteral = 4;

class CTranslationCompound : public CTranslationUnitBase, public CDynHeapObject {
  public:
    int32_t kind = kCompoundEmpty;
    CArrayDyn<CTranslationSlot> parts;
    int32_t sourceCount = 0;
    int32_t targetCount = 0;

    CTranslationCompound() = default;

    CTranslationUnitBase* Clone() const override;
    bool ReadFrom(CArchiveReader& reader) override;
    CArchiveWriter& WriteTo(CArchiveWriter& writer) const override;
    uint8_t GetClassId() const override { return kUnitClassCompound; }

    bool IsCompound() const override { return true; }
    int32_t GetPartCount() const override { return static_cast<int32_t>(parts.GetSize()); }
    bool IsAttr(const CAttrRef& ref, const CAttrQuery& query) const override;
    bool HasAttr(const CAttrRef& ref, const CAttrQuery& query) const override;
    void SetAttr(const CAttrRef& ref, const CAttrQuery& query) override;
    void ExcludeAttr(const CAttrRef& ref, const CAttrQuery& query) override;
    // The head part's SubtractAttr; answers false.
    bool SubtractAttr(const CAttrRef& ref, const CAttrQuery& query) override;
    CStrDyn GetLiteralText() const override { return CStrDyn(); }
    // "Compound(", each part's slot text, ")".
    CStrDyn DebugText(int32_t flags) const override;
    CVarDyn GetAttrValue(const CAttrRef& ref, int32_t index) const override;
    void SetAttrValue(const CAttrRef& ref, int32_t index, const CVarDyn& value) override;
    CWordInfo GetWordInfo(const CAttrRef& ref) const override;
    // Kind 1: for every part but the head, its target's value 57, headword
    // and value 40 (the texts that are set), trimmed, and "-".
    CStrDyn GetCompoundText() const override;
    CVarDyn GetNamedAttr(const CAttrRef& ref, uint8_t partOfSpeech,
                         const CStrDyn& name) const override;
    void ApplyDictionaryData(CLexiconServices* lexicon, bool rejoin) override;
    void InitFromText(const CStrDyn&, uint8_t, int32_t, const CStrDyn&, int32_t, int32_t) override {
    }
    uint8_t GetPartOfSpeech(const CAttrRef& ref) const override;
    CInflectionMap GetFeatureMap2(const CAttrRef& ref) const override;
    CInflectionMap GetFeatureMap3(const CAttrRef& ref) const override;
    // Appends the part (sharing its body); kind 1, both counts the number of
    // parts, which it returns. A part that holds this compound, as an
    // alternative or inside one at any depth, would make the compound a part
    // of itself: it is refused, nothing changes and the answer is 0.
    int32_t AppendCompound(const CTranslationSlot& part) override;
    void SwapSides() override {}
    void SetHeadword(const CAttrRef&, const CStrDyn&, CLexiconServices*) override {}
    void SetFeatureMaps(const CAttrRef& ref, const CInflectionMap& featureMap,
                        const CInflectionMap& featureMap2,
                        const CInflectionMap& featureMap3) override;
    // Kind 4; the head part's target gets the text as value 1 and True as
    // value 9.
    void InitLiteral(const CStrDyn& text) override;
    bool AgreesWith(const CTranslationUnit& other, uint8_t posThis,
                    uint8_t posOther) const override;
    CStrDyn DescribeAttributes(const CAttrRef& ref) const override;
    int32_t CountAlternatives(const CAttrRef& ref) const override;

  private:
    // The part tested by IsAttr and HasAttr; null for none.
    const CTranslationSlot* TestedPart(const CAttrRef& ref) const;
    // The part changed by SetAttr and ExcludeAttr; null for none.
    CTranslationSlot* ChangedPart(const CAttrRef& ref);
    // The head part under the head rule; null when the rule gives none.
    const CTranslationSlot* HeadPart() const;
};

}  // namespace MTBase
