/*
 * Exercises a record that holds two-sided units, word links, antecedent tables and an alignment
 * map, first through plain reads and writes, then through sharing, cloning and failed allocations.
 * The helpers build a small German-English record in steps: TwoSidedRecord gives the units, index
 * tables and unit starts, and FullRecord adds the rest on top. Sharing is judged by comparing body
 * pointers, independence by changing one holder and reading the other. The allocation tests limit
 * the fault to a small scope and read the stored contents only after it has closed.
 */
#include "mt/engine/core/alignment_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/core/testing/fake_tree_node.h"
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

// A target of -1 is how the tests below express a link without a target word. `unknown` goes into
// flag 2, the flag that HasFlaggedLinkToTargetUnit is tested against.
CWordLink Link(int32_t source, int32_t target, bool unknown = false) {
    CWordLink link;
    link.SetSourceIndex(source);
    link.SetTargetIndex(target);
    link.SetFlag2(unknown);
    return link;
}

CStrTripleList Units(std::initializer_list<const char*> texts) {
    CStrTripleList list;
    for (const char* text : texts) list.AddPair(text, "");
    return list;
}

CArrayDyn<int32_t> Ints(std::initializer_list<int32_t> values) {
    CArrayDyn<int32_t> array;
    for (int32_t v : values) array.Add(v);
    return array;
}

// "Das Haus" translated as "The house": one word per unit on both sides,
// no links yet.
CAlignmentRecord TwoSidedRecord() {
    CAlignmentRecord record;
    const CStrTripleList sourceUnits = Units({"Das", "Haus"});
    const CStrTripleList targetUnits = Units({"The", "house"});
    record.SetUnitList(CAlignmentRecord::kSourceUnits, sourceUnits);
    record.SetUnitList(CAlignmentRecord::kTargetUnits, targetUnits);
    // One table object serves both sides, so the source entries have to be handed to the record
    // before the table is rebuilt from the target units.
    CWordIndexTable table;
    table.BuildFromList(sourceUnits);
    record.SetSourceIndexTable(table);
    table.BuildFromList(targetUnits);
    record.SetTargetIndexTable(table);
    CAlignmentInfo info;
    // On both sides the second unit starts at 4, after three letters and one space ("Das " and
    // "The ").
    info.sourceUnitStarts = Ints({0, 4});
    info.targetUnitStarts = Ints({0, 4});
    record.SetAlignmentInfo(info);
    return record;
}

// A record with every member set; with links or without a link array.
CAlignmentRecord FullRecord(bool withLinks, int* destroyed) {
    CAlignmentRecord record = TwoSidedRecord();
    if (withLinks) {
        record.SetWordLink(0, Link(0, 0));
        record.SetWordLink(1, Link(1, 1, true));
    }
    CAntecedentTable table1;
    CPronounFeatures neuter;
    neuter.gender = RuleValue::GEN_Neuter;
    // The node reports its end through `destroyed`, and no handle to it outlives this call except
    // those in the tables. This node fills the 12 neuter cells (3 persons, 2 numbers, 2 human
    // values) and the next one all 36, yet the counter can reach only 2, because cells share a
    // node instead of copying it.
    table1.Store(neuter, MakeFakeNode(destroyed));
    CAntecedentTable table2;
    table2.Store(CPronounFeatures(), MakeFakeNode(destroyed));
    record.SetAntecedentTables(table1, table2);
    record.SetUnitList(CAlignmentRecord::kSourceWords, Units({"das", "haus"}));
    record.SetUnitList(CAlignmentRecord::kTargetWords, Units({"the", "house"}));
    record.SetText("Das Haus");
    // The map is edited in place through the reference. The group added to it below is the one
    // ExpectSameMembers reads back as the first link group, expecting 1 at position 1.
    CAlignmentInfo& info = record.GetAlignmentInfo();
    info.pairs2.Add(CIndexPair{0, 1});
    CKeyedIndexList group;
    group.key = 1;
    group.indexes = Ints({0, 1});
    info.AddKeyedList(group);
    return record;
}

