/*
 * Keeps the translation alternatives of one word and narrows them until one is chosen. The body
 * holds three parallel arrays (units, exclusion flags, scores) in which an index means the same
 * alternative, plus the chosen index. Editing methods get the body from UniqueRep, which also
 * drops the cached word routes, while reading methods other than CountAlternatives go through
 * SoundRep and give an empty or false result without a sound body. Selector-driven methods mostly
 * ask GateOf first: once an alternative is chosen it takes over, and before that the reference's
 * selector decides. Excluded alternatives stay in the arrays, so indexes remain stable.
 */
#include "mt/engine/dictionary/units/translation_slot.h"

#include <new>
#include <vector>

namespace MTBase {
namespace {

// Where the gate sends an operation.
enum class Gate { kNone, kBlocked, kChosen };

// Selectors count from 1 and the chosen index from 0. With index 1 chosen, selector 2 reaches it,
// selector 1 is blocked, and selectors of zero or below go to the chosen one. A compound at index
// 0 lifts the block, so any number is then passed on to the chosen unit.
Gate GateOf(const CTranslationSlotRep& rep, const CAttrRef& ref) {
    if (rep.chosen == kNoChoice) return Gate::kNone;
    const int32_t n = ref.alternativeSelector;
    if (n > 0 && n - 1 != rep.chosen && !rep.alternatives.GetAt(0).IsCompound()) {
        return Gate::kBlocked;
    }
    return Gate::kChosen;
}

uint32_t Index(int32_t i) {
    return static_cast<uint32_t>(i);
}

CAttrQuery PosQuery(uint8_t pos) {
    CAttrQuery query;
    query.code = kAttrQueryPos;
    query.partOfSpeech = pos;
    return query;
}

// The alternative's source word has the part of speech.
bool IsOfPos(const CTranslationUnit& unit, uint8_t pos) {
    return unit.HasAttr(CAttrRef(), PosQuery(pos));
}

// Alternative n (1-based) when it exists and is not excluded.
bool IsAvailable(const CTranslationSlotRep& rep, int32_t n) {
    // The sign test must come first: Index would turn a negative selector into a huge unsigned
    // number.
    return n > 0 && Index(n) <= rep.GetCount() && !rep.IsExcluded(Index(n - 1));
}

// The first non-excluded alternative (of the part of speech when ofPos);
// the count when none.
uint32_t FirstOpen(const CTranslationSlotRep& rep, bool ofPos = false, uint8_t pos = 0) {
    for (uint32_t i = 0; i < rep.GetCount(); ++i) {
        if (rep.IsExcluded(i)) continue;
        if (!ofPos || IsOfPos(rep.alternatives.GetAt(i), pos)) return i;
    }
    return rep.GetCount();
}

uint32_t LastOpen(const CTranslationSlotRep& rep) {
    // The decrement happens inside the condition, so index 0 is still visited and an empty slot
    // skips the loop without the unsigned counter wrapping below zero.
    for (uint32_t i = rep.GetCount(); i-- > 0;) {
        if (!rep.IsExcluded(i)) return i;
    }
    return rep.GetCount();
}

uint32_t NoneOf(const CTranslationSlotRep& rep) {
    return rep.GetCount();
}

void SetExcluded(CTranslationSlotRep& rep, uint32_t i, bool value) {
    rep.excluded.SetAt(i, value ? 1 : 0);
}

// Calls `action` with the unit of every alternative the selector names for
// the reads and changes that walk them: the chosen one alone past the
// gate; else per selector.
template <typename Action>
void ForSelected(CTranslationSlotRep& rep, const CAttrRef& ref, bool allOtherwise, Action action) {
    switch (GateOf(rep, ref)) {
        case Gate::kBlocked:
            return;
        case Gate::kChosen:
            if (CTranslationUnit* unit = rep.alternatives.ElementAt(Index(rep.chosen))) {
                action(*unit);
            }
            return;
        case Gate::kNone:
            break;
    }
    const int32_t n = ref.alternativeSelector;
    if (n > 0) {
        // A number that is out of range or names an excluded alternative is silently ignored.
        if (IsAvailable(rep, n)) action(*rep.alternatives.ElementAt(Index(n - 1)));
        return;
    }
    // Other selectors reach nothing here unless the caller asked for them to mean all open
    // alternatives.
    if (n != kAlternativesAll && n != kAlternativesOfPos && !allOtherwise) return;
    for (uint32_t i = 0; i < rep.GetCount(); ++i) {
        if (rep.IsExcluded(i)) continue;
        CTranslationUnit& unit = *rep.alternatives.ElementAt(i);
        if (n == kAlternativesOfPos && !IsOfPos(unit, ref.partOfSpeech)) continue;
        action(unit);
    }
}

}  // namespace

// Returns null when the allocation or any of the array copies fails, so a caller never gets a
// half-filled body. The cached routes are not copied, because their pointers lead into this body's
// units and not into the copy's.
CTranslationSlotRep* CTranslationSlotRep::Clone() const {
    CTranslationSlotRep* copy = new (std::nothrow) CTranslationSlotRep;
    if (copy == nullptr) return nullptr;
    copy->state = state;
    copy->alternatives = alternatives;
    copy->excluded = excluded;
    copy->scores = scores;
    copy->chosen = chosen;
    copy->analysed = analysed;
    if (copy->alternatives.state != kObjectStateSound ||
        copy->excluded.state != kObjectStateSound || copy->scores.state != kObjectStateSound) {
        delete copy;
        return nullptr;
    }
    return copy;
}

// The comparison is strict, so the earliest of equal scores wins: scores 0, 5, 5 give index 1 with
// score 5. If no alternative is open, the result is index 0 with kNoScore, which a caller can tell
// from a real hit only through the score.
uint32_t CTranslationSlotRep::GetBest(int32_t* score) const {
    uint32_t best = 0;
    int32_t bestScore = kNoScore;
    for (uint32_t i = 0; i < GetCount(); ++i) {
        if (IsExcluded(i)) continue;
        const int32_t s = scores.GetAt(i);
        if (s > bestScore) {
            bestScore = s;
            best = i;
        }
    }
    if (score != nullptr) *score = bestScore;
    return best;
}

void CTranslationSlot::Assign(const CTranslationSlot& other) {
    // Slots that already share a body are left as they are, and in that case the state is not
    // copied either.
    if (handle_.Get() == other.handle_.Get()) return;
    handle_ = other.handle_;
    state = other.state;
}

void CTranslationSlot::MakeUnique() {
    handle_.MakeUnique(*this, [] { return new (std::nothrow) CTranslationSlotRep; });
}

const CTranslationSlotRep* CTranslationSlot::SoundRep() const {
    const CTranslationSlotRep* rep = handle_.Get();
    return rep != nullptr && rep->state == kObjectStateSound ? rep : nullptr;
}

// The entry point for edits. The body is made this slot's own before it is touched, so other slots
// sharing it do not see the change. Routes are cleared even if the caller ends up changing
// nothing, since an edit may move or replace the words they point to. Null means there is no body
// or it is not sound.
CTranslationSlotRep* CTranslationSlot::UniqueRep() {
    MakeUnique();
    CTranslationSlotRep* rep = handle_.Get();
    if (rep == nullptr) return nullptr;
    rep->routes = {};
    return rep->state == kObjectStateSound ? rep : nullptr;
}

namespace {

// IsAttr (every = true) and HasAttr (every = false) of a slot body: the
// chosen alternative past the gate; else by selector, where 0 and -3 ask
// that every alternative pass (IsAttr; at least one) or that any pass.
// The part of speech of -3 is the reference's for IsAttr, the query's for
// HasAttr.
bool TestAlternatives(const CTranslationSlotRep& rep, const CAttrRef& ref, const CAttrQuery& query,
                      bool every) {
    const auto test = [&](uint32_t i) {
        const CTranslationUnit& unit = rep.alternatives.GetAt(i);
        return i < rep.GetCount() && (every ? unit.IsAttr(ref, query) : unit.HasAttr(ref, query));
    };
    switch (GateOf(rep, ref)) {
        case Gate::kBlocked:
            return false;
        case Gate::kChosen:
            return test(Index(rep.chosen));
        case Gate::kNone:
            break;
    }
    const int32_t n = ref.alternativeSelector;
    // When nothing is open, FirstOpen and LastOpen return the count, which fails the bound in the
    // test above and so answers false.
    if (n == kAlternativeFirst) return test(FirstOpen(rep));
    if (n == kAlternativeLast) return test(LastOpen(rep));
    if (n > 0) return IsAvailable(rep, n) && test(Index(n - 1));
    if (n != kAlternativesAll && n != kAlternativesOfPos) return false;
    const uint8_t pos = every ? ref.partOfSpeech : query.partOfSpeech;
    bool any = false;
    for (uint32_t i = 0; i < rep.GetCount(); ++i) {
        if (rep.IsExcluded(i)) continue;
        if (n == kAlternativesOfPos && !IsOfPos(rep.alternatives.GetAt(i), pos)) continue;
        const bool passes = test(i);
        if (every && !passes) return false;
        if (!every && passes) return true;
        any = true;
    }
    // The loop ends here for IsAttr only if no open alternative failed, and for HasAttr only if
    // none passed, hence the answer for HasAttr is false.
    return every && any;
}

}  // namespace

bool CTranslationSlot::IsAttr(const CAttrRef& ref, const CAttrQuery& query) const {
    const CTranslationSlotRep* rep = SoundRep();
    return rep != nullptr && TestAlternatives(*rep, ref, query, true);
}

bool CTranslationSlot::HasAttr(const CAttrRef& ref, const CAttrQuery& query) const {
    const CTranslationSlotRep* rep = SoundRep();
    return rep != nullptr && TestAlternatives(*rep, ref, query, false);
}

void CTranslationSlot::SetAttr(const CAttrRef& ref, const CAttrQuery& query) {
    Filter(ref, query, true);
}

void CTranslationSlot::ExcludeAttr(const CAttrRef& ref, const CAttrQuery& query) {
    Filter(ref, query, false);
}

// Shared body of SetAttr, which keeps the alternatives that pass, and ExcludeAttr, which keeps
// those that fail. With several alternatives in play it first marks what would go, then checks
// that something is left, and only then edits. This order makes the operation all or nothing: a
// filter that would empty the slot changes nothing.
void CTranslationSlot::Filter(const CAttrRef& ref, const CAttrQuery& query, bool keepPassing) {
    CTranslationSlotRep* rep = UniqueRep();
    if (rep == nullptr) return;
    const auto pass = [&](CTranslationUnit& unit) {
        if (keepPassing) {
            unit.SetAttr(ref, query);
        } else {
            unit.ExcludeAttr(ref, query);
        }
    };
    switch (GateOf(*rep, ref)) {
        case Gate::kBlocked:
            return;
        case Gate::kChosen:
            if (CTranslationUnit* unit = rep->alternatives.ElementAt(Index(rep->chosen)))
                pass(*unit);
            return;
        case Gate::kNone:
            break;
    }
    const int32_t n = ref.alternativeSelector;
    const uint32_t count = rep->GetCount();
    if (n > 0) {
        // A numbered alternative gets the operation directly; no alternative is excluded and no
        // choice is made on this path.
        if (Index(n) <= count) pass(*rep->alternatives.ElementAt(Index(n - 1)));
        return;
    }
    const auto toExclude = [&](uint32_t i) {
        // For SetAttr this is true when the test fails, for ExcludeAttr when it succeeds.
        return rep->alternatives.GetAt(i).IsAttr(ref, query) != keepPassing;
    };
    std::vector<bool> marked(count, false);
    uint32_t markedCount = 0;
    const auto mark = [&](uint32_t i) {
        marked[i] = true;
        ++markedCount;
    };
    // Looks for the first open alternative that the filter rejects, which need not be the first
    // open one. The branch for the last one does the same from the end.
    if (n == kAlternativeFirst) {
        for (uint32_t i = 0; i < count; ++i) {
            if (!rep->IsExcluded(i) && toExclude(i)) {
                mark(i);
                break;
            }
        }
    } else if (n == kAlternativeLast) {
        for (uint32_t i = count; i-- > 0;) {
            if (!rep->IsExcluded(i) && toExclude(i)) {
                mark(i);
                break;
            }
        }
    } else if (n == kAlternativesAll || n == kAlternativesOfPos) {
        for (uint32_t i = 0; i < count; ++i) {
            if (rep->IsExcluded(i)) continue;
            if (n == kAlternativesOfPos && !IsOfPos(rep->alternatives.GetAt(i), ref.partOfSpeech)) {
                continue;
            }
            if (toExclude(i)) mark(i);
        }
    }
    // With nothing rejected the units are not touched either, so the operation is not passed on to
    // them.
    if (markedCount == 0) return;
    uint32_t alreadyExcluded = 0;
    for (uint32_t i = 0; i < count; ++i) alreadyExcluded += rep->IsExcluded(i) ? 1 : 0;
    // Marked alternatives were open, so the two counts do not overlap. With three alternatives and
    // one already excluded, marking two gives 2 + 1 >= 3 and the call is dropped; marking one
    // gives 2 and goes ahead.
    if (markedCount + alreadyExcluded >= count) return;

    uint32_t remaining = 0;
    uint32_t last = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (marked[i]) SetExcluded(*rep, i, true);
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (rep->IsExcluded(i)) continue;
        // The survivors get the operation too, because a unit may itself hold more than the filter
        // allows. This covers all open alternatives, including ones the selector did not name.
        pass(*rep->alternatives.ElementAt(i));
        ++remaining;
        last = i;
    }
    // A single survivor becomes the choice, and from then on the gate sends operations to it.
    if (remaining == 1) rep->chosen = static_cast<int32_t>(last);
}

