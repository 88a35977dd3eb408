/*
 * Checks the Spanish and Portuguese inflectors from their fixed tables up to whole word groups,
 * with French joining in for article agreement. The first tests compare pronoun rows, modal verbs
 * and feature rows with written-out values and need no morphology tables, so the inflectors there
 * get null pointers. The nominal tests need a table: one writes a small artificial one through
 * MorphFixture, the others read the installed tables and sample dictionaries under
 * VANTREL_TEST_DATA_DIR. There a word's own values, the agreement values and an optional lexicon
 * go in, and the finished text comes out. Expected texts hold accented letters as single bytes,
 * such as \xED for i with acute.
 */
#include "mt/engine/morphology/inflection/romance_inflector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/inflection/french_inflector.h"
#include "mt/engine/morphology/inflection/portuguese_inflector.h"
#include "mt/engine/morphology/inflection/spanish_inflector.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/inflection_kit.h"
#include "mt/engine/morphology/testing/morph_fixture.h"

namespace MTBase {
namespace {

using testing::NodeWith;
using testing::Text;
using testing::Values;
using namespace RuleAttr;
using namespace RuleValue;

// Every row as "use register gender person|gloss|nominative|accusative|
// dative|reflexive|prepositional".
std::vector<std::string> Rows(std::span<const CInflPatternEntry> table) {
    // The codes are turned into digits so that a failed comparison prints readable rows. The order
    // of the fields here must stay that of the expected strings in TablesHoldTheirRowsInOrder.
    std::vector<std::string> rows;
    for (const CInflPatternEntry& e : table) {
        rows.push_back(std::to_string(e.formality) + " " + std::to_string(e.registerKind) + " " +
                       std::to_string(e.gender) + " " + std::to_string(e.personNumber) + "|" +
                       Text(e.english) + "|" + Text(e.subject) + "|" + Text(e.directObject) + "|" +
                       Text(e.indirectObject) + "|" + Text(e.reflexive) + "|" +
                       Text(e.prepositional));
    }
    return rows;
}

// Whole vectors are compared, so a missing, extra or swapped row fails as surely as a wrong form.
// Order has to be pinned because the four leading codes do not identify a row: "him", the second
// "it", "he" and "she" share the key 0 3 0 3 in both languages.
TEST(RomancePronouns, TablesHoldTheirRowsInOrder) {
    // The fourth number joins person and number: 1 to 3 are the singular persons, 4 to 6 the
    // plural ones. "me" is thus 1, "us" is 1 + 3 = 4 and "them" is 3 + 3 = 6.
    const std::vector<std::string> spanish = {
        "0 3 0 1|me|yo|me|me|me|m\xED",
        "1 2 0 2|you|t\xFA|te|te|te|ti",
        "2 1 0 2|you|Uds.|les|les|se|les",
        "1 1 0 2|you|usted|le|le|se|usted",
        "0 3 2 3|her|ella|la|le|se|ella",
        "0 3 0 3|him|\xE9l|lo|le|se|\xE9l",
        "0 3 2 3|it||la|la|sa|ella",
        "0 3 0 3|it||lo|lo|so|lo",
        "0 3 0 4|us|nosotros|nos|nos|nos|nosotros",
        "0 2 0 5|you|vosotros|os|os|os|vosotros",
        "2 3 0 5|you|Uds.|les|les|se|les",
        "0 3 2 6|they|ellas|las|les|se|ellas",
        "0 3 0 6|they|ellos|los|les|se|ellos",
        "0 3 2 6|them|ellas|las|les|se|ellas",
        "0 3 0 6|them|ellos|los|les|se|ellos",
        "0 3 0 3|he|\xE9l|\xE9l|\xE9l|\xE9l|\xE9l",
        "0 3 0 3|she|ella|ella|ella|ella|ella",
        "0 3 0 4|we|nosotros|nos|nos|nos|nosotros",
    };
    const std::vector<std::string> portuguese = {
        "0 3 0 1|me|eu|me|me|me|mim",
        "1 2 0 2|you|tu|te|te|te|ti",
        "2 1 0 2|you|voc\xEA|o|lhe|se|voc\xEA",
        "0 3 2 3|her|ela|a|lhe|se|ela",
        "0 3 0 3|him|ele|o|lhe|se|ele",
        "0 3 2 3|it||a|lhe|se|ela",
        "0 3 0 3|it||o|lhe|se|ele",
        "0 3 0 4|us|n\xF3s|nos|nos|nos|n\xF3s",
        "0 2 0 5|you|v\xF3s|vos|vos|vos|v\xF3s",
        "2 3 0 5|you|voc\xEAs|os|lhes|se|voc\xEAs",
        "0 3 2 6|they|elas|as|lhes|se|elas",
        "0 3 0 6|they|eles|os|lhes|se|eles",
        "0 3 2 6|them|elas|as|lhes|se|elas",
        "0 3 0 6|them|eles|os|lhes|se|eles",
        "0 3 0 3|he|ele|ele|ele|ele|ele",
        "0 3 0 3|she|ela|ela|ela|ela|ela",
        "0 3 0 4|we|n\xF3s|n\xF3s|n\xF3s|n\xF3s|n\xF3s",
    };
    EXPECT_EQ(Rows(SpanishPronounTable()), spanish);
    EXPECT_EQ(Rows(PortuguesePronounTable()), portuguese);
}

// Person, number and gender choose a table row and Case chooses the column in it. Second person
// plural gives person code 5, whose Spanish row reads vosotros|os|os|os|vosotros, so the
// accusative is "os" and the object of a preposition "vosotros". A missing person counts as third
// and a missing number as singular: feminine with accusative alone gives "la". Without a case the
// result is empty.
TEST(RomancePronouns, FormsByPersonNumberGenderAndCase) {
    const struct {
        bool spanish;
        Values node;
        const char* form;
    } cases[] = {
        {true, {}, ""},
        {true, {{Person, SecondPerson}, {Number, NUM_Plural}, {Case, CASE_Accusative}}, "os"},
        {true, {{Person, SecondPerson}, {Number, NUM_Plural}, {Case, CASE_ObjOfPrep}}, "vosotros"},
        {true, {{Person, SecondPerson}, {Number, NUM_Plural}, {Case, CASE_Reflexive}}, "os"},
        {true,
         {{Person, ThirdPerson}, {Number, NUM_Plural}, {Gender, GEN_Feminine}, {Case, CASE_Dative}},
         "les"},
        {true,
         {{Number, NUM_Plural}, {Gender, GEN_Neuter}, {Case, CASE_Accusative}},
         "los"},  // neuter reads as masculine
        {true, {{Gender, GEN_Feminine}, {Case, CASE_Accusative}}, "la"},
        {true, {{Person, FirstPerson}, {Case, CASE_ObjOfPrep}}, "m\xED"},
        {true, {{Person, FirstPerson}, {Case, CASE_Genitive}}, ""},  // no such form
        {false, {{Person, SecondPerson}, {Case, CASE_ObjOfPrep}}, "ti"},
        {false, {{Person, FirstPerson}, {Number, NUM_Plural}, {Case, CASE_Nominative}}, "n\xF3s"},
        {false, {{Case, CASE_Dative}}, "lhe"},
    };
    // The inflectors are not constructed here, because GetPronounForm is static and works from the
    // node alone.
    for (const auto& c : cases) {
        const ::CTreeNode node(NodeWith(c.node));
        const CStrDyn form = c.spanish ? CSpanishInflector::GetPronounForm(node)
                                       : CPortugueseInflector::GetPronounForm(node);
        EXPECT_EQ(Text(form), c.form) << c.form;
    }
    // An empty handle is a different input from the first case above, which is a node that holds
    // no values. Both must end in an empty form.
    EXPECT_EQ(Text(CSpanishInflector::GetPronounForm(::CTreeNode())), "");
    EXPECT_EQ(Text(CPortugueseInflector::GetPronounForm(::CTreeNode())), "");
}

// The lemma and its morphology code come from two separate lookups that have to stay in step, so
// each case asks both. A modal without a verb of its own gives an empty lemma together with code
// 255. Codes belong to one language: "ser" is 62 in Spanish but 36 in Portuguese. The lookups know
// nothing of tense, so Modal_Will yields "estar" here although ReadVerbGroup turns that modal into
// the future.
TEST(RomanceInflector, ModalVerbs) {
    const struct {
        bool spanish;
        int32_t modal;
        const char* lemma;
        uint8_t code;
    } cases[] = {
        {true, Modal_Be, "ser", 62},       {true, Modal_Have, "haber", 53},
        {true, Modal_Will, "estar", 49},   {true, Modal_Should, "deber", 2},
        {true, Modal_Must, "deber", 2},    {true, Modal_UsedTo, "deber", 2},
        {true, Modal_Might, "poder", 57},  {true, Modal_Could, "poder", 57},
        {true, Modal_Do, "hacer", 55},     {true, Modal_Would, "", 255},
        {true, Modal_GoingTo, "", 255},    {true, 0, "", 255},
        {false, Modal_Be, "ser", 36},      {false, Modal_Have, "haver", 53},
        {false, Modal_Will, "estar", 14},  {false, Modal_Should, "dever", 2},
        {false, Modal_UsedTo, "dever", 2}, {false, Modal_May, "poder", 42},
        {false, Modal_Do, "fazer", 33},    {false, Modal_Wollen, "", 255},
    };
    for (const auto& c : cases) {
        const CStrDyn lemma = c.spanish ? CSpanishInflector::GetModalLemma(c.modal)
                                        : CPortugueseInflector::GetModalLemma(c.modal);
        const uint8_t code = c.spanish ? CSpanishInflector::GetModalMorphCode(c.modal)
                                       : CPortugueseInflector::GetModalMorphCode(c.modal);
        EXPECT_EQ(Text(lemma), c.lemma) << c.modal;
        EXPECT_EQ(code, c.code) << c.modal;
    }
}

TEST(RomanceFeatureTables, RowsOfBothLanguages) {
    const auto spanish = SpanishFeatureTable();
    const auto portuguese = PortugueseFeatureTable();
    // The sizes are asserted rather than expected because the reads below index by them. The end
    // row lies outside the span, so it is reached through data() instead of the span's own index
    // operator.
    ASSERT_EQ(spanish.size(), 80u);
    ASSERT_EQ(portuguese.size(), 98u);
    // The end row follows the last one.
    EXPECT_EQ(spanish.data()[80].pos, 0);
    EXPECT_EQ(portuguese.data()[98].pos, 0);
    const auto row = [](const CFeatureTableRow& r) {
        return std::to_string(r.pos) + "," + std::to_string(r.feature) + "," +
               std::to_string(r.index) + "," + std::to_string(r.mask);
    };
    // The rows picked are the first one, those around the places where the two languages part, and
    // the last ones. Each reads as part of speech, feature, byte of the inflection map and bit
    // mask: "3,8,2,255" is feature 8 of verbs, matched by any bit of byte 2.
    EXPECT_EQ(row(spanish[0]), "1,1,1,3");
    EXPECT_EQ(row(spanish[32]), "3,8,2,255");
    EXPECT_EQ(row(spanish[33]), "3,2,2,2");
    EXPECT_EQ(row(spanish[77]), "3,19,10,255");
    EXPECT_EQ(row(spanish[79]), "3,7,1,30");
    // Portuguese: the persons run to byte 12, then tenses 22-24.
    EXPECT_EQ(row(portuguese[43]), "3,2,12,2");
    EXPECT_EQ(row(portuguese[62]), "3,6,10,32");
    EXPECT_EQ(row(portuguese[94]), "3,22,10,255");
    EXPECT_EQ(row(portuguese[96]), "3,24,12,255");
    EXPECT_EQ(row(portuguese[97]), "3,7,1,30");
    // Rows 0 to 32 must be equal in both languages. Adding a row to that shared start in one table
    // shifts its later rows and breaks this comparison.
    for (size_t i = 0; i < 33; ++i) EXPECT_EQ(row(spanish[i]), row(portuguese[i])) << i;
}

// Builds a dictionary line with one byte of its inflection map filled in, so that a test decides
// exactly which feature row can match. The cell corresponds to the index of a feature row and the
// bits are what its mask is held against.
CDictLine Line(const char* word, uint8_t pos, uint8_t cell, uint8_t bits) {
    CInflectionMap map;
    map.SetAt(cell, bits);
    return CDictLine(word, pos, 1, map, CDictAttrSet(), "", "", "");
}

// Feature 11 of verbs is bit 0x20 of byte 1; feature 17 any bit of byte 9.
TEST(RomanceFeatureTables, AttributeValueOfSelectedAndUnselectedLines) {
    // Null arguments are enough, since feature lookups use the fixed feature tables and the lines
    // added below.
    CSpanishInflector spanish(nullptr, nullptr, 1001);
    CPortugueseInflector portuguese(nullptr, nullptr, 1005);
    CLexiconData data(1001, 1000);
    // Both lines carry the same bit in the same byte. A match for the verb feature therefore
    // depends on the part of speech and, later, on which line is selected.
    data.AddLine(Line("casa", 1, 1, 0x20));
    data.AddLine(Line("comer", 3, 1, 0x20));
    for (CRomanceInflector* inflector : {static_cast<CRomanceInflector*>(&spanish),
                                         static_cast<CRomanceInflector*>(&portuguese)}) {
        // With no line selected, one suitable line among several is enough: the noun in front does
        // not hide the verb behind it. The next lines vary one thing at a time, first the feature,
        // then the part of speech, and last a null lexicon, which must answer false.
        EXPECT_TRUE(inflector->HasAttributeValue(&data, 3, 11));
        EXPECT_FALSE(inflector->HasAttributeValue(&data, 3, 10));
        EXPECT_FALSE(inflector->HasAttributeValue(&data, 4, 11));  // no line of that kind
        EXPECT_TRUE(inflector->IsSpecialVerb(&data));
        EXPECT_FALSE(inflector->HasAttributeValue(nullptr, 3, 11));
    }
    // A selected line is tested at the row's byte as well.
    data.SelectLine(1);
    ASSERT_TRUE(data.HasSelectedLine());
    EXPECT_TRUE(spanish.HasAttributeValue(&data, 3, 11));
    EXPECT_TRUE(spanish.IsSpecialVerb(&data));
    // Once the noun is selected, the verb line no longer counts, although it is still in the data
    // and matched before any selection.
    data.SelectLine(0);
    EXPECT_FALSE(spanish.HasAttributeValue(&data, 3, 11));
    EXPECT_FALSE(spanish.IsSpecialVerb(&data));

    // Byte 255 of a row stands for any byte, on both paths.
    const CFeatureTableRow anyByte[] = {{3, 40, kFeatureAnyByte, 0x04}};
    CLexiconData wide(1001, 1000);
    // Byte 7 is an arbitrary choice. The row names no byte, so only the shared bit 0x04 can make
    // it match.
    wide.AddLine(Line("comer", 3, 7, 0x04));
    EXPECT_TRUE(FeatureTableHasValue(anyByte, &wide, 3, 40));
    wide.SelectLine(0);
    EXPECT_TRUE(FeatureTableHasValue(anyByte, &wide, 3, 40));
    // The wildcard frees the byte but not the bits: 0x04 in the line and 0x08 in the mask have
    // none in common.
    const CFeatureTableRow otherBits[] = {{3, 40, kFeatureAnyByte, 0x08}};
    EXPECT_FALSE(FeatureTableHasValue(otherBits, &wide, 3, 40));
    // Portuguese tenses 22-24 sit in bytes 10-12.
    CLexiconData future(1005, 1000);
    // A single bit, 0x01, satisfies a mask of 255, so the form need not be flagged in any
    // particular way. The same map bytes serve different features in the two languages: byte 10 is
    // feature 19 in the Spanish table and feature 22 in the Portuguese one. The language must
    // therefore match the data, and Spanish finds no feature 23 here.
    future.AddLine(Line("falar", 3, 11, 0x01));
    EXPECT_TRUE(portuguese.HasAttributeValue(&future, 3, 23));
    EXPECT_FALSE(spanish.HasAttributeValue(&future, 3, 23));
}

TEST(RomanceInflector, ReflexiveEndingsTitlesAndForms) {
    CSpanishInflector spanish(nullptr, nullptr, 1001);
    CPortugueseInflector portuguese(nullptr, nullptr, 1005);
    // Spanish writes the reflexive ending joined to the infinitive, Portuguese with a hyphen, so
    // "lavarse" is cut by one inflector and left whole by the other. The ending alone is not
    // enough: "base" also closes in "se" and stays, and so do words too short to leave a verb,
    // such as "se" and "r-se".
    const struct {
        CRomanceInflector* inflector;
        const char* headword;
        bool stripped;
        const char* after;
    } cases[] = {
        {&spanish, "lavarse", true, "lavar"},
        {&spanish, "meterse", true, "meter"},
        {&spanish, "irse", true, "ir"},
        {&spanish, "base", false, "base"},
        {&spanish, "se", false, "se"},
        {&spanish, "", false, ""},
        {&portuguese, "lavar-se", true, "lavar"},
        {&portuguese, "p\xF4r-se", false, "p\xF4r-se"},
        {&portuguese, "ir-se", true, "ir"},
        {&portuguese, "r-se", false, "r-se"},
        {&portuguese, "lavarse", false, "lavarse"},
    };
    for (const auto& c : cases) {
        // Each case needs its own string, as the marker is removed in place. The text is compared
        // even when nothing is stripped, to show that a refusal leaves the headword untouched.
        CStrDyn headword(c.headword);
        EXPECT_EQ(c.inflector->StripReflexiveMarker(&headword), c.stripped) << c.headword;
        EXPECT_EQ(Text(headword), c.after);
    }
    EXPECT_FALSE(spanish.StripReflexiveMarker(nullptr));

    // Nouns have one fixed title, which needs no table; asking for a second gives an empty text.
    // Verb titles come from the morphology table, so they are empty for an inflector built without
    // one.
    EXPECT_EQ(Text(spanish.GetParadigmTitle(1, 1)), "Forms");
    EXPECT_EQ(Text(portuguese.GetParadigmTitle(12, 1)), "Forms");
    EXPECT_EQ(Text(spanish.GetParadigmTitle(1, 2)), "");
    EXPECT_EQ(Text(spanish.GetParadigmTitle(5, 1)), "");
    EXPECT_EQ(Text(spanish.GetParadigmTitle(3, 1)), "");  // no table
    EXPECT_TRUE(spanish.HasFormFor(nullptr, 21, 99));
    EXPECT_TRUE(portuguese.HasFormFor(nullptr, 0, 0));

    // The same question about verbs, now with installed tables behind the inflector, gets real
    // titles.
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    CSpanishInflector installed(nullptr, &physical, 1001);
    EXPECT_EQ(Text(installed.GetParadigmTitle(3, 1)), "Gerund");
    EXPECT_EQ(Text(installed.GetParadigmTitle(3, 2)), "Participle");
}

// A table whose columns add their number, to show which column is asked.
constexpr const char* kColumnTable = R"(
pos 1 base 10
code 1
cat 1 chain $ 1 2 3 4 5 6
pos 3 base 30
code 1
cat 1 chain $ 1 2 3 4 5 6
pos 4 base 50
code 1
cat 1 chain $ 1 2 3 4 5 6
pos 14 base 70
code 1
cat 1 chain $ 1 2 3 4 5 6
)";

// The digit after "x" is the column asked for. For nouns it is 1, plus 1 for feminine, plus 2 for
// plural, so feminine plural is 1 + 1 + 2 = 4; the fifth form has column 5. Adjectives count alike
// but have no fifth form. Verbs give participles, which start at column 2, so feminine plural is 2
// + 1 + 2 = 5. For part of speech 14 the case decides.
TEST(RomanceNominalForms, ColumnsByPartOfSpeechAndAgreement) {
    testing::MorphFixture fixture;
    // The table is written under 1001, the language the inflector is built with on the next line,
    // and before that inflector exists.
    fixture.WriteTable(1001, testing::MorphFixture::Compile(kColumnTable));
    CSpanishInflector inflector(nullptr, &fixture.Physical(), 1001);
    ASSERT_EQ(inflector.status, 0);
    // Gender in the agreement outranks the word's own: masculine plural on a "+Feminine" noun
    // gives x3. A noun named both masculine and feminine counts as masculine. A bare "x" means
    // that no column was found and the text was left as it came.
    const struct {
        uint8_t pos;
        Values agreement;
        const char* names;
        const char* form;  // "x" and the column
    } cases[] = {
        {1, {{Number, NUM_Plural}, {Gender, GEN_Feminine}}, "", "x4"},
        {1, {{Number, NUM_Plural}, {Gender, GEN_Masculine}}, "+Feminine", "x3"},
        {1, {{Case, CASE_FifthForm}, {Number, NUM_Plural}}, "", "x5"},
        {1, {}, "+Feminine", "x2"},  // no gender: the word's own
        {1, {}, "+Masculine+Feminine", "x1"},
        {1, {{Number, NUM_Plural}}, "", "x3"},
        {4, {{Number, NUM_Plural}, {Gender, GEN_Masculine}}, "", "x3"},
        {4, {{Gender, GEN_Feminine}}, "", "x2"},
        {4, {{Case, CASE_FifthForm}}, "", "x1"},
        {3, {{Number, NUM_Plural}, {Gender, GEN_Masculine}}, "", "x4"},  // a participle
        {3, {{Number, NUM_Plural}, {Gender, GEN_Feminine}}, "", "x5"},
        {14, {{Case, CASE_Genitive}}, "", "x5"},
        {14, {{Case, CASE_Reflexive}}, "", "x6"},
        {14, {{Case, CASE_ObjOfPrep}}, "", "x4"},
        {14, {}, "", "x1"},
        {14, {{Case, GEN_Feminine}}, "", "x"},  // a gender where the case belongs
        {6, {{Number, NUM_Plural}}, "", "x"},   // prepositions are not inflected
    };
    for (const auto& c : cases) {
        // Morphology code 1 is the one code that each part of speech in the table defines. The
        // word's own gender is added afterwards through its attribute names.
        CWordInfo info = testing::MakeWordInfo("x", c.pos, 1);
        info.RefAttrNames() = CDictAttrList::ConstructFromText(c.names);
        const ::CTreeNode agreement(NodeWith(c.agreement));
        CStrDyn text("x");
        inflector.BuildNominalForm(text, info, agreement);
        EXPECT_EQ(Text(text), c.form) << int(c.pos) << " " << c.names;
    }
}

// Nominal word nodes over the installed tables.
class RomanceNominalTest : public ::testing::Test {
  protected:
    RomanceNominalTest()
        : physical_(VANTREL_TEST_DATA_DIR),
          spanish_(nullptr, &physical_, 1001),
          french_(nullptr, &physical_, 1003),
          portuguese_(nullptr, &physical_, 1005) {}