// Every member of `copy` equals the one of `original`: shared handles share,
// copied tables and maps are equal.
void ExpectSameMembers(const CAlignmentRecord& copy, const CAlignmentRecord& original) {
    // The comparison fits records built by FullRecord: it reads entry 1 of the target table and
    // the first link group without asking whether they exist. A failed ASSERT leaves only this
    // helper, and the calling test runs on.
    const CAlignmentRecordRep* c = copy.GetRep();
    const CAlignmentRecordRep* o = original.GetRep();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(c->linkCount, o->linkCount);
    // A record without a link array has a linkCount of 0, so the loop does not reach the null
    // pointer.
    for (uint32_t i = 0; i < o->linkCount; ++i) {
        EXPECT_EQ(c->links[i].GetRep(), o->links[i].GetRep()) << i;
    }
    EXPECT_EQ(c->antecedents1.GetRep(), o->antecedents1.GetRep());
    EXPECT_EQ(c->antecedents2.GetRep(), o->antecedents2.GetRep());
    for (auto which : {CAlignmentRecord::kSourceUnits, CAlignmentRecord::kSourceWords,
                       CAlignmentRecord::kTargetUnits, CAlignmentRecord::kTargetWords}) {
        EXPECT_EQ(copy.GetUnitList(which).GetRep(), original.GetUnitList(which).GetRep()) << which;
    }
    EXPECT_EQ(c->text.GetText(), o->text.GetText());
    EXPECT_EQ(c->sourceIndex.GetSize(), o->sourceIndex.GetSize());
    EXPECT_EQ(c->targetIndex.GetAt(1).length, o->targetIndex.GetAt(1).length);
    EXPECT_TRUE(c->alignment.IsWholeCopyOf(o->alignment));
    EXPECT_EQ(c->alignment.linkGroups.GetAt(0).indexes.GetAt(1), 1);
    EXPECT_EQ(c->state, o->state);
}

TEST(AlignmentRecordTest, WithoutABody) {
    CAlignmentRecord record;
    EXPECT_EQ(record.GetWordLinkCount(), 0u);
    EXPECT_EQ(record.GetWordLink(0).GetRep(), nullptr);
    EXPECT_EQ(record.GetAntecedentTable1().GetRep(), nullptr);
    EXPECT_EQ(record.GetUnitList(CAlignmentRecord::kTargetUnits).GetCount(), 0u);
    EXPECT_EQ(record.GetSourceIndexTable().GetSize(), 0u);
    EXPECT_FALSE(record.HasFlaggedLinkToTargetUnit(0));
    EXPECT_EQ(record.GetCharacterRanges(0).GetSize(), 0u);
    // Nothing written to the map of a record without a body is kept.
    record.GetAlignmentInfo().targetUnitStarts.Add(5);
    EXPECT_EQ(record.GetAlignmentInfo().targetUnitStarts.GetSize(), 0u);
    // Neither the reads nor the attempted write to the map may have created a body as a side
    // effect.
    EXPECT_EQ(record.GetRep(), nullptr);
}