// Each unit decides for itself: when its own SubtractAttr returns true, the alternative is
// excluded. Unlike Filter, exclusions take effect as the loop runs, so the check that something is
// left comes at the end. One remaining open alternative is not made the choice here.
void CTranslationSlot::SubtractAttr(const CAttrRef& ref, const CAttrQuery& query) {
    CTranslationSlotRep* rep = UniqueRep();
    if (rep == nullptr) return;
    switch (GateOf(*rep, ref)) {
        case Gate::kBlocked:
            return;
        case Gate::kChosen:
            if (CTranslationUnit* unit = rep->alternatives.ElementAt(Index(rep->chosen))) {
                unit->SubtractAttr(ref, query);
            }
            return;
        case Gate::kNone:
            break;
    }
    const uint32_t count = rep->GetCount();
    const int32_t n = ref.alternativeSelector;
    uint32_t actedLast = 0;
    const auto act = [&](uint32_t i) {
        if (rep->alternatives.ElementAt(i)->SubtractAttr(ref, query)) SetExcluded(*rep, i, true);
        // Remembered whether or not the alternative was excluded, as it is the one to bring back
        // if none stays open.
        actedLast = i;
    };
    if (n == kAlternativesAll || n == kAlternativesOfPos) {
        for (uint32_t i = 0; i < count; ++i) {
            if (rep->IsExcluded(i)) continue;
            if (n == kAlternativesOfPos && !IsOfPos(rep->alternatives.GetAt(i), ref.partOfSpeech)) {
                continue;
            }
            act(i);
        }
    } else if (n == kAlternativeLast) {
        if (LastOpen(*rep) < count) act(LastOpen(*rep));
    } else if (n == kAlternativeFirst) {
        if (FirstOpen(*rep) < count) act(FirstOpen(*rep));
    } else if (n > 0 && Index(n) <= count) {
        act(Index(n - 1));
    }
    // The slot must not end with every alternative excluded. If two alternatives are both
    // subtracted, index 1, the last one handled, is reopened and chosen.
    if (count != 0 && FirstOpen(*rep) == count) {
        SetExcluded(*rep, actedLast, false);
        rep->chosen = static_cast<int32_t>(actedLast);
    }
}

