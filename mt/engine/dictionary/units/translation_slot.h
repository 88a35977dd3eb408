// CTranslationSlot: the alternative translation units of one word, each
// with an exclusion flag and a score, and the alternative chosen.
//
// The handle {state, body} follows the rules of CDynHandle (dyn_handle.h):
// copies share the body; every change first makes it the handle's own (a
// handle without a body gets an empty one; failure: state 3000, no body).
// Without a body, or while the body's state is not 0, tests answer false,
// reads the empty value and changes do nothing.
//
// Choosing: `chosen` is the index of the chosen alternative, kNoChoice when
// none is chosen. Once one is chosen, a reference whose alternativeSelector
// n > 0 names another alternative (while the first alternative is not a
// compound) makes an operation do nothing ("the gate"); every other
// reference reaches the chosen alternative alone. Without a choice the
// selector picks among the alternatives that are not excluded: 0 all, -1
// the first, -2 the last, -3 those whose source word has the reference's
// part of speech, n alternative n (1-based). Excluded alternatives are never
// removed; only SubtractAttr admits one again. The filters and
// SubtractAttr never leave every alternative excluded.
#pragma once

#include <cstdint>
#include <span>

#include "mt/engine/dictionary/units/translation_unit.h"
#include "mt/libraries/objectstate/array_dyn.h"
#include "mt/libraries/objectstate/dyn_handle.h"

namespace MTBase {

inline constexpr int32_t kNoChoice = 0xffff;
// The lowest score the best alternative can have (exclusive).
inline constexpr int32_t kNoScore = -32000;

struct CTranslationSlotRep : CDynBody {
    CArrayDyn<CTranslationUnit> alternatives;
    CArrayDyn<char> excluded;
    CArrayDyn<int32_t> scores;
    int32_t chosen = kNoChoice;
    int32_t analysed = 0;

    // The single word PeekWord reaches on each side (source, target) once
    // found, so that later reads go to it directly. Which alternative is
    // open and the body each unit holds change only through
    // CTranslationSlot::UniqueRep, which drops both routes; copies and
    // Clone start without them, and assigning drops them.
    struct WordRoute {
        bool known = false;
        const CTranslationUnit* unit = nullptr;  // the only open alternative
        const CWordInfo* word = nullptr;         // its PeekWord
    };
    struct WordRoutes {
        WordRoutes() = default;
        WordRoutes(const WordRoutes&) {}
        WordRoutes& operator=(const WordRoutes&) {
            sides[0] = sides[1] = WordRoute{};
            return *this;
        }
        WordRoute sides[2];
    };
    mutable WordRoutes routes;

    CTranslationSlotRep() = default;
    // The three arrays (units sharing their bodies), the choice, the
    // analysed flag and the state; null when the heap fails.
    CTranslationSlotRep* Clone() const;

    uint32_t GetCount() const { return alternatives.GetSize(); }
    bool IsExcluded(uint32_t i) const { return excluded.GetAt(i) != 0; }
    // The index of the non-excluded alternative with the highest score above
    // kNoScore (the first on a tie), 0 when none; `score` gets that score,
    // kNoScore when none.
    uint32_t GetBest(int32_t* score = nullptr) const;
};

class CTranslationSlot : public CObjectState {
  public:
    CTranslationSlot() = default;
    CTranslationSlot(const CTranslationSlot& other) : CObjectState(other), handle_(other.handle_) {}
    CTranslationSlot& operator=(const CTranslationSlot& other) {
        Assign(other);
        return *this;
    }

    // Shares the other's body (nothing when it is this one's) and takes its
    // state.
    void Assign(const CTranslationSlot& other);
    void Release() { handle_.Release(); }
    void MakeUnique();
    bool IsNull() const { return handle_.Get() == nullptr; }
    const CTranslationSlotRep* GetRep() const { return handle_.Get(); }
    int32_t GetRefCount() const { return handle_.GetRefCount(); }
    // Takes a fresh body (null: none) as its only holder.
    void AdoptBody(CTranslationSlotRep* body) { handle_.Adopt(body); }
    // MakeUnique; the body when it is sound, null otherwise. The body may
    // be changed through the pointer until the slot is next read.
    CTranslationSlotRep* UniqueRep();

    // Tests.
    bool IsAttr(const CAttrRef& ref, const CAttrQuery& query) const;
    bool HasAttr(const CAttrRef& ref, const CAttrQuery& query) const;
    bool AgreesWith(const CTranslationSlot& other, uint8_t posThis, uint8_t posOther) const;

    // Filters: SetAttr keeps the alternatives that pass IsAttr, ExcludeAttr
    // those that fail it; the one left alone becomes the chosen one.
    void SetAttr(const CAttrRef& ref, const CAttrQuery& query);
    void ExcludeAttr(const CAttrRef& ref, const CAttrQuery& query);

