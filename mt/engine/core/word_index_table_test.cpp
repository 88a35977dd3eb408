/*
 * Checks the table by building it from literal entries, running one operation and comparing the
 * whole contents with the expected entries. Table, Array and Contents convert between literal
 * vectors and the dynamic arrays, so a mismatch shows complete entries. The later tests cover
 * calls that must change nothing, a split whose allocation fails, and the independence of a copy
 * from the original's error sink.
 */
#include "mt/engine/core/word_index_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {

// Defined in MTBase, outside the unnamed namespace, so that argument-dependent lookup finds it
// when std::vector and GoogleTest compare entries.
bool operator==(const CWordIndexEntry& a, const CWordIndexEntry& b) {
    return a.word == b.word && a.unit == b.unit && a.offset == b.offset && a.length == b.length;
}

// GoogleTest finds this by argument-dependent lookup and prints readable fields in failure
// messages instead of raw bytes.
void PrintTo(const CWordIndexEntry& e, std::ostream* os) {
    *os << "{" << e.word << ", " << e.unit << ", " << e.offset << ", " << e.length << "}";
}

namespace {

using Entries = std::vector<CWordIndexEntry>;

CWordIndexTable Table(const Entries& entries) {
    CWordIndexTable table;
    for (const CWordIndexEntry& e : entries) table.Add(e.word, e.unit, e.offset, e.length);
    return table;
}

CArrayDyn<CWordIndexEntry> Array(const Entries& entries) {
    CArrayDyn<CWordIndexEntry> array;
    for (const CWordIndexEntry& e : entries) array.Add(e);
    return array;
}

Entries Contents(const CWordIndexTable& table) {
    Entries out;
    for (uint32_t k = 0; k < table.GetSize(); ++k) out.push_back(table.GetAt(k));
    return out;
}

// Words 0 to 5, one per unit, each 4 characters long.
const Entries kOnePerUnit = {{0, 0, 0, 4}, {1, 1, 0, 4}, {2, 2, 0, 4},
                             {3, 3, 0, 4}, {4, 4, 0, 4}, {5, 5, 0, 4}};

TEST(WordIndexTableTest, BuildFromList) {
    CStrTripleList list;
    list.AddPair("a", "");
    list.AddPair("ab", "");
    list.AddPair("", "");
    // Starts with an unrelated entry to show that BuildFromList clears the table first. The empty
    // third string must still get an entry, with length 0.
    CWordIndexTable table = Table({{7, 7, 7, 7}});
    table.BuildFromList(list);
    EXPECT_EQ(Contents(table), (Entries{{0, 0, 0, 1}, {1, 1, 0, 2}, {2, 2, 0, 0}}));

    table.BuildFromList(CStrTripleList());
    EXPECT_EQ(table.GetSize(), 0u);
}

TEST(WordIndexTableTest, Lookups) {
    const CWordIndexTable empty;
    EXPECT_EQ(empty.GetWordCount(), 0);
    EXPECT_EQ(empty.GetUnitCount(), 0);
    EXPECT_EQ(empty.FindWordAt(0, 0), -1);
    EXPECT_EQ(empty.GetUnitOfWord(0), -1);

    // "del" split into words 1 and 2 of unit 1; word 3 listed twice.
    const CWordIndexTable table =
        Table({{0, 0, 0, 3}, {1, 1, 0, 2}, {2, 1, 2, 1}, {3, 2, 0, 4}, {3, 5, 1, 1}});
    EXPECT_EQ(table.GetWordCount(), 4);
    // Units 3 and 4 do not occur; the count is the largest unit, 5, plus one.
    EXPECT_EQ(table.GetUnitCount(), 6);
    EXPECT_EQ(table.FindWordAt(1, 0), 1);
    EXPECT_EQ(table.FindWordAt(1, 2), 2);
    // Offset 1 lies inside word 1, which covers offsets 0 and 1, but only the exact start of a
    // word matches.
    EXPECT_EQ(table.FindWordAt(1, 1), -1);
    EXPECT_EQ(table.GetUnitOfWord(3), 2);  // the first entry of the word
    EXPECT_EQ(table.GetUnitOfWord(4), -1);

    // The value -7 occurs nowhere in the table, so a failed lookup that wrote to its outputs would
    // show.
    int32_t unit = -7, offset = -7, length = -7;
    EXPECT_FALSE(table.FindWord(9, unit, offset, length));
    EXPECT_EQ(unit, -7);
    EXPECT_EQ(offset, -7);
    EXPECT_EQ(length, -7);
    EXPECT_TRUE(table.FindWord(2, unit, offset, length));
    EXPECT_EQ(unit, 1);
    EXPECT_EQ(offset, 2);
    EXPECT_EQ(length, 1);

    // Counts compare as signed numbers from -1.
    EXPECT_EQ(Table({{-1, -1, 0, 0}}).GetWordCount(), 0);
}

TEST(WordIndexTableTest, SplitWord) {
    CWordIndexTable table = Table(kOnePerUnit);
    // The word numbers -9 are placeholders: SplitWord ignores them on input and overwrites them
    // with 3 and 4. Old words 4 and 5 then become 5 and 6 but keep their units.
    CArrayDyn<CWordIndexEntry> entries = Array({{-9, 3, 0, 2}, {-9, 3, 2, 3}});
    table.SplitWord(entries);
    EXPECT_EQ(Contents(table), (Entries{{0, 0, 0, 4},
                                        {1, 1, 0, 4},
                                        {2, 2, 0, 4},
                                        {3, 3, 0, 2},
                                        {4, 3, 2, 3},
                                        {5, 4, 0, 4},
                                        {6, 5, 0, 4}}));
    EXPECT_EQ(entries.GetAt(0).word, 3);
    EXPECT_EQ(entries.GetAt(1).word, 4);
}

TEST(WordIndexTableTest, MergeUnits) {
    CWordIndexTable table = Table(kOnePerUnit);
    // The lowest word, 2, comes second here. Positions 2 and 3 take the entries in the order
    // given, so word 3 lands at position 2, and both get unit 2 whatever unit the entries carry.
    table.MergeUnits(Array({{3, 3, 5, 6}, {2, 2, 0, 4}}));
    EXPECT_EQ(
        Contents(table),
        (Entries{
            {0, 0, 0, 4}, {1, 1, 0, 4}, {3, 2, 5, 6}, {2, 2, 0, 4}, {4, 3, 0, 4}, {5, 4, 0, 4}}));

    // Three words of two units (words 1 and 2 are one already): the units
    // after them close a gap of one unit.
    CWordIndexTable fused =
        Table({{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 1, 1, 1}, {3, 2, 0, 1}, {4, 3, 0, 1}});
    // Positions 1 to 3 held units 1, 1 and 2, so the highest is 2 and the unit of word 4 drops
    // from 3 to 2. Subtracting n - 1 would wrongly give 1.
    fused.MergeUnits(Array({{1, 1, 0, 1}, {2, 1, 1, 1}, {3, 1, 2, 1}}));
    EXPECT_EQ(Contents(fused),
              (Entries{{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 1, 1, 1}, {3, 1, 2, 1}, {4, 2, 0, 1}}));
    // A word of a merged unit the entries do not name stays in it.
    CWordIndexTable unnamed = Table({{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 1, 1, 1}, {3, 2, 0, 1}});
    // Positions 0 and 1 held units 0 and 1. Word 2, still in unit 1, therefore moves to unit 0,
    // and word 3 drops from unit 2 to 1.
    unnamed.MergeUnits(Array({{0, 0, 0, 1}, {1, 0, 1, 1}}));
    EXPECT_EQ(Contents(unnamed), (Entries{{0, 0, 0, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 1, 0, 1}}));

    // Entries past the end of the table are not written.
    CWordIndexTable shorter = Table({{0, 0, 0, 4}, {1, 1, 0, 4}});
    // Writing starts at position 1 of a table of two, so just the first entry fits and word 2 is
    // left out.
    shorter.MergeUnits(Array({{1, 1, 0, 2}, {2, 2, 2, 2}}));
    EXPECT_EQ(Contents(shorter), (Entries{{0, 0, 0, 4}, {1, 1, 0, 2}}));
}

TEST(WordIndexTableTest, SplitAndMergeThatChangeNothing) {
    // Unit 1 holds words 1 and 2; word 3 starts at offset 1 of unit 2.
    const Entries start = {{0, 0, 0, 3}, {1, 1, 0, 2}, {2, 1, 2, 1}, {3, 2, 1, 4}};
    // Each case must be refused by an early return in SplitWord or MergeUnits, chosen by `split`;
    // `name` identifies the failing case in the output.
    const struct {
        const char* name;
        bool split;
        Entries entries;
    } cases[] = {
        {"split with one entry", true, {{-1, 0, 0, 3}}},
        {"split with no entry", true, {}},
        {"split of a unit of two words", true, {{-1, 1, 0, 1}, {-1, 1, 1, 1}}},
        {"split of a word not at offset 0", true, {{-1, 2, 0, 1}, {-1, 2, 1, 1}}},
        {"split of a unit not in the table", true, {{-1, 8, 0, 1}, {-1, 8, 1, 1}}},
        {"merge with one entry", false, {{1, 1, 0, 9}}},
        {"merge whose lowest word is missing", false, {{7, 0, 0, 1}, {8, 0, 1, 1}}},
        {"merge whose lowest word is negative", false, {{-1, 0, 0, 1}, {0, 0, 1, 1}}},
    };
    for (const auto& c : cases) {
        CWordIndexTable table = Table(start);
        CArrayDyn<CWordIndexEntry> entries = Array(c.entries);
        if (c.split) {
            table.SplitWord(entries);
        } else {
            table.MergeUnits(entries);
        }
        EXPECT_EQ(Contents(table), (start)) << c.name;
        // A refused call is not an error, so the state must stay sound as well.
        EXPECT_EQ(table.state, kObjectStateSound) << c.name;
    }
}

TEST(WordIndexTableTest, FailedSplitKeepsTheTable) {
    CWordIndexTable table = Table(kOnePerUnit);
    CArrayDyn<CWordIndexEntry> entries = Array({{-1, 3, 0, 2}, {-1, 3, 2, 3}});
    {
        // Limited to this block so that the fault covers the split alone, not the arrays built
        // before it. The Reserve at the start of the rebuild is the step that fails.
        ScopedDynHeapFault fault;
        table.SplitWord(entries);
    }
    EXPECT_EQ(table.state, kObjectStateNoMemory);
    EXPECT_EQ(Contents(table), (kOnePerUnit));
}

TEST(WordIndexTableTest, CopyLeavesTheErrorSinkBehind) {
    int32_t sink = kObjectStateSound;
    CWordIndexTable table = Table(kOnePerUnit);
    table.SetErrorSink(&sink);
    CWordIndexTable copy(table);
    EXPECT_EQ(Contents(copy), (kOnePerUnit));
    {
        ScopedDynHeapFault fault;
        // Far more than the six entries held, so the call has to allocate and meets the fault.
        copy.Reserve(1000);
    }
    EXPECT_EQ(copy.state, kObjectStateNoMemory);
    // The failure must show in the copy's own state but not reach the sink set on the original.
    EXPECT_EQ(sink, kObjectStateSound);
}

}  // namespace
}  // namespace MTBase
