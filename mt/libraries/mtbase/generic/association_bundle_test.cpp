/*
 * Checks the bundle value and the single association through their public handles, comparing
 * results with literal names, numbers and body addresses. The bundle tests build values with Set,
 * then read them back by iteration, by symbol or by name text. Where order matters, the symbols
 * are interned first in a fixed sequence, because members and associations rank by the entry index
 * of their name and not by spelling. Body pointers taken from GetBundleRep show when a change
 * copied the body and when it stayed in place.
 */
#include "mt/libraries/mtbase/generic/association_bundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/testing/generic_values.h"

namespace MTBase {
namespace {

using testing::ListOf;
using testing::Narrow;
using testing::Num;
using testing::Str;
using testing::Sym;

// Lists names in iteration order, so the result checks order as well as membership. A null bundle
// gives an empty vector because its Begin equals its End.
std::vector<std::string> NamesOf(const CAssociationBundle& bundle) {
    std::vector<std::string> names;
    for (auto it = bundle.Begin(); it != bundle.End(); ++it)
        names.push_back(Narrow(it.GetName().GetName()));
    return names;
}

TEST(AssociationBundleTest, MembersRunInInterningOrder) {
    const CSymbol verb = Sym(u"BundleVerb");  // interned before BundleNoun
    const CSymbol noun = Sym(u"BundleNoun");
    CAssociationBundle bundle;
    // The later interned name is stored first, so insertion order and index order differ. The
    // expected list puts BundleVerb first although it was added last.
    bundle.Set(noun, Num(1));
    bundle.Set(verb, Num(2));
    EXPECT_EQ(NamesOf(bundle), (std::vector<std::string>{"BundleVerb", "BundleNoun"}));

    // GetAssociation builds a new value, so it can be kept after the temporary iterator is gone.
    const CAssociation first = bundle.Begin().GetAssociation();
    EXPECT_EQ(Narrow(first.GetName().GetName()), "BundleVerb");
    EXPECT_EQ(first.GetValue().AsNumber().GetValue(), 2.0);
}

TEST(AssociationBundleTest, SetReplacesAndNullValuesCount) {
    CAssociationBundle bundle;
    const CSymbol name = Sym(u"BundleKey");
    bundle.Set(name, Num(1));
    bundle.Set(name, Num(2));
    bundle.SetNull(Sym(u"BundleEmpty"));
    bundle.Set(CSymbol(), Num(3));  // no name: nothing stored
    // Five statements leave two members: BundleKey, stored twice, and BundleEmpty with its null
    // value. The store under the null symbol adds nothing.
    EXPECT_EQ(NamesOf(bundle).size(), 2u);
    EXPECT_EQ(bundle.Lookup(name).AsNumber().GetValue(), 2.0);
    EXPECT_TRUE(bundle.Contains(Sym(u"BundleEmpty")));
    // Lookup gives null both for a member holding null and for an absent name. Contains is what
    // tells the two apart.
    EXPECT_TRUE(bundle.Lookup(Sym(u"BundleEmpty")).IsNull());
    EXPECT_EQ(bundle.LookupName(u"BundleKey").AsNumber().GetValue(), 2.0);
    EXPECT_EQ(bundle.LookupName(CUniStr(u"BundleKey")).AsNumber().GetValue(), 2.0);
    EXPECT_TRUE(bundle.Lookup(Sym(u"BundleAbsent")).IsNull());
    EXPECT_TRUE(bundle.Lookup(CSymbol()).IsNull());
    // The text is interned before the search, so a name with a space fails with 10001 instead of
    // counting as absent.
    testing::ExpectMTError([&] { bundle.LookupName(u"two words"); }, 10001);

    const CAssociationBundle null;
    EXPECT_EQ(null.Begin(), null.End());
    EXPECT_TRUE(null.Lookup(name).IsNull());
    EXPECT_FALSE(null.Contains(name));

    // Erase belongs to the body and needs one that is not shared. This bundle was never copied, so
    // its handle is the sole holder and no other value sees the removal.
    const_cast<CAssociationBundleRep*>(bundle.GetBundleRep())->Erase(name);
    EXPECT_FALSE(bundle.Contains(name));
}

TEST(AssociationBundleTest, ChangesThroughOneHandleStayPrivate) {
    CAssociationBundle a;
    a.Set(Sym(u"BundleShared"), Num(1));
    CAssociationBundle b = a;
    // At this point a and b share one body. The first Set on b must move b to a copy and leave a
    // on this address.
    const CAssociationBundleRep* before = a.GetBundleRep();
    b.Set(Sym(u"BundleShared"), Num(2));
    b.Set(Sym(u"BundleOnlyB"), Num(3));
    EXPECT_EQ(a.GetBundleRep(), before);
    EXPECT_EQ(a.Lookup(Sym(u"BundleShared")).AsNumber().GetValue(), 1.0);
    EXPECT_FALSE(a.Contains(Sym(u"BundleOnlyB")));
    EXPECT_EQ(b.Lookup(Sym(u"BundleShared")).AsNumber().GetValue(), 2.0);

    // A body held by one handle only is changed in place.
    const CAssociationBundleRep* own = b.GetBundleRep();
    b.MakeUnique();
    EXPECT_EQ(b.GetBundleRep(), own);
    // MakeUnique turns a null handle into one with an empty body. Both iterate as empty, so the
    // pointer check is what shows the difference.
    CAssociationBundle fresh;
    fresh.MakeUnique();
    EXPECT_NE(fresh.GetBundleRep(), nullptr);
    EXPECT_EQ(fresh.Begin(), fresh.End());
}

TEST(AssociationBundleTest, SetPathStoresIntoNestedBundles) {
    const CSymbol a = Sym(u"PathA");
    const CSymbol b = Sym(u"PathB");
    const CSymbol n = Sym(u"PathN");
    CAssociationBundle inner;
    inner.Set(Sym(u"PathOther"), Num(0));
    CAssociationBundle middle;
    middle.Set(b, inner);
    CAssociationBundle outer;
    outer.Set(a, middle);
    outer.Set(Sym(u"PathKeep"), Num(9));

    // The walk goes from outer through PathA to PathB and stores 7 there under PathN. The changed
    // innermost bundle is then stored back under PathB, and that result under PathA, so outer sees
    // the new value along the whole path.
    outer.SetPath(ListOf({a, b}), n, Num(7));
    const CAssociationBundle reached = outer.Lookup(a).AsBundle().Lookup(b).AsBundle();
    EXPECT_EQ(reached.Lookup(n).AsNumber().GetValue(), 7.0);
    EXPECT_EQ(reached.Lookup(Sym(u"PathOther")).AsNumber().GetValue(), 0.0);
    EXPECT_FALSE(inner.Contains(n));  // the shared bundles were copied, not changed
    // middle still holds its old body, whose PathB member is the bundle from before the store.
    EXPECT_FALSE(middle.Lookup(b).AsBundle().Contains(n));

    // A missing step leaves a null value under its name and nothing below.
    CAssociationBundle other;
    other.Set(Sym(u"PathKeep"), Num(9));
    // PathMissing names no bundle, so the walk stops at the first step. PathB is never reached and
    // the 7 is dropped.
    other.SetPath(ListOf({Sym(u"PathMissing"), b}), n, Num(7));
    EXPECT_EQ(NamesOf(other), (std::vector<std::string>{"PathKeep", "PathMissing"}));
    EXPECT_TRUE(other.Lookup(Sym(u"PathMissing")).IsNull());

    // An empty path is Set; a null bundle stays null.
    other.SetPath(CGenericList(), n, Num(1));
    EXPECT_EQ(other.Lookup(n).AsNumber().GetValue(), 1.0);
    CAssociationBundle null;
    // Plain Set would give a null handle a body. SetPath leaves a null bundle alone even when the
    // path is empty.
    null.SetPath(CGenericList(), n, Num(1));
    EXPECT_TRUE(null.IsNull());
}

// Builds a bundle from name and value pairs. MakeUnique comes first so that an empty list gives a
// bundle with an empty body, not the null handle.
CAssociationBundle BundleOf(std::initializer_list<std::pair<const char16_t*, CGeneric>> members) {
    CAssociationBundle bundle;
    bundle.MakeUnique();
    for (const auto& [name, value] : members) bundle.Set(Sym(name), value);
    return bundle;
}

TEST(AssociationBundleTest, BundlesCompareMemberByMember) {
    Sym(u"CmpFirst");  // interned before CmpSecond
    Sym(u"CmpSecond");
    struct Case {
        CAssociationBundle a, b;
        bool equal, less, lessOrEqual;
    };
    // In the third case 1 is less than 9, yet the left side is greater because CmpSecond has the
    // higher index and names are compared before values. In the fourth the first members tie and
    // the shorter bundle runs out, which makes it the smaller. A null value ranks below the number
    // 1.
    const std::vector<Case> cases = {
        {BundleOf({{u"CmpFirst", Num(1)}}), BundleOf({{u"CmpFirst", Num(1)}}), true, false, true},
        {BundleOf({{u"CmpFirst", Num(1)}}), BundleOf({{u"CmpFirst", Num(2)}}), false, true, true},
        {BundleOf({{u"CmpSecond", Num(1)}}), BundleOf({{u"CmpFirst", Num(9)}}), false, false,
         false},
        {BundleOf({{u"CmpFirst", Num(1)}}),
         BundleOf({{u"CmpFirst", Num(1)}, {u"CmpSecond", Num(0)}}), false, true, true},
        {BundleOf({{u"CmpFirst", Num(1)}, {u"CmpSecond", Num(0)}}),
         BundleOf({{u"CmpFirst", Num(1)}}), false, false, false},
        {BundleOf({{u"CmpFirst", CGeneric()}}), BundleOf({{u"CmpFirst", Num(1)}}), false, true,
         true},
        {BundleOf({}), BundleOf({}), true, false, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a <= c.b, c.lessOrEqual);
        // The mirrored operators take swapped operands, so three expected flags cover all six
        // comparisons.
        EXPECT_EQ(c.b > c.a, c.less);
        EXPECT_EQ(c.b >= c.a, c.lessOrEqual);
    }
}

TEST(AssociationTest, ComparesNameThenValue) {
    const CSymbol early = Sym(u"AssocEarly");  // interned before AssocLate
    const CSymbol late = Sym(u"AssocLate");
    const CAssociation earlyBig = CAssociation::Construct(early, Num(9));
    const CAssociation lateSmall = CAssociation::Construct(late, Num(1));
    // The names decide here: the earlier one is smaller although its value 9 exceeds 1.
    EXPECT_TRUE(earlyBig < lateSmall);
    EXPECT_TRUE(earlyBig <= lateSmall);
    EXPECT_TRUE(lateSmall > earlyBig);
    EXPECT_TRUE(CAssociation::Construct(early, Num(1)) < earlyBig);
    EXPECT_TRUE(CAssociation::Construct(early, Num(9)) == earlyBig);
    EXPECT_TRUE(CAssociation::Construct(late, Num(9)) != earlyBig);
    // Without a name the values decide.
    const CAssociation anonymous = CAssociation::Construct(CSymbol(), Num(1));
    // The anonymous value is 1, so it is below 9. Against early with 1 the values tie, which
    // satisfies <=, but == still fails because one side has a name and the other has none.
    EXPECT_TRUE(anonymous < earlyBig);
    EXPECT_FALSE(anonymous == CAssociation::Construct(early, Num(1)));
    EXPECT_TRUE(anonymous <= CAssociation::Construct(early, Num(1)));
    EXPECT_TRUE(CAssociation().GetName().IsNull());
    EXPECT_TRUE(CAssociation().GetValue().IsNull());
    EXPECT_EQ(
        Narrow(
            CAssociation::ConstructFromText(CUniStr(u"AssocText"), Str(u"v")).GetName().GetName()),
        "AssocText");
}

}  // namespace
}  // namespace MTBase
