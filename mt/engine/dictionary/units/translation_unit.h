// Translation units: what the engine knows about one word of a sentence (or
// one multi-word piece of it) together with its translation.
//
// CTranslationUnitBase is the interface shared by the handle and the two
// kinds of body: CTranslationPair (translation_pair.h), a source and a
// target word, and CTranslationCompound (translation_compound.h), a word
// made of parts, each a translation slot (translation_slot.h).
// CTranslationUnit is the handle the engine passes around.
//
// Attribute references (CAttrRef) choose the side of a pair ("side": the
// source word for side 0, the target otherwise; "side = 1": the target only
// for side 1), the part of a compound and the alternatives of a slot.
//
// Handle rules: copying shares the body; every changing operation marked
// "unique" first makes the body the handle's own (MakeUnique: a shared body
// is cloned, a handle without a body gets a new empty pair). The operations
// that act on a shared body in place, so that every sharer sees the change,
// are ApplyDictionaryData and CollectHeadword on the handle and
// AppendCompound on a compound body. A body that cannot be allocated sets
// the handle's state to 3000 (sticky) and leaves it without a body; reads
// then answer their defaults and changes are dropped. Bodies live on the
// object-state heap. Nothing is locked: a unit, the units sharing its body
// and everything inside are used by one thread at a time.
#pragma once

#include <cstdint>
#include <span>

#include "mt/engine/core/archive/archive.h"
#include "mt/engine/core/attr_query.h"
#include "mt/engine/core/attr_ref.h"
#include "mt/engine/dictionary/attributes/inflection_map.h"
#include "mt/engine/dictionary/units/lexicon_services.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"
#include "mt/libraries/objectstate/dyn_handle.h"
#include "mt/libraries/objectstate/object_state.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/str_list.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

class CTranslationSlot;
class CTranslationUnit;

// Class ids of unit bodies (GetClassId, and the archive's class byte).
inline constexpr uint8_t kUnitClassNone = 0;
inline constexpr uint8_t kUnitClassPair = 1;
inline constexpr uint8_t kUnitClassCompound = 2;

// Attribute values of the target word that units read and write.
inline constexpr int32_t kAttrTargetWord = 1;
inline constexpr int32_t kAttrMorphologyDone = 9;
inline constexpr int32_t kAttrTrailingWords = 40;
inline constexpr int32_t kAttrModal2 = 52;
inline constexpr int32_t kAttrVerbReflexive = 56;
inline constexpr int32_t kAttrLeadingWords = 57;
inline constexpr int32_t kValueTrue = 1008;
inline constexpr int32_t kValueFalse = 1009;

class CTranslationUnitBase : public CObjectState {
  public:
    // In a body: the handles sharing it. The handle has the field and never
    // uses it.
    int32_t refcount = 1;

    CTranslationUnitBase() = default;
    CTranslationUnitBase(const CTranslationUnitBase&) = default;
    CTranslationUnitBase& operator=(const CTranslationUnitBase&) = default;

    // A new body with the same contents sharing every word and slot body,
    // refcount 1; null when it cannot be allocated (and always on a handle).
    virtual CTranslationUnitBase* Clone() const = 0;
    // The archive form (translation_archive.h); here the state only.
    virtual bool ReadFrom(CArchiveReader& reader);
    virtual CArchiveWriter& WriteTo(CArchiveWriter& writer) const;
    virtual uint8_t GetClassId() const { return kUnitClassNone; }
    virtual ~CTranslationUnitBase() = default;