TEST(AlignmentRecordTest, SetWordLinkMakesRoom) {
    CAlignmentRecord record;
    const CWordLink link = Link(5, 2);
    // Writing at index 5 of an empty record raises the count to 6; the five slots before it become
    // empty links.
    ASSERT_TRUE(record.SetWordLink(5, link));
    EXPECT_EQ(record.GetWordLinkCount(), 6u);
    EXPECT_EQ(record.GetRep()->linkCapacity, 10u);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(record.GetWordLink(i).GetRep(), nullptr) << i;
    EXPECT_EQ(record.GetWordLink(5).GetRep(), link.GetRep());
    EXPECT_EQ(link.GetRep()->refcount, 2);  // link and the record's copy

    // Below the count the count stays; within the capacity nothing moves.
    const CWordLink* block = record.GetRep()->links;
    ASSERT_TRUE(record.SetWordLink(2, Link(2, 0)));
    // Index 9 is the last slot of the capacity of 10, so the count jumps from 6 to 10 while the
    // block stays where it is.
    ASSERT_TRUE(record.SetWordLink(9, Link(9, 0)));
    EXPECT_EQ(record.GetWordLinkCount(), 10u);
    EXPECT_EQ(record.GetRep()->links, block);
    // Index 10 is the first that does not fit. The array has to grow, and the link stored at 5
    // must come through as the same shared body.
    ASSERT_TRUE(record.SetWordLink(10, Link(10, 0)));
    EXPECT_EQ(record.GetRep()->linkCapacity, 15u);
    EXPECT_EQ(record.GetWordLink(5).GetRep(), link.GetRep());

    // Negative and past-the-end indexes read empty; negative ones are never
    // written.
    EXPECT_EQ(record.GetWordLink(-1).GetRep(), nullptr);
    // The count is 11 here, so 11 is the first index past the end.
    EXPECT_EQ(record.GetWordLink(11).GetRep(), nullptr);
    EXPECT_FALSE(record.SetWordLink(-1, link));
    EXPECT_EQ(record.GetWordLinkCount(), 11u);
}

TEST(AlignmentRecordTest, SharingRecordsKeepEachOthersLinks) {
    CAlignmentRecord record;
    record.SetWordLink(0, Link(0, 0));
    CAlignmentRecord handedOut(record);
    ASSERT_EQ(handedOut.GetRep(), record.GetRep());

    // The first write finds the body shared and has to move `record` to a body of its own; the
    // second then extends that private body. `handedOut` therefore keeps one link with target 0,
    // while `record` shows 3 and 4.
    record.SetWordLink(0, Link(0, 3));
    record.SetWordLink(1, Link(1, 4));
    EXPECT_NE(handedOut.GetRep(), record.GetRep());
    EXPECT_EQ(handedOut.GetWordLinkCount(), 1u);
    EXPECT_EQ(handedOut.GetWordLink(0).GetTargetIndex(), 0);
    EXPECT_EQ(record.GetWordLink(0).GetTargetIndex(), 3);
    EXPECT_EQ(record.GetWordLink(1).GetTargetIndex(), 4);
}

TEST(AlignmentRecordTest, LinkGroupsAddedInPlaceStayOutOfSharers) {
    CAlignmentRecord record;
    CKeyedIndexList group;
    group.key = 0;
    group.indexes = Ints({0, 1});
    record.AddLinkGroup(group);
    CAlignmentRecord handedOut(record);

    // The same local group is refilled for key 1. The lookup of key 0 below still expects two
    // indexes, so the stored group must not follow changes to the caller's object.
    group.key = 1;
    group.indexes = Ints({2});
    record.AddLinkGroup(group);
    EXPECT_NE(handedOut.GetRep(), record.GetRep());
    EXPECT_EQ(handedOut.GetAlignmentInfo().linkGroups.GetSize(), 1u);
    CArrayDyn<int32_t> found;
    ASSERT_TRUE(record.GetAlignmentInfo().GetKeyedList(0, found));
    EXPECT_EQ(found.GetSize(), 2u);
    // `found` still holds {0, 1} from the lookup before, so reading 2 at position 0 shows that a
    // lookup replaces the contents instead of appending to them.
    ASSERT_TRUE(record.GetAlignmentInfo().GetKeyedList(1, found));
    EXPECT_EQ(found.GetAt(0), 2);
}

