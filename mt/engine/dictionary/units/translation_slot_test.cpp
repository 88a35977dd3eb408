/*
 * Checks CTranslationSlot against small slots built in memory, largely through tables of cases
 * that run one operation per selector. A test builds a slot, narrows or changes it through the
 * public operations, then compares what the slot answers with the flags, scores and choice in its
 * body. Reading the body directly matters because the gate and the selectors can hide a stray
 * change from a read through the slot. Other tests keep a second handle on the same body and check
 * that a change through one never shows in the other. Tests of SubtractAttr use a scripted unit,
 * so that the answer is fixed by the test.
 */
#include "mt/engine/dictionary/units/translation_slot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "mt/engine/dictionary/units/testing/unit_fixtures.h"

namespace MTBase {
namespace {

using namespace MTBase::testing;

// The selector -3 compares these codes with the part of speech of each alternative's source word.
// The tables use 4 as a code that no alternative has.
constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;

// Alternatives n1 (noun), v1 (verb), n2 (noun), nothing chosen.
CTranslationSlot Mixed() {
    // Selectors count from 1 but `chosen` and the arrays count from 0, so v1 is Alt(2) and index
    // 1. The expected flags and choices below depend on this order.
    return Slot({Pair("n1", kNoun), Pair("v1", kVerb), Pair("n2", kNoun)});
}

// The slot must have a body, as the pointer is not tested. A change may replace the body, so call
// this again after each change instead of keeping the reference.
const CTranslationSlotRep& Rep(const CTranslationSlot& slot) {
    return *slot.GetRep();
}

// A pair whose SubtractAttr answers as told.
class ScriptedPair : public CTranslationPair {
  public:
    explicit ScriptedPair(bool subtracts) : subtracts_(subtracts) {}
    // The clone keeps the scripted answer but starts its own count at 0, so `calls` tells the
    // calls since the body was last cloned.
    CTranslationUnitBase* Clone() const override {
        return new (std::nothrow) ScriptedPair(subtracts_);
    }
    // Reference and query are ignored; the answer depends on the constructor argument alone, and
    // the call is counted even when the answer is false.
    bool SubtractAttr(const CAttrRef&, const CAttrQuery&) override {
        ++calls;
        return subtracts_;
    }
    int calls = 0;