    // Both "0" defaults stand for no surrounding words: they leave no trace in the result. The own
    // values belong to the word node itself, while agreement describes a second node that the word
    // has to follow.
    static std::string Inflect(CInflectorRep& inflector, const char* headword, uint8_t pos,
                               uint8_t code, const Values& own, const char* preceding = "0",
                               const char* trailing = "0", const Values& agreement = {},
                               CLexicon* lexicon = nullptr) {
        return testing::InflectNominalWord(
            inflector, {headword, pos, code, own, preceding, trailing, agreement, lexicon});
    }

    // Must stay ahead of the inflectors. They are constructed with its address, and members are
    // built in order of declaration and destroyed in reverse, so it outlives them.
    CPhysical physical_;
    CSpanishInflector spanish_;
    CFrenchInflector french_;
    CPortugueseInflector portuguese_;
};

TEST_F(RomanceNominalTest, SingleWords) {
    // A noun takes number and gender from its own node.
    EXPECT_EQ(Inflect(spanish_, "casa", 1, 1, {{Number, NUM_Plural}, {Gender, GEN_Feminine}}),
              "casas");
    EXPECT_EQ(Inflect(spanish_, "libro", 1, 4, {{Case, CASE_FifthForm}}), "librito");
    // An adjective has no values of its own here and follows the agreement node: feminine and
    // plural turn "nuevo" into "nuevas". The next word, "grande", has one form for both genders,
    // so just the plural shows.
    EXPECT_EQ(Inflect(spanish_, "nuevo", 4, 1, {}, "0", "0",
                      {{Number, NUM_Plural}, {Gender, GEN_Feminine}}),
              "nuevas");
    EXPECT_EQ(Inflect(spanish_, "grande", 4, 2, {}, "0", "0",
                      {{Number, NUM_Plural}, {Gender, GEN_Feminine}}),
              "grandes");
    EXPECT_EQ(Inflect(spanish_, "\xE9l", 14, 1, {{Case, CASE_Genitive}}), "suyo");
    // A verb that reaches the nominal path becomes a participle, in the plural "hablados", not a
    // finite form.
    EXPECT_EQ(Inflect(spanish_, "hablar", 3, 1, {{Number, NUM_Plural}}), "hablados");
    EXPECT_EQ(Inflect(portuguese_, "livro", 1, 1, {{Number, NUM_Plural}}), "livros");
    EXPECT_EQ(Inflect(spanish_, "zorp", 1, 0, {{Number, NUM_Plural}}), "zorp");  // code 0
}

TEST_F(RomanceNominalTest, NoFormSetsUnknownWordAndKeepsTheText) {
    // Nothing stands before the bar because the text is empty; the word after it reports that the
    // node was marked unknown. The adverb below has no forms either, yet it has a headword to fall
    // back on and gets no such mark.
    EXPECT_EQ(Inflect(spanish_, "", 1, 1, {}), "|unknown");
    // A part of speech without forms keeps its headword.
    EXPECT_EQ(Inflect(spanish_, "muy", 5, 1, {{Number, NUM_Plural}}), "muy");
}

TEST_F(RomanceNominalTest, MarkedHeadWordOfAGroup) {
    physical_.SetPairFeatureFlags(1001, 1000, 1, 1);
    // The dictionary is created inside the call and passed on as a raw pointer; the test keeps no
    // copy of it and does not delete it.
    CLexicon lexicon(
        &physical_, 1001, 1000,
        new T_DICT_ISAM(1001, 1000,
                        CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/SEGEN").c_str())));
    // Without a working lexicon the comparisons below would fail for a reason that has nothing to
    // do with inflection, so the test stops here.
    ASSERT_FALSE(lexicon.IsUnusable());
    const Values plural = {{Number, NUM_Plural}, {Modal2, 1}};
    // Modal2 marks the head word: only it is inflected, through its entry.
    EXPECT_EQ(Inflect(spanish_, "libro", 1, 1, plural, "0", "de texto", {}, &lexicon),
              "libros de texto");
    // The same group without Modal2 has no marked word, and the plural changes nothing.
    EXPECT_EQ(
        Inflect(spanish_, "libro", 1, 1, {{Number, NUM_Plural}}, "0", "de texto", {}, &lexicon),
        "libro de texto");
    // An asterisk marks a word of the surrounding text and is dropped from the result. Here "casa"
    // becomes plural without Modal2, because the mark sits on its neighbour.
    EXPECT_EQ(Inflect(spanish_, "casa", 1, 1, {{Number, NUM_Plural}}, "zorp*", "0", {}, &lexicon),
              "zorp casas");  // the unknown marked word stays as it is
    // The marked head is missing from the dictionary, so it stays as it is although the node
    // supplies a morphology code.
    EXPECT_EQ(Inflect(spanish_, "zorp", 1, 1, plural, "0", "de texto", {}, &lexicon),
              "zorp de texto");
}

// A marked article of a group takes the group's gender and number through
// the entry of the article it is a form of.
TEST_F(RomanceNominalTest, MarkedArticleOfAGroupAgreesWithIt) {
    // Keeps together three things that must belong to one language: the inflector, its language
    // code and the dictionary name. The cases hold references to these objects, which is why they
    // are named locals that live until the loop ends.
    struct Language {
        CInflectorRep& inflector;
        int32_t code;
        const char* dictionary;
    };
    const Language spanish{spanish_, 1001, "SEGEN"};
    const Language french{french_, 1003, "FEGEN"};
    const Values feminine = {{Gender, GEN_Feminine}};
    const Values femininePlural = {{Number, NUM_Plural}, {Gender, GEN_Feminine}};
    const Values masculinePlural = {{Number, NUM_Plural}, {Gender, GEN_Masculine}};
    // Whichever form the article is written in, it goes back to its base entry and is formed anew
    // from the group's values. "la*" before "libro" with masculine plural becomes "los", and the
    // indefinite "une*" becomes "des" in the plural. With no values at all, even a plural article
    // such as "les*" returns to "le".
    const struct {
        const Language& language;
        const char* head;
        uint8_t code;
        const char* article;
        Values values;
        const char* group;
    } cases[] = {
        {spanish, "casa", 1, "la*", femininePlural, "las casas"},
        {spanish, "casa", 1, "el*", femininePlural, "las casas"},
        {spanish, "casa", 1, "el*", feminine, "la casa"},
        {spanish, "casa", 1, "una*", femininePlural, "unas casas"},
        {spanish, "libro", 4, "la*", masculinePlural, "los libros"},
        {spanish, "libro", 4, "el*", masculinePlural, "los libros"},
        {spanish, "libro", 4, "un*", masculinePlural, "unos libros"},
        {french, "maison", 1, "la*", femininePlural, "les maisons"},
        {french, "maison", 1, "le*", feminine, "la maison"},
        {french, "maison", 1, "une*", femininePlural, "des maisons"},
        {french, "livre", 1, "les*", {}, "le livre"},
    };
    for (const auto& c : cases) {
        const Language& l = c.language;
        // Flags and lexicon are set up again for each case, since the language can change from one
        // to the next.
        physical_.SetPairFeatureFlags(l.code, 1000, 1, 1);
        CLexicon lexicon(
            &physical_, l.code, 1000,
            new T_DICT_ISAM(l.code, 1000,
                            CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/" + l.dictionary).c_str())));
        ASSERT_FALSE(lexicon.IsUnusable()) << l.dictionary;
        EXPECT_EQ(Inflect(l.inflector, c.head, 1, c.code, c.values, c.article, "0", {}, &lexicon),
                  c.group)
            << l.dictionary << " " << c.article << " " << c.head;
    }
}

TEST_F(RomanceNominalTest, NumberNodes) {
    // The second argument asks for an ordinal when it is 1. "<unset>" in the results means that
    // the node received no text.
    const auto ordinal = [](CInflectorRep& inflector, int32_t synth, const Values& agreement) {
        return testing::InflectNumberNode(inflector, "1", synth, agreement);
    };
    // In the single-byte encoding \xAA is the raised a and \xBA the raised o of Portuguese
    // ordinals. A missing gender gives the masculine sign. Spanish writes nothing even when an
    // ordinal is asked for.
    EXPECT_EQ(ordinal(portuguese_, 1, {{Gender, GEN_Feminine}}), "1\xAA");
    EXPECT_EQ(ordinal(portuguese_, 1, {{Gender, GEN_Masculine}}), "1\xBA");
    EXPECT_EQ(ordinal(portuguese_, 1, {}), "1\xBA");
    EXPECT_EQ(ordinal(portuguese_, 0, {{Gender, GEN_Feminine}}), "<unset>");
    EXPECT_EQ(ordinal(spanish_, 1, {{Gender, GEN_Feminine}}), "<unset>");
    // Other node kinds and empty handles are left alone (ASan checks).
    const ::CTreeNode other(new testing::CFakeRootNodeRep);
    spanish_.InflectNominal(other, ::CTreeNode(), nullptr, nullptr);
    portuguese_.InflectNominal(::CTreeNode(), ::CTreeNode(), nullptr, nullptr);
}

// "la", "los" and "las" are forms of the article "el" alone (the sample
// table reads a second, empty, category of adjectives): narrowed to an
// adjective or a noun, parts of speech they lack, they find no other
// word's line.
TEST_F(RomanceNominalTest, AWordNarrowedToAPartOfSpeechItLacksFindsNoOtherWord) {
    physical_.SetPairFeatureFlags(1001, 1000, 1, 1);
    CLexicon lexicon(
        &physical_, 1001, 1000,
        new T_DICT_ISAM(1001, 1000,
                        CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/SEGEN").c_str())));
    ASSERT_FALSE(lexicon.IsUnusable());
    for (const char* word : {"la", "los", "las"}) {
        // 4 asks for an adjective and 1 for a noun. The braces keep both values uint8_t, so the
        // list has one element type.
        for (const uint8_t pos : {uint8_t{4}, uint8_t{1}}) {
            const CWordInfo info = CInflectorRep::MarkedWordInfo(
                CStrDyn(word), pos, CWordAttrValuesRef(), &lexicon, nullptr);
            // Part of speech 9 is the article's. Getting it back shows that the lookup returned to
            // the word's own line instead of taking a line of another word just because it has the
            // requested part of speech.
            EXPECT_EQ(info.GetPartOfSpeech(), 9) << word << " " << int(pos);
            const CStrDyn headword = info.GetHeadword();
            // Either headword will do: the form as asked for, or "el", the entry it belongs to.
            EXPECT_TRUE(headword.EqualsText(word) || headword.EqualsText("el"))
                << word << " " << int(pos) << ": " << headword.GetText();
        }
    }
}

}  // namespace
}  // namespace MTBase
