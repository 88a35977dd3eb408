// CTranslationPair: the unit body for one word, a source and a target word
// (translation_unit.h has the interface and the handle rules).
//
// ApplyDictionaryData resolves the target word against the target
// language's lexicon: the head word of a multi-word translation (the one
// marked with a trailing "*" when there is one, else the first word, a
// reflexive pronoun staying with it), the dictionary line it stands for,
// and the words around it, which go to the target's attribute values 57
// (before) and 40 (after); 52 is 1 when the head was starred, and for verbs
// 56 tells whether the translation was only found without its reflexive
// mark. A translation found in no dictionary sets only the target's
// morphology code.
#pragma once

#include "mt/engine/dictionary/units/translation_unit.h"
#include "mt/libraries/objectstate/dyn_heap_object.h"

namespace MTBase {

class CTranslationPair : public CTranslationUnitBase, public CDynHeapObject {
  public:
    CWordInfo source;
    CWordInfo target;

    CTranslationPair() = default;

    CTranslationUnitBase* Clone() const override;
    bool ReadFrom(CArchiveReader& reader) override;
    CArchiveWriter& WriteTo(CArchiveWriter& writer) const override;
    uint8_t GetClassId() const override { return kUnitClassPair; }

    bool IsCompound() const override { return false; }
    int32_t GetPartCount() const override { return 0; }
    bool IsAttr(const CAttrRef& ref, const CAttrQuery& query) const override;
    bool HasAttr(const CAttrRef& ref, const CAttrQuery& query) const override;
    void SetAttr(const CAttrRef&, const CAttrQuery&) override {}
    void ExcludeAttr(const CAttrRef&, const CAttrQuery&) override {}
    bool SubtractAttr(const CAttrRef& ref, const CAttrQuery& query) override;
    CStrDyn GetLiteralText() const override { return CStrDyn(); }
    // "(" source ", " target ")"; with a non-zero low byte of flags each
    // word is preceded by its part of speech in two columns and " : ".
    CStrDyn DebugText(int32_t flags) const override;
    CVarDyn GetAttrValue(const CAttrRef& ref, int32_t index) const override;
    // From the side's value table, reached once.
    void GetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                       std::span<CVarDyn> out) const override;
    void SetAttrValue(const CAttrRef& ref, int32_t index, const CVarDyn& value) override;
    // Into the side's value table, reached once.
    void SetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                       std::span<const CVarDyn> values) override;
    CWordInfo GetWordInfo(const CAttrRef& ref) const override;
    // The side's word.
    CWordInfo* RefWord(const CAttrRef& ref) override { return &Side(ref); }
    const CWordInfo* PeekWord(const CAttrRef& ref) const override { return &Side(ref); }
    CVarDyn GetNamedAttr(const CAttrRef& ref, uint8_t partOfSpeech,
                         const CStrDyn& name) const override;
    void ApplyDictionaryData(CLexiconServices* lexicon, bool rejoin) override;
    void InitFromText(const CStrDyn& sourceText, uint8_t partOfSpeech, int32_t flag,
                      const CStrDyn& targetText, int32_t sourceLanguage,
                      int32_t targetLanguage) override;
    uint8_t GetPartOfSpeech(const CAttrRef& ref) const override;
    CInflectionMap GetFeatureMap2(const CAttrRef& ref) const override;
    CInflectionMap GetFeatureMap3(const CAttrRef& ref) const override;
    void SwapSides() override;
    // The target's headword becomes the text, its values 40 and 57 empty
    // texts, then ApplyDictionaryData without rejoining.
    void SetHeadword(const CAttrRef& ref, const CStrDyn& text, CLexiconServices* lexicon) override;
    void SetFeatureMaps(const CAttrRef& ref, const CInflectionMap& featureMap,
                        const CInflectionMap& featureMap2,
                        const CInflectionMap& featureMap3) override;
    void CollectHeadword(const CAttrRef& ref, CStrList& list) const override;
    CStrDyn DescribeAttributes(const CAttrRef& ref) const override;

  private:
    const CWordInfo& Side(const CAttrRef& ref) const { return ref.side == 0 ? source : target; }
    CWordInfo& Side(const CAttrRef& ref) { return ref.side == 0 ? source : target; }
    const CWordInfo& SideOne(const CAttrRef& ref) const { return ref.side == 1 ? target : source; }
    CWordInfo& SideOne(const CAttrRef& ref) { return ref.side == 1 ? target : source; }
};

}  // namespace MTBase
