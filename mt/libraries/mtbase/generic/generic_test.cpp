/*
 * Checks how generic values compare, share their bodies and refuse operations their body does not
 * support. Most comparison tests go through Compare, which runs all six operators on a pair and
 * matches the outcome against kEqual, kLess or kGreater, so operators that disagree with each
 * other show up. The later tests cover sets, which rely on that order, deep nesting and the
 * reference count behind the handles.
 */
#include "mt/libraries/mtbase/generic/generic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "mt/libraries/mtbase/generic/association.h"
#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/generic/generic_text_reader.h"
#include "mt/libraries/mtbase/generic/generic_variable.h"
#include "mt/libraries/mtbase/generic/testing/generic_values.h"
#include "mt/libraries/mtbase/generic/tree_node_rep.h"

namespace MTBase {
namespace {

using testing::ExpectMTError;
using testing::ListOf;
using testing::NewMemoryStream;
using testing::Num;
using testing::Str;
using testing::Sym;

// All six handle comparisons at once, as a bit pattern ==, !=, <, <=, >, >=.
struct Relation {
    bool eq, ne, lt, le, gt, ge;
    // Lets one EXPECT_EQ check all six answers together.
    bool operator==(const Relation&) const = default;
};

// Calls each operator on its own instead of deriving one from another, so a fault in a single
// operator cannot hide.
Relation Compare(const CGeneric& a, const CGeneric& b) {
    return {a == b, a != b, a<b, a <= b, a> b, a >= b};
}

// The inclusive operators hold for equal values too, hence true in the fourth and sixth places.
constexpr Relation kEqual{true, false, false, true, false, true};
constexpr Relation kLess{false, true, true, true, false, false};
constexpr Relation kGreater{false, true, false, false, true, true};

TEST(GenericTest, NullLiesBelowEveryValue) {
    const CGeneric null;
    EXPECT_EQ(Compare(null, CGeneric()), kEqual);
    // Zero and the empty string are values with a body, so they still lie above null.
    for (const CGeneric& value : {CGeneric(Sym(u"x")), Num(0), Str(u"")}) {
        EXPECT_EQ(Compare(null, value), kLess);
        EXPECT_EQ(Compare(value, null), kGreater);
    }
    const CGeneric number = Num(1);
    // Copying the handle shares the body, so this compares a body with itself.
    const CGeneric sameBody = number;
    EXPECT_EQ(Compare(number, sameBody), kEqual);
}

TEST(GenericTest, KindsOrderByKindCode) {
    CAssociationBundle bundle;
    bundle.Set(Sym(u"k"), Num(1));
    CGenericSet set;
    set.Insert(Num(1));
    // One value of each kind, in kind-code order; each kind's "largest" or
    // "smallest" value is picked so that only the code can decide.
    const std::vector<CGeneric> ordered = {
        Sym(u"Zebra"),
        Str(u"A"),
        Num(-1e300),
        CAssociation::ConstructFromText(CUniStr(u"a"), Num(1)),
        bundle,
        set,
        CGeneric::ConstructFromList(ListOf({Num(1)})),
        CGenericVariable::ConstructFromName(CUniStr(u"v")),
    };
    for (size_t i = 0; i < ordered.size(); ++i) {
        // The list position fixes the code: the symbol at index 0 has kind 1 and the variable at
        // index 7 has kind 8. A new kind must be added at its matching place.
        EXPECT_EQ(ordered[i].GetKind(), static_cast<int32_t>(i + 1));
        // Running over the full square checks each pair in both directions, and each value against
        // itself.
        for (size_t j = 0; j < ordered.size(); ++j) {
            SCOPED_TRACE(::testing::Message() << i << " vs " << j);
            EXPECT_EQ(Compare(ordered[i], ordered[j]),
                      i < j ? kLess : (i == j ? kEqual : kGreater));
        }
    }
}

TEST(GenericTest, ScalarsOrderWithinTheirKind) {
    struct Case {
        CGeneric a, b;
        Relation expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {Str(u"ab"), Str(u"abc"), kLess},
        {Str(u"abc"), Str(u"b"), kLess},
        {Str(u"B"), Str(u"a"), kLess},  // code units, no case folding
        {Str(u""), Str(u""), kEqual},
        {Str(u"\uFFFF"), Str(u"\u0100"), kGreater},  // units compare unsigned
        {Num(2), Num(10), kLess},
        {Num(-0.0), Num(0.0), kEqual},
        // NaN has a place: equal to NaN, above every other number.
        {Num(nan), Num(nan), kEqual},
        {Num(nan), Num(HUGE_VAL), kGreater},
        {Num(-HUGE_VAL), Num(-nan), kLess},
        {CGenericVariable::ConstructFromName(CUniStr(u"x")),
         CGenericVariable::ConstructFromName(CUniStr(u"y")), kLess},
        {CGenericVariable::ConstructFromName(CUniStr(u"x")),
         CGenericVariable::ConstructFromName(CUniStr(u"x")), kEqual},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Compare(cases[i].a, cases[i].b), cases[i].expected);
    }
}

// Symbols compare by when their name was first interned, not by spelling, so Zulu comes before
// Alpha here. The names are peculiar to this test because a name interned earlier in the same
// process would already have its place.
TEST(GenericTest, SymbolsOrderByFirstInterning) {
    const CSymbol zulu = Sym(u"OrderTestZulu");  // interned first
    const CSymbol alpha = Sym(u"OrderTestAlpha");
    EXPECT_EQ(Compare(zulu, alpha), kLess);
    EXPECT_EQ(Compare(Sym(u"OrderTestAlpha"), alpha), kEqual);
    EXPECT_TRUE(CSymbolLess::Compare(zulu, alpha));
    EXPECT_FALSE(CSymbolLess::Compare(alpha, zulu));
    // The symbol comparator answers false for a null left side, unlike the handle's operator,
    // which puts null below every value.
    EXPECT_FALSE(CSymbolLess::Compare(CSymbol(), alpha));
    EXPECT_EQ(testing::Narrow(alpha.GetName()), "OrderTestAlpha");
    EXPECT_EQ(CSymbol().GetName().GetLength(), 0);
    // An entry number without a name gives empty text instead of failing.
    EXPECT_EQ(CSymbol::ConstructFromEntry(0xFFFFFF).GetName().GetLength(), 0);
}

TEST(GenericTest, ViewsShareTheBodyOfTheirClassOnly) {
    const CGeneric number = Num(3);
    // The view holds the very same body, not a copy of it.
    EXPECT_EQ(number.AsNumber().GetRep(), number.GetRep());
    EXPECT_EQ(number.AsNumber().GetValue(), 3.0);
    EXPECT_TRUE(number.AsSymbol().IsNull());
    EXPECT_TRUE(number.AsString().IsNull());
    EXPECT_TRUE(number.AsBundle().IsNull());
    EXPECT_TRUE(number.AsSet().IsNull());
    EXPECT_TRUE(CGenericList::ConstructFromGeneric(number).IsEmpty());
    EXPECT_EQ(number.AsTreeNode(), nullptr);
    CGeneric node;
    EXPECT_EQ(node.AsTreeNode(), nullptr);
    // MakeUnique on a null handle puts a new node body into it; the pointer returned is to the
    // body the handle now holds.
    const CTreeNodeRep* made = CTreeNodeRep::MakeUnique(node);
    EXPECT_EQ(node.AsTreeNode(), made);
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(CGenericNumber().GetValue(), 0.0);
    EXPECT_EQ(CGenericString().GetText().GetLength(), 0);
    // Guards against the value passing through a signed 32-bit integer, which would give -1.
    EXPECT_EQ(CGenericNumber::ConstructFromUnsigned(0xFFFFFFFF).GetValue(), 4294967295.0);
    EXPECT_EQ(testing::Narrow(Str(u"text").AsString().GetText()), "text");
}

TEST(GenericTest, BareBodyRefusesComparisonsAndOperations) {
    const CGeneric number = Num(1);
    // A body of the plain base class carrying the number kind code. The kinds match, so the
    // comparison gets past the kind step and reaches the body, which cannot compare.
    const CGeneric base(new CGenericBodyBase(kGenericNumber));
    const CGeneric bare(base.GetRep()->Clone());
    ASSERT_EQ(bare.GetKind(), kGenericNumber);
    // Cloning must give a second body; the comparisons below would otherwise run on the one `base`
    // holds.
    ASSERT_NE(bare.GetRep(), base.GetRep());
    ExpectMTError([&] { (void)(bare == Num(1)); }, 10002, u"illegal comparison");
    ExpectMTError([&] { (void)(bare < Num(1)); }, 10002, u"illegal comparison");
    ExpectMTError([&] { bare.GetRep()->IsNotEqual(*number.GetRep()); }, 10002,
                  u"illegal comparison");
    // A typed body compared with a bare body of its kind decides by kind.
    EXPECT_FALSE(number == bare);
    // With equal kind codes the typed side answers less-or-equal but neither less nor equal, and
    // does not throw. The bare body throws only when it stands on the left.
    EXPECT_TRUE(number <= bare);
    EXPECT_FALSE(number < bare);

    CXFile stream = NewMemoryStream();
    ExpectMTError([&] { bare.WriteBinary(stream); }, 10002, u"illegal operation");
    ExpectMTError([&] { bare.ToText(); }, 10002, u"illegal operation");
    ExpectMTError([&] { bare.ToIndentedTextOrNull(0); }, 10002, u"illegal operation");
    // A null handle has no body to refuse the call, so it yields a text, and plain ToText yields
    // an empty one.
    EXPECT_EQ(testing::Narrow(CGeneric().ToIndentedTextOrNull(0)), "*NULL*");
    EXPECT_EQ(CGeneric().ToText().GetLength(), 0);
}

TEST(GenericTest, VariablesHaveNoBinaryFormButCopy) {
    const CGenericVariable variable = CGenericVariable::ConstructFromName(CUniStr(u"x"));
    CXFile stream = NewMemoryStream();
    ExpectMTError([&] { variable.WriteBinary(stream); }, 10002, u"illegal operation");
    // The copy is a separate body yet equal, so variables compare by content and not by address.
    const CGeneric copy(variable.GetVariableRep()->CopyVariable());
    EXPECT_NE(copy.GetRep(), variable.GetRep());
    EXPECT_TRUE(copy == variable);
    EXPECT_TRUE(CGeneric(variable.GetRep()->Clone()) == variable);
}

TEST(GenericTest, DirectComparisonsSkipTheKindStep) {
    const CGeneric one = Num(1);
    const CGeneric two = Num(2);
    EXPECT_TRUE(one.IsLessDirect(two));
    EXPECT_FALSE(two.IsLessDirect(one));
    EXPECT_FALSE(one.IsLessDirect(one));
    // The direct forms still handle a null on either side, with null below a value as in the
    // ordinary operators.
    EXPECT_TRUE(CGeneric().IsLessDirect(one));
    EXPECT_FALSE(one.IsLessDirect(CGeneric()));
    EXPECT_TRUE(two.IsGreaterDirect(one));
    EXPECT_FALSE(one.IsGreaterDirect(one));
    EXPECT_FALSE(CGeneric().IsGreaterDirect(one));
    EXPECT_TRUE(one.IsGreaterDirect(CGeneric()));
    // Different kinds go straight to the body, which orders by kind code.
    EXPECT_TRUE(Sym(u"s").IsLessDirect(one));
}

// Sets keep their members in the generic order, so it must place every
// value: members inserted in any order give the same set.
TEST(GenericTest, SetsOfNamelessAssociationsAndNaNKeepEveryMember) {
    // NaN is included because the plain floating-point < is false both ways against any number,
    // which would make a set take NaN and 1 for duplicates.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<CGeneric> members = {
        CAssociation::Construct(CSymbol(), CGeneric()),
        CAssociation::ConstructFromText(CUniStr(u"a"), CGeneric()),
        CAssociation::ConstructFromText(CUniStr(u"b"), CGeneric()),
        CAssociation::Construct(CSymbol(), Num(1)),
        Num(1),
        Num(nan),
        Num(2),
    };
    // Must start sorted, since next_permutation stops after the last arrangement. Seven members
    // give 5040 insertion orders.
    std::vector<size_t> order = {0, 1, 2, 3, 4, 5, 6};
    do {
        CGenericSet set;
        for (size_t i : order) set.Insert(members[i]);
        size_t count = 0;
        for (auto it = set.Begin(); it != set.End(); ++it) ++count;
        // If two members looked equal under some insertion order, the second would be dropped and
        // the count would fall below seven.
        ASSERT_EQ(count, members.size());
    } while (std::next_permutation(order.begin(), order.end()));
    // The name decides before the value: the nameless association is lower although its 9 is
    // greater than 1.
    EXPECT_TRUE(CAssociation::Construct(CSymbol(), Num(9)) <
                CAssociation::ConstructFromText(CUniStr(u"a"), Num(1)));
}