    // Changes.
    // Excludes the alternatives whose unit SubtractAttr answers true; when
    // that leaves none, the last one acted on is admitted and chosen.
    void SubtractAttr(const CAttrRef& ref, const CAttrQuery& query);
    // Raises the scores of the matching alternatives to `score` (compared
    // as unsigned numbers, so a negative score ranks above every positive
    // one here); selectors 0 and -3 only, and only while none is chosen.
    void PreferAttr(const CAttrRef& ref, const CAttrQuery& query, int32_t score);
    void SetAttrValue(const CAttrRef& ref, int32_t index, const CVarDyn& value);
    // SetAttrValue of each of `indexes` (in order) to the value beside it,
    // the alternatives found once.
    void SetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                       std::span<const CVarDyn> values);
    // Resolves the target words of the alternatives of the best one's part
    // of speech and attributes, excludes the rest, chooses the best when it
    // is the only one resolved; later calls only choose the best.
    void ApplyDictionaryData(const CAttrRef& ref, CLexiconServices* lexicon, bool rejoin);
    // Makes the body and every alternative's unit this slot's own, then
    // gives each alternative in order the lexicon's dictionary data (no
    // rejoin), so that units shared with others stay as they were.
    void ApplyDictionaryDataAll(CLexiconServices* lexicon);
    void SwapSides();
    void SetHeadword(const CAttrRef& ref, const CStrDyn& text, CLexiconServices* lexicon);
    void SetFeatureMaps(const CAttrRef& ref, const CInflectionMap& featureMap,
                        const CInflectionMap& featureMap2, const CInflectionMap& featureMap3);
    // Appends the unit (sharing its body) with flag 0 and score 0; the only
    // alternative is chosen when it is a compound, otherwise nothing is.
    void AddAlternative(const CTranslationUnit& unit);
    // A new body of one pair made from the texts; nothing chosen.
    void InitFromText(const CStrDyn& sourceText, uint8_t partOfSpeech, int32_t flag,
                      const CStrDyn& targetText, int32_t sourceLanguage, int32_t targetLanguage);

    // The word every read, test and write of the reference reaches, for
    // a caller that reads and writes several of its values: with the
    // selector of all alternatives and one alternative open (chosen or
    // none chosen), that alternative's RefWord, the body and the unit made
    // this slot's own first; null otherwise. It lives until the slot is
    // shared, changed in shape or released (CTreeNodeRep::RefWord). A body
    // and unit that are this slot's own already are handed out directly.
    CWordInfo* RefWord(const CAttrRef& ref) {
        const CTranslationSlotRep::WordRoute* route = KnownRoute(ref);
        CWordInfo* own = route != nullptr ? OwnWord(*route) : nullptr;
        return own != nullptr ? own : FindOwnWord(ref);
    }
    // The same word for reading only, the slot and the unit left shared;
    // found once per body and side until the body next changes.
    const CWordInfo* PeekWord(const CAttrRef& ref) const {
        const CTranslationSlotRep::WordRoute* route = KnownRoute(ref);
        return route != nullptr ? route->word : FindWord(ref);
    }

    // Reads.
    CWordInfo GetWordInfo(const CAttrRef& ref) const;
    CVarDyn GetAttrValue(const CAttrRef& ref, int32_t index) const;
    // GetAttrValue of each of `indexes` into `out` (as long), the
    // alternative found once.
    void GetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                       std::span<CVarDyn> out) const;
    CVarDyn GetNamedAttr(const CAttrRef& ref, uint8_t partOfSpeech, const CStrDyn& name) const;
    void CollectHeadword(const CAttrRef& ref, CStrList& list) const;
    CStrDyn DescribeAttributes(const CAttrRef& ref) const;
    CStrDyn GetCompoundText() const;
    // "Word(" and the chosen alternative's text, or "Unknown(", the best
    // one's text, ", " and its score, ")"; then ")".
    CStrDyn DebugText(int32_t flags) const;
    int32_t CountAlternatives(const CAttrRef& ref) const;

  private:
    // The body when it is sound; null otherwise.
    const CTranslationSlotRep* SoundRep() const;
    // The route of the reference's side when the body is sound, the
    // selector all and the route known; null otherwise.
    const CTranslationSlotRep::WordRoute* KnownRoute(const CAttrRef& ref) const {
        const CTranslationSlotRep* rep = handle_.Get();
        if (rep == nullptr || rep->state != kObjectStateSound ||
            ref.alternativeSelector != kAlternativesAll) {
            return nullptr;
        }
        const CTranslationSlotRep::WordRoute& route = rep->routes.sides[ref.side == 0 ? 0 : 1];
        return route.known ? &route : nullptr;
    }
    // The route's word when the body, its unit and so the word are this
    // slot's alone already; null otherwise.
    CWordInfo* OwnWord(const CTranslationSlotRep::WordRoute& route) const {
        const bool alone = route.word != nullptr && handle_.GetRefCount() == 1 &&
                           route.unit->GetRefCount() == 1;
        return alone ? const_cast<CWordInfo*>(route.word) : nullptr;
    }
    // The route of the reference's side in the sound body, found when not
    // known; with another selector than all, none.
    static const CTranslationSlotRep::WordRoute& Route(const CTranslationSlotRep& sound,
                                                       const CAttrRef& ref);
    // PeekWord and RefWord past a known route.
    const CWordInfo* FindWord(const CAttrRef& ref) const;
    CWordInfo* FindOwnWord(const CAttrRef& ref);
    void Filter(const CAttrRef& ref, const CAttrQuery& query, bool keepPassing);

    CDynHandle<CTranslationSlotRep> handle_;
};

}  // namespace MTBase