// Scores only matter while nothing is chosen, so the call does nothing after that. It acts only
// for the selectors of all alternatives or of one part of speech.
void CTranslationSlot::PreferAttr(const CAttrRef& ref, const CAttrQuery& query, int32_t score) {
    CTranslationSlotRep* rep = UniqueRep();
    if (rep == nullptr || rep->chosen != kNoChoice) return;
    const int32_t n = ref.alternativeSelector;
    if (n != kAlternativesAll && n != kAlternativesOfPos) return;
    for (uint32_t i = 0; i < rep->GetCount(); ++i) {
        if (rep->IsExcluded(i)) continue;
        const CTranslationUnit& unit = rep->alternatives.GetAt(i);
        if (n == kAlternativesOfPos && !IsOfPos(unit, ref.partOfSpeech)) continue;
        if (!unit.IsAttr(ref, query)) continue;
        // A stored score gives way only to a larger one, compared as unsigned numbers: 7 replaces
        // 5, while 3 leaves it. Repeated preferences therefore do not add up.
        if (static_cast<uint32_t>(score) > static_cast<uint32_t>(rep->scores.GetAt(i))) {
            rep->scores.SetAt(i, score);
        }
    }
}

void CTranslationSlot::SetAttrValue(const CAttrRef& ref, int32_t index, const CVarDyn& value) {
    // The one-element spans point at the parameters, which live until the call returns.
    SetAttrValues(ref, std::span(&index, 1), std::span(&value, 1));
}