    virtual bool IsCompound() const = 0;
    virtual int32_t GetPartCount() const = 0;
    virtual bool IsAttr(const CAttrRef& ref, const CAttrQuery& query) const = 0;
    virtual bool HasAttr(const CAttrRef& ref, const CAttrQuery& query) const = 0;
    virtual void SetAttr(const CAttrRef& ref, const CAttrQuery& query) = 0;
    virtual void ExcludeAttr(const CAttrRef& ref, const CAttrQuery& query) = 0;
    virtual bool SubtractAttr(const CAttrRef& ref, const CAttrQuery& query) = 0;
    virtual CStrDyn GetLiteralText() const = 0;
    virtual CStrDyn DebugText(int32_t flags) const = 0;
    virtual CVarDyn GetAttrValue(const CAttrRef& ref, int32_t index) const = 0;
    // GetAttrValue of each of `indexes` into `out` (as long), for kinds
    // that find the values in one place once: by default one call each.
    virtual void GetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                               std::span<CVarDyn> out) const;
    virtual void SetAttrValue(const CAttrRef& ref, int32_t index, const CVarDyn& value) = 0;
    // SetAttrValue of each of `indexes` (in order) to the value beside it,
    // for kinds that keep the values in one place: by default one call each.
    virtual void SetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                               std::span<const CVarDyn> values);
    virtual CWordInfo GetWordInfo(const CAttrRef& ref) const = 0;
    // The word that every read, test and write of the reference reaches,
    // when that is one word: a pair's side; null by default (a compound
    // reaches its parts by their own rules).
    virtual CWordInfo* RefWord(const CAttrRef&) { return nullptr; }
    // The same word for reading only; a shared body stays shared.
    virtual const CWordInfo* PeekWord(const CAttrRef&) const { return nullptr; }
    virtual CStrDyn GetCompoundText() const { return CStrDyn(); }
    virtual CVarDyn GetNamedAttr(const CAttrRef& ref, uint8_t partOfSpeech,
                                 const CStrDyn& name) const = 0;
    virtual void ApplyDictionaryData(CLexiconServices* lexicon, bool rejoin) = 0;
    virtual void InitFromText(const CStrDyn& sourceText, uint8_t partOfSpeech, int32_t flag,
                              const CStrDyn& targetText, int32_t sourceLanguage,
                              int32_t targetLanguage) = 0;
    virtual uint8_t GetPartOfSpeech(const CAttrRef& ref) const = 0;
    virtual CInflectionMap GetFeatureMap2(const CAttrRef& ref) const = 0;
    virtual CInflectionMap GetFeatureMap3(const CAttrRef& ref) const = 0;
    // Passes "AppendCompound called on base class!" to the diagnostic hook
    // and returns 0.
    virtual int32_t AppendCompound(const CTranslationSlot& part);
    virtual void SwapSides() = 0;
    virtual void SetHeadword(const CAttrRef& ref, const CStrDyn& text,
                             CLexiconServices* lexicon) = 0;
    virtual void SetFeatureMaps(const CAttrRef& ref, const CInflectionMap& featureMap,
                                const CInflectionMap& featureMap2,
                                const CInflectionMap& featureMap3) = 0;
    virtual void CollectHeadword(const CAttrRef&, CStrList&) const {}
    virtual void InitLiteral(const CStrDyn&) {}
    virtual bool AgreesWith(const CTranslationUnit&, uint8_t, uint8_t) const { return false; }
    virtual CStrDyn DescribeAttributes(const CAttrRef& ref) const = 0;
    virtual int32_t CountAlternatives(const CAttrRef&) const { return 1; }
};

class CTranslationUnit : public CTranslationUnitBase {
  public:
    CTranslationUnit() = default;
    // Shares the other's body and copies its state.
    CTranslationUnit(const CTranslationUnit& other)
        : CTranslationUnitBase(other), handle_(other.handle_) {}
    CTranslationUnit& operator=(const CTranslationUnit& other) {
        Assign(other);
        return *this;
    }
    // A new pair whose words share the bodies of the two given words (any
    // class of the word-information family). State 3000 when the pair
    // cannot be allocated or is not sound.
    CTranslationUnit(const CWordInfoVirtual& source, const CWordInfoVirtual& target);
    ~CTranslationUnit() override = default;

    // Shares the other's body (nothing when it is this one's) and takes its
    // state.
    void Assign(const CTranslationUnit& other);
    void ReleaseBody() { handle_.Release(); }
    void MakeUnique();
    bool IsNull() const { return handle_.Get() == nullptr; }
    // The body, null without one; it lives while this handle holds it.
    CTranslationUnitBase* GetBody() const { return handle_.Get(); }
    int32_t GetRefCount() const { return handle_.GetRefCount(); }
    // Takes a fresh body (null: none) as its only holder.
    void AdoptBody(CTranslationUnitBase* body) { handle_.Adopt(body); }