  private:
    bool subtracts_;
};

CTranslationUnit Scripted(bool subtracts) {
    CTranslationUnit unit;
    unit.AdoptBody(new (std::nothrow) ScriptedPair(subtracts));
    return unit;
}

TEST(TranslationSlotTest, TestsBySelector) {
    struct Case {
        // IsAttr asks whether all selected alternatives pass, HasAttr whether one does. Selector 0
        // therefore gives false and true here, since v1 is no noun. Selector 4 lies past the end
        // and -4 is no known selector, so both answer false.
        int32_t selector;
        uint8_t pos;
        bool is, has;
    };
    // "Is a noun": n1 and n2 pass, v1 fails.
    const Case cases[] = {
        {-1, 0, true, true},     {-2, 0, true, true},      {0, 0, false, true},
        {-3, kNoun, true, true}, {-3, kVerb, false, true}, {-3, 4, false, false},
        {1, 0, true, true},      {2, 0, false, false},     {3, 0, true, true},
        {4, 0, false, false},    {-4, 0, false, false},
    };
    const CTranslationSlot slot = Mixed();
    for (const Case& c : cases) {
        EXPECT_EQ(slot.IsAttr(Alt(c.selector, c.pos), IsPos(kNoun)), c.is) << c.selector;
        // HasAttr takes the part of speech of -3 from the query.
        const CAttrQuery hasQuery = c.selector == -3 ? IsPos(c.pos) : IsPos(kNoun);
        EXPECT_EQ(slot.HasAttr(Alt(c.selector), hasQuery), c.has) << c.selector;
    }
    // With no alternatives the answer is false, although "all pass" would hold for an empty set. A
    // slot without a body answers false as well.
    EXPECT_FALSE(Slot({}).IsAttr(Alt(0), IsPos(0)));
    EXPECT_FALSE(CTranslationSlot().HasAttr(Alt(0), IsPos(0)));

    // Excluded alternatives are skipped: with n1 excluded the first is v1.
    CTranslationSlot narrowed = Mixed();
    // ExcludeAttr drops the alternatives that pass, here n1. Two stay open, v1 and n2, so nothing
    // is chosen and the selectors still decide.
    narrowed.ExcludeAttr(Alt(-1), IsHeadword("n1"));
    EXPECT_FALSE(narrowed.IsAttr(Alt(-1), IsPos(kNoun)));
    // Numbers are not shifted by an exclusion: Alt(1) still names n1, and since n1 is excluded the
    // test fails although n1 is a noun.
    EXPECT_FALSE(narrowed.IsAttr(Alt(1), IsPos(kNoun)));
    EXPECT_TRUE(narrowed.IsAttr(Alt(-3, kNoun), IsPos(kNoun)));
}

TEST(TranslationSlotTest, TheChosenGate) {
    CTranslationSlot slot = Mixed();
    // n1 and n2 fail and are excluded, which leaves v1 alone and so chosen. From here Alt(2) is
    // the only positive number the gate lets through.
    slot.SetAttr(Alt(0), IsHeadword("v1"));
    ASSERT_EQ(Rep(slot).chosen, 1);
    // Another alternative's number shuts every operation out ...
    EXPECT_FALSE(slot.IsAttr(Alt(1), IsHeadword("v1")));
    EXPECT_FALSE(slot.HasAttr(Alt(3), IsPos(kNoun)));
    EXPECT_TRUE(slot.GetWordInfo(Alt(3)).IsNull());
    slot.SetAttrValue(Alt(3), 20, CVarDyn::ConstructInt(1));
    // Read from the unit itself: through the slot, the gate would answer with the empty value
    // whether or not the write had happened.
    EXPECT_EQ(Rep(slot).alternatives.GetAt(2).GetAttrValue(Alt(0), 20).ToInt(), 0);
    // ... every other reference reaches the chosen one, excluded or not.
    EXPECT_TRUE(slot.IsAttr(Alt(2), IsHeadword("v1")));
    EXPECT_TRUE(slot.IsAttr(Alt(0), IsHeadword("v1")));
    // Once one is chosen the part of speech of selector -3 no longer matters: the reference asks
    // for nouns and still reaches the verb.
    EXPECT_TRUE(slot.IsAttr(Alt(-3, kNoun), IsHeadword("v1")));
    EXPECT_EQ(Text(slot.GetWordInfo(Alt(-2)).GetHeadword()), "v1");

    // A compound as first alternative opens the gate to every number.
    CTranslationSlot withCompound =
        Slot({Compound({Slot({Pair("c1", kNoun), Pair("c2", kNoun), Pair("c3", kNoun),
                              Pair("c4", kNoun), Pair("c5", kNoun)})})});
    // The slot has one alternative, the compound, chosen because it was added alone. Alt(5) would
    // name a different alternative, yet it passes and picks c5, the fifth alternative of the slot
    // inside the compound.
    ASSERT_EQ(Rep(withCompound).chosen, 0);
    EXPECT_TRUE(withCompound.IsAttr(Alt(5), IsHeadword("c5")));
}

TEST(TranslationSlotTest, FiltersExcludeButNeverTheLastAlternative) {
    struct Case {
        bool keep;  // SetAttr; else ExcludeAttr
        int32_t selector;
        uint8_t pos;
        const char* headword;
        const char* excluded;  // flags of n1, v1, n2
        int32_t chosen;
    };
    // In the cases with -1, -2 and -3 only the selected alternatives are tested, and the others
    // stay open whatever the query says. For instance SetAttr with -1 and "n2" tests n1 alone,
    // which fails, giving "100"; v1 is not touched although it would fail too.
    const Case cases[] = {
        {true, 0, 0, "zz", "000", kNoChoice},   // all fail: nothing excluded
        {true, 0, 0, "v1", "101", 1},           // one left: chosen
        {false, 0, 0, "v1", "010", kNoChoice},  // ExcludeAttr keeps those failing
        {false, 0, 0, "zz", "000", kNoChoice},
        {true, -1, 0, "n2", "100", kNoChoice},  // the first to exclude
        {true, -2, 0, "n1", "001", kNoChoice},  // the last to exclude
        {true, -3, kNoun, "n2", "100", kNoChoice},
        {true, -3, kVerb, "zz", "010", kNoChoice},  // the nouns remain
        {false, -3, kNoun, "n1", "100", kNoChoice},
        {true, 2, 0, "zz", "000", kNoChoice},  // a number excludes nothing
        {true, -5, 0, "zz", "000", kNoChoice},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh slot, because a filter never opens an excluded alternative
        // again.
        CTranslationSlot slot = Mixed();
        if (c.keep) {
            slot.SetAttr(Alt(c.selector, c.pos), IsHeadword(c.headword));
        } else {
            slot.ExcludeAttr(Alt(c.selector, c.pos), IsHeadword(c.headword));
        }
        std::string flags;
        // One digit per alternative in index order, so "101" means that only v1 is still open.
        for (uint32_t i = 0; i < 3; ++i) flags += Rep(slot).IsExcluded(i) ? '1' : '0';
        EXPECT_EQ(flags, c.excluded) << c.keep << " " << c.selector << " " << c.headword;
        EXPECT_EQ(Rep(slot).chosen, c.chosen) << c.keep << " " << c.selector;
    }

    // Two alternatives that both fail stay; when one fails, the other is
    // chosen.
    CTranslationSlot two = Slot({Pair("a", kNoun), Pair("b", kNoun)});
    // Both nouns fail the verb query. Excluding them would leave nothing, so the call changes no
    // flag and the next filter still finds both open.
    two.SetAttr(Alt(0), IsPos(kVerb));
    EXPECT_EQ(Rep(two).chosen, kNoChoice);
    two.SetAttr(Alt(0), IsHeadword("b"));
    EXPECT_TRUE(Rep(two).IsExcluded(0));
    EXPECT_EQ(Rep(two).chosen, 1);
}

TEST(TranslationSlotTest, FiltersCopyASharedBody) {
    CTranslationSlot alone = Mixed();
    const CTranslationSlotRep* body = alone.GetRep();
    alone.SetAttr(Alt(0), IsHeadword("v1"));
    // A slot that is the only holder of its body is changed in place; the same pointer shows that
    // no copy was made.
    EXPECT_EQ(alone.GetRep(), body);

    const CTranslationSlot original = Mixed();
    CTranslationSlot copy = original;
    copy.SetAttr(Alt(0), IsHeadword("v1"));
    EXPECT_EQ(Rep(original).chosen, kNoChoice);
    EXPECT_EQ(Rep(copy).chosen, 1);
    // The copy took a body of its own for the change and gave up its share, so the original is the
    // only holder again.
    EXPECT_EQ(original.GetRefCount(), 1);

    CTranslationSlot failing = original;
    {
        // The fault is limited to the filter call, which has to copy the shared body and cannot.
        // The checks after the block run with a working heap.
        ScopedDynHeapFault failure;
        failing.SetAttr(Alt(0), IsHeadword("v1"));
    }
    // A failed copy leaves the handle without a body and with the no-memory state, never still
    // attached to the shared one. The original keeps its body and is its only holder.
    EXPECT_TRUE(failing.IsNull());
    EXPECT_EQ(failing.state, kObjectStateNoMemory);
    EXPECT_EQ(original.GetRefCount(), 1);
}

TEST(TranslationSlotTest, SubtractAttrReadmitsTheLastAlternativeActedOn) {
    CTranslationSlot slot = Slot({Scripted(true), Scripted(false)});
    slot.SubtractAttr(Alt(0), IsPos(0));
    EXPECT_TRUE(Rep(slot).IsExcluded(0));
    EXPECT_FALSE(Rep(slot).IsExcluded(1));
    // Unlike the filters, SubtractAttr does not choose an alternative merely because it is the
    // only one left open.
    EXPECT_EQ(Rep(slot).chosen, kNoChoice);

    CTranslationSlot both = Slot({Scripted(true), Scripted(true)});
    both.SubtractAttr(Alt(0), IsPos(0));
    // Both units answer true, so both are excluded at first. The last one acted on, index 1, is
    // then admitted again and becomes the chosen one.
    EXPECT_TRUE(Rep(both).IsExcluded(0));
    EXPECT_FALSE(Rep(both).IsExcluded(1));
    EXPECT_EQ(Rep(both).chosen, 1);

    CTranslationSlot single = Slot({Scripted(true)});
    single.SubtractAttr(Alt(-1), IsPos(0));
    EXPECT_FALSE(Rep(single).IsExcluded(0));
    EXPECT_EQ(Rep(single).chosen, 0);

    // Chosen: only that alternative is asked and its answer is ignored.
    single.SubtractAttr(Alt(0), IsPos(0));
    EXPECT_FALSE(Rep(single).IsExcluded(0));
    // The cast to a reference throws when the body is of another type, so a wrong body fails the
    // test at once.
    const auto& body =
        dynamic_cast<const ScriptedPair&>(*Rep(single).alternatives.GetAt(0).GetBody());
    // One call while nothing was chosen and one after the choice. The sum also shows that the unit
    // was not cloned in between, since a clone counts from 0.
    EXPECT_EQ(body.calls, 2);

    // A number past the end acts on none: nothing to admit.
    CTranslationSlot other = Slot({Scripted(true), Scripted(false)});
    other.SubtractAttr(Alt(7), IsPos(0));
    // The first unit would answer true if it were asked, so its open flag proves that selector 7
    // reached no alternative.
    EXPECT_FALSE(Rep(other).IsExcluded(0));
}

TEST(TranslationSlotTest, PreferAttrAndTheBestAlternative) {
    CTranslationSlot slot = Mixed();
    slot.PreferAttr(Alt(0), IsHeadword("v1"), 5);
    // v1 has score 5 and the nouns 0, so v1 is the best; "Unknown" and the score show that nothing
    // is chosen yet.
    EXPECT_EQ(Text(slot.DebugText(0)), "Word(Unknown((v1, v1), 5))");
    slot.PreferAttr(Alt(-1), IsPos(kNoun), 9);  // selectors other than 0 and -3: nothing
    slot.PreferAttr(Alt(-3, kNoun), IsPos(kNoun), 7);
    // n1 and n2 both have 7 now, and the first wins the tie. The score 9 of the call with selector
    // -1 was not taken, or it would show here.
    EXPECT_EQ(Text(slot.DebugText(0)), "Word(Unknown((n1, n1), 7))");
    EXPECT_EQ(Rep(slot).scores.GetAt(2), 7);

    // Scores rise by unsigned comparison: a negative score replaces every
    // positive one and is never replaced by one.
    slot.PreferAttr(Alt(0), IsPos(kNoun), -1);
    // As an unsigned number -1 is 4294967295, so it replaced 7, and 100 is too small to replace
    // it.
    slot.PreferAttr(Alt(0), IsPos(kNoun), 100);
    EXPECT_EQ(Rep(slot).scores.GetAt(0), -1);
    // The best alternative is found by signed comparison, unlike the raising of scores: -1 is
    // below 5, so both nouns lose to v1.
    EXPECT_EQ(Text(slot.DebugText(0)), "Word(Unknown((v1, v1), 5))");

    // Nothing above -32000 qualifies: the first alternative shows.
    CTranslationSlot low = Slot({Pair("a", kNoun), Pair("b", kNoun)});
    // As an unsigned number -32000 is 4294935296, above the initial 0, so it is stored in both
    // alternatives. GetBest requires a score above -32000, finds none and falls back to index 0.
    low.PreferAttr(Alt(0), IsPos(kNoun), -32000);
    EXPECT_EQ(Text(low.DebugText(0)), "Word(Unknown((a, a), -32000))");

    // Nothing changes once one is chosen.
    CTranslationSlot chosen = Mixed();
    chosen.SetAttr(Alt(0), IsHeadword("v1"));
    chosen.PreferAttr(Alt(0), IsHeadword("v1"), 5);
    EXPECT_EQ(Rep(chosen).scores.GetAt(1), 0);
    EXPECT_EQ(Text(chosen.DebugText(0)), "Word((v1, v1))");
}

// Both values 20 and 21 read at once, as numbers.
std::pair<int32_t, int32_t> ReadTogether(const CTranslationSlot& slot, const CAttrRef& ref) {
    const int32_t indexes[] = {20, 21};
    // Both start at -1, so an entry that GetAttrValues failed to write could not pass for an empty
    // value, which reads as 0.
    CVarDyn values[] = {CVarDyn::ConstructInt(-1), CVarDyn::ConstructInt(-1)};
    slot.GetAttrValues(ref, indexes, values);
    return {values[0].ToInt(), values[1].ToInt()};
}

TEST(TranslationSlotTest, ReadsAndChangesBySelector) {
    CTranslationSlot slot = Mixed();
    // Without a choice, every selector but -3 changes every alternative.
    slot.SetAttrValue(Alt(3), 20, CVarDyn::ConstructInt(3));
    // Only v1 gets value 21, whereas the write before it went to all three in spite of its number
    // 3. The expected reads below tell the two apart.
    slot.SetAttrValue(Alt(-3, kVerb), 21, CVarDyn::ConstructInt(2));
    struct Read {
        int32_t selector;
        uint8_t pos;
        int32_t index, value;
        const char* word;
    };
    // For -1 and -2 the two kinds of read differ while nothing is chosen: GetAttrValue gives the
    // empty value, although each alternative holds 3 at index 20, while GetWordInfo gives n1 for
    // both. Selector 4 is past the end and finds no word.
    const Read reads[] = {
        {0, 0, 20, 3, "n1"},  {0, 0, 21, 0, "n1"},  {2, 0, 21, 2, "v1"}, {-3, kVerb, 21, 2, "v1"},
        {-1, 0, 20, 0, "n1"}, {-2, 0, 20, 0, "n1"}, {4, 0, 20, 0, ""},
    };
    for (const Read& r : reads) {
        const CAttrRef ref = Alt(r.selector, r.pos);
        EXPECT_EQ(slot.GetAttrValue(ref, r.index).ToInt(), r.value) << r.selector;
        EXPECT_EQ(Text(slot.GetWordInfo(ref).GetHeadword()), r.word) << r.selector;
        // Read together, the values are those read one by one.
        const std::pair<int32_t, int32_t> together = ReadTogether(slot, ref);
        EXPECT_EQ(together.first, slot.GetAttrValue(ref, 20).ToInt()) << r.selector;
        EXPECT_EQ(together.second, slot.GetAttrValue(ref, 21).ToInt()) << r.selector;
    }

    CWordInfo auxVerb = Word("have", kVerb);
    auxVerb.RefAttrNames().Add(CDictAttrItem::ConstructFromText("Aux=haben"));
    CTranslationSlot named = Slot({Pair("x", kNoun), CTranslationUnit(auxVerb, Word("h", kVerb))});
    // The first alternative is a noun without this attribute. The verb is named by its part of
    // speech, so the search gets past x and finds the value on the second alternative.
    EXPECT_EQ(Text(named.GetNamedAttr(Alt(0), kVerb, "Aux").ToStrDyn()), "haben");
    // The verb's attribute must not answer for a noun.
    EXPECT_EQ(named.GetNamedAttr(Alt(0), kNoun, "Aux").type, kVarDynEmpty);

    CStrList headwords;
    slot.CollectHeadword(Ref(1), headwords);
    EXPECT_EQ(headwords.GetCount(), 3u);
    // v1 becomes the chosen one, which narrows the same CollectHeadword reference from three
    // headwords to one.
    slot.SetAttr(Alt(0), IsPos(kVerb));
    CStrList chosenOnly;
    slot.CollectHeadword(Ref(1), chosenOnly);
    ASSERT_EQ(chosenOnly.GetCount(), 1u);
    EXPECT_EQ(Text(chosenOnly.GetAt(0)), "v1");
    // Past the gate the chosen one answers; another alternative, nothing.
    EXPECT_EQ(ReadTogether(slot, Alt(0)), std::make_pair(3, 2));
    EXPECT_EQ(ReadTogether(slot, Alt(1)), std::make_pair(0, 0));

    // SwapSides reaches every alternative, excluded or not.
    CTranslationSlot swapped = Slot({Pair("en", kNoun, "de"), Pair("en2", kNoun, "de2")});
    // "en" is now excluded and "en2" chosen, so the check after the swap reads the excluded unit
    // directly; the slot would answer for "en2".
    swapped.SetAttr(Alt(0), IsHeadword("en2"));
    swapped.SwapSides();
    EXPECT_EQ(Text(Rep(swapped).alternatives.GetAt(0).GetWordInfo(Ref(0)).GetHeadword()), "de");
}

// Values 20 and 21 of each alternative, read from the alternative itself.
std::vector<std::pair<int32_t, int32_t>> EachAlternative(const CTranslationSlot& slot) {
    std::vector<std::pair<int32_t, int32_t>> values;
    // Each unit is read directly, excluded or not, so a write that went to a wrong alternative
    // shows up in the comparison.
    for (uint32_t i = 0; i < Rep(slot).GetCount(); ++i) {
        const CTranslationUnit& unit = Rep(slot).alternatives.GetAt(i);
        values.emplace_back(unit.GetAttrValue(Alt(0), 20).ToInt(),
                            unit.GetAttrValue(Alt(0), 21).ToInt());
    }
    return values;
}

TEST(TranslationSlotTest, WritesTogetherWhereSingleWritesGo) {
    const int32_t indexes[] = {20, 21};
    const CVarDyn values[] = {CVarDyn::ConstructInt(7), CVarDyn::ConstructInt(8)};
    // Selector 4 is past the end of the three alternatives; both ways of writing must treat it
    // alike too.
    const std::pair<int32_t, uint8_t> selectors[] = {{0, 0},  {2, 0},  {-3, kVerb},
                                                     {-1, 0}, {-2, 0}, {4, 0}};
    // Without a choice, and past the gate of a chosen verb; a compound
    // alternative takes its values one by one.
    for (const bool chosen : {false, true}) {
        for (const auto& [selector, pos] : selectors) {
            const CAttrRef ref = Alt(selector, pos);
            CTranslationSlot single = Slot({Pair("n1", kNoun), Pair("v1", kVerb),
                                            Compound({Slot({Pair("c", kNoun)})})});
            if (chosen) single.SetAttr(Alt(0), IsPos(kVerb));
            // Both slots start from one shared body, so the first write through `single` has to
            // separate them. Otherwise its values would appear in `together` and hide a missing
            // write there.
            CTranslationSlot together = single;
            single.SetAttrValue(ref, 20, values[0]);
            single.SetAttrValue(ref, 21, values[1]);
            together.SetAttrValues(ref, indexes, values);
            EXPECT_EQ(EachAlternative(together), EachAlternative(single))
                << selector << (chosen ? " chosen" : "");
        }
    }
}

TEST(TranslationSlotTest, RefWordAndPeekWordOnlyWhereEveryReadAndWriteMeet) {
    const auto excluding = [](const char* headword) {
        CTranslationSlot slot = Mixed();
        // With "n1" the first filter leaves v1 and n2, and the second leaves v1 alone, which
        // chooses it.
        slot.ExcludeAttr(Alt(0), IsHeadword(headword));
        slot.ExcludeAttr(Alt(0), IsHeadword("n2"));
        return slot;
    };
    // v1 chosen, the others excluded; or n1 open again beside it.
    const auto choosingVerb = [](bool readmitFirst) {
        CTranslationSlot slot = Mixed();
        slot.SetAttr(Alt(0), IsPos(kVerb));
        // The flag is set in the body because the filters do not open an alternative again. The
        // result is a choice of v1 with two alternatives open, a state in which no word may be
        // handed out.
        if (readmitFirst) slot.UniqueRep()->excluded.SetAt(0, 0);
        return slot;
    };
    struct Case {
        const char* name;
        CTranslationSlot slot;
        CAttrRef ref;
        const char* word;  // null: no word handed out
    };
    // A word is handed out only where it stands for the whole reference. With several open, a
    // write reaches all of them and one word cannot; a compound has no single word of its own; a
    // number is refused even when it names the only alternative.
    const Case cases[] = {
        {"one alternative", Slot({Pair("a", kNoun)}), Ref(1), "a"},
        {"source side", Slot({Pair("a", kNoun, "b")}), Ref(0), "a"},
        {"one left open", excluding("n1"), Ref(1), "v1"},
        {"chosen alone", choosingVerb(false), Ref(1), "v1"},
        {"several open", Mixed(), Ref(1), nullptr},
        {"chosen beside an open one", choosingVerb(true), Ref(1), nullptr},
        {"one alternative by number", Slot({Pair("a", kNoun)}), Alt(1), nullptr},
        {"compound", Slot({Compound({Slot({Pair("c", kNoun)})})}), Ref(1), nullptr},
        {"empty", CTranslationSlot(), Ref(1), nullptr},
    };
    for (const Case& c : cases) {
        CTranslationSlot slot = c.slot;
        // This second handle shares the body, so RefWord below must copy before it hands out a
        // word for writing.
        const CTranslationSlot before = slot;
        // Reading the word leaves the slot sharing its body with the copy.
        const CWordInfo* peeked = std::as_const(slot).PeekWord(c.ref);
        ASSERT_EQ(peeked != nullptr, c.word != nullptr) << c.name;
        // Reading must not cause a copy: the slot still has the very body it shares with `before`,
        // also when no word was found.
        EXPECT_EQ(slot.GetRep(), before.GetRep()) << c.name;
        if (peeked != nullptr) EXPECT_EQ(Text(peeked->GetHeadword()), c.word) << c.name;
        CWordInfo* word = slot.RefWord(c.ref);
        ASSERT_EQ(word != nullptr, c.word != nullptr) << c.name;
        if (word == nullptr) continue;
        EXPECT_EQ(Text(word->GetHeadword()), c.word) << c.name;
        // A change through the word is the slot's own: its reads and tests
        // see it, a copy taken before does not.
        word->RefAttrValues().SetValue(20, CVarDyn::ConstructInt(5));
        EXPECT_EQ(slot.GetAttrValue(c.ref, 20).ToInt(), 5) << c.name;
        EXPECT_EQ(Text(slot.GetWordInfo(c.ref).GetHeadword()), c.word) << c.name;
        EXPECT_TRUE(slot.IsAttr(c.ref, IsHeadword(c.word))) << c.name;
        EXPECT_EQ(before.GetAttrValue(c.ref, 20).ToInt(), 0) << c.name;
        // A write through the slot reaches the same word.
        slot.SetAttrValue(c.ref, 21, CVarDyn::ConstructInt(6));
        EXPECT_EQ(word->GetAttrValues().GetValue(21).ToInt(), 6) << c.name;
    }
}

// The word is found once and then reached directly: every change after
// that, through this slot or a sharer, is seen by the next PeekWord and
// RefWord, and a word handed out for writing is never a sharer's.
TEST(TranslationSlotTest, WordFoundOnceFollowsEveryChange) {
    const CAttrRef target = Ref(1);
    const auto value = [&](const CTranslationSlot& slot) {
        return slot.GetAttrValue(target, 20).ToInt();
    };
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing and write
        // Ref(1) out instead of using `target`.
        void (*change)(CTranslationSlot& slot, CTranslationSlot& sharer);
        const char* word;  // what PeekWord then reaches; null: none
    };
    const Case cases[] = {
        {"value written through the slot",
         [](CTranslationSlot& slot, CTranslationSlot&) {
             slot.SetAttrValue(Ref(1), 21, CVarDyn::ConstructInt(3));
         },
         "a"},
        {"another alternative added",
         [](CTranslationSlot& slot, CTranslationSlot&) { slot.AddAlternative(Pair("c", kNoun)); },
         nullptr},
        {"the open alternative swapped",
         [](CTranslationSlot& slot, CTranslationSlot&) {
             // UniqueRep drops the routes, and the flags change before the slot is read again.
             // Reading in between would record a route to "a" that the later flag changes would
             // not drop.
             CTranslationSlotRep* rep = slot.UniqueRep();
             rep->excluded.SetAt(0, 1);
             rep->excluded.SetAt(1, 0);
         },
         "b"},
        {"another body taken",
         [](CTranslationSlot& slot, CTranslationSlot&) { slot = Slot({Pair("d", kNoun)}); },
         "d"},
        {"made anew from text",
         [](CTranslationSlot& slot, CTranslationSlot&) {
             slot.InitFromText(CStrDyn("e"), kNoun, 0, CStrDyn("e"), 1000, 1001);
         },
         "e"},
        {"a sharer's write",
         [](CTranslationSlot&, CTranslationSlot& sharer) {
             // The sharer has to take its own body and unit for this write, so the slot's word
             // must not show the 9.
             sharer.SetAttrValue(Ref(1), 20, CVarDyn::ConstructInt(9));
         },
         "a"},
        // The sharer's copy of the body shares the units' bodies.
        {"a sharer's body of its own",
         [](CTranslationSlot&, CTranslationSlot& sharer) { sharer.UniqueRep()->scores.SetAt(0, 1); },
         "a"},
    };
    for (const Case& c : cases) {
        CTranslationSlot slot = Slot({Pair("a", kNoun), Pair("b", kNoun)});
        // Setting the flag directly leaves "a" the only open alternative without choosing it; a
        // filter would have chosen it as well. Adding "c" then makes two open ones, and the word
        // is gone.
        slot.UniqueRep()->excluded.SetAt(1, 1);
        CTranslationSlot sharer = slot;
        // This read records the route in the body that both handles share. Without it the changes
        // below would meet no known route and the test would prove little.
        ASSERT_NE(std::as_const(slot).PeekWord(target), nullptr) << c.name;
        c.change(slot, sharer);
        // Taken after the change, as the change may be the sharer's own write: 9 in that case, 0
        // in the others. The write of 5 below must leave it as it is.
        const int32_t sharerValue = value(sharer);
        const CWordInfo* peeked = std::as_const(slot).PeekWord(target);
        ASSERT_EQ(peeked != nullptr, c.word != nullptr) << c.name;
        if (peeked == nullptr) continue;
        EXPECT_EQ(Text(peeked->GetHeadword()), c.word) << c.name;
        EXPECT_EQ(peeked->GetAttrValues().GetValue(21).ToInt(),
                  slot.GetAttrValue(target, 21).ToInt())
            << c.name;
        // When the sharer has taken its own body, the slot is the only holder of its body but the
        // units are still shared. The unit must be made its own too before the word is given out
        // for writing.
        CWordInfo* word = slot.RefWord(target);
        ASSERT_NE(word, nullptr) << c.name;
        EXPECT_EQ(Text(word->GetHeadword()), c.word) << c.name;
        word->RefAttrValues().SetValue(20, CVarDyn::ConstructInt(5));
        EXPECT_EQ(value(slot), 5) << c.name;
        EXPECT_EQ(value(sharer), sharerValue) << c.name;
        // With body and unit already its own, the slot must return the same word again, not a
        // fresh copy that would leave earlier pointers behind.
        EXPECT_EQ(slot.RefWord(target), word) << c.name;
    }
}

TEST(TranslationSlotTest, AddAlternativeChoosesOnlyALoneCompound) {
    CTranslationSlot slot;
    slot.AddAlternative(Pair("a", kNoun));
    EXPECT_EQ(Rep(slot).chosen, kNoChoice);

    CTranslationSlot compound;
    compound.AddAlternative(Compound({Slot({Pair("a", kNoun)})}));
    EXPECT_EQ(Rep(compound).chosen, 0);
    compound.AddAlternative(Pair("b", kNoun));
    // A second alternative takes back the choice of the lone compound. The flags and scores must
    // grow with the alternatives, as all three arrays are read by the same index.
    EXPECT_EQ(Rep(compound).chosen, kNoChoice);
    EXPECT_EQ(Rep(compound).excluded.GetSize(), 2u);
    EXPECT_EQ(Rep(compound).scores.GetSize(), 2u);
    EXPECT_EQ(compound.CountAlternatives(Alt(0)), 2);
    EXPECT_EQ(CTranslationSlot().CountAlternatives(Alt(0)), 0);

    CTranslationSlot text = Mixed();
    text.InitFromText("Paris", kNoun, 1, "", kEnglish, kFrench);
    // InitFromText replaces the three earlier alternatives instead of adding a fourth, and its
    // single pair is not chosen, just like a lone pair added by AddAlternative.
    ASSERT_EQ(Rep(text).GetCount(), 1u);
    EXPECT_EQ(Rep(text).chosen, kNoChoice);
    const CWordInfo target = text.GetWordInfo(Ref(1));
    EXPECT_EQ(Text(target.GetHeadword()), "Paris");
    EXPECT_EQ(target.GetLanguage(), kFrench);
}

TEST(TranslationSlotTest, AgreesWithPairsTheOpenAlternatives) {
    CTranslationUnit a = Pair("a", kNoun);
    CTranslationUnit b = Pair("b", kNoun);
    CTranslationUnit c = Pair("c", kNoun);
    const CInflectionMap zero;
    // a and c get the same map and b a different one, so of the pairs compared below only a with c
    // agrees.
    a.SetFeatureMaps(Ref(0), zero, CInflectionMap(1), zero);
    b.SetFeatureMaps(Ref(0), zero, CInflectionMap(2), zero);
    c.SetFeatureMaps(Ref(0), zero, CInflectionMap(1), zero);
    CTranslationSlot mine = Slot({b, a});
    const CTranslationSlot theirs = Slot({c});
    // One agreeing pair is enough: b comes first and does not match c, but a does.
    EXPECT_TRUE(mine.AgreesWith(theirs, 64, 64));
    mine.ExcludeAttr(Alt(0), IsHeadword("a"));  // a excluded, b chosen
    EXPECT_FALSE(mine.AgreesWith(theirs, 64, 64));
    // The other side has nothing to pair with here, with or without a body, so the answer is
    // false.
    EXPECT_FALSE(mine.AgreesWith(Slot({}), 64, 64));
    EXPECT_FALSE(mine.AgreesWith(CTranslationSlot(), 64, 64));
}

TEST(TranslationSlotTest, ApplyDictionaryDataKeepsTheBestOnesKind) {
    constexpr uint32_t kProper = 0x100000;
    // 77 is the morph code this lexicon gives a target word it resolves, which tells resolved
    // words from untouched ones. `checked` collects the headwords looked up.
    FakeLexicon lexicon(kGerman, 77);
    CWordInfo proper = Word("Bank", kNoun);
    proper.RefAttrSet().AssignBits32(kProper | 1);
    CWordInfo plain = Word("bank", kNoun);
    CTranslationSlot slot = Slot({CTranslationUnit(proper, Word("Bank", kNoun, kGerman)),
                                  CTranslationUnit(plain, Word("Ufer", kNoun, kGerman)),
                                  Pair("bank", kVerb, "kippen")});
    // All scores are 0, so the first alternative wins the tie and its noun kind and attribute bits
    // decide which others stay.
    slot.ApplyDictionaryData(Alt(0), &lexicon, false);
    const CTranslationSlotRep& rep = Rep(slot);
    EXPECT_FALSE(rep.IsExcluded(0));
    EXPECT_TRUE(rep.IsExcluded(1));  // lacks the attribute bit of the best
    EXPECT_TRUE(rep.IsExcluded(2));  // another part of speech
    EXPECT_EQ(rep.chosen, 0);
    EXPECT_EQ(rep.analysed, 1);
    // Only one lookup took place: alternatives of another kind are excluded without asking the
    // lexicon, and the second one's target keeps its former morph code.
    EXPECT_EQ(lexicon.checked, std::vector<std::string>{"Bank"});
    EXPECT_EQ(rep.alternatives.GetAt(0).GetWordInfo(Ref(1)).GetMorphCode(), 77);
    EXPECT_EQ(rep.alternatives.GetAt(1).GetWordInfo(Ref(1)).GetMorphCode(), kMorphCodeFromText);

    // Two of the kind: none chosen; once analysed, a later call only
    // chooses the best.
    CTranslationSlot two = Slot({Pair("a", kNoun, "A"), Pair("b", kNoun, "B")});
    two.ApplyDictionaryData(Alt(0), &lexicon, false);
    EXPECT_EQ(Rep(two).chosen, kNoChoice);
    // Possible only because nothing is chosen yet. Score 3 moves the best alternative from index 0
    // to index 1.
    two.PreferAttr(Alt(0), IsHeadword("b"), 3);
    // The lexicon is shared with the first part of the test, so its list already holds older
    // entries; an unchanged size shows that the second call looked nothing up.
    const size_t checks = lexicon.checked.size();
    two.ApplyDictionaryData(Alt(0), &lexicon, false);
    EXPECT_EQ(Rep(two).chosen, 1);
    EXPECT_EQ(lexicon.checked.size(), checks);
}

}  // namespace
}  // namespace MTBase