void CTranslationSlot::SetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                                     std::span<const CVarDyn> values) {
    CTranslationSlotRep* rep = UniqueRep();
    if (rep == nullptr) return;
    const Gate gate = GateOf(*rep, ref);
    if (gate == Gate::kBlocked) return;
    if (gate == Gate::kChosen) {
        // The chosen alternative is written first, even if it is flagged excluded. The loop below
        // then skips it, so it is not written twice, and goes on to the other open ones.
        if (CTranslationUnit* unit = rep->alternatives.ElementAt(Index(rep->chosen))) {
            unit->SetAttrValues(ref, indexes, values);
        }
    }
    const bool ofPos = ref.alternativeSelector == kAlternativesOfPos;
    for (uint32_t i = 0; i < rep->GetCount(); ++i) {
        if (rep->IsExcluded(i) || (gate == Gate::kChosen && Index(rep->chosen) == i)) continue;
        CTranslationUnit& unit = *rep->alternatives.ElementAt(i);
        if (ofPos && !IsOfPos(unit, ref.partOfSpeech)) continue;
        unit.SetAttrValues(ref, indexes, values);
    }
}

// Settles on the best alternative's reading, drops the open alternatives that do not share its
// part of speech and selected attribute bits, and lets the rest load their dictionary data. An
// existing choice outranks the scores.
void CTranslationSlot::ApplyDictionaryData(const CAttrRef& ref, CLexiconServices* lexicon,
                                           bool rejoin) {
    CTranslationSlotRep* rep = UniqueRep();
    if (rep == nullptr) return;
    const uint32_t best = rep->chosen != kNoChoice ? Index(rep->chosen) : rep->GetBest();
    // The dictionary work is done once per body. A later call only turns the currently best
    // alternative into the choice.
    if (rep->analysed != 0) {
        rep->chosen = static_cast<int32_t>(best);
        return;
    }
    const CWordInfo word = rep->alternatives.GetAt(best).GetWordInfo(ref);
    const uint8_t pos = word.GetPartOfSpeech();
    // The mask picks the attribute bits that must match for this part of speech. Codes not listed
    // keep 0, which makes the bit test below pass for every alternative, leaving only the part of
    // speech to compare.
    uint32_t mask = 0;
    switch (pos) {
        case 1:
            mask = 0x100000;
            break;
        case 3:
        case 9:
            mask = 3;
            break;
        case 4:
            mask = 0x400;
            break;
        case 7:
            mask = 7;
            break;
        default:
            break;
    }
    const auto firstBits = [](const CWordInfo& w) {
        uint8_t bytes[4] = {};
        w.GetAttrSet().CopyBytesTo(bytes, 4);
        // Puts the first four bytes together with the lowest first, whatever the machine's byte
        // order. Mask 0x100000 is bit 20, so it tests the value 0x10 in bytes[2].
        return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
               uint32_t{bytes[3]} << 24;
    };
    // Only bits the best word has are required. For code 3 with first bits 1, the mask shrinks
    // from 3 to 1: an alternative with bits 3 passes, one with bits 2 is excluded.
    mask &= firstBits(word);
    uint32_t counted = 0;
    for (uint32_t i = 0; i < rep->GetCount(); ++i) {
        if (rep->IsExcluded(i)) continue;
        CTranslationUnit& unit = *rep->alternatives.ElementAt(i);
        if (unit.GetPartOfSpeech(CAttrRef()) == pos &&
            (firstBits(unit.GetWordInfo(ref)) & mask) == mask) {
            unit.ApplyDictionaryData(lexicon, rejoin);
            ++counted;
        } else {
            SetExcluded(*rep, i, true);
        }
    }
    if (counted == 1) rep->chosen = static_cast<int32_t>(best);
    rep->analysed = 1;
}