TEST(AlignmentRecordTest, ClonesKeepEveryMember) {
    for (bool withLinks : {true, false}) {
        SCOPED_TRACE(withLinks ? "with links" : "without a link array");
        // Declared outside the inner block, so that the count can still be read after both records
        // have gone.
        int destroyed = 0;
        {
            CAlignmentRecord record = FullRecord(withLinks, &destroyed);
            ASSERT_EQ(record.GetRep()->links != nullptr, withLinks);
            CAlignmentRecord copy(record);
            copy.MakeUnique();
            ASSERT_NE(copy.GetRep(), record.GetRep());
            ExpectSameMembers(copy, record);
            EXPECT_EQ(copy.GetRep()->links != nullptr, withLinks);

            // The copied map and tables are the clone's own.
            copy.GetAlignmentInfo().targetUnitStarts.Add(9);
            EXPECT_EQ(record.GetAlignmentInfo().targetUnitStarts.GetSize(), 2u);
            // With the original's hold gone, the clone alone keeps the two nodes alive, hence a
            // count of 0 until the block ends.
            record.Release();
            EXPECT_EQ(destroyed, 0);
        }
        EXPECT_EQ(destroyed, 2);  // the antecedents' nodes die with the last record
    }
}

TEST(AlignmentRecordTest, HasFlaggedLinkToTargetUnit) {
    const struct {
        const char* name;
        std::vector<CWordLink> links;
        // The target unit asked about. Three cases ask for -1, so that a lookup answering -1 for
        // "not found" could not pass as a match with the unit.
        int32_t unit;
        bool expected;
    } cases[] = {
        {"flagged link into the unit", {Link(0, 0), Link(1, 1, true)}, 1, true},
        {"flagged link into another unit", {Link(0, 0), Link(1, 1, true)}, 0, false},
        {"unflagged link", {Link(0, 0), Link(1, 1)}, 1, false},
        {"no target word", {Link(1, -1, true)}, -1, false},
        {"source word missing from its table", {Link(7, 1, true)}, 1, false},
        {"target word missing from its table", {Link(1, 7, true)}, -1, false},
        {"target unit past the unit list", {Link(1, 2, true)}, 5, false},
        {"empty link", {CWordLink()}, -1, false},
    };
    for (const auto& c : cases) {
        CAlignmentRecord record = TwoSidedRecord();
        // The case is recognised by its name, compared as text, so a new name has to be changed
        // here as well. The added entry places target word 2 in unit 5: the flagged link does lead
        // to the unit asked for, and the answer is false only because the unit list ends after
        // two.
        if (c.name == std::string("target unit past the unit list")) {
            CWordIndexTable target = record.GetTargetIndexTable();
            target.Add(2, 5, 0, 3);
            record.SetTargetIndexTable(target);
        }
        for (size_t i = 0; i < c.links.size(); ++i) {
            record.SetWordLink(static_cast<int32_t>(i), c.links[i]);
        }
        EXPECT_EQ(record.HasFlaggedLinkToTargetUnit(c.unit), c.expected) << c.name;
    }
}

