/*
 * Checks the archive records of units and slots by writing fixtures to memory and reading the
 * bytes back. The round trips compare fields, then write the object read and compare the bytes,
 * which also covers fields without a check of their own. One test pins the layout of a slot record
 * byte by byte. The others feed in short, damaged or too deeply nested records, or make
 * allocations fail, and expect a false result with the target at its defaults. Many of these begin
 * with a filled target, so contents left over from before would show.
 */
#include "mt/engine/dictionary/units/translation_archive.h"

#include <gtest/gtest.h>

#include <vector>

#include "mt/engine/dictionary/units/testing/unit_fixtures.h"
#include "mt/engine/dictionary/wordinfo/word_info_access.h"
#include "mt/engine/dictionary/wordinfo/word_info_archive.h"

namespace MTBase {
namespace {

using namespace MTBase::testing;
using Bytes = std::vector<uint8_t>;

Bytes WrittenUnit(const CTranslationUnit& unit) {
    CArchiveMemoryStream stream;
    CArchiveWriter writer(stream);
    ArchiveWriteUnitRef(writer, unit);
    return stream.GetBytes();
}

Bytes WrittenSlot(const CTranslationSlot& slot) {
    CArchiveMemoryStream stream;
    CArchiveWriter writer(stream);
    ArchiveWriteTranslationSlot(writer, slot);
    return stream.GetBytes();
}

// A word with every field of its body set.
CWordInfo FullWord() {
    CWordInfo word = Word("Haus", 1, kGerman);
    // The inflected form differs from the headword "Haus" and holds a byte above 0x7F, so swapped
    // texts or a change to 8-bit characters would be noticed.
    word.RefWord() = "H\xE4user";
    word.RefMorphCode() = 12;
    // Sets the lowest and the highest of the 32 bits, so a loss at either end shows.
    word.RefAttrSet().AssignBits32(0x80000001);
    word.RefAttrNames().Add(CDictAttrItem::ConstructFromText("Gender=Neuter"));
    word.RefAttrNames().Add(CDictAttrItem::ConstructFromText("Count=2"));
    // The three maps get different contents; reading them back in the wrong order would fail the
    // comparisons.
    word.RefFeatureMap() = CInflectionMap(0x11);
    word.RefFeatureMap2().SetAt(3, 0x22);
    word.RefFeatureMap3().SetAt(24, 0x80);
    // One text value and one negative integer, so that two kinds of value pass through the table's
    // record.
    word.RefAttrValues().SetValue(80, CVarDyn::ConstructStr("last"));
    word.RefAttrValues().SetValue(kAttrModal2, CVarDyn::ConstructInt(-1));
    word.SetIndex(4);
    // The handle gets 3000 and its body 17, which tells the two states apart. 3000 is also the
    // out-of-memory state, but as a stored value it is plain data and must not fail the read.
    word.state = 3000;
    CWordInfoAccess(word).Rep()->state = 17;
    static_cast<CWordInfoRep*>(CWordInfoAccess(word).Rep())->comment = "note";
    return word;
}

TEST(TranslationArchiveTest, PairWithEveryWordFieldRoundTrips) {
    // The target has no body, so the pair covers a full word record and an empty one side by side.
    CTranslationUnit pair(FullWord(), CWordInfo());
    pair.GetBody()->state = 5;
    const Bytes bytes = WrittenUnit(pair);

    CArchiveMemoryStream stream(bytes);
    CArchiveReader reader(stream);
    CTranslationUnit read;
    ASSERT_TRUE(ArchiveReadUnitRef(reader, read));
    // Nothing may be left over: the reader has to use up exactly what the writer produced.
    EXPECT_EQ(stream.GetRemaining(), 0u);
    ASSERT_EQ(read.GetBody()->GetClassId(), kUnitClassPair);
    EXPECT_EQ(read.GetBody()->state, 5);
    // The reader's local handle must have let go of the body by now; a count of 2 would mean a
    // leaked reference.
    EXPECT_EQ(read.GetBody()->refcount, 1);

    // Built afresh as the reference for the maps, attribute names and values, which are compared
    // as wholes.
    const CWordInfo original = FullWord();
    const CWordInfo& word = PairBody(read).source;
    EXPECT_EQ(word.state, 3000);
    EXPECT_EQ(CWordInfoAccess(word).Rep()->state, 17);
    EXPECT_EQ(Text(word.GetWord()), "H\xE4user");
    EXPECT_EQ(Text(word.GetHeadword()), "Haus");
    EXPECT_EQ(word.GetPartOfSpeech(), 1);
    EXPECT_EQ(word.GetMorphCode(), 12);
    EXPECT_EQ(word.GetAttrSet().GetBits32(), 0x80000001u);
    EXPECT_TRUE(word.GetAttrNames().Equals(original.GetAttrNames()));
    EXPECT_TRUE(word.GetFeatureMap().Equals(original.GetFeatureMap()));
    EXPECT_TRUE(word.GetFeatureMap2().Equals(original.GetFeatureMap2()));
    EXPECT_TRUE(word.GetFeatureMap3().Equals(original.GetFeatureMap3()));
    EXPECT_EQ(Text(word.GetComment()), "note");
    EXPECT_EQ(word.GetIndex(), 4);
    EXPECT_EQ(word.GetLanguage(), kGerman);
    EXPECT_EQ(Text(word.GetAttrValues().GetAsText()), Text(original.GetAttrValues().GetAsText()));
    EXPECT_TRUE(PairBody(read).target.IsNull());

    // Writing the copy again must give identical bytes, states included.
    EXPECT_EQ(WrittenUnit(read), bytes);
}

// A compound of kind 2 whose parts hold a chosen, excluded and scored
// slot and a compound of its own.
CTranslationUnit NestedCompound() {
    CTranslationSlot first = Slot({Pair("a", 1, "A"), Pair("b", 3, "B")});
    // Together these three calls leave alternative 0 ("a") excluded with score 4, alternative 1
    // ("b") chosen and the slot marked as analysed, so each field of the slot body except its
    // state has a value to lose.
    first.PreferAttr(Alt(0), IsHeadword("a"), 4);
    first.SetAttr(Alt(0), IsHeadword("b"));
    first.ApplyDictionaryData(Alt(0), nullptr, false);
    // Mixes a compound with a unit that has no body; the latter must keep its place in the list as
    // a single zero class byte.
    CTranslationSlot second = Slot({Compound({Slot({Pair("c", 1)})}), CTranslationUnit()});
    CTranslationUnit unit = Compound({first, second, CTranslationSlot()});
    // The body's fields are set directly to values that need not fit the three parts. The counts
    // are stored as given, and -3 checks that the sign survives.
    CompoundBody(unit).kind = 2;
    CompoundBody(unit).sourceCount = 1;
    CompoundBody(unit).targetCount = -3;
    CompoundBody(unit).state = 9;
    return unit;
}

TEST(TranslationArchiveTest, CompoundOfSlotsRoundTripsAndKeepsItsKind) {
    const CTranslationUnit unit = NestedCompound();
    const Bytes bytes = WrittenUnit(unit);
    CArchiveMemoryStream stream(bytes);
    CArchiveReader reader(stream);
    CTranslationUnit read;
    ASSERT_TRUE(ArchiveReadUnitRef(reader, read));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    const CTranslationCompound& body = CompoundBody(read);
    EXPECT_EQ(body.kind, 2);
    EXPECT_EQ(body.sourceCount, 1);
    EXPECT_EQ(body.targetCount, -3);
    EXPECT_EQ(body.state, 9);
    ASSERT_EQ(body.parts.GetSize(), 3u);
    const CTranslationSlotRep& first = *body.parts.GetAt(0).GetRep();
    // Index 1 is "b", which the debug text below confirms through the slot's own operations.
    EXPECT_EQ(first.chosen, 1);
    EXPECT_EQ(first.analysed, 1);
    EXPECT_TRUE(first.IsExcluded(0));
    EXPECT_EQ(first.scores.GetAt(0), 4);
    EXPECT_EQ(first.refcount, 1);
    EXPECT_EQ(Text(body.parts.GetAt(0).DebugText(0)), "Word((b, B))");
    const CTranslationSlotRep& second = *body.parts.GetAt(1).GetRep();
    EXPECT_TRUE(second.alternatives.GetAt(0).IsCompound());
    EXPECT_TRUE(second.alternatives.GetAt(1).IsNull());
    // A slot without body comes back as one, not as a slot with an empty body.
    EXPECT_TRUE(body.parts.GetAt(2).IsNull());
    EXPECT_EQ(WrittenUnit(read), bytes);
}

TEST(TranslationArchiveTest, SlotRecordIsByteExact) {
    // Two empty words keep the pair short: a class byte, four bytes of state and five for each
    // word.
    CTranslationSlot slot = Slot({CTranslationUnit(CWordInfo(), CWordInfo())});
    slot.PreferAttr(Alt(0), CAttrQuery(), 0);
    // Integers are stored with the low byte first, so a count of 1 is 1, 0, 0, 0. The flag array
    // takes 4 + 4 + 1 bytes and the score array 4 + 4 + 4, as each begins with its count and
    // state. The whole record is 61 bytes.
    const Bytes expected = {
        1,    0,    0, 0, 0,                       // body present, handle state
        0,    0,    0, 0,                          // body state
        1,    0,    0, 0, 0, 0, 0, 0,              // unit list: count, state
        1,                                         // a pair
        0,    0,    0, 0,                          // pair state
        0,    0,    0, 0, 0,                       // source: no body, state
        0,    0,    0, 0, 0,                       // target: no body, state
        1,    0,    0, 0, 0, 0, 0, 0, 0,           // excluded flags
        1,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // scores
        0xFF, 0xFF, 0, 0,                          // nothing chosen
        0,    0,    0, 0,                          // not analysed
    };
    EXPECT_EQ(WrittenSlot(slot), expected);

    CArchiveMemoryStream stream(expected);
    CArchiveReader reader(stream);
    CTranslationSlot read;
    ASSERT_TRUE(ArchiveReadTranslationSlot(reader, read));
    EXPECT_EQ(read.GetRep()->chosen, kNoChoice);
    EXPECT_EQ(read.GetRep()->GetCount(), 1u);

    // A choice past the alternatives reads back as stored; the operations
    // find no alternative there.
    Bytes farChoice = expected;
    // The last eight bytes are the chosen index and the analysed flag, four each, so the index
    // starts at offset 53 of 61. Its low two bytes are already 0xFF; setting the upper two to 0xFF
    // and 0x7F makes it 0x7FFFFFFF.
    const size_t chosenAt = expected.size() - 8;
    farChoice[chosenAt + 2] = 0xFF;
    farChoice[chosenAt + 3] = 0x7F;
    CArchiveMemoryStream farStream(farChoice);
    CArchiveReader farReader(farStream);
    // `read` still holds the slot from the first read, which this one has to replace.
    ASSERT_TRUE(ArchiveReadTranslationSlot(farReader, read));
    EXPECT_EQ(read.GetRep()->chosen, INT32_MAX);
    EXPECT_FALSE(read.IsAttr(Alt(1), IsPos(0)));
    EXPECT_EQ(Text(read.DebugText(0)), "Word()");
    read.SetAttr(Alt(0), IsPos(0));
    EXPECT_TRUE(read.GetWordInfo(Alt(0)).IsNull());
}

// A small compound with a record of every kind inside: a word body with
// storage in its maps and an attribute item, slots with and without body,
// a unit without body and a nested compound.
CTranslationUnit SmallCompound() {
    CWordInfo word;
    word.RefHeadword() = "w";
    word.RefAttrSet().AssignBits32(2);
    word.RefAttrNames().Add(CDictAttrItem::ConstructFromText("A=b"));
    // The second unit has no body, and the slot in the nested compound below has none either, so
    // both kinds of empty handle lie inside the record.
    CTranslationSlot first = Slot({CTranslationUnit(word, CWordInfo()), CTranslationUnit()});
    CTranslationSlot second = Slot({Compound({CTranslationSlot()})});
    return Compound({first, second});
}

TEST(TranslationArchiveTest, DamagedInputLeavesDefaults) {
    const Bytes whole = WrittenUnit(SmallCompound());
    // Tries each proper prefix of the record, from no bytes at all to one byte short, so the input
    // ends once at each possible place.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        CArchiveMemoryStream stream(whole.data(), cut);
        CArchiveReader reader(stream);
        CTranslationUnit read = Pair("old", 1);
        EXPECT_FALSE(ArchiveReadUnitRef(reader, read)) << cut;
        EXPECT_TRUE(read.IsNull());
        // Input that ends too soon is not a memory failure, so the state is the sound one and not
        // 3000.
        EXPECT_EQ(read.state, kObjectStateSound);
        EXPECT_TRUE(reader.IsFailed());
    }