// Covers excluded alternatives as well and leaves the choice and the analysed mark alone, so a
// later ApplyDictionaryData still does its own filtering.
void CTranslationSlot::ApplyDictionaryDataAll(CLexiconServices* lexicon) {
    CTranslationSlotRep* rep = UniqueRep();
    if (rep == nullptr) return;
    for (uint32_t i = 0; i < rep->GetCount(); ++i) {
        CTranslationUnit* unit = rep->alternatives.ElementAt(i);
        unit->MakeUnique();
        unit->ApplyDictionaryData(lexicon, false);
    }
}

void CTranslationSlot::SwapSides() {
    CTranslationSlotRep* rep = UniqueRep();
    if (rep == nullptr) return;
    // Excluded alternatives are swapped too, which keeps all units facing the same way. The routes
    // cleared by UniqueRep are kept per side and would otherwise lead to the wrong word.
    for (uint32_t i = 0; i < rep->GetCount(); ++i) rep->alternatives.ElementAt(i)->SwapSides();
}

void CTranslationSlot::SetHeadword(const CAttrRef& ref, const CStrDyn& text,
                                   CLexiconServices* lexicon) {
    CTranslationSlotRep* rep = UniqueRep();
    if (rep == nullptr) return;
    CAttrRef all = ref;
    // Without a choice the selector is widened, so every open alternative gets the new headword
    // whatever the reference named. The units still receive the original reference. With a choice
    // the selector stays as it is and may be blocked.
    if (GateOf(*rep, ref) == Gate::kNone) all.alternativeSelector = kAlternativesAll;
    ForSelected(*rep, all, true,
                [&](CTranslationUnit& unit) { unit.SetHeadword(ref, text, lexicon); });
}

void CTranslationSlot::SetFeatureMaps(const CAttrRef& ref, const CInflectionMap& featureMap,
                                      const CInflectionMap& featureMap2,
                                      const CInflectionMap& featureMap3) {
    CTranslationSlotRep* rep = UniqueRep();
    if (rep == nullptr) return;
    // Choosing by part of speech is not supported for this change until an alternative has been
    // chosen; the call then has no effect.
    if (GateOf(*rep, ref) == Gate::kNone && ref.alternativeSelector == kAlternativesOfPos) return;
    ForSelected(*rep, ref, false, [&](CTranslationUnit& unit) {
        unit.SetFeatureMaps(ref, featureMap, featureMap2, featureMap3);
    });
}

