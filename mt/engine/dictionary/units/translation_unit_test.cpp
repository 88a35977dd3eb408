/*
 * Checks the sharing rules of the translation handle and the way compounds choose which of their
 * parts answers. The units are built with fixture helpers such as Pair, Slot and Compound, and the
 * compound tests then write kind, counts or state straight into the body to reach each rule.
 * Larger rule sets are tables of cases whose last column is the expected result. Allocation
 * failures are produced inside a ScopedDynHeapFault block, and diagnostics are collected by
 * TraceCapture, so both objects must be alive while the tested call runs.
 */
#include "mt/engine/dictionary/units/translation_unit.h"

#include <gtest/gtest.h>

#include "mt/engine/dictionary/units/testing/unit_fixtures.h"

namespace MTBase {
namespace {

using namespace MTBase::testing;

TEST(TranslationUnitTest, DefaultHandleAnswersDefaultsAndCreatesAPairOnChange) {
    CTranslationUnit unit;
    const CAttrRef zero;
    EXPECT_FALSE(unit.IsCompound());
    EXPECT_EQ(unit.GetPartCount(), 0);
    EXPECT_EQ(unit.GetPartOfSpeech(zero), 0);
    EXPECT_EQ(Text(unit.DebugText(1)), "");
    EXPECT_EQ(unit.CountAlternatives(zero), 0);
    EXPECT_EQ(unit.Clone(), nullptr);
    // The unit's part of speech reads as 0, yet the test for 0 fails: without a body the query is
    // not evaluated at all.
    EXPECT_FALSE(unit.IsAttr(zero, IsPos(0)));
    EXPECT_TRUE(unit.GetWordInfo(zero).IsNull());

    // The first change on an empty handle has to create the pair. The value goes to side 1, which
    // is why the same index on side 0 still reads 0 below.
    unit.SetAttrValue(Ref(1), 5, CVarDyn::ConstructInt(7));
    ASSERT_FALSE(unit.IsNull());
    EXPECT_EQ(unit.GetBody()->GetClassId(), kUnitClassPair);
    EXPECT_EQ(unit.GetAttrValue(Ref(1), 5).ToInt(), 7);
    EXPECT_EQ(unit.GetAttrValue(zero, 5).ToInt(), 0);
    // The source word was never touched and prints as NULL. The target word exists since the write
    // but has no text, so nothing follows the comma.
    EXPECT_EQ(Text(unit.DebugText(0)), "(NULL, )");
}

TEST(TranslationUnitTest, MakeUniqueCopiesOnlyASharedBody) {
    CTranslationUnit a = Pair("house", 1);
    CTranslationUnitBase* body = a.GetBody();
    // The handle is the only holder here, so the body pointer saved above must survive the change.
    a.SetAttrValue(Ref(0), 3, CVarDyn::ConstructInt(1));
    EXPECT_EQ(a.GetBody(), body);  // unshared: changed in place

    CTranslationUnit b = a;
    EXPECT_EQ(a.GetRefCount(), 2);
    // The body is shared by two handles, so this write moves b to a clone and the count of a's
    // body falls from 2 to 1. A clone still shares its words with the original, so the values 1
    // and 2 read below also show that the word itself was separated before it was written.
    b.SetAttrValue(Ref(0), 3, CVarDyn::ConstructInt(2));
    EXPECT_NE(b.GetBody(), body);
    EXPECT_EQ(a.GetRefCount(), 1);
    EXPECT_EQ(a.GetAttrValue(Ref(0), 3).ToInt(), 1);
    EXPECT_EQ(b.GetAttrValue(Ref(0), 3).ToInt(), 2);
}

TEST(TranslationUnitTest, FailedAllocationLeavesTheHandleWithoutBody) {
    CTranslationUnit a = Pair("house", 1);
    CTranslationUnit b = a;
    CTranslationUnit empty;
    {
        ScopedDynHeapFault failure;
        // The two calls fail in different places: b shares its body and needs a clone, while
        // `empty` has no body and needs a new pair.
        b.SwapSides();
        empty.SetAttrValue(Ref(0), 3, CVarDyn::ConstructInt(1));
    }
    EXPECT_TRUE(b.IsNull());
    EXPECT_EQ(b.state, kObjectStateNoMemory);
    // The handle that failed has let go of the shared body, and the failure is noted in that
    // handle alone, so the other sharer stays sound and keeps its contents.
    EXPECT_EQ(a.GetRefCount(), 1);
    EXPECT_EQ(a.state, kObjectStateSound);
    EXPECT_TRUE(empty.IsNull());
    EXPECT_EQ(empty.state, kObjectStateNoMemory);

    CTranslationUnit compound;
    {
        ScopedDynHeapFault failure;
        // The allocation that fails here is the one AppendCompound makes for a handle without a
        // body, which does not pass through UniqueBody.
        EXPECT_EQ(compound.AppendCompound(Slot({})), 0);
    }
    EXPECT_TRUE(compound.IsNull());
    EXPECT_EQ(compound.state, kObjectStateNoMemory);
}

TEST(TranslationUnitTest, AppendCompound) {
    CTranslationUnit unit;
    // The return value is the number of parts after the call: 1 for the compound just created, 2
    // for the next part. 0 means the part was refused.
    EXPECT_EQ(unit.AppendCompound(Slot({Pair("a", 1)})), 1);
    ASSERT_TRUE(unit.IsCompound());
    EXPECT_EQ(CompoundBody(unit).kind, kCompoundParts);
    EXPECT_EQ(CompoundBody(unit).sourceCount, 1);
    EXPECT_EQ(CompoundBody(unit).targetCount, 1);

    // A compound body takes the part in place, seen by every sharer.
    CTranslationUnit sharer = unit;
    EXPECT_EQ(sharer.AppendCompound(Slot({Pair("b", 1)})), 2);
    EXPECT_EQ(unit.GetBody(), sharer.GetBody());
    EXPECT_EQ(unit.GetPartCount(), 2);
    EXPECT_EQ(CompoundBody(unit).targetCount, 2);

    // Has to be in place before the two refused calls, whose messages are compared in order at the
    // end.
    TraceCapture trace;
    CTranslationUnit pair = Pair("c", 1);
    const CStrDyn before = pair.DebugText(1);
    EXPECT_EQ(pair.AppendCompound(Slot({Pair("d", 1)})), 0);
    // Calling the body directly passes by the handle's own check and lands in the base class
    // default, hence the second, different message.
    EXPECT_EQ(pair.GetBody()->AppendCompound(Slot({})), 0);
    EXPECT_EQ(Text(pair.DebugText(1)), Text(before));
    EXPECT_EQ(TraceCapture::Messages(),
              (std::vector<std::string>{"AppendCompound called on a non-compound type.",
                                        "AppendCompound called on base class!"}));
}

// Bodies are reference counted, so a compound that held itself would never be released, and a walk
// through its parts, such as DebugText, would not end. The check has to look through slots and
// nested compounds, not just at the part's own body.
TEST(TranslationUnitTest, AppendCompoundRefusesToMakeACompoundAPartOfItself) {
    CTranslationUnit unit = Compound({Slot({Pair("a", 1)})});
    // `unit` is copied into the slot as a handle, so `outer` holds the very body that the cases
    // below try to extend.
    CTranslationUnit outer = Compound({Slot({Pair("b", 1), unit})});
    const CTranslationSlot cases[] = {
        Slot({unit}),                                      // directly
        Slot({Pair("c", 1), outer}),                       // through a slot of another compound
        Slot({Compound({Slot({outer}), Slot({outer})})}),  // deeper, shared twice
    };
    const std::string before = Text(unit.DebugText(0));
    for (const CTranslationSlot& part : cases) {
        EXPECT_EQ(unit.AppendCompound(part), 0);
        EXPECT_EQ(unit.GetPartCount(), 1);
    }
    EXPECT_EQ(Text(unit.DebugText(0)), before);
    // Outer's own part holds the compound; the compound's own part, taken
    // again, does not.
    EXPECT_EQ(unit.AppendCompound(CompoundBody(outer).parts.GetAt(0)), 0);
    // This slot holds just the pair "a", so no cycle arises and the count goes from 1 to 2.
    EXPECT_EQ(unit.AppendCompound(CompoundBody(unit).parts.GetAt(0)), 2);
}

TEST(TranslationUnitTest, ApplyDictionaryDataAndCollectHeadwordActOnTheSharedBody) {
    FakeLexicon lexicon(kGerman);
    lexicon.Add("Haus", 1, "house");
    CTranslationUnit a = Pair("house", 1, "Haus");
    CTranslationUnit b = a;
    // Called through b and checked through a: the code read from a can be there only if the shared
    // body was changed in place.
    b.ApplyDictionaryData(&lexicon, false);
    EXPECT_EQ(a.GetBody(), b.GetBody());
    EXPECT_EQ(a.GetWordInfo(Ref(1)).GetMorphCode(), 7);  // from the dictionary line

    CStrList list;
    // Side 1 selects the target word, so the list receives "Haus" and not "house". The count of 2
    // shows that collecting did not split the body.
    b.CollectHeadword(Ref(1), list);
    EXPECT_EQ(a.GetRefCount(), 2);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(Text(list.GetAt(0)), "Haus");
}

// Three parts whose words carry the texts p1, p2, p3 on both sides.
CTranslationUnit ThreeParts(int32_t kind, int32_t sourceCount, int32_t targetCount) {
    CTranslationUnit unit =
        Compound({Slot({Pair("p1", 1)}), Slot({Pair("p2", 1)}), Slot({Pair("p3", 1)})});
    // Set after the parts are in, because AppendCompound makes the kind kCompoundParts and moves
    // both counts itself.
    CompoundBody(unit).kind = kind;
    CompoundBody(unit).sourceCount = sourceCount;
    CompoundBody(unit).targetCount = targetCount;
    return unit;
}

// The rows show which part a test reaches. For kind 1 with counts 2 and 3, part 0 means the part
// numbered by the side's count: part 2 for side 0, part 3 for side 1. Part -2 is the last part and
// -1 the first. A number beyond the side's count falls back to part 1, so part 3 on side 0 gives
// 1, while side 2 with part 5 reaches none. Kind 3 reads part 1 for part 0, and kinds 0 and 5
// reach no part.
TEST(TranslationCompoundTest, PartRulesOfTheTests) {
    struct Case {
        int32_t kind, sourceCount, targetCount, side, part;
        int expected;  // the part tested, 1-based; 0 for none
    };
    const Case cases[] = {
        {1, 2, 3, 0, 0, 2},  {1, 2, 3, 1, 0, 3},  {1, 2, 3, 1, -2, 3}, {1, 2, 3, 2, 0, 1},
        {1, 0, 3, 0, 0, 1},  {1, 2, 3, 0, -1, 1}, {1, 2, 3, 0, 2, 2},  {1, 2, 3, 0, 3, 1},
        {1, 2, 3, 1, 3, 3},  {1, 3, 3, 0, 5, 1},  {1, 3, 3, 2, 5, 0},  {1, 2, 3, 0, -7, 1},
        {2, 2, 3, 1, 0, 3},  {4, 2, 3, 0, -2, 2}, {3, 2, 3, 0, 0, 1},  {3, 2, 3, 0, -2, 2},
        {3, 2, 3, 1, -1, 1}, {3, 2, 3, 1, 2, 2},  {3, 2, 3, 2, 2, 0},  {0, 2, 3, 0, 0, 0},
        {5, 2, 3, 1, -1, 0},
    };
    const char* names[] = {"p1", "p2", "p3"};
    for (const Case& c : cases) {
        const CTranslationUnit unit = ThreeParts(c.kind, c.sourceCount, c.targetCount);
        const CAttrRef ref = Ref(c.side, c.part);
        int tested = 0;
        // The three names differ, so the one that matches identifies the part reached; `tested`
        // stays 0 when none does. IsAttr and HasAttr must give the same answer here, where each
        // part has a single alternative.
        for (int p = 0; p < 3; ++p) {
            const bool is = unit.IsAttr(ref, IsHeadword(names[p]));
            EXPECT_EQ(unit.HasAttr(ref, IsHeadword(names[p])), is);
            if (is) tested = p + 1;
        }
        EXPECT_EQ(tested, c.expected)
            << "kind " << c.kind << " side " << c.side << " part " << c.part;
    }
    // A compound without parts has nothing to test and answers false even for part of speech 0.
    EXPECT_FALSE(EmptyCompound().IsAttr(Ref(0), IsPos(0)));
}

// Each part holds the alternatives "a" and "b"; the filter chooses in the
// part it reaches.
TEST(TranslationCompoundTest, PartRulesOfTheFilters) {
    // The filters do not share the tests' rules, so the two tables must be kept apart. With counts
    // 2 and 3, side 2 and part 0 changes part 3 where a test reads part 1, and kind 3 with part 0
    // on side 0 changes part 2 where a test reads part 1. A number that fits no part, such as -5,
    // changes nothing instead of falling back to the first.
    struct Case {
        int32_t kind, sourceCount, targetCount, side, part;
        int expected;  // the part changed, 1-based; 0 for none
    };
    const Case cases[] = {
        {1, 2, 3, 0, -1, 1}, {1, 2, 3, 0, 0, 2}, {1, 2, 3, 1, -2, 3}, {1, 2, 3, 2, 0, 3},
        {1, 0, 0, 0, 0, 1},  {1, 2, 3, 1, 2, 2}, {1, 2, 3, 1, 3, 0},  {1, 2, 3, 0, -5, 0},
        {2, 2, 3, 0, 0, 2},  {3, 2, 3, 0, 0, 2}, {4, 2, 3, 1, 0, 3},  {0, 2, 3, 0, -1, 0},
        {5, 2, 3, 0, -1, 0},
    };
    for (bool keep : {true, false}) {
        for (const Case& c : cases) {
            // Built anew for each case, because a filter leaves its choice behind in the slot.
            CTranslationUnit unit =
                Compound({Slot({Pair("a", 1), Pair("b", 1)}), Slot({Pair("a", 1), Pair("b", 1)}),
                          Slot({Pair("a", 1), Pair("b", 1)})});
            CTranslationCompound& body = CompoundBody(unit);
            body.kind = c.kind;
            body.sourceCount = c.sourceCount;
            body.targetCount = c.targetCount;
            if (keep) {
                unit.SetAttr(Ref(c.side, c.part), IsHeadword("a"));
            } else {
                unit.ExcludeAttr(Ref(c.side, c.part), IsHeadword("a"));
            }
            int changed = 0;
            // A slot that was not filtered still has kNoChoice. Keeping "a" leaves alternative 0
            // chosen, and excluding "a" leaves "b", alternative 1.
            for (uint32_t p = 0; p < 3; ++p) {
                const int32_t chosen = CompoundBody(unit).parts.GetAt(p).GetRep()->chosen;
                if (chosen != kNoChoice) {
                    changed = static_cast<int>(p) + 1;
                    EXPECT_EQ(chosen, keep ? 0 : 1);
                }
            }
            EXPECT_EQ(changed, c.expected)
                << "kind " << c.kind << " side " << c.side << " part " << c.part;
        }
    }
}

// For kinds 1, 3 and 4 in a sound state, the last part answers for the compound: part of speech 3
// and "laufen". Otherwise the part of speech is 1 and the word is empty. The compound without
// parts gives 1 as well, so that is a default and not the value of the first part.
TEST(TranslationCompoundTest, HeadRule) {
    struct Case {
        int32_t kind, state;
        bool withParts, usesHead;
    };
    const Case cases[] = {{1, 0, true, true},     {3, 0, true, true},  {4, 0, true, true},
                          {2, 0, true, false},    {0, 0, true, false}, {5, 0, true, false},
                          {1, 3000, true, false}, {1, 0, false, false}};
    for (const Case& c : cases) {
        CTranslationUnit unit =
            c.withParts ? Compound({Slot({Pair("first", 1)}), Slot({Pair("run", 3, "laufen")})})
                        : EmptyCompound();
        CompoundBody(unit).kind = c.kind;
        // Sets the state of the body, not of the handle, since it is the body that decides whether
        // its head may be used.
        CompoundBody(unit).state = c.state;
        EXPECT_EQ(unit.GetPartOfSpeech(Ref(0)), c.usesHead ? 3 : 1) << c.kind << "/" << c.state;
        EXPECT_EQ(Text(unit.GetWordInfo(Ref(1)).GetHeadword()), c.usesHead ? "laufen" : "");
        // Without a usable head the write has no word to go to and is dropped, so reading it back
        // gives 0.
        unit.SetAttrValue(Ref(1), 30, CVarDyn::ConstructInt(4));
        EXPECT_EQ(unit.GetAttrValue(Ref(1), 30).ToInt(), c.usesHead ? 4 : 0);
    }

    // The word of another part, by part number; the head past the last.
    const CTranslationUnit unit =
        Compound({Slot({Pair("first", 1)}), Slot({Pair("run", 3, "laufen")})});
    EXPECT_EQ(Text(unit.GetWordInfo(Ref(0, -1)).GetHeadword()), "first");
    EXPECT_EQ(Text(unit.GetWordInfo(Ref(0, 1)).GetHeadword()), "first");
    EXPECT_EQ(Text(unit.GetWordInfo(Ref(0, 9)).GetHeadword()), "run");
}

TEST(TranslationCompoundTest, CompoundTextJoinsThePartsBeforeTheHead) {
    // \xFC is a single byte, so the text is in a one-byte character set and not UTF-8. The hex
    // escape ends at the r, which is not a hex digit.
    CTranslationUnit first = Pair("door", 1, "T\xFCr");
    first.SetAttrValue(Ref(1), kAttrLeadingWords, CVarDyn::ConstructStr("die"));
    first.SetAttrValue(Ref(1), kAttrTrailingWords, CVarDyn::ConstructStr("alte "));
    CTranslationUnit second = Pair("frame", 1, "Rahmen");
    // The value is a number and not a string, so it adds nothing to the joined text.
    second.SetAttrValue(Ref(1), kAttrTrailingWords, CVarDyn::ConstructInt(3));
    CTranslationUnit unit =
        Compound({Slot({first}), Slot({second}), Slot({Pair("handle", 1, "Griff")})});
    // The first part gives "die", its word and "alte" with the trailing blank removed, then a
    // hyphen. The second gives "Rahmen" and a hyphen. The head, "Griff", is left out, so the text
    // ends in a hyphen ready for it.
    EXPECT_EQ(Text(unit.GetCompoundText()), "die T\xFCr alte-Rahmen-");

    // A single part is itself the head, so nothing comes before it and the text is empty.
    EXPECT_EQ(Text(Compound({Slot({first})}).GetCompoundText()), "");
    CompoundBody(unit).kind = kCompoundLiteral;
    EXPECT_EQ(Text(unit.GetCompoundText()), "");
}

TEST(TranslationCompoundTest, InitLiteralMarksTheHeadPart) {
    CTranslationUnit unit = Compound({Slot({Pair("a", 1)}), Slot({Pair("b", 1)})});
    // The literal goes to the target word of the last part, together with the mark that its
    // morphology is done. The first part must stay as it was: its target word attribute still
    // reads as a number, the type an unset attribute has.
    unit.InitLiteral("B-52");
    EXPECT_EQ(CompoundBody(unit).kind, kCompoundLiteral);
    EXPECT_EQ(Text(unit.GetAttrValue(Ref(1), kAttrTargetWord).ToStrDyn()), "B-52");
    EXPECT_EQ(unit.GetAttrValue(Ref(1), kAttrMorphologyDone).ToInt(), kValueTrue);
    const CAttrRef firstTarget = Ref(1, -1);
    EXPECT_EQ(CompoundBody(unit).parts.GetAt(0).GetAttrValue(firstTarget, kAttrTargetWord).type,
              kVarDynInt);

    // A later part makes it a plain compound again.
    unit.AppendCompound(Slot({Pair("c", 1)}));
    EXPECT_EQ(CompoundBody(unit).kind, kCompoundParts);

    CTranslationUnit pair = Pair("x", 1);
    pair.InitLiteral("x");
    EXPECT_FALSE(pair.IsCompound());
}

TEST(TranslationCompoundTest, CountAlternativesOfThePartNamed) {
    const CTranslationUnit unit =
        Compound({Slot({Pair("a", 1), Pair("b", 1), Pair("c", 1)}), Slot({Pair("d", 1)})});
    // Parts 0 and -2 both name the head, which has one alternative. Parts -1 and 1 name the first
    // part, which has three. Numbers outside the compound, 3 and -4 here, count 0.
    EXPECT_EQ(unit.CountAlternatives(Ref(0, 0)), 1);
    EXPECT_EQ(unit.CountAlternatives(Ref(0, -2)), 1);
    EXPECT_EQ(unit.CountAlternatives(Ref(0, -1)), 3);
    EXPECT_EQ(unit.CountAlternatives(Ref(0, 1)), 3);
    EXPECT_EQ(unit.CountAlternatives(Ref(0, 3)), 0);
    EXPECT_EQ(unit.CountAlternatives(Ref(0, -4)), 0);
    EXPECT_EQ(Pair("a", 1).CountAlternatives(Ref(0)), 1);
    // A slot whose only alternative is a compound counts the compound's.
    EXPECT_EQ(Slot({unit}).CountAlternatives(Ref(0, -1)), 3);
}

TEST(TranslationUnitTest, DebugTextOfPairsSlotsAndCompounds) {
    // Bit 0 of the flags puts the part of speech before each word; 0x100 makes no difference to a
    // pair.
    EXPECT_EQ(Text(Pair("house", 1, "Haus").DebugText(0)), "(house, Haus)");
    EXPECT_EQ(Text(Pair("house", 1, "Haus").DebugText(1)), "( 1 : house,  1 : Haus)");
    EXPECT_EQ(Text(Pair("run", 3, "laufen").DebugText(0x101)), "( 3 : run,  3 : laufen)");
    EXPECT_EQ(Text(Pair("run", 3, "laufen").DebugText(0x100)), "(run, laufen)");
    EXPECT_EQ(Text(CTranslationUnit(Word("a", 1), CWordInfo()).DebugText(0)), "(a, NULL)");

    EXPECT_EQ(Text(Slot({}).DebugText(0)), "Word()");
    EXPECT_EQ(Text(CTranslationSlot().DebugText(0)), "Word()");
    // With no alternative chosen, a slot prints "Unknown" and its first alternative, so (c, d)
    // does not appear.
    EXPECT_EQ(Text(Slot({Pair("a", 1, "b"), Pair("c", 1, "d")}).DebugText(0)),
              "Word(Unknown((a, b), 0))");
    const CTranslationUnit compound =
        Compound({Slot({Pair("a", 1, "b")}), Slot({Pair("c", 1, "d")})});
    EXPECT_EQ(Text(compound.DebugText(0)),
              "Compound(Word(Unknown((a, b), 0))Word(Unknown((c, d), 0)))");
    // The only alternative is a compound: it is chosen.
    EXPECT_EQ(Text(Slot({compound}).DebugText(0)),
              "Word(Compound(Word(Unknown((a, b), 0))Word(Unknown((c, d), 0))))");
}

// Two words whose second feature maps share a bit and whose third maps
// do not.
struct AgreeingWords {
    CTranslationUnit a, b;
    explicit AgreeingWords(uint8_t pos) : a(Pair("a", pos)), b(Pair("b", pos)) {
        CInflectionMap zero;
        // The maps are set on side 0, the side AgreesWith reads. The second maps share the bit
        // 0x01 (0x03 and 0x01), and the third share none (0x10 and 0x20), so the result reveals
        // which pair of maps was compared.
        a.SetFeatureMaps(Ref(0), zero, CInflectionMap(0x03), CInflectionMap(0x10));
        b.SetFeatureMaps(Ref(0), zero, CInflectionMap(0x01), CInflectionMap(0x20));
    }
};

TEST(TranslationUnitTest, AgreesWithComparesTheMapsItsPartsOfSpeechChoose) {
    struct Case {
        uint8_t pos, posThis, posOther;
        bool agrees;  // true exactly where the second maps are compared
    };
    // Most rows turn on the choice of map, but some fail earlier: {3, 1, 1} and {1, 64, 3} because
    // a word is not of the part of speech required, and the mixed 64 and 65 rows because no map is
    // compared.
    const Case cases[] = {
        {1, 64, 64, true}, {1, 65, 65, false}, {1, 64, 65, false}, {1, 65, 64, false},
        {3, 3, 64, true},  {3, 3, 3, false},   {3, 64, 3, true},   {3, 65, 3, false},
        {3, 3, 65, false}, {1, 1, 65, false},  {1, 1, 1, true},    {1, 1, 64, true},
        {3, 1, 1, false},  {1, 64, 3, false},
    };
    for (const Case& c : cases) {
        const AgreeingWords words(c.pos);
        EXPECT_EQ(words.a.AgreesWith(words.b, c.posThis, c.posOther), c.agrees)
            << int(c.pos) << " " << int(c.posThis) << " " << int(c.posOther);
    }
    const AgreeingWords nouns(1);
    // A handle without a body agrees with nothing, whichever side it is on.
    EXPECT_FALSE(nouns.a.AgreesWith(CTranslationUnit(), 64, 64));
    EXPECT_FALSE(CTranslationUnit().AgreesWith(nouns.b, 64, 64));

    // Compounds answer through their head part, on either side.
    const CTranslationUnit compound = Compound({Slot({Pair("x", 1)}), Slot({nouns.a})});
    EXPECT_TRUE(compound.AgreesWith(nouns.b, 64, 64));
    // Here the pair is asked first and passes the question on to the compound, which must come to
    // the same answer.
    EXPECT_TRUE(nouns.b.AgreesWith(compound, 64, 64));
    EXPECT_FALSE(compound.AgreesWith(nouns.b, 65, 65));
    // With no parts there is no head to answer, so the result is false.
    EXPECT_FALSE(EmptyCompound().AgreesWith(nouns.b, 64, 64));
}

}  // namespace
}  // namespace MTBase
