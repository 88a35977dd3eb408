/*
 * Checks the algebra behind rule conditions from the bottom up: tuples (one test or action each),
 * lists of tuples that must hold together, sets of lists of which one must hold, and the symbol
 * values the parser wraps around them. Fixed cases pin exact results, mostly as text, and a
 * randomised test compares product, disjunction and negation with plain Boolean logic. Many cases
 * also copy a handle, change the copy and check that the source kept its value, since the handles
 * share their contents. The node rack, which keeps positions in order, is tested on its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "mt/engine/rules/compiler/ir_node_set.h"
#include "mt/engine/rules/compiler/ir_node_set_cursor.h"
#include "mt/engine/rules/compiler/ir_test_values.h"
#include "mt/engine/rules/compiler/ir_tuple_contradicts.h"
#include "mt/engine/rules/compiler/node_rack.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

using IrTest::List;
using IrTest::Pos;
using IrTest::Set;

// Builds a tuple at the default positions, with no constant, extra or address. Tests set those
// afterwards where they matter.
CIrNodeRef Tuple(uint8_t opcode, int16_t attrClass = 0, int16_t partOfSpeech = 0) {
    CIrNodeRef tuple;
    tuple.SetOpcode(opcode);
    tuple.SetClass(attrClass);
    tuple.SetPartOfSpeech(partOfSpeech);
    return tuple;
}

// A set as text: lists in braces' order, tuples as opcode/class.
std::string Text(const CIrNodeSetRef& set) {
    std::string text;
    for (uint32_t i = 0; i < set.Count(); ++i) {
        text += "[";
        const CIrNodeListRef list = set.GetAt(i);
        for (uint32_t k = 0; k < list.Count(); ++k) {
            if (k != 0) text += " ";
            // Only opcode and class are written. Positions, parts of speech and operands do not
            // show, so tests that depend on them check them separately.
            text += std::to_string(list.GetAt(k).GetOpcode()) + "/" +
                    std::to_string(list.GetAt(k).GetClass());
        }
        text += "]";
    }
    return text;
}

TEST(IrAlgebraTest, NegateEqualsHash) {
    struct Case {
        uint8_t opcode;
        uint8_t negated;
    };
    // Complementary opcodes swap: 17 and 49, or 50 and 18, lie 32 apart, while 221 and 220 are
    // neighbours. 19 sets an attribute, so it has no opposite and stays as it is, and so does 0.
    for (const Case& c : {Case{17, 49}, Case{50, 18}, Case{221, 220}, Case{19, 19}, Case{0, 0}}) {
        CIrNodeRef tuple = Tuple(c.opcode, 5);
        // Shares the tuple before the change. Negate must work on a copy of its own, or this
        // handle would change with it.
        const CIrNodeRef before = tuple;
        tuple.Negate();
        // The cast to int makes the message print a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(tuple.GetOpcode(), c.negated) << int(c.opcode);
        EXPECT_EQ(before.GetOpcode(), c.opcode);
    }
    CIrNodeRef empty;
    empty.Negate();
    EXPECT_TRUE(empty.IsEmpty());

    // An empty handle equals another empty one, but not a tuple whose fields are all zero.
    EXPECT_TRUE(CIrNodeRef().Equals(CIrNodeRef()));
    EXPECT_FALSE(CIrNodeRef().Equals(Tuple(0)));
    EXPECT_TRUE(Tuple(22, 108).Equals(Tuple(22, 108)));
    CIrNodeRef marked = Tuple(22, 108);
    marked.SetOptionalMark(1);
    EXPECT_TRUE(marked.NotEquals(Tuple(22, 108)));
    CIrNodeRef second = Tuple(22, 108);
    second.SetSecondPosition(Pos({1, 2}));
    EXPECT_FALSE(second.Equals(Tuple(22, 108)));

    // The hash mixes the primary position and the operands, not the
    // second position or the mark.
    CIrNodeRef fresh;
    // An empty handle has no tuple to hash, so MakeUnique creates a default one first.
    fresh.MakeUnique();
    EXPECT_EQ(fresh.Get()->Hash(), 537079811);
    CIrNodeRef full = Tuple(17, 144, -1);
    full.SetPrimaryPosition(Pos({1, 2}));
    CProcedureOperands operands;
    full.SetConstantIndex(5);
    full.SetExtra(7);
    CNodePath path;
    path.AppendStep(kNodeStepChild, 1);
    // The path grows by a step in each round, so three different addresses are stored and the
    // tuple ends up with number 3. The hash below takes that number in, hence the ASSERT before
    // it.
    for (uint8_t n = 0; n < 3; ++n) {
        path.AppendStep(kNodeStepChild, n);
        full.SetAddress(operands, CNodeAddress(0, path, 0, 0, 0, 0));
    }
    ASSERT_EQ(full.GetAddress(), 3);
    EXPECT_EQ(full.Get()->Hash(), 64861);
    CIrNodeRef other = full;
    other.SetSecondPosition(Pos({1, 3}));
    other.SetOptionalMark(1);
    // Equal hashes do not prove equal tuples: these two differ in second position and mark, which
    // Equals does compare. A lookup by hash still needs Equals.
    EXPECT_EQ(other.Get()->Hash(), full.Get()->Hash());
    // The empty handle in the list adds nothing to the sum.
    EXPECT_EQ(List({full, other, CIrNodeRef()}).HashSum(), 2 * 64861);
}

// Excludes says whether two tests can never both hold. For class 144 with two different parts of
// speech it takes at least one IsAttr (18), since two HasAttr tests (17) may both be true.
// Opposite opcodes such as 22 and 54 exclude each other only when their second positions agree,
// and GlobalEqual (24) goes by the constant.
TEST(IrAlgebraTest, Excludes) {
    struct Case {
        CIrNodeRef a, b;
        bool excludes;
    };
    CIrNodeRef group = Tuple(22, 108);
    CIrNodeRef notGroup = Tuple(54, 108);
    CIrNodeRef notGroupElsewhere = notGroup;
    notGroupElsewhere.SetSecondPosition(Pos({1, 2}));
    CIrNodeRef global3 = Tuple(24, 7);
    global3.SetConstantIndex(3);
    CIrNodeRef global4 = Tuple(24, 7);
    global4.SetConstantIndex(4);
    const Case cases[] = {
        {Tuple(18, 144, 3), Tuple(18, 144, 4), true},
        {Tuple(18, 144, 3), Tuple(17, 144, 4), true},
        {Tuple(17, 144, 3), Tuple(18, 144, 4), true},
        {Tuple(17, 144, 3), Tuple(17, 144, 4), false},
        {Tuple(18, 144, 3), Tuple(18, 144, 3), false},
        {Tuple(18, 144, 0), Tuple(18, 144, 4), false},  // 0 tests no part of speech
        {Tuple(18, 145, 3), Tuple(18, 145, 4), false},
        {group, notGroup, true},
        {notGroup, group, true},
        {group, notGroupElsewhere, false},
        {Tuple(22, 50), Tuple(22, 52), true},
        {Tuple(23, 1), Tuple(23, 2), true},
        {Tuple(25, 2), Tuple(25, 3), true},
        {global3, global4, true},
        {global3, global3, false},
        {Tuple(19, 1), Tuple(0, 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.Get()->Excludes(*c.b.Get()), c.excludes)
            << int(c.a.GetOpcode()) << "/" << c.a.GetClass() << " vs " << int(c.b.GetOpcode());
}

TEST(IrAlgebraTest, ClosureAndContradicts) {
    CIrNodeRef isAttr = Tuple(18, 145, 3);
    isAttr.SetConstantIndex(9);
    isAttr.SetExtra(2);
    CIrNodeListRef closure;
    // The closure is the test itself followed by the tests it implies, in a fixed order.
    closure.Closure(isAttr);
    EXPECT_EQ(Text(Set({closure})), "[18/145 18/144 22/50 17/144]");
    // The or of both fields is 0 only if both are 0: an implied test does not inherit constant 9
    // or extra 2. It keeps the part of speech where that has a meaning, as the next two checks
    // show.
    EXPECT_EQ(closure.GetAt(1).GetConstantIndex() | closure.GetAt(1).GetExtra(), 0);
    EXPECT_EQ(closure.GetAt(1).GetPartOfSpeech(), 3);
    EXPECT_EQ(closure.GetAt(2).GetPartOfSpeech(), 0);

    CIrNodeListRef punct;
    punct.Closure(Tuple(23, 4));
    EXPECT_EQ(Text(Set({punct})), "[23/4 22/52]");

    // A dictionary-attribute test of one part of speech contradicts a
    // part-of-speech IsAttr of another only through the closure; an
    // attribute test on the node itself contradicts a punctuation test.
    EXPECT_TRUE(Tuple(17, 145, 3).Contradicts(Tuple(18, 144, 4)));
    // The closures make this work: the attribute test leads to GroupNode 50 and the punctuation
    // test to GroupNode 52, a pair that Excludes lists as exclusive.
    EXPECT_TRUE(Tuple(17, 144, 3).Contradicts(Tuple(23, 1)));
    EXPECT_FALSE(Tuple(17, 145, 3).Contradicts(Tuple(17, 145, 4)));
    // The same two tests exclude each other on one node. On different positions they speak of
    // different nodes, so both can hold.
    CIrNodeRef elsewhere = Tuple(18, 144, 4);
    elsewhere.SetPrimaryPosition(Pos({1, 2}));
    EXPECT_FALSE(Tuple(18, 144, 3).Contradicts(elsewhere));
    EXPECT_FALSE(Tuple(18, 144, 3).Contradicts(CIrNodeRef()));
}

TEST(IrAlgebraTest, ListsAndSets) {
    // Four tuples that differ only in class, which makes them easy to tell apart in the text.
    const CIrNodeRef a = Tuple(22, 1), b = Tuple(22, 2), c = Tuple(22, 3), d = Tuple(22, 4);

    // Products.
    struct ProductCase {
        CIrNodeSetRef left, right;
        std::string expected;
    };
    // The left set's lists vary slowest, and its tuples come first in each result. A set with no
    // lists means no condition and leaves the other side unchanged, where a plain cross product
    // would come out empty.
    const ProductCase products[] = {
        {Set({List({a}), List({b})}), Set({List({c}), List({d})}),
         "[22/1 22/3][22/1 22/4][22/2 22/3][22/2 22/4]"},
        {Set({List({a})}), Set({}), "[22/1]"},
        {Set({}), Set({List({c})}), "[22/3]"},
        {Set({List({a}), List({b})}), Set({}), "[22/1][22/2]"},
    };
    for (const ProductCase& p : products) {
        // ProductWith changes its object, so it works on a copy of the case.
        CIrNodeSetRef left = p.left;
        left.ProductWith(p.right);
        EXPECT_EQ(Text(left), p.expected);
    }
    CIrNodeSetRef self = Set({List({a}), List({b})});
    // Here the argument is the object being rewritten. The result must be built from the old
    // contents: two lists times two give four.
    self.ProductWith(self);
    EXPECT_EQ(Text(self), "[22/1 22/1][22/1 22/2][22/2 22/1][22/2 22/2]");

    // Negations: De Morgan, absorption, actions kept, empty stays empty.
    struct NegateCase {
        CIrNodeSetRef set;
        std::string expected;
    };
    // Negation picks one test from each list and negates it. For a or (a and b) the picks are
    // not-a alone and not-a with not-b; the second is the narrower one and is absorbed. An action
    // such as 19/7 is not negated but kept in a list of its own.
    const NegateCase negations[] = {
        {Set({List({Tuple(17, 144), Tuple(18, 145)})}), "[49/144][50/145]"},
        {Set({List({a}), List({b})}), "[54/1 54/2]"},
        {Set({List({a}), List({a, b})}), "[54/1]"},
        {Set({List({a, Tuple(19, 7)})}), "[54/1][19/7]"},
        {Set({List({a}), List({})}), ""},
        {Set({}), ""},
    };
    for (const NegateCase& n : negations) {
        CIrNodeSetRef set = n.set;
        const std::string before = Text(n.set);
        set.Negate();
        EXPECT_EQ(Text(set), n.expected) << before;
        // The case and its copy share lists, so this fails if Negate writes into them in place.
        EXPECT_EQ(Text(n.set), before);
    }

    // Subsets.
    EXPECT_TRUE(List({}).IsSubsetOf(List({})));
    EXPECT_TRUE(List({}).IsSubsetOf(List({a})));
    EXPECT_FALSE(List({a}).IsSubsetOf(List({})));
    // Order does not matter, and the larger list may hold other tuples in between.
    EXPECT_TRUE(List({b, a}).IsSubsetOf(List({a, c, b})));
    EXPECT_FALSE(List({a, d}).IsSubsetOf(List({a, c, b})));

    // The cursor walks every tuple, skipping empty lists.
    CIrNodeSetCursor cursor(
        CRuleSymbolInfo::ConstructSet(Set({List({}), List({a, b}), List({c})})));
    std::string walked;
    // Starts non-empty, so the check after the walk proves that the cursor clears it at the end.
    CIrNodeRef out = a;
    for (int round = 0; round < 2; ++round) {
        while (cursor.Next(out)) walked += std::to_string(out.GetClass());
        EXPECT_TRUE(out.IsEmpty());
        // Asking again after the end must keep failing until Reset, which starts the second round.
        EXPECT_FALSE(cursor.Next(out));
        cursor.Reset();
    }
    EXPECT_EQ(walked, "123123");

    // Set growth past its limit.
    std::vector<std::string> traced;
    // The trace hook is built from a lambda without captures, so it cannot reach the local vector
    // directly and goes through a static pointer.
    static std::vector<std::string>* sink;
    sink = &traced;
    const DynTraceHook previous =
        DynSetTraceHook([](const char* text) { sink->emplace_back(text); });
    CIrNodeSetRef big = Set({List({a})});
    EXPECT_TRUE(big.MakeUnique()->Reserve(kIrNodeSetMax));
    // One past the maximum does more than fail: the set keeps the error status and loses the list
    // it had.
    EXPECT_FALSE(big.MakeUnique()->Reserve(kIrNodeSetMax + 1));
    EXPECT_EQ(big.GetStatus(), kIrTooMany);
    EXPECT_EQ(big.Count(), 0u);

    // Negation over more than 2^20 choices is refused.
    CIrNodeListRef wide;
    for (int16_t k = 0; k < 4; ++k) wide.Append(Tuple(22, k));
    CIrNodeSetRef huge;
    // Eleven lists of four tests give 4^11 = 4,194,304 choices. Ten would give 4^10 = 2^20,
    // exactly the limit.
    for (int k = 0; k < 11; ++k) huge.Append(wide);
    huge.Negate();
    // The old hook has to return before the vector goes out of scope, or a later trace would write
    // through a dangling pointer.
    DynSetTraceHook(previous);
    EXPECT_EQ(huge.GetStatus(), kIrTooMany);
    EXPECT_EQ(huge.Count(), 0u);
    EXPECT_EQ(traced, (std::vector<std::string>{"Too many tuple sets", "Too many tuple sets"}));
}

// Six independent tests x0..x5: HasAttr with class i is xi, its complement
// NotHasAttr is not xi. A set is evaluated as the disjunction of its lists'
// conjunctions; the empty set (no condition) holds.
bool Evaluate(const CIrNodeSetRef& set, unsigned bits) {
    if (set.Count() == 0) return true;
    for (uint32_t i = 0; i < set.Count(); ++i) {
        const CIrNodeListRef list = set.GetAt(i);
        // A list with no tuples leaves this true, as a conjunction of nothing should.
        bool all = true;
        for (uint32_t k = 0; k < list.Count() && all; ++k) {
            const CIrNodeRef t = list.GetAt(k);
            const bool value = (bits >> t.GetClass()) & 1u;
            // Any opcode other than HasAttr counts as the negated test, so this works only for
            // sets built from those two opcodes.
            all = t.GetOpcode() == kIrHasAttr ? value : !value;
        }
        if (all) return true;
    }
    return false;
}

CIrNodeSetRef RandomSet(std::mt19937& random, unsigned most) {
    CIrNodeSetRef set;
    // At least one list, and below at least one tuple in each, so a random set is never the
    // neutral empty one.
    const int lists = 1 + static_cast<int>(random() % most);
    for (int i = 0; i < lists; ++i) {
        CIrNodeListRef list;
        const int tuples = 1 + static_cast<int>(random() % most);
        for (int k = 0; k < tuples; ++k)
            list.Append(Tuple(random() % 2 ? kIrHasAttr : kIrNotHasAttr,
                              static_cast<int16_t>(random() % 6)));
        set.Append(list);
    }
    return set;
}

TEST(IrAlgebraTest, AlgebraIsBooleanLogic) {
    // A fixed seed repeats the same number sequence on each run.
    std::mt19937 random(49);
    for (int round = 0; round < 200; ++round) {
        const CIrNodeSetRef p = RandomSet(random, 3);
        const CIrNodeSetRef q = RandomSet(random, 3);
        // Small enough for the double negation to stay within its limit.
        const CIrNodeSetRef r = RandomSet(random, 2);
        CIrNodeSetRef product = p;
        product.ProductWith(q);
        CRuleSymbolInfo either = CRuleSymbolInfo::ConstructSet(p);
        either.Or(CRuleSymbolInfo::ConstructSet(q));
        CIrNodeSetRef negated = p;
        negated.Negate();
        CIrNodeSetRef once = r;
        once.Negate();
        CIrNodeSetRef twice = once;
        twice.Negate();
        // Sets of at most 2 lists with 2 tests negate to at most 4 lists of 2, so negating again
        // has at most 2^4 = 16 choices. With 3 by 3 the second step could face 3^27, far past
        // 2^20.
        ASSERT_EQ(twice.GetStatus(), 0);
        // Six tests have 2^6 = 64 combinations of truth values, so the comparison is exhaustive
        // for each set.
        for (unsigned bits = 0; bits < 64; ++bits) {
            const bool vp = Evaluate(p, bits), vq = Evaluate(q, bits);
            ASSERT_EQ(Evaluate(product, bits), vp && vq) << Text(p) << " " << Text(q);
            ASSERT_EQ(Evaluate(either.ToSet(), bits), vp || vq);
            // An empty negation means "nothing holds" here (every list of
            // p was contradictory-free, so it cannot be the neutral set).
            ASSERT_EQ(negated.Count() != 0 && Evaluate(negated, bits), !vp) << Text(p);
            // An empty first negation stands for "never", but as a set it reads as no condition,
            // so negating it again would not lead back to r.
            if (once.Count() != 0) {
                ASSERT_EQ(Evaluate(twice, bits), Evaluate(r, bits)) << Text(r);
            }
        }
    }
}

TEST(IrAlgebraTest, NodeRack) {
    CNodeRack rack;
    // On an empty rack IndexOf gives 0 and not the absent value, so Contains is the one that tells
    // the two apart.
    EXPECT_EQ(rack.IndexOf(Pos({1})), 0u);
    EXPECT_FALSE(rack.Contains(Pos({1})));
    rack.AddUnique(Pos({1, 2}), 1);
    rack.AddUnique(Pos({1, 1}), 0);
    // Adding a position again changes neither the count nor its optional mark, which stays 1 from
    // the first call.
    rack.AddUnique(Pos({1, 2}), 0);
    rack.AddUnique(Pos({1}), 0);
    rack.AddUnique(Pos({1, 1, 3}), 0);
    EXPECT_EQ(rack.GetCount(), 4u);
    EXPECT_EQ(rack.FindOptional(Pos({1, 2})), 1);
    // The rack is sorted whatever the order of adding: a parent comes before its children, and {1,
    // 1, 3} before {1, 2}.
    EXPECT_EQ(rack.IndexOf(Pos({1})), 0u);
    EXPECT_EQ(rack.IndexOf(Pos({1, 1})), 1u);
    EXPECT_EQ(rack.IndexOf(Pos({1, 1, 3})), 2u);
    EXPECT_EQ(rack.IndexOf(Pos({1, 2})), 3u);
    EXPECT_EQ(rack.IndexOf(Pos({1, 3})), kNodeRackAbsent);
    EXPECT_TRUE(rack.GetAt(9).Equals(Pos({1})));
    rack.SetUsed(3, 1);
    // An index past the end is ignored when written and reads as 0.
    rack.SetUsed(9, 1);
    EXPECT_EQ(rack.GetUsed(3), 1);
    EXPECT_EQ(rack.GetUsed(9), 0);
    rack.Clear();
    EXPECT_EQ(rack.GetCount(), 0u);
}

TEST(IrAlgebraTest, SymbolValues) {
    // A string of digits can be read as its number; other text reads as 0.
    EXPECT_EQ(CRuleSymbolInfo::ConstructString("42").GetNumber(), 42);
    EXPECT_EQ(CRuleSymbolInfo::ConstructString("x").GetNumber(), 0);
    EXPECT_EQ(CRuleSymbolInfo::ConstructSecondNumber(5).GetValue().type, kVarDynInt);

    // MergeOperand gathers an address part by part.
    CNodePath path;
    path.AppendStep(kNodeStepChild, 2);
    CRuleSymbolInfo merged;
    merged.MergeOperand(
        CRuleSymbolInfo::ConstructNodeAddress(CNodeAddress(0, path, 0, kNodeAddressFirst, 0, 0)));
    EXPECT_EQ(merged.GetKind(), kSymbolNodeAddress);
    EXPECT_EQ(merged.GetOperand().pairIndex, kNodeAddressFirst);
    EXPECT_EQ(merged.GetOperand().path.GetStepCount(), 1u);
    // The second part appends its path step to the first, and its zero pair index does not
    // overwrite the one already gathered.
    merged.MergeOperand(CRuleSymbolInfo::ConstructNodeAddress(CNodeAddress(1, path, 0, 0, 2, 0)));
    EXPECT_EQ(merged.GetOperand().path.GetStepCount(), 2u);
    EXPECT_EQ(merged.GetOperand().pairIndex, kNodeAddressFirst);
    EXPECT_EQ(merged.GetOperand().side, 1);
    EXPECT_EQ(merged.GetOperand().translationIndex, 2);
    EXPECT_EQ(CRuleSymbolInfo::ConstructNumber(3).GetOperand().path.GetStepCount(), 0u);

    // Condition values by kind.
    const CIrNodeRef a = Tuple(22, 1), b = Tuple(22, 2), c = Tuple(22, 3);
    // The digit in front of the text is the kind: 6 for a list, 7 for a set.
    const auto text = [](const CRuleSymbolInfo& v) {
        return std::to_string(v.GetKind()) + Text(v.ToSet());
    };
    CRuleSymbolInfo value;
    // And on an empty value gives just the new tuple, already as a list.
    value.AndTuple(a);
    EXPECT_EQ(text(value), "6[22/1]");
    CRuleSymbolInfo tuple = CRuleSymbolInfo::ConstructTuple(a);
    EXPECT_TRUE(tuple.GetTuple().Equals(a));
    EXPECT_TRUE(value.GetTuple().IsEmpty());
    tuple.AndList(List({b, c}));
    EXPECT_EQ(text(tuple), "6[22/1 22/2 22/3]");
    CRuleSymbolInfo set = CRuleSymbolInfo::ConstructTuple(a);
    set.AndSet(Set({List({b}), List({c})}));
    EXPECT_EQ(text(set), "7[22/1 22/2][22/1 22/3]");
    // A tuple joined to a set is appended to each of its lists, even where it repeats one.
    set.AndTuple(a);
    EXPECT_EQ(text(set), "7[22/1 22/2 22/1][22/1 22/3 22/1]");
    CRuleSymbolInfo number = CRuleSymbolInfo::ConstructNumber(4);
    // A number is not a condition: AndTuple leaves it alone, while AndList below replaces it with
    // the list.
    number.AndTuple(a);
    EXPECT_EQ(number.GetKind(), kSymbolNumber);
    number.AndList(List({b}));
    EXPECT_EQ(text(number), "6[22/2]");
    CRuleSymbolInfo either = CRuleSymbolInfo::ConstructTuple(a);
    either.Or(CRuleSymbolInfo::ConstructTuple(b));
    EXPECT_EQ(text(either), "7[22/1][22/2]");
    // An empty operand adds no alternative, so Or leaves the value as it was.
    either.Or(CRuleSymbolInfo());
    EXPECT_EQ(text(either), "7[22/1][22/2]");
    CRuleSymbolInfo joined = CRuleSymbolInfo::ConstructList(List({a}));
    joined.And(either);
    EXPECT_EQ(text(joined), "7[22/1 22/1][22/1 22/2]");
    EXPECT_EQ(Text(either.ToSet()), "[22/1][22/2]");  // shared lists untouched
    // AsList does not unwrap a set, even one that holds a single list.
    EXPECT_EQ(CRuleSymbolInfo::ConstructSet(Set({List({a})})).AsList().Count(), 0u);

    CRuleSymbolInfo optional = CRuleSymbolInfo::ConstructTuple(a);
    optional.MarkOptional(CIrNode().primary, 1);
    EXPECT_EQ(optional.GetKind(), kSymbolTupleList);
    EXPECT_EQ(optional.AsList().GetAt(0).GetOptionalMark(), 1);
    // The mark went to the value's own copy, not to the tuple it was built from.
    EXPECT_EQ(a.GetOptionalMark(), 0);
}

}  // namespace
}  // namespace MTBase