namespace {

// An array without a block whose state is sound: SetSize(1) then stores an
// element exactly as a first Add does, in a block of one.
template <typename T>
bool IsFreshArray(const CArrayDyn<T>& array) {
    return array.GetCapacity() == 0 && array.state == kObjectStateSound;
}

}  // namespace

void CTranslationSlot::AddAlternative(const CTranslationUnit& unit) {
    CTranslationSlotRep* rep = UniqueRep();
    if (rep == nullptr) return;
    if (IsFreshArray(rep->alternatives) && IsFreshArray(rep->excluded) &&
        IsFreshArray(rep->scores)) {
        // Most slots keep one alternative: the first takes arrays of one
        // element rather than the arrays' usual first block.
        if (!rep->alternatives.SetSize(1)) return;
        rep->alternatives.SetAt(0, unit);
        // The flag and score arrays must grow together with the units, since the same index is
        // used in all three.
        if (rep->excluded.SetSize(1)) rep->excluded.SetAt(0, 0);
        if (rep->scores.SetSize(1)) rep->scores.SetAt(0, 0);
    } else {
        if (!rep->alternatives.Add(unit)) return;
        rep->excluded.Add(0);
        rep->scores.Add(0);
    }
    // Recomputed at each addition: a lone compound is chosen at once as index 0, and adding a
    // second alternative takes that choice away again.
    rep->chosen = rep->GetCount() == 1 && unit.IsCompound() ? 0 : kNoChoice;
}

void CTranslationSlot::InitFromText(const CStrDyn& sourceText, uint8_t partOfSpeech, int32_t flag,
                                    const CStrDyn& targetText, int32_t sourceLanguage,
                                    int32_t targetLanguage) {
    // Dropping the old body first leaves the slot without earlier alternatives, exclusions or
    // scores, and leaves the body untouched for other slots that share it.
    handle_.Release();
    CTranslationSlotRep* rep = UniqueRep();
    if (rep == nullptr) return;
    // An empty unit is added and then filled in place through the body pointer fetched above, so
    // this relies on AddAlternative working on that same body. Any choice is made from the empty
    // unit, before the text is read.
    AddAlternative(CTranslationUnit());
    if (CTranslationUnit* unit = rep->alternatives.ElementAt(0)) {
        unit->InitFromText(sourceText, partOfSpeech, flag, targetText, sourceLanguage,
                           targetLanguage);
    }
}

namespace {

// The one alternative RefWord reaches: with the selector of all
// alternatives, the only open one when none or it is chosen; the count
// (none) otherwise and without a sound body.
uint32_t OnlyOpen(const CTranslationSlotRep* sound, const CAttrRef& ref) {
    // Exclusion flags 1, 0, 1 give index 1, while 0, 0 gives the count 2, meaning none, because
    // the reference would be ambiguous.
    if (sound == nullptr) return 0;
    const uint32_t none = sound->GetCount();
    if (ref.alternativeSelector != kAlternativesAll) return none;
    const uint32_t open = FirstOpen(*sound);
    if (open == none || LastOpen(*sound) != open) return none;
    if (sound->chosen != kNoChoice && Index(sound->chosen) != open) return none;
    return open;
}

const CTranslationSlotRep::WordRoute kNoRoute{true};

}  // namespace

// Finds the unit and word for one side once and keeps them in the body, even though the body is
// const here. All sides other than 0 share the second entry. The stored pointers hold only until
// the next edit, which is why UniqueRep clears them.
const CTranslationSlotRep::WordRoute& CTranslationSlot::Route(const CTranslationSlotRep& sound,
                                                              const CAttrRef& ref) {
    if (ref.alternativeSelector != kAlternativesAll) return kNoRoute;
    CTranslationSlotRep::WordRoute& route = sound.routes.sides[ref.side == 0 ? 0 : 1];
    if (!route.known) {
        const uint32_t open = OnlyOpen(&sound, ref);
        route.unit = open < sound.GetCount() ? &sound.alternatives.GetAt(open) : nullptr;
        route.word = route.unit != nullptr ? route.unit->PeekWord(ref) : nullptr;
        // Set even when no unit was found, so a failed search is remembered and not repeated.
        route.known = true;
    }
    return route;
}