    CTranslationUnitBase* Clone() const override { return nullptr; }
    uint8_t GetClassId() const override { return kUnitClassNone; }

    // Forward (the value in brackets without a body).
    bool IsCompound() const override;                                           // (false)
    int32_t GetPartCount() const override;                                      // (0)
    bool IsAttr(const CAttrRef& ref, const CAttrQuery& query) const override;   // (false)
    bool HasAttr(const CAttrRef& ref, const CAttrQuery& query) const override;  // (false)
    CStrDyn GetLiteralText() const override;
    CStrDyn DebugText(int32_t flags) const override;
    CVarDyn GetAttrValue(const CAttrRef& ref, int32_t index) const override;
    void GetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                       std::span<CVarDyn> out) const override;
    CWordInfo GetWordInfo(const CAttrRef& ref) const override;
    CStrDyn GetCompoundText() const override;
    CVarDyn GetNamedAttr(const CAttrRef& ref, uint8_t partOfSpeech,
                         const CStrDyn& name) const override;
    uint8_t GetPartOfSpeech(const CAttrRef& ref) const override;  // (0)
    CInflectionMap GetFeatureMap2(const CAttrRef& ref) const override;
    CInflectionMap GetFeatureMap3(const CAttrRef& ref) const override;
    CStrDyn DescribeAttributes(const CAttrRef& ref) const override;
    int32_t CountAlternatives(const CAttrRef& ref) const override;  // (0)
    // Forward to a shared body in place.
    void ApplyDictionaryData(CLexiconServices* lexicon, bool rejoin) override;
    void CollectHeadword(const CAttrRef& ref, CStrList& list) const override;

    // Unique, then forward.
    void SetAttr(const CAttrRef& ref, const CAttrQuery& query) override;
    void ExcludeAttr(const CAttrRef& ref, const CAttrQuery& query) override;
    bool SubtractAttr(const CAttrRef& ref, const CAttrQuery& query) override;
    void SetAttrValue(const CAttrRef& ref, int32_t index, const CVarDyn& value) override;
    void SetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                       std::span<const CVarDyn> values) override;
    CWordInfo* RefWord(const CAttrRef& ref) override;  // (null)
    // The body's, without making it unique; null without a body.
    const CWordInfo* PeekWord(const CAttrRef& ref) const override;
    void SwapSides() override;
    void SetHeadword(const CAttrRef& ref, const CStrDyn& text, CLexiconServices* lexicon) override;
    void SetFeatureMaps(const CAttrRef& ref, const CInflectionMap& featureMap,
                        const CInflectionMap& featureMap2,
                        const CInflectionMap& featureMap3) override;
    void InitLiteral(const CStrDyn& text) override;

    // Drops the body and makes a new pair from the texts (no body when it
    // cannot be allocated).
    void InitFromText(const CStrDyn& sourceText, uint8_t partOfSpeech, int32_t flag,
                      const CStrDyn& targetText, int32_t sourceLanguage,
                      int32_t targetLanguage) override;
    // Without a body: a new compound of this one part (0 and state 3000 when
    // it cannot be allocated). A compound body, shared or not, takes the
    // part. A pair: the diagnostic "AppendCompound called on a non-compound
    // type." and 0.
    int32_t AppendCompound(const CTranslationSlot& part) override;
    // Whether the two words agree in their inflection features: posThis and
    // posOther are the parts of speech required of this unit and the other
    // (64 and 65 stand for any and choose the feature maps compared).
    bool AgreesWith(const CTranslationUnit& other, uint8_t posThis,
                    uint8_t posOther) const override;

  private:
    // MakeUnique; the body, or null.
    CTranslationUnitBase* UniqueBody();

    CDynHandle<CTranslationUnitBase> handle_;
};

}  // namespace MTBase
