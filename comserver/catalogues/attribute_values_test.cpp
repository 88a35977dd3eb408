/*
 * Guards the catalogue's fixed value lists against accidental edits by comparing them with a
 * second, hand-kept copy. The first test walks the table of groups, joins the values of each group
 * and compares the result with the expected text. The second reads the semantic codes as nested
 * brackets and checks with a stack that they balance. The last pins single constants whose
 * spelling or spacing is easily "corrected" by mistake. The tests share only constant data, so
 * they can run in any order.
 */
#include "comserver/catalogues/attribute_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <vector>

#include "comserver/catalogues/field_vocabulary.h"

namespace comserver {
namespace {

// Pairs one catalogue list with its expected contents. The span views the catalogue's own array,
// so a changed, moved or dropped value shows up as a difference in the joined text.
struct Group {
    std::span<const std::u16string_view> values;
    std::u16string_view joined;  // the values in order, separated by "|"
};

// clang-format off
const Group kGroups[] = {
        {kSemanticFeatures, u"abstract|action|animate|artifact|business|cognition|communication|document|entity|food|human|inanimate|language|mental_object|nat_phenom|natural_object|organization|personname|place|plant|possession|quantity|state|statement|substance|time|vehicle"},
        {kAdjectiveToBe, u"AdjectiveToBe|Ser Only|Estar Only|Ser Likely|Estar Likely"},
        {kAdjectivePlacements, u"AdjectivePlacement|Before|After"},
        {kLikenesses, u"Adjectivish|Adverbish"},
        {kInflectionTypes, u"InflectionType|Entry|BadEnding|OK|NoQuery|Other|Choice|MenuItems"},
        {kCategories, u"Geography|Time|Quantity|Nationality|Name|Profession|Verbal"},
        {kRequires, u"RequiresNominative|RequiresGenitive|RequiresDative|RequiresAccusative|RequiresInstrumental|RequiresPrepositional|RequiresDativeAnimateAccusativeInanimate"},
        {kAttributeTypes, u"AttributeType_Adjective|AttributeType_Possesive|AttributeType_Numeral"},
        {kVerbAspects, u"imperfect infinitive/present|imperfect past|perfect infinitive/present|perfect past"},
        {kVerbKinds, u"transitive|reflexive"},
        {kVerbTypes, u"Simple|Modal|AuxiliaryHave|AuxiliaryIs|AuxiliaryDo|AuxiliaryBeen"},
        {kDutchVerbTypes, u"VerbType_AuxiliaryHebben|VerbType_AuxiliaryZijn|VerbType_AuxiliaryWorden|VerbType_AuxiliaryOther|VerbType_RequiresHebben|VerbType_RequiresZijn|VerbType_RequiresHebbenAndZijn"},
        {kSemanticCodes, u"DIV|CON|NAT|LIF|ANI|HUM|QAD|BIR|ISC|FIS|XANI|PLA|TRE|FLO|XPLA|XLIF|IAN|GEO|SUB|SOL|LIQ|GAS|XSUB|XIAN|XNAT|ART|AUT|VEH|GON|GIN|RID|BOA|TAK|XVEH|XAUT|INS|USB|XART|ORG|NTN|CMP|XORG|XCON|ABS|ACT|PHY|COM|LIN|XCOM|MEN|RTN|EMO|SEN|XMEN|PHE|GPH|NPH|PPH|XNPH|SPH|XPHE|XACT|REL|EXI|XREL|APR|INT|MET|CUS|XAPR|ATT|MAN|COL|FOR|MOA|XMAN|CHA|DEG|FRE|XDEG|QUA|NUM|UNI|DIS|WEI|CAP|ARE|MON|AGE|ANG|RAT|XUNI|XQUA|XATT|XABS|XDIV|TIM|PUN|TAT|TON|TIN|XPUN|DUR|XTIM|LOC|POI|SPA|DIR|PLN|XLOC"},
        {kNounTypes, u"Noun_Type_Common|Noun_Type_Proper"},
        {kNounPersons, u"Noun_Person_First|Noun_Person_Second|Noun_Person_Third"},
        {kNounNumbers, u"Noun_Number_Countable|Noun_Number_Uncountable|Noun_Number_Plural"},
        {kNounArticles, u"Noun_Article_Never|Noun_Article_Definite|Noun_Article_NotDefinite|Noun_Article_Indefinite|Noun_Article_NotIndefinite"},
        {kAdverbModifies, u"kAdverb_Modifies_Sentence|kAdverb_Modifies_Verb|kAdverb_Modifies_Adjective|kAdverb_Modifies_Noun"},
        {kAdverbNegates, u"kAdverb_Negate_Imply|kAdverb_Negate_Correlate"},
        {kAdverbWheres, u"kAdverb_Where_EndOfClause|kAdverb_Where_Before|kAdverb_Where_After|kAdverb_Where_SentenceStart|kAdverb_Where_SentenceEnd"},
        {kAdjectiveRestrictions, u"kAdjective_Restricted_Attributive|kAdjective_Restricted_Predicative"},
        {kAdjectivePositions, u"kAdjective_Position_Postpositive|kAdjective_Position_Prepositive"},
        {kJapaneseCaseFrames, u"\u304C|\u304C \u306B|\u304C \u3068|\u304C \u3092|\u304C \u306B \u3092"},
        {kJapaneseVerbClasses, u"Upper/Lower Row|KA Column/5 Rows|GA Column/5 Rows|SA Column/5 Rows|TA Column/5 Rows|NA Column/5 Rows|BA Column/5 Rows|MA Column/5 Rows|RA Column/5 Rows|W5 Column/s5 Rows|IKU|Kuru (Kanji)|Kuru (Hiragana)|SA Column/Variant|ZA Column/Variant"},
        {kJapaneseAdjectiveClasses, u"--i|--na|--taru|--no|no inflection"},
};
// clang-format on

TEST(AttributeValuesTest, GroupsHoldTheirValuesInOrder) {
    // The count backs up the text comparison, which cannot see every change: a single value "a|b"
    // joins to the same text as "a" followed by "b", and an empty first value leaves no trace.
    // Only groups listed in kGroups are counted, so a new group needs a row there and a higher
    // total.
    size_t total = 0;
    for (const Group& group : kGroups) {
        std::u16string joined;
        for (const std::u16string_view value : group.values) {
            if (!joined.empty()) joined += u"|";
            joined += value;
        }
        EXPECT_EQ(joined, group.joined);
        total += group.values.size();
    }
    EXPECT_EQ(total, 244u);
}

TEST(AttributeValuesTest, SemanticCodesFormAClosedHierarchy) {
    // An assertion rather than an expectation: with a different number of codes the counts further
    // down would mean nothing, so the test stops here.
    ASSERT_EQ(std::size(kSemanticCodes), 110u);
    std::set<std::u16string_view> seen;
    std::vector<std::u16string_view> open;  // the groups not yet closed, innermost last
    std::vector<std::u16string_view> topLevel;
    size_t closings = 0;
    for (size_t i = 0; i < std::size(kSemanticCodes); ++i) {
        const std::u16string_view code = kSemanticCodes[i];
        // Codes must be unique, because a closing code names its group by text alone.
        EXPECT_TRUE(seen.insert(code).second) << i;
        // Four letters starting with X close the group named by the other three: XANI closes ANI.
        // Groups must close innermost first, so that name has to be on top of the stack.
        if (code.size() == 4 && code.front() == u'X') {
            // Stops the test before open.back() is called on an empty vector, which would be
            // undefined behaviour.
            ASSERT_FALSE(open.empty()) << i;
            EXPECT_EQ(code.substr(1), open.back()) << i;
            open.pop_back();
            ++closings;
            continue;
        }
        EXPECT_EQ(code.size(), 3u) << i;
        // Tested before the code itself is pushed; afterwards DIV would find itself open and not
        // count as top level.
        if (open.empty()) topLevel.push_back(code);
        // A code opens a group only if its closing code exists somewhere in the table. ANI is
        // pushed because XANI exists, while HUM, QAD, BIR, ISC and FIS are plain members; pushing
        // them would leave FIS on top when XANI arrives.
        const std::u16string closing = u"X" + std::u16string(code);
        if (std::find(std::begin(kSemanticCodes), std::end(kSemanticCodes), closing) !=
            std::end(kSemanticCodes)) {
            open.push_back(code);
        }
    }
    EXPECT_TRUE(open.empty());
    // Of the 110 codes, 28 close a group and 28 open one, which leaves 54 plain members.
    EXPECT_EQ(closings, 28u);
    EXPECT_EQ(topLevel, (std::vector<std::u16string_view>{u"DIV", u"TIM", u"LOC"}));
}

TEST(AttributeValuesTest, ValuesAreExact) {
    EXPECT_EQ(kJapaneseVerbClass_W5Columns5Rows, u"W5 Column/s5 Rows");
    EXPECT_EQ(kAttributeType_AttributeTypePossesive, u"AttributeType_Possesive");
    // Three UTF-16 units are two kana and the space between them; the next check rejects the form
    // without the space.
    EXPECT_EQ(kJapaneseCaseFrame_2.size(), 3u);
    EXPECT_NE(kJapaneseCaseFrame_2, u"\u304C\u306B");
    // The value and the field name are separate constants with different texts, so one cannot
    // stand in for the other.
    EXPECT_NE(kAdjectiveToBe_AdjectiveToBe, kField_AdjectiveToBe);
    EXPECT_EQ(kAdverbModifies_kAdverbModifiesNoun, u"kAdverb_Modifies_Noun");
}

}  // namespace
}  // namespace comserver