// Gives a word that may be changed in place. The quick path returns the cached word if OwnWord
// grants it; otherwise the body is made unique and the word is fetched again from there.
CWordInfo* CTranslationSlot::FindOwnWord(const CAttrRef& ref) {
    const CTranslationSlotRep* sound = SoundRep();
    if (sound == nullptr) return nullptr;
    const CTranslationSlotRep::WordRoute& route = Route(*sound, ref);
    if (route.unit == nullptr) return nullptr;
    if (CWordInfo* own = OwnWord(route)) return own;
    // The index has to be worked out before UniqueRep, which clears the route and may put another
    // body in place of the one these pointers lead into.
    const uint32_t open = static_cast<uint32_t>(route.unit - &sound->alternatives.GetAt(0));
    CTranslationSlotRep* rep = UniqueRep();
    CTranslationUnit* unit = rep != nullptr ? rep->alternatives.ElementAt(open) : nullptr;
    CWordInfo* word = unit != nullptr ? unit->RefWord(ref) : nullptr;
    // UniqueRep has just emptied the routes, so the new word is stored for the next call to find.
    if (word != nullptr) rep->routes.sides[ref.side == 0 ? 0 : 1] = {true, unit, word};
    return word;
}

const CWordInfo* CTranslationSlot::FindWord(const CAttrRef& ref) const {
    const CTranslationSlotRep* sound = SoundRep();
    return sound != nullptr ? Route(*sound, ref).word : nullptr;
}

CWordInfo CTranslationSlot::GetWordInfo(const CAttrRef& ref) const {
    const CTranslationSlotRep* rep = SoundRep();
    if (rep == nullptr) return CWordInfo();
    switch (GateOf(*rep, ref)) {
        case Gate::kBlocked:
            return CWordInfo();
        case Gate::kChosen:
            return rep->alternatives.GetAt(Index(rep->chosen)).GetWordInfo(ref);
        case Gate::kNone:
            break;
    }
    const int32_t n = ref.alternativeSelector;
    uint32_t i = NoneOf(*rep);
    if (n > 0) {
        if (IsAvailable(*rep, n)) i = Index(n - 1);
    } else {
        // Every selector that is not positive reads the first open alternative; the part of speech
        // only counts for the selector that names it.
        i = FirstOpen(*rep, n == kAlternativesOfPos, ref.partOfSpeech);
    }
    return i < rep->GetCount() ? rep->alternatives.GetAt(i).GetWordInfo(ref) : CWordInfo();
}

namespace {

// The alternative whose values the reference reads: the chosen one past
// the gate; else by selector. Null when there is none.
const CTranslationUnit* ValueUnit(const CTranslationSlotRep* rep, const CAttrRef& ref) {
    if (rep == nullptr) return nullptr;
    switch (GateOf(*rep, ref)) {
        case Gate::kBlocked:
            return nullptr;
        case Gate::kChosen:
            return &rep->alternatives.GetAt(Index(rep->chosen));
        case Gate::kNone:
            break;
    }
    const int32_t n = ref.alternativeSelector;
    uint32_t i = NoneOf(*rep);
    // Stricter than GetWordInfo: a selector that is neither one of these two nor the number of an
    // open alternative reads nothing.
    if (n == kAlternativesAll || n == kAlternativesOfPos) {
        i = FirstOpen(*rep, n == kAlternativesOfPos, ref.partOfSpeech);
    } else if (IsAvailable(*rep, n)) {
        i = Index(n - 1);
    }
    return i < rep->GetCount() ? &rep->alternatives.GetAt(i) : nullptr;
}

}  // namespace

CVarDyn CTranslationSlot::GetAttrValue(const CAttrRef& ref, int32_t index) const {
    const CTranslationUnit* unit = ValueUnit(SoundRep(), ref);
    return unit != nullptr ? unit->GetAttrValue(ref, index) : CVarDyn();
}

void CTranslationSlot::GetAttrValues(const CAttrRef& ref, std::span<const int32_t> indexes,
                                     std::span<CVarDyn> out) const {
    const CTranslationUnit* unit = ValueUnit(SoundRep(), ref);
    if (unit != nullptr) {
        unit->GetAttrValues(ref, indexes, out);
        return;
    }
    // Every requested entry is reset, so the caller does not read stale values. The output span
    // must be at least as long as the index span.
    for (size_t i = 0; i < indexes.size(); ++i) out[i] = CVarDyn();
}

CVarDyn CTranslationSlot::GetNamedAttr(const CAttrRef& ref, uint8_t partOfSpeech,
                                       const CStrDyn& name) const {
    const CTranslationSlotRep* rep = SoundRep();
    if (rep == nullptr) return CVarDyn();
    const Gate gate = GateOf(*rep, ref);
    if (gate == Gate::kBlocked) return CVarDyn();
    const CAttrQuery query = PosQuery(partOfSpeech);
    if (gate == Gate::kChosen) {
        const CTranslationUnit& unit = rep->alternatives.GetAt(Index(rep->chosen));
        // A chosen alternative without this part of speech does not end the search: the open
        // alternatives are then tried in order, and the first that has it answers.
        if (unit.HasAttr(ref, query)) return unit.GetNamedAttr(ref, partOfSpeech, name);
    }
    for (uint32_t i = 0; i < rep->GetCount(); ++i) {
        const CTranslationUnit& unit = rep->alternatives.GetAt(i);
        if (!rep->IsExcluded(i) && unit.HasAttr(ref, query)) {
            return unit.GetNamedAttr(ref, partOfSpeech, name);
        }
    }
    return CVarDyn();
}