TEST(AlignmentRecordTest, CharacterRanges) {
    CAlignmentRecord record = TwoSidedRecord();
    record.SetWordLink(0, Link(0, 0));
    record.SetWordLink(1, Link(1, 1));
    record.SetWordLink(2, Link(2, 1));   // source word missing from its table
    record.SetWordLink(3, Link(0, -1));  // no target word: no range
    record.SetWordLink(5, Link(1, 0));   // link 4 is empty
    // Target word 0 lies in a unit past the target unit list.
    CWordIndexTable target = record.GetTargetIndexTable();
    // Word 0 now has two entries, the first in unit 2 and the added one in unit 0. The expected
    // target of -1, -1 for links 0 and 5 means that the first entry decides and the second is not
    // tried as a substitute.
    target.ElementAt(0)->unit = 2;
    target.Add(0, 0, 0, 3);
    record.SetTargetIndexTable(target);

    // The argument moves source starts only: "Haus" goes from 4 to 6, while "house" stays at 4. A
    // side that cannot be resolved gives -1 for start and length, and the other side is still
    // reported. Links 3 and 4 give no range, so link 5 supplies the fourth.
    const CArrayDyn<CAlignmentRange> ranges = record.GetCharacterRanges(2);
    const CAlignmentRange expected[] = {
        {-1, -1, 2, 3},  // target, then source: "Das" after two trimmed spaces
        {4, 5, 6, 4},    // "house" <- "Haus"
        {4, 5, -1, -1},
        {-1, -1, 6, 4},
    };
    ASSERT_EQ(ranges.GetSize(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        const CAlignmentRange& r = ranges.GetAt(i);
        EXPECT_EQ(r.targetStart, expected[i].targetStart) << i;
        EXPECT_EQ(r.targetLength, expected[i].targetLength) << i;
        EXPECT_EQ(r.sourceStart, expected[i].sourceStart) << i;
        EXPECT_EQ(r.sourceLength, expected[i].sourceLength) << i;
    }
}

TEST(AlignmentRecordTest, FailedCloneLeavesTheOtherHoldersUntouched) {
    int destroyed = 0;
    const CAlignmentRecord record = FullRecord(true, &destroyed);
    // Every allocation of the clone fails in turn.
    for (int pass = 0;; ++pass) {
        // Each pass starts from a fresh sharer, because a failed clone leaves the handle without a
        // body.
        CAlignmentRecord copy(record);
        // Kept outside the block because the fault object ends with it. A count of 0 means that
        // `pass` has moved beyond the last allocation a clone makes, which is what ends the loop.
        int failures;
        {
            ScopedDynHeapFault fault(pass, 1);
            copy.MakeUnique();
            failures = fault.Failures();
        }
        if (failures == 0) {
            ExpectSameMembers(copy, record);
            break;
        }
        EXPECT_EQ(copy.state, kObjectStateNoMemory) << pass;
        EXPECT_EQ(copy.GetRep(), nullptr) << pass;
        // The failed copy has given up its share, so the original is the only holder left, and the
        // error state must not have reached its body.
        EXPECT_EQ(record.GetRep()->refcount, 1) << pass;
        EXPECT_EQ(record.GetWordLinkCount(), 2u) << pass;
        EXPECT_EQ(record.GetRep()->state, kObjectStateSound) << pass;
        EXPECT_EQ(record.GetRep()->alignment.linkGroups.GetSize(), 1u) << pass;
    }
    EXPECT_EQ(destroyed, 0);
}

TEST(AlignmentRecordTest, FailedGrowthOrCopyKeepsWhatWasStored) {
    CAlignmentRecord record = TwoSidedRecord();
    const CWordLink first = Link(0, 0);
    record.SetWordLink(0, first);
    record.SetWordLink(1, Link(1, 1));
    // Everything the failing calls need is built before the fault opens, so that the failures come
    // from the record's own growth and copying.
    const CWordLink late = Link(20, 0);
    CWordIndexTable table = record.GetSourceIndexTable();
    table.Add(2, 2, 0, 1);
    CAlignmentInfo info;
    info.sourceUnitStarts = Ints({7});
    {
        ScopedDynHeapFault fault;
        EXPECT_FALSE(record.SetWordLink(20, late));
        record.SetSourceIndexTable(table);
        record.SetAlignmentInfo(info);
    }
    // Unlike a failed clone, a failed growth keeps the body: it is marked with the error state but
    // still holds both links and its capacity of 5.
    const CAlignmentRecordRep* rep = record.GetRep();
    EXPECT_EQ(rep->state, kObjectStateNoMemory);
    EXPECT_EQ(rep->linkCount, 2u);
    EXPECT_EQ(rep->linkCapacity, 5u);
    EXPECT_EQ(record.GetWordLink(0).GetRep(), first.GetRep());
    EXPECT_EQ(record.GetWordLink(1).GetTargetIndex(), 1);
    EXPECT_EQ(record.GetSourceIndexTable().GetSize(), 2u);
    // The old starts were {0, 4} and the rejected ones {7}, so a 4 at position 1 can only come
    // from the old map.
    EXPECT_EQ(record.GetAlignmentInfo().sourceUnitStarts.GetAt(1), 4);
}

}  // namespace
}  // namespace MTBase