// Composite values nested deep and differing only at the bottom compare in
// one walk: asking less-than both ways at each level would take time
// doubling with the depth.
TEST(GenericTest, DeeplyNestedValuesCompareInOneWalk) {
    // Wraps the bottom value in 120 levels, 30 each of set, list, bundle and association in a
    // list. The last shape costs the reader two nested values and the others one, so parsing goes
    // 30 * 5 + 1 = 151 values deep, which must stay within the reader's nesting limit.
    auto nested = [](const char16_t* bottom) {
        std::u16string text = bottom;
        for (int level = 0; level < 120; ++level) {
            const std::u16string inner = text;
            switch (level % 4) {
                case 0:
                    text = u"[" + inner + u"]";
                    break;
                case 1:
                    text = u"(" + inner + u" z)";
                    break;
                case 2:
                    text = u"{k=" + inner + u"}";
                    break;
                default:
                    text = u"(a=" + inner + u")";
                    break;
            }
        }
        return MTGenericParse(CUniStr(text.c_str()));
    };
    const CGeneric one = nested(u"1");
    const CGeneric two = nested(u"2");
    EXPECT_TRUE(one < two);
    EXPECT_FALSE(two < one);
    EXPECT_TRUE(two > one);
    EXPECT_TRUE(one <= two);
    EXPECT_FALSE(two <= one);
    EXPECT_TRUE(one != two);
    EXPECT_TRUE(nested(u"1") == one);
    CGenericSet both;
    // Inserted larger first, then smaller, then an equal copy of the larger built from its own
    // parse. The set must put `one` first and keep a single `two`, so two steps from Begin reach
    // End.
    both.Insert(two);
    both.Insert(one);
    both.Insert(nested(u"2"));
    EXPECT_TRUE(*both.Begin() == one);
    EXPECT_TRUE(*++both.Begin() == two);
    EXPECT_EQ(++ ++both.Begin(), both.End());
}

TEST(GenericTest, SetRepSharesAndReleases) {
    CGeneric a = Num(5);
    CGeneric b;
    b.SetRep(a.GetRep());
    // One reference for each handle, `a` and `b`.
    EXPECT_EQ(a.GetRep()->m_refCount, 2);
    EXPECT_TRUE(a.IsShared());
    // Setting the body already held must leave the count at 2, neither leaking a reference nor
    // dropping one. Self-assignment below has to do the same.
    b.SetRep(b.GetRep());  // the same body: unchanged
    EXPECT_EQ(a.GetRep()->m_refCount, 2);
    b = b;
    // Releases only the share of `b`; the body lives on through `a`.
    b.SetRep(nullptr);
    EXPECT_EQ(a.GetRep()->m_refCount, 1);
    EXPECT_FALSE(a.IsShared());
}

}  // namespace
}  // namespace MTBase