    // The compound records start with class 2, four bytes of state, kind 1 and the part count:
    // 0x7FFFFFFF in the second entry and -1 in the third. The last entry has one part, a slot with
    // a body, whose unit count is 0x7FFFFFF0. None of the huge counts has the elements to go with
    // it.
    const Bytes damaged[] = {
        {3},                                                        // unknown class id
        {2, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0},  // huge part count
        {2, 0, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0},     // negative part count
        {2, 0, 0, 0, 0, 1, 1, 0,    0,    0,    0,    0, 0, 0, 1, 0,
         0, 0, 0, 0, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0},  // huge unit count in a slot
    };
    for (const Bytes& bytes : damaged) {
        CArchiveMemoryStream stream(bytes);
        CArchiveReader reader(stream);
        CTranslationUnit read;
        EXPECT_FALSE(ArchiveReadUnitRef(reader, read));
        EXPECT_TRUE(read.IsNull());
    }

    // A slot with a body and a unit list of one, whose class id is 7. The failure starts at the
    // innermost unit and must come up through the list and the slot body to the handle, which
    // loses its old contents.
    CArchiveMemoryStream badSlot(Bytes{1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 7});
    CArchiveReader reader(badSlot);
    CTranslationSlot slot = Slot({Pair("old", 1)});
    EXPECT_FALSE(ArchiveReadTranslationSlot(reader, slot));
    EXPECT_TRUE(slot.IsNull());
}

// Units nested `depth` compounds deep.
CTranslationUnit Nested(int depth) {
    CTranslationUnit unit = Pair("core", 1);
    // Each round wraps the unit in a slot and a compound, which adds two levels. Depth 100
    // therefore gives 201 levels including the pair in the middle, and depth 200 gives 401.
    for (int i = 0; i < depth; ++i) unit = Compound({Slot({unit})});
    return unit;
}

TEST(TranslationArchiveTest, NestingIsBounded) {
    for (const auto& [depth, readable] : {std::pair{100, true}, std::pair{200, false}}) {
        // Writing has no depth limit, so the record that is refused below can still be produced.
        const Bytes bytes = WrittenUnit(Nested(depth));
        CArchiveMemoryStream stream(bytes);
        CArchiveReader reader(stream);
        CTranslationUnit read;
        EXPECT_EQ(ArchiveReadUnitRef(reader, read), readable) << depth;
        EXPECT_EQ(read.IsNull(), !readable);
    }
}

TEST(TranslationArchiveTest, BodyThatCannotBeAllocatedFailsTheRead) {
    const Bytes bytes = WrittenUnit(Pair("a", 1));
    CArchiveMemoryStream stream(bytes);
    CArchiveReader reader(stream);
    CTranslationUnit read;
    {
        // Active just for the read: the record, the stream and the reader already exist, and the
        // checks run after the block. The class byte is read normally, so it is the pair's body
        // that cannot be had.
        ScopedDynHeapFault failure;
        EXPECT_FALSE(ArchiveReadUnitRef(reader, read));
    }
    EXPECT_TRUE(read.IsNull());
    EXPECT_EQ(read.state, kObjectStateNoMemory);
}

TEST(TranslationArchiveTest, AllocationFailureAnywhereFailsTheWholeReadWith3000) {
    CTranslationUnit pair(FullWord(), Word("house", 1));
    // `pair` sits in both slots with one shared body, but its record is written twice, so the read
    // allocates for it twice.
    const Bytes bytes = WrittenUnit(Compound({Slot({pair, Pair("b", 3)}), Slot({pair})}));
    int failingRuns = 0;
    // Has no upper bound of its own: the fault moves on with `pass`, and the loop ends at the
    // first pass whose read meets no failure.
    for (int pass = 0;; ++pass) {
        CArchiveMemoryStream stream(bytes);
        CArchiveReader reader(stream);
        CTranslationUnit read = Pair("old", 1);
        bool sound = false;
        int failures = 0;
        {
            ScopedDynHeapFault failure(pass);
            sound = ArchiveReadUnitRef(reader, read);
            // Copied out because `failure` ends with this block, and the checks below need a
            // working heap again.
            failures = failure.Failures();
        }
        if (failures == 0) {
            EXPECT_TRUE(sound);
            // The last pass is an undisturbed read, which has to give back the complete compound.
            EXPECT_EQ(WrittenUnit(read), bytes);
            break;
        }
        ++failingRuns;
        EXPECT_FALSE(sound) << pass;
        EXPECT_TRUE(reader.IsOutOfMemory()) << pass;
        EXPECT_TRUE(read.IsNull()) << pass;
        EXPECT_EQ(read.state, kObjectStateNoMemory) << pass;
    }
    // Without this the test would also succeed if no fault ever took effect, since pass 0 would
    // then leave the loop at once.
    EXPECT_GT(failingRuns, 10);
}

// A pair of two words with bodies, the source with storage in its maps and
// an attribute item, but no attribute values.
CTranslationUnit SmallPair() {
    CWordInfo word;
    word.RefHeadword() = "w";
    word.RefAttrSet().AssignBits32(2);
    word.RefAttrNames().Add(CDictAttrItem::ConstructFromText("A=b"));
    CWordInfo target;
    target.RefHeadword() = "t";
    return CTranslationUnit(word, target);
}

TEST(TranslationArchiveTest, ShortReadLeavesABodyAtItsDefaults) {
    // The body records without their class byte.
    const Bytes pairBytes = WrittenUnit(SmallPair());
    const Bytes compoundBytes = WrittenUnit(SmallCompound());
    Bytes slotBytes = WrittenSlot(Slot({SmallPair(), SmallPair()}));
    // Removes one presence byte and four of state, so the data starts where
    // ArchiveReadTranslationSlotBody begins to read.
    slotBytes.erase(slotBytes.begin(), slotBytes.begin() + 5);  // presence, handle state
    for (size_t cut = 1; cut < pairBytes.size(); ++cut) {
        // Skips the class byte, which ReadFrom does not expect. The first round passes an empty
        // stream, the last a body record one byte short.
        CArchiveMemoryStream stream(pairBytes.data() + 1, cut - 1);
        CArchiveReader reader(stream);
        CTranslationUnit unit = Pair("old", 1);
        CTranslationPair& body = PairBody(unit);
        // A state other than the default, so the check below proves that the failed read resets
        // it.
        body.state = 4;
        EXPECT_FALSE(body.ReadFrom(reader)) << cut;
        EXPECT_EQ(body.state, kObjectStateSound) << cut;
        EXPECT_TRUE(body.source.IsNull()) << cut;
        EXPECT_TRUE(body.target.IsNull()) << cut;
        // ReadFrom resets the contents in place; the handle's hold on the body is not touched.
        EXPECT_EQ(body.refcount, 1);
    }
    for (size_t cut = 1; cut < compoundBytes.size(); ++cut) {
        CArchiveMemoryStream stream(compoundBytes.data() + 1, cut - 1);
        CArchiveReader reader(stream);
        // Begins with two parts in place, so an empty part list afterwards shows that the old ones
        // were dropped.
        CTranslationUnit unit = SmallCompound();
        CTranslationCompound& body = CompoundBody(unit);
        EXPECT_FALSE(body.ReadFrom(reader)) << cut;
        EXPECT_EQ(body.kind, kCompoundEmpty) << cut;
        EXPECT_EQ(body.parts.GetSize(), 0u) << cut;
        EXPECT_EQ(body.sourceCount, 0) << cut;
        EXPECT_EQ(body.targetCount, 0) << cut;
    }
    for (size_t cut = 0; cut < slotBytes.size(); ++cut) {
        CArchiveMemoryStream stream(slotBytes.data(), cut);
        CArchiveReader reader(stream);
        CTranslationSlot slot = Slot({Pair("old", 1)});
        // Gives the old slot a score and, with the next call, the analysed mark, so there is
        // something to clear besides the alternatives.
        slot.PreferAttr(Alt(0), CAttrQuery(), 3);
        slot.ApplyDictionaryData(Alt(0), nullptr, false);
        // The body reader works on a bare body, so the test takes the slot's own one and looks at
        // it directly after the failure.
        CTranslationSlotRep& body = *slot.UniqueRep();
        EXPECT_FALSE(ArchiveReadTranslationSlotBody(reader, body)) << cut;
        EXPECT_EQ(body.GetCount(), 0u) << cut;
        EXPECT_EQ(body.excluded.GetSize(), 0u) << cut;
        EXPECT_EQ(body.scores.GetSize(), 0u) << cut;
        EXPECT_EQ(body.chosen, kNoChoice) << cut;
        EXPECT_EQ(body.analysed, 0) << cut;
    }
}

TEST(TranslationArchiveTest, MapsOfAnotherWidthAreRefused) {
    CWordInfo wide = Word("w", 1);
    // A 64-bit attribute set in one word and a 128-bit feature map in the other, each in place of
    // the usual width.
    wide.RefAttrSet() = CDictAttrSet(CBitMap(64));
    CWordInfo narrow = Word("n", 1);
    narrow.RefFeatureMap2() = CInflectionMap(CBitMap(16 * 8));
    for (const CWordInfo& word : {wide, narrow}) {
        // The record is complete and correctly formed, with the odd map in the source word; its
        // width alone must make the read fail.
        const Bytes bytes = WrittenUnit(CTranslationUnit(word, Word("t", 1)));
        CArchiveMemoryStream stream(bytes);
        CArchiveReader reader(stream);
        CTranslationUnit read;
        EXPECT_FALSE(ArchiveReadUnitRef(reader, read)) << Text(word.GetWord());
        EXPECT_TRUE(read.IsNull());
        // A refused width counts as bad input, and callers can tell it from a lack of memory.
        EXPECT_FALSE(reader.IsOutOfMemory());
    }
}

}  // namespace
}  // namespace MTBase
