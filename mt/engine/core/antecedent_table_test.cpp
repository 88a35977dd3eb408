/*
 * Checks how the antecedent table addresses its cells, picks the newest matching node, formats
 * pronouns and behaves when handles share a body. Nodes are fakes told apart by their body
 * pointers, and the stamps expected in a test follow from the order of its Store calls, so
 * inserting a call shifts the numbers after it. The sharing tests watch reference counts and a
 * destruction counter, and the last one makes a clone fail.
 */
#include "mt/engine/core/antecedent_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/core/testing/fake_tree_node.h"
#include "mt/libraries/objectstate/testing/dyn_heap_fault.h"

namespace MTBase {
namespace {

constexpr int32_t kFirst = RuleValue::FirstPerson;
constexpr int32_t kSecond = RuleValue::SecondPerson;
constexpr int32_t kThird = RuleValue::ThirdPerson;
constexpr int32_t kSingular = RuleValue::NUM_Singular;
constexpr int32_t kPlural = RuleValue::NUM_Plural;
constexpr int32_t kMasculine = RuleValue::GEN_Masculine;
constexpr int32_t kFeminine = RuleValue::GEN_Feminine;
constexpr int32_t kNeuter = RuleValue::GEN_Neuter;
constexpr int32_t kHuman = RuleValue::Human;
constexpr int32_t kNonHuman = RuleValue::NonHuman;

// Takes the fields in the order of the table's dimensions; a 0 leaves a field unset and so selects
// that whole dimension.
CPronounFeatures Features(int32_t person, int32_t number, int32_t gender, int32_t human) {
    CPronounFeatures f;
    f.person = person;
    f.number = number;
    f.gender = gender;
    f.human = human;
    return f;
}

// Builds the string from pointer and length, so the comparison covers the full stored length.
std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(AntecedentTableTest, EachFullySetCombinationHasItsOwnCell) {
    const int32_t persons[] = {kFirst, kSecond, kThird};
    const int32_t numbers[] = {kSingular, kPlural};
    const int32_t genders[] = {kMasculine, kFeminine, kNeuter};
    const int32_t humans[] = {kHuman, kNonHuman};
    CAntecedentTable table;
    std::vector<::CTreeNode> stored;
    for (int32_t p = 0; p < 3; ++p) {
        for (int32_t n = 0; n < 2; ++n) {
            for (int32_t g = 0; g < 3; ++g) {
                for (int32_t h = 0; h < 2; ++h) {
                    // The loops run in cell order, so the node for cell n is stored as number n +
                    // 1 and stored[cell] can be indexed by cell later. Third person, plural,
                    // feminine, non-human is cell ((2 * 2 + 1) * 3 + 1) * 2 + 1 = 33 and gets
                    // stamp 34.
                    stored.push_back(MakeFakeNode());
                    table.Store(Features(persons[p], numbers[n], genders[g], humans[h]),
                                stored.back());
                    // Written out instead of calling CellIndex, so the expected layout does not
                    // depend on the function under test.
                    const int32_t cell = ((p * 2 + n) * 3 + g) * 2 + h;
                    ASSERT_EQ(table.GetRep()->nodes[cell].GetRep(), stored.back().GetRep())
                        << p << n << g << h;
                    EXPECT_EQ(table.GetRep()->stamps[cell], int32_t(stored.size()));
                }
            }
        }
    }
    // No store reached another combination's cell.
    for (int32_t cell = 0; cell < kAntecedentCellCount; ++cell) {
        EXPECT_EQ(table.GetRep()->nodes[cell].GetRep(), stored[cell].GetRep()) << cell;
    }
}

TEST(AntecedentTableTest, FindsTheLatestAgreeingNode) {
    const ::CTreeNode a = MakeFakeNode();
    const ::CTreeNode b = MakeFakeNode();
    const ::CTreeNode c = MakeFakeNode();
    CAntecedentTable table;
    table.Store(Features(kThird, kSingular, kMasculine, kHuman), a);
    table.Store(Features(kThird, kSingular, kFeminine, kHuman), b);

    // No lookup yields -5, so the value 2 expected below must have been written by the call.
    int32_t stamp = -5;
    // With gender open both the masculine and the feminine cell are searched, and stamp 2 beats
    // stamp 1. Naming the masculine gender leaves only the older node.
    EXPECT_EQ(table.FindLatest(Features(kThird, kSingular, 0, 0), &stamp).GetRep(), b.GetRep());
    EXPECT_EQ(stamp, 2);
    EXPECT_EQ(table.FindLatest(Features(kThird, kSingular, kMasculine, 0), &stamp).GetRep(),
              a.GetRep());
    EXPECT_EQ(stamp, 1);
    // A value outside a dimension's table selects the whole dimension.
    EXPECT_EQ(table.FindLatest(Features(kThird, 1234, kMasculine, 0)).GetRep(), a.GetRep());
    EXPECT_TRUE(table.FindLatest(Features(kFirst, 0, 0, 0), &stamp).IsEmpty());
    EXPECT_EQ(stamp, 0);

    // Nothing is set, so this store overwrites all 36 cells, those of `a` and `b` included, and
    // each lookup below has to answer `c` with stamp 3.
    table.Store(Features(0, 0, 0, 0), c);
    for (int32_t person : {0, kFirst, kSecond, kThird}) {
        for (int32_t gender : {0, kMasculine, kFeminine, kNeuter}) {
            EXPECT_EQ(
                table.FindLatest(Features(person, kPlural, gender, kNonHuman), &stamp).GetRep(),
                c.GetRep());
            EXPECT_EQ(stamp, 3);
        }
    }
}

TEST(AntecedentTableTest, EmptyTableAnswersTheEmptyNode) {
    const CAntecedentTable table;
    int32_t stamp = 42;
    EXPECT_TRUE(table.FindLatest(Features(0, 0, 0, 0), &stamp).IsEmpty());
    EXPECT_EQ(stamp, 42);  // no body: untouched
    EXPECT_TRUE(table.FindLatestOverPersons(true, true, true, true, true, true).IsEmpty());

    CAntecedentTable made;
    // Creates a body without any Store. The search now really runs over empty cells and sets the
    // stamp to 0, where the handle without a body left 42 in place.
    made.MakeUnique();
    EXPECT_TRUE(made.FindLatest(Features(0, 0, 0, 0), &stamp).IsEmpty());
    EXPECT_EQ(stamp, 0);
    EXPECT_EQ(made.GetRep()->stampCounter, 0);
}

TEST(AntecedentTableTest, FindLatestOverPersons) {
    const ::CTreeNode he = MakeFakeNode();
    const ::CTreeNode they = MakeFakeNode();
    const ::CTreeNode me = MakeFakeNode();
    CAntecedentTable table;
    // The three stores get stamps 1, 2 and 3, so the answers below depend only on which
    // combinations are enabled: both third persons give `they`, the singular alone gives `he`, and
    // all six give `me`.
    table.Store(Features(kThird, kSingular, kMasculine, kHuman), he);
    table.Store(Features(kThird, kPlural, 0, 0), they);
    table.Store(Features(kFirst, kSingular, 0, 0), me);

    EXPECT_EQ(table.FindLatestOverPersons(false, false, false, false, true, true).GetRep(),
              they.GetRep());
    EXPECT_EQ(table.FindLatestOverPersons(false, false, false, false, true, false).GetRep(),
              he.GetRep());
    EXPECT_EQ(table.FindLatestOverPersons(true, true, true, true, true, true).GetRep(),
              me.GetRep());
    EXPECT_TRUE(table.FindLatestOverPersons(false, false, false, false, false, false).IsEmpty());
    // Second person is enabled but was never stored, so the searches run and come back empty.
    EXPECT_TRUE(table.FindLatestOverPersons(false, false, true, true, false, false).IsEmpty());

    // One store with person and number open gives every combination the same
    // stamp: the later combination wins.
    CAntecedentTable open;
    const ::CTreeNode first = MakeFakeNode();
    // Fills the 12 masculine cells, across all persons and numbers, with stamp 1.
    open.Store(Features(0, 0, kMasculine, 0), first);
    const ::CTreeNode later = MakeFakeNode();
    open.Store(Features(kThird, kPlural, kFeminine, 0), later);
    // First person singular finds `first` with stamp 1 and third person plural finds `later` with
    // stamp 2, so the higher stamp decides.
    EXPECT_EQ(open.FindLatestOverPersons(true, false, false, false, false, true).GetRep(),
              later.GetRep());
    // Takes over all feminine cells, including the two that held `later`. Both enabled
    // combinations now report stamp 3 and the same node.
    open.Store(Features(0, 0, kFeminine, 0), first);
    EXPECT_EQ(open.FindLatestOverPersons(true, false, false, false, false, true).GetRep(),
              first.GetRep());
}

// The two empty results have different causes: person 0 equals no row's person, while for second
// person plural the "you" row carries number 0, which does not equal plural. Accusative and object
// of a preposition both select the object forms.
TEST(AntecedentTableTest, FormatEnglishPronouns) {
    const struct {
        CPronounFeatures features;
        int32_t grammaticalCase;
        const char* expected;
    } cases[] = {
        {Features(kThird, 0, 0, 0), RuleValue::CASE_Nominative, "he/she/it/they"},
        {Features(kThird, 0, 0, 0), RuleValue::CASE_Accusative, "him/her/it/them"},
        {Features(kThird, kSingular, kMasculine, kHuman), RuleValue::CASE_Nominative, "he"},
        {Features(kFirst, 0, 0, 0), RuleValue::CASE_ObjOfPrep, "me/us"},
        {Features(kSecond, kPlural, 0, 0), RuleValue::CASE_Nominative, ""},
        {Features(kSecond, 0, 0, 0), RuleValue::CASE_Accusative, "you"},
        {Features(0, 0, 0, 0), RuleValue::CASE_Nominative, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(c.features.FormatEnglishPronouns(c.grammaticalCase)), c.expected)
            << c.expected;
    }
}

TEST(AntecedentTableTest, StoreThroughOneSharerLeavesTheOtherUnchanged) {
    const ::CTreeNode a = MakeFakeNode();
    const ::CTreeNode b = MakeFakeNode();
    CAntecedentTable table;
    table.Store(Features(kThird, kSingular, kMasculine, kHuman), a);
    CAntecedentTable copy(table);
    ASSERT_EQ(copy.GetRep(), table.GetRep());

    // The handle moves to a clone before writing. The clone inherits the stamp counter at 1, so
    // `b` gets stamp 2 there while the other table stays at 1.
    copy.Store(Features(kThird, kSingular, kMasculine, kHuman), b);
    EXPECT_NE(copy.GetRep(), table.GetRep());
    int32_t stamp = 0;
    EXPECT_EQ(table.FindLatest(Features(kThird, 0, 0, 0), &stamp).GetRep(), a.GetRep());
    EXPECT_EQ(stamp, 1);
    EXPECT_EQ(copy.FindLatest(Features(kThird, 0, 0, 0), &stamp).GetRep(), b.GetRep());
    EXPECT_EQ(stamp, 2);
    // The clone shares the nodes it did not replace.
    EXPECT_EQ(a.GetRep()->refcount, 2u);
}

TEST(AntecedentTableTest, TheLastReleaseFreesEveryNodeHeld) {
    int destroyed = 0;
    CAntecedentTable table;
    // The nodes are passed as temporaries, so the tables are their only lasting holders and the
    // counter shows exactly when the cells let go.
    table.Store(Features(kThird, 0, 0, 0), MakeFakeNode(&destroyed));
    table.Store(Features(kFirst, kSingular, 0, 0), MakeFakeNode(&destroyed));
    CAntecedentTable copy;
    copy = table;
    // Detaches `copy` from `table`. The clone shares the first two nodes and adds a third, so
    // releasing `table` destroys nothing and releasing `copy` destroys all three.
    copy.Store(Features(kSecond, 0, 0, 0), MakeFakeNode(&destroyed));
    table.Release();
    EXPECT_EQ(destroyed, 0);  // the copy's clone still holds both
    copy.Release();
    EXPECT_EQ(destroyed, 3);
}

TEST(AntecedentTableTest, FailedCloneKeepsTheOtherSharer) {
    const ::CTreeNode a = MakeFakeNode();
    CAntecedentTable table;
    table.Store(Features(kThird, 0, 0, 0), a);
    CAntecedentTable copy(table);
    {
        ScopedDynHeapFault fault;
        // The store needs a clone, because the body is shared, and the clone cannot be allocated.
        // The new node is then not stored anywhere, and `copy` ends up without a body.
        copy.Store(Features(kFirst, 0, 0, 0), MakeFakeNode());
    }
    EXPECT_EQ(copy.state, kObjectStateNoMemory);
    EXPECT_EQ(copy.GetRep(), nullptr);
    EXPECT_TRUE(copy.FindLatest(Features(kThird, 0, 0, 0)).IsEmpty());
    EXPECT_EQ(table.state, kObjectStateSound);
    // The failed handle has dropped its share, so `table` is the sole holder, with its own state
    // unaffected.
    EXPECT_EQ(table.GetRep()->refcount, 1);
    EXPECT_EQ(table.FindLatest(Features(kThird, 0, 0, 0)).GetRep(), a.GetRep());
}

}  // namespace
}  // namespace MTBase