void CTranslationSlot::CollectHeadword(const CAttrRef& ref, CStrList& list) const {
    const CTranslationSlotRep* rep = SoundRep();
    if (rep == nullptr) return;
    switch (GateOf(*rep, ref)) {
        case Gate::kBlocked:
            return;
        case Gate::kChosen:
            rep->alternatives.GetAt(Index(rep->chosen)).CollectHeadword(ref, list);
            return;
        case Gate::kNone:
            break;
    }
    // With no choice made, the selector is ignored and each open alternative adds its headword in
    // index order.
    for (uint32_t i = 0; i < rep->GetCount(); ++i) {
        if (!rep->IsExcluded(i)) rep->alternatives.GetAt(i).CollectHeadword(ref, list);
    }
}

CStrDyn CTranslationSlot::DescribeAttributes(const CAttrRef& ref) const {
    const CTranslationSlotRep* rep = SoundRep();
    if (rep == nullptr) return CStrDyn();
    const int32_t n = ref.alternativeSelector;
    uint32_t i = NoneOf(*rep);
    if (n == kAlternativesAll) {
        i = rep->chosen != kNoChoice ? Index(rep->chosen) : FirstOpen(*rep);
    } else if (n > 0 && Index(n) <= rep->GetCount()) {
        i = Index(n - 1);
    }
    return i < rep->GetCount() ? rep->alternatives.GetAt(i).DescribeAttributes(ref) : CStrDyn();
}

CStrDyn CTranslationSlot::GetCompoundText() const {
    const CTranslationSlotRep* rep = SoundRep();
    if (rep == nullptr) return CStrDyn();
    const uint32_t i = rep->chosen != kNoChoice ? Index(rep->chosen) : FirstOpen(*rep);
    return i < rep->GetCount() ? rep->alternatives.GetAt(i).GetCompoundText() : CStrDyn();
}

CStrDyn CTranslationSlot::DebugText(int32_t flags) const {
    CStrDyn out("Word(");
    const CTranslationSlotRep* rep = SoundRep();
    if (rep != nullptr && rep->GetCount() != 0) {
        // A settled slot prints as Word(unit). An unsettled one shows its best guess and the
        // score, as in Word(Unknown(unit, 5)).
        if (rep->chosen != kNoChoice) {
            out.Append(rep->alternatives.GetAt(Index(rep->chosen)).DebugText(flags));
        } else {
            int32_t score = 0;
            const uint32_t best = rep->GetBest(&score);
            out.Append("Unknown(");
            out.Append(rep->alternatives.GetAt(best).DebugText(flags));
            out.Append(", ");
            out.Append(CStrDyn::ConstructFromLong(score));
            out.AppendChar(')');
        }
    }
    out.AppendChar(')');
    return out;
}

int32_t CTranslationSlot::CountAlternatives(const CAttrRef& ref) const {
    // Takes the body without the sound check, and excluded alternatives count as well, so the
    // result is the range of valid numbers and not how many are still open. A lone compound
    // reports the count from inside its unit.
    const CTranslationSlotRep* rep = handle_.Get();
    if (rep == nullptr) return 0;
    if (rep->GetCount() != 1) return static_cast<int32_t>(rep->GetCount());
    const CTranslationUnit& only = rep->alternatives.GetAt(0);
    return only.IsCompound() ? only.CountAlternatives(ref) : 1;
}

bool CTranslationSlot::AgreesWith(const CTranslationSlot& other, uint8_t posThis,
                                  uint8_t posOther) const {
    const CTranslationSlotRep* mine = SoundRep();
    const CTranslationSlotRep* theirs = other.SoundRep();
    if (mine == nullptr || theirs == nullptr || mine->GetCount() == 0 || theirs->GetCount() == 0) {
        return false;
    }
    const auto open = [](const CTranslationSlotRep& rep, uint32_t i) {
        // A chosen alternative takes part even if it is flagged excluded.
        return !rep.IsExcluded(i) || rep.chosen == static_cast<int32_t>(i);
    };
    // One agreeing pair is enough. The choice does not narrow the search, so other open
    // alternatives of either slot can also provide the match.
    for (uint32_t i = 0; i < mine->GetCount(); ++i) {
        if (!open(*mine, i)) continue;
        for (uint32_t j = 0; j < theirs->GetCount(); ++j) {
            if (!open(*theirs, j)) continue;
            if (mine->alternatives.GetAt(i).AgreesWith(theirs->alternatives.GetAt(j), posThis,
                                                       posOther)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace MTBase
