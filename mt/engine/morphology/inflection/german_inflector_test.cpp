/*
 * Checks how German words are turned into inflected forms, from single table cells up to whole
 * verb groups and dictionary words. The cell tests run on a compiled table whose forms spell out
 * their own row and column, so an expected text such as x/14.1 proves the row arithmetic and not a
 * real ending. The verb group, variant and sample tests read the sample installation's table
 * instead and expect real German words. Inputs travel on two paths: case, strength, tense and the
 * like sit in the word information, while gender, number and flags sit on tree nodes. Results are
 * read back from the attributes that the inflector stores on the word node.
 */
#include "mt/engine/morphology/inflection/german_inflector.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/fake_word_node.h"
#include "mt/engine/morphology/testing/memory_dict.h"
#include "mt/engine/morphology/testing/morph_fixture.h"

namespace MTBase {
namespace {

using namespace RuleAttr;
using namespace RuleValue;

// Copies by pointer and length, so the comparison is made byte by byte. The German letters in the
// expected texts are single bytes such as \xE4.
std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// A root with the spelling-variant option (root value 9).
class CVariantRootRep : public testing::CFakeRootNodeRep {
  public:
    // Indexes other than 9 give an empty value, so code that asks the root for a different option
    // sees it as unset. Index 9 matches kVariantOption in the nominal code.
    CVarDyn GetRootValue(int32_t index) override {
        return index == 9 ? CVarDyn::ConstructInt(option) : CVarDyn();
    }
    int32_t option = 0;
};

::CTreeNode Root(int32_t option) {
    auto* root = new CVariantRootRep;
    // An option of 0 is neither Yes nor a real choice; SpellingVariantOn compares with Yes, so 0
    // and No both leave variants off.
    root->option = option;
    return ::CTreeNode(root);
}

// A node standing for the agreement partner.
::CTreeNode Agreement(int32_t gender, int32_t number) {
    auto* node = new testing::CFakeWordNodeRep;
    // Both attributes are set even when the argument is 0. MakeNominalForm reads a gender of 0 as
    // neuter and a number of 0 as singular, and the cases that pass zeros rely on that.
    node->attrs[Gender] = CVarDyn::ConstructInt(gender);
    node->attrs[Number] = CVarDyn::ConstructInt(number);
    return ::CTreeNode(node);
}

// Builds the word's side of the input: values holds rule values such as Case or Tense, attrs the
// dictionary attribute bits, and names the named attributes in the form "+Name=value". The last
// three default to empty, which suits a plain word.
CWordInfo Info(const char* headword, uint8_t pos, uint8_t code,
               const std::map<int32_t, int32_t>& values = {}, uint32_t attrs = 0,
               const char* names = "") {
    CWordInfo info = testing::MakeWordInfo(headword, pos, code);
    for (const auto& [attr, value] : values) {
        info.RefAttrValues().SetValue(attr, CVarDyn::ConstructInt(value));
    }
    info.RefAttrSet() = CDictAttrSet::ConstructFromBits(attrs);
    info.RefAttrNames() = CDictAttrList::ConstructFromText(CStrDyn(names));
    return info;
}

// A German table whose every cell writes its row and column after the
// word ("x/14.1"), so that a form shows the cell it was asked for.
std::string RecordingTableSource() {
    // The first block is the entry for part of speech 0; the loop then adds one block for each
    // kind. All blocks use code 1, so the words tested against this table must carry morphology
    // code 1 to find their rows.
    std::string source = "language 1002\npos 0 base 0\ncode 1\n";
    const struct {
        // The row counts follow the row formulas: 6 for nouns is three genders times two numbers,
        // and 24 for adjectives is four gender rows times two strengths times three comparisons.
        // The bases are spaced so that the ranges stay apart; adjectives start at 40 and need 24
        // rows, so the next kind starts at 70.
        int pos;
        int base;
        int rows;
    } kinds[] = {{1, 10, 6}, {2, 20, 4},   {3, 30, 8},   {4, 40, 24},  {5, 70, 1},   {8, 80, 4},
                 {9, 90, 4}, {10, 100, 4}, {12, 110, 4}, {13, 120, 4}, {14, 130, 1}, {20, 140, 8}};
    for (const auto& k : kinds) {
        source += "pos " + std::to_string(k.pos) + " base " + std::to_string(k.base) +
                  " categories " + std::to_string(k.rows) + "\ncode 1\n";
        for (int row = 1; row <= k.rows; ++row) {
            // Row 14 becomes "cat 14 chain $ /14.1 /14.2" and so on up to /14.6. The "$" comes
            // first and is what a request for column 0 brings back, as the last finite case shows.
            source += "cat " + std::to_string(row) + " chain $";
            for (int column = 1; column <= 6; ++column) {
                source += " /" + std::to_string(row) + "." + std::to_string(column);
            }
            source += "\n";
        }
    }
    return source;
}

// Holds the recording table and an inflector that has no dictionary. The inflector keeps to the
// fixture's physical tables, so fixture_ is declared first and is therefore destroyed last.
class GermanCellTest : public ::testing::Test {
  protected:
    GermanCellTest() {
        // The table has to be written before the inflector is created and asked for forms of
        // language 1002.
        fixture_.WriteTable(1002, testing::MorphFixture::Compile(RecordingTableSource()));
        inflector_ = std::make_unique<CGermanInflector>(nullptr, &fixture_.Physical(), 1002);
    }
    testing::MorphFixture fixture_;
    std::unique_ptr<CGermanInflector> inflector_;
};

// Covers the row and column choice of MakeNominalForm. A masculine dative noun gives row 2*1-1 = 1
// and column 3, and its plural moves to row 2. The strong feminine comparative adjective gives
// 2+4+8 = 14, and the plural superlative without strength 4+16 = 20. A bare "x" means that the
// word came back before the table was asked.
TEST_F(GermanCellTest, NominalCells) {
    // This local type hides the attribute of the same name, which is why the table below has to
    // write RuleAttr::Case in full.
    struct Case {
        const char* name;
        uint8_t pos;
        std::map<int32_t, int32_t> values;
        // Gender and number go to the agreement node, and values goes to the word information,
        // because MakeNominalForm reads them from these two different places.
        int32_t gender;
        int32_t number;
        const char* form;
    };
    const Case cases[] = {
        {"masculine dative", 1, {{RuleAttr::Case, CASE_Dative}}, GEN_Masculine, 0, "x/1.3"},
        {"masculine plural dative",
         1,
         {{RuleAttr::Case, CASE_Dative}},
         GEN_Masculine,
         NUM_Plural,
         "x/2.3"},
        {"noun undeclined", 1, {{RuleAttr::Case, CASE_Undeclined}}, GEN_Masculine, 0, "x"},
        {"neuter noun without case", 1, {}, 0, 0, "x/5.1"},
        {"feminine genitive plural",
         1,
         {{RuleAttr::Case, CASE_Genitive}},
         GEN_Feminine,
         NUM_Plural,
         "x/4.4"},
        {"strong feminine comparative",
         4,
         {{RuleAttr::Case, CASE_Nominative}, {Strength, Strong}, {Comparison, SX_Comparative}},
         GEN_Feminine,
         0,
         "x/14.1"},
        {"undeclined strong comparative",
         4,
         {{RuleAttr::Case, CASE_Undeclined}, {Strength, Strong}, {Comparison, SX_Comparative}},
         GEN_Feminine,
         0,
         "x/14.5"},
        {"mixed nominative is strong",
         4,
         {{Strength, Mixed}, {RuleAttr::Case, CASE_Nominative}},
         GEN_Masculine,
         0,
         "x/5.1"},
        {"mixed plural nominative is weak",
         4,
         {{Strength, Mixed}, {RuleAttr::Case, CASE_Nominative}},
         GEN_Masculine,
         NUM_Plural,
         "x/4.1"},
        {"mixed dative is weak",
         4,
         {{Strength, Mixed}, {RuleAttr::Case, CASE_Dative}},
         GEN_Masculine,
         0,
         "x/1.3"},
        {"superlative plural genitive",
         4,
         {{RuleAttr::Case, CASE_Genitive}, {Comparison, SX_Superlative}},
         0,
         NUM_Plural,
         "x/20.4"},
        {"neuter article without case", 9, {}, 0, 0, "x/3.1"},
        {"article, prepositional object",
         9,
         {{RuleAttr::Case, CASE_ObjOfPrep}},
         GEN_Masculine,
         0,
         "x/1.5"},
        {"pronoun without case", 2, {}, GEN_Masculine, 0, "x"},
        {"pronoun plural accusative",
         12,
         {{RuleAttr::Case, CASE_Accusative}},
         0,
         NUM_Plural,
         "x/4.2"},
        {"adverb superlative", 5, {{Comparison, SX_Superlative}}, 0, 0, "x/1.3"},
        {"personal pronoun dative", 14, {{RuleAttr::Case, CASE_Dative}}, 0, NUM_Plural, "x/1.3"},
        {"strong feminine quantifier",
         20,
         {{Strength, Strong}, {RuleAttr::Case, CASE_Dative}},
         GEN_Feminine,
         0,
         "x/6.3"},
        {"conjunction", 6, {{RuleAttr::Case, CASE_Dative}}, 0, 0, "x"},
    };
    for (const Case& c : cases) {
        // The word and its headword are both "x", and code 1 is the one code the recording table
        // defines.
        const CWordInfo info = Info("x", c.pos, 1, c.values);
        EXPECT_EQ(
            Text(inflector_->MakeNominalForm(CStrDyn("x"), info, Agreement(c.gender, c.number))),
            c.form)
            << c.name;
    }
}

// Pins the mapping from form, mood and person-number to a verb cell. The row depends on form and
// mood together: form 3 falls in row 5 under mood 0 but in row 4 under mood 2.
TEST_F(GermanCellTest, FiniteAndParticipleCells) {
    struct Case {
        int32_t form;
        int32_t mood;
        // Where the form is a finite one this is the column, so form 3 with person-number 4
        // expects x/5.4. A 0 is expected to count as 3 under moods 1, 2 and 4, but not under mood
        // 3.
        int32_t personNumber;
        const char* cell;
    };
    // Forms 7, 30 and 29 expect row 1 with columns 1, 2 and 3, whatever the person-number is. Mood
    // 5 takes precedence over that: form 7 with person-number 6 then expects x/2.6.
    const Case cases[] = {
        {1, 0, 2, "x/2.2"},
        {1, 1, 0, "x/2.3"},
        {3, 0, 4, "x/5.4"},
        {4, 1, 6, "x/5.6"},
        {7, 0, 5, "x/1.1"},
        {30, 1, 5, "x/1.2"},
        {29, 0, 5, "x/1.3"},
        {15, 0, 2, "x/7.2"},
        {14, 1, 2, "x/8.2"},
        {2, 0, 1, "x/2.1"},
        {1, 2, 1, "x/3.1"},
        {5, 2, 4, "x/3.4"},
        {6, 2, 4, "x/4.4"},
        {3, 2, 0, "x/4.3"},
        {1, 3, 2, "x/6.2"},
        {1, 4, 0, "x/6.3"},
        {7, 5, 6, "x/2.6"},
        // Mood 3 keeps a person-number of 0: column 0, which the table
        // reads as the pair text.
        {1, 3, 0, "x$"},
    };
    const CWordInfo info = Info("x", 3, 1);
    for (const Case& c : cases) {
        EXPECT_EQ(
            Text(inflector_->MakeFiniteForm(CStrDyn("x"), info, c.form, c.mood, c.personNumber)),
            c.cell)
            << c.form << " " << c.mood << " " << c.personNumber;
    }
    // The participle call has to reach the same cells as MakeFiniteForm does for forms 30 and 29
    // above, so a change to one mapping must be made in both.
    EXPECT_EQ(Text(inflector_->MakeParticiple(CStrDyn("x"), info, 30)), "x/1.2");
    EXPECT_EQ(Text(inflector_->MakeParticiple(CStrDyn("x"), info, 29)), "x/1.3");
    // No word information: nothing; morphology code 0: the lemma.
    EXPECT_EQ(Text(inflector_->MakeFiniteForm(CStrDyn("x"), CWordInfo(), 1, 0, 3)), "");
    EXPECT_EQ(Text(inflector_->MakeFiniteForm(CStrDyn("x"), Info("x", 3, 0), 1, 0, 3)), "x");
}

// Follows one node through three situations: a single word, a group with trailing words, and nodes
// that are not to be touched. The raw pointer is kept beside the tree node so that the stored
// attributes can be read back while the node is in scope.
TEST_F(GermanCellTest, InflectNominalStoresTheForm) {
    auto* word = new testing::CFakeWordNodeRep;
    word->info = Info("x", 1, 1, {{RuleAttr::Case, CASE_Dative}});
    // No separate agreement partner is given, so the word's own gender decides the row: masculine
    // dative is row 1, column 3.
    word->attrs[Gender] = CVarDyn::ConstructInt(GEN_Masculine);
    // A text of "0" counts as no preceding words. The expected result is the declined form alone,
    // with nothing put before it.
    word->attrs[PrecedingWords] = CVarDyn::ConstructStr(CStrDyn("0"));
    const ::CTreeNode node(word);
    inflector_->InflectNominal(node, Root(0), nullptr, nullptr);
    EXPECT_EQ(Text(word->attrs[TargetWord].ToStrDyn()), "x/1.3");
    EXPECT_EQ(word->attrs[MorphologyDone].ToInt(), True);
    // Counting the key, rather than reading it with the index operator, avoids creating the entry
    // and shows that the attribute was not stored at all.
    EXPECT_EQ(word->attrs.count(UnknownWord), 0u);

    // A group's unmarked words are kept.
    word->attrs.clear();
    // Clearing the attributes first removes the results of the previous call. The dative in the
    // word information stays, yet the expected "x" has no cell mark: the headword of such a group
    // is not declined here.
    word->attrs[TrailingWords] = CVarDyn::ConstructStr(CStrDyn("von Welt"));
    inflector_->InflectNominal(node, Root(0), nullptr, nullptr);
    EXPECT_EQ(Text(word->attrs[TargetWord].ToStrDyn()), "x von Welt");
    // The trailing words now stand in TargetWord, so their own attribute must read as empty or the
    // words would be there twice.
    EXPECT_EQ(Text(word->attrs[TrailingWords].ToStrDyn()), "");

    // Number nodes and other node types get nothing.
    auto* number = new testing::CFakeWordNodeRep;
    // The information below is that of an ordinary noun, so the debug text beginning with "Number"
    // is the one thing that makes InflectNominal return early.
    number->debugText = CStrDyn("Number 12");
    number->info = Info("12", 1, 1);
    const ::CTreeNode numberNode(number);
    inflector_->InflectNominal(numberNode, Root(0), nullptr, nullptr);
    EXPECT_TRUE(number->attrs.empty());
    // A root is not a word node, so the call ends at the node type check. There is no result to
    // compare; the call just has to return.
    inflector_->InflectNominal(Root(0), Root(0), nullptr, nullptr);
}

// Verb groups on the sample installation's German table.
class GermanVerbGroupTest : public ::testing::Test {
  protected:
    // Members are initialised in declaration order, so physical_ exists before the inflector is
    // given its address. Reordering the two fields would break that.
    GermanVerbGroupTest()
        : physical_(VANTREL_TEST_DATA_DIR), inflector_(nullptr, &physical_, 1002) {}

    struct Verb {
        const char* headword;
        // The paradigm number in the sample table. With 0 there is no paradigm, and the headword
        // comes out unchanged, as for "zorpen".
        uint8_t code;
        uint32_t attrs = 0;
        const char* names = "";
    };
    // The stored Aux, Aux2 and Aux3 as "aux|aux2|aux3" ("-" for unset).
    std::string Inflect(const Verb& verb, const std::map<int32_t, int32_t>& values,
                        const std::map<int32_t, int32_t>& nodeFlags = {}, int32_t option = 0) {
        // Runs one verb through InflectVerb on fresh nodes, so no attribute can carry over from
        // one case to the next. The word values and dictionary attributes go into the word
        // information, the flags onto the verb's node, and the option onto the root.
        auto* word = new testing::CFakeWordNodeRep;
        word->info = Info(verb.headword, 3, verb.code, values, verb.attrs, verb.names);
        for (const auto& [attr, value] : nodeFlags) {
            word->attrs[attr] = CVarDyn::ConstructInt(value);
        }
        const ::CTreeNode node(word);
        auto* rootRep = new CVariantRootRep;
        rootRep->option = option;
        const ::CTreeNode root(rootRep);
        // The subject is the root's first item and is what a VerbSubject value of 1 refers to. Its
        // person and number are read from the fixture fields at each call, so a test can change
        // them between calls.
        auto* subject = new testing::CFakeWordNodeRep;
        subject->attrs[Person] = CVarDyn::ConstructInt(subjectPerson);
        subject->attrs[Number] = CVarDyn::ConstructInt(subjectNumber);
        rootRep->items.push_back(::CTreeNode(subject));
        inflector_.InflectVerb(node, root, nullptr, nullptr);
        EXPECT_EQ(word->attrs[MorphologyDone].ToInt(), True);
        // A verb's text is delivered in the three auxiliary attributes, so the field that nominal
        // words use has to read as empty.
        EXPECT_EQ(Text(word->attrs[TargetWord].ToStrDyn()), "");
        const auto text = [&](int32_t attr) {
            // Uses find, because the index operator would create the missing entry and make an
            // unset attribute look like an empty one. The difference matters: "macht|-|" says that
            // Aux3 was stored empty while Aux2 was not stored.
            const auto it = word->attrs.find(attr);
            return it == word->attrs.end() ? std::string("-") : Text(it->second.ToStrDyn());
        };
        return text(Aux) + "|" + text(Aux2) + "|" + text(Aux3);
    }

    int32_t subjectPerson = ThirdPerson;
    int32_t subjectNumber = 0;
    CPhysical physical_;
    CGermanInflector inflector_;
};

// Shows where the parts of a verb group land. In a main clause the finite verb is in Aux and the
// rest in Aux3, as in "hat|-|gemacht". With VerbFirst the finite verb moves to Aux2, and with
// VerbLast the whole group goes to Aux3 with the finite verb at its end, as in "gemacht worden
// ist".
TEST_F(GermanVerbGroupTest, VerbGroups) {
    const Verb machen{"machen", 1};
    const Verb gehen{"gehen", 4, 0x400};  // SecondAux
    // A separable verb needs both the attribute bit and the prefix text. The prefix "an" splits
    // off in "fängt an", stays attached with the verb last, and takes "zu" inside in "anzufangen".
    const Verb anfangen{"anfangen", 3, 0x40, "+Separable=an"};
    constexpr int32_t kSubject = 1;  // the root's item 1
    struct Case {
        const char* name;
        Verb verb;
        std::map<int32_t, int32_t> values;
        std::map<int32_t, int32_t> nodeFlags;
        // Becomes root value 9. With Yes the modal is spelled "muss" and with 0 it keeps the older
        // spelling with \xDF.
        int32_t option;
        const char* stored;
    };
    // Leading blanks in the expected texts are significant: a lone finite verb in last position is
    // stored as " macht", while a group such as "zu machen" has none. A hex escape takes in all
    // hex digits that follow it, so a new text with a letter from a to f right after the escape
    // must be split into two literals.
    const Case cases[] = {
        {"present", machen, {}, {}, 0, "macht|-|"},
        {"perfect with SecondAux",
         gehen,
         {{Perfect, True}, {VerbSubject, kSubject}},
         {},
         0,
         "ist|-|gegangen"},
        {"NoSecAux", gehen, {{Perfect, True}}, {{NoSecAux, True}}, 0, "hat|-|gegangen"},
        {"ForceSecAux", machen, {{Perfect, True}}, {{ForceSecAux, True}}, 0, "ist|-|gemacht"},
        {"passive", machen, {{Voice, PassiveVoice}}, {}, 0, "wird|-|gemacht"},
        {"passive perfect, verb last",
         machen,
         {{Voice, PassiveVoice}, {Perfect, True}, {VerbOrder, VerbLast}},
         {},
         0,
         "-|-|gemacht worden ist"},
        {"must, new spelling", machen, {{Modal, Modal_Must}}, {}, Yes, "muss|-|machen"},
        {"must, old spelling", machen, {{Modal, Modal_Must}}, {}, 0, "mu\xDF|-|machen"},
        {"can in the future",
         machen,
         {{Modal, Modal_Can}, {Tense, TNS_Future}},
         {},
         0,
         "wird|-|machen"},
        {"can", machen, {{Modal, Modal_Can}}, {}, 0, "kann|-|machen"},
        {"would", machen, {{Modal, Modal_Would}}, {}, 0, "w\xFCrde|-|machen"},
        {"should: past of sollen", machen, {{Modal, Modal_Should}}, {}, 0, "sollte|-|machen"},
        {"used to: perfect present", machen, {{Modal, Modal_UsedTo}}, {}, 0, "hat|-|gemacht"},
        {"may, perfect",
         machen,
         {{Modal, Modal_May}, {Perfect, True}},
         {},
         0,
         "darf|-|gemacht haben"},
        {"separable, main clause", anfangen, {}, {}, 0, "f\xE4ngt|-|an"},
        {"separable, verb last", anfangen, {{VerbOrder, VerbLast}}, {}, 0, "-|-| anf\xE4ngt"},
        {"zu-infinitive",
         machen,
         {{Modal, Modal_To}, {Tense, TNS_Infinitive}},
         {},
         0,
         "machen|-|zu"},
        {"zu-infinitive, verb last",
         machen,
         {{Modal, Modal_To}, {Tense, TNS_Infinitive}, {VerbOrder, VerbLast}},
         {},
         0,
         "-|-|zu machen"},
        {"zu inside a separable verb",
         anfangen,
         {{Modal, Modal_To}, {Tense, TNS_Infinitive}},
         {},
         0,
         "anzufangen|-|"},
        {"negative", machen, {{Negative, True}}, {}, 0, "macht|-|nicht"},
        {"negative perfect",
         machen,
         {{Negative, True}, {Perfect, True}},
         {},
         0,
         "hat|-|nicht gemacht"},
        {"verb last alone", machen, {{VerbOrder, VerbLast}}, {}, 0, "-|-| macht"},
        {"verb first", machen, {{VerbOrder, VerbFirst}}, {}, 0, "-|macht|"},
        {"capitalised infinitive",
         machen,
         {{Tense, TNS_Infinitive}},
         {{Capitalized, True}},
         0,
         "Machen|-|"},
        {"variant of two words",
         {"kennenlernen", 1, 0, "+VariantSpelling=kennen_lernen"},
         {},
         {},
         0,
         "lernt|-|kennen"},
        {"variant of two words, verb last",
         {"kennenlernen", 1, 0, "+VariantSpelling=kennen_lernen"},
         {{VerbOrder, VerbLast}},
         {},
         0,
         "-|-|kennen lernt"},
        {"variant of two words, infinitive",
         {"kennenlernen", 1, 0, "+VariantSpelling=kennen_lernen"},
         {{Tense, TNS_Infinitive}},
         {},
         0,
         "kennen lernen|-|"},
        {"variant of two words, perfect",
         {"kennenlernen", 1, 0, "+VariantSpelling=kennen_lernen"},
         {{Perfect, True}},
         {},
         0,
         "hat|-|kennen gelernt"},
        {"separable variant",
         {"kennenlernen", 1, 0x40, "+Separable=kennen+VariantSpelling=kennen_lernen"},
         {},
         {},
         0,
         "lernt|-|kennen"},
        {"no paradigm", {"zorpen", 0}, {}, {}, 0, "zorpen|-|"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Inflect(c.verb, c.values, c.nodeFlags, c.option), c.stored) << c.name;
    }

    // Switches the shared subject to first person plural for the two calls below. Both pass
    // VerbSubject, and the auxiliary turns from "ist" to "sind" while the participle stays the
    // same.
    subjectPerson = FirstPerson;
    subjectNumber = NUM_Plural;
    EXPECT_EQ(Inflect(gehen, {{Perfect, True}, {VerbSubject, kSubject}}), "sind|-|gegangen");
    EXPECT_EQ(Inflect(machen, {{VerbSubject, kSubject}}), "machen|-|");
}

// The noun's attributes must stay completely empty, so not even MorphologyDone may be set on a
// node that is not a verb. A null node has to be accepted as well.
TEST_F(GermanVerbGroupTest, NonVerbsAreLeftAlone) {
    auto* noun = new testing::CFakeWordNodeRep;
    noun->info = Info("Haus", 1, 1);
    const ::CTreeNode node(noun);
    inflector_.InflectVerb(node, Root(0), nullptr, nullptr);
    EXPECT_TRUE(noun->attrs.empty());
    inflector_.InflectVerb(::CTreeNode(), Root(0), nullptr, nullptr);
}

// The auxiliary lemma and paradigm lookups are static and need no table. Modal_To has no
// auxiliary, which shows as an empty lemma and as paradigm 255.
TEST(GermanInflector, AuxiliariesAndReflexiveMarker) {
    EXPECT_EQ(Text(CGermanInflector::GetAuxiliaryLemma(Modal_Might)), "m\xF6gen");
    EXPECT_EQ(Text(CGermanInflector::GetAuxiliaryLemma(Modal_To)), "");
    const struct {
        int32_t modal;
        // Only "must" is listed with both settings: 115 with the spelling variant and 171 without
        // it.
        bool variant;
        int code;
    } codes[] = {{Modal_Must, true, 115}, {Modal_Must, false, 171}, {Modal_UsedTo, false, 171},
                 {Modal_May, false, 69},  {Modal_Do, true, 100},    {Modal_Would, false, 159},
                 {Modal_To, true, 255}};
    for (const auto& c : codes) {
        EXPECT_EQ(CGermanInflector::GetAuxiliaryParadigm(c.modal, c.variant), c.code) << c.modal;
    }

    CGermanInflector inflector(nullptr, nullptr, 1002);
    CStrDyn headword("sich freuen");
    EXPECT_TRUE(inflector.StripReflexiveMarker(&headword));
    EXPECT_EQ(Text(headword), "freuen");
    // The second call finds no marker, reports false and leaves the headword as it is, so
    // stripping twice does no harm.
    EXPECT_FALSE(inflector.StripReflexiveMarker(&headword));
    EXPECT_EQ(Text(headword), "freuen");
    // The marker alone is not stripped, since nothing would remain as a headword.
    headword = CStrDyn("sich");
    EXPECT_FALSE(inflector.StripReflexiveMarker(&headword));
    EXPECT_FALSE(inflector.StripReflexiveMarker(nullptr));
}

// Covers the lookups that need no installed table, followed by the titles, which do. A run is a
// first pointer with a count, and a part of speech and row without entries gives a count of 0.
TEST(GermanInflector, FeatureTableAndLabels) {
    uint32_t count = 0;
    CGermanInflector::GermanFeatureTable(count);
    EXPECT_EQ(count, 100u);
    const GermanFeatureRun adjectives = CGermanInflector::FindFeatureRun(4, 1);
    // Has to be a fatal check, because the lines below index up to entry 7 of the run and would
    // read beyond a shorter one.
    ASSERT_EQ(adjectives.count, 8u);
    EXPECT_EQ(adjectives.first[0].byteIndex, 9);
    EXPECT_EQ(adjectives.first[7].byteIndex, 16);
    EXPECT_EQ(CGermanInflector::FindFeatureRun(3, 21).count, 7u);
    EXPECT_EQ(CGermanInflector::FindFeatureRun(1, 3).count, 0u);

    CGermanInflector inflector(nullptr, nullptr, 1002);
    // The answer comes from the part of speech and row, so a null data pointer is accepted here.
    EXPECT_TRUE(inflector.HasFormFor(nullptr, 3, 21));
    EXPECT_TRUE(inflector.HasFormFor(nullptr, 10, 4));
    EXPECT_FALSE(inflector.HasFormFor(nullptr, 10, 5));

    // The selected line's feature map: rows of any byte only.
    const auto lexiconData = [](uint8_t pos, uint32_t cell, uint8_t bits) {
        // Makes lexicon data with a single dictionary line whose inflection map has just one cell
        // filled.
        CInflectionMap map;
        map.SetAt(cell, bits);
        CLexiconData data(1002, 1000);
        data.AddLine(CDictLine(CStrDyn("w"), pos, 1, map, CDictAttrSet(), CStrDyn("t"), CStrDyn(),
                               CStrDyn()));
        // A line has to be selected after it was added, since HasAttributeValue answers for the
        // selected line.
        data.SelectLine(0);
        return data;
    };
    // Cell 7 has just its lowest bit set, so value 1 is reported as present and value 2 is not.
    CLexiconData article = lexiconData(9, 7, 0x01);
    EXPECT_TRUE(inflector.HasAttributeValue(&article, 9, 1));
    EXPECT_FALSE(inflector.HasAttributeValue(&article, 9, 2));
    EXPECT_FALSE(inflector.HasAttributeValue(&article, 2, 1));  // not the line's part of speech
    CLexiconData verb = lexiconData(3, 5, 0xff);
    EXPECT_FALSE(inflector.HasAttributeValue(&verb, 3, 8));  // its rows name bytes
    EXPECT_FALSE(inflector.HasAttributeValue(nullptr, 9, 1));

    // Labels depend on part of speech, row and column together. A combination without a label
    // gives an empty text, as for column 6 of part of speech 9.
    const struct {
        int32_t pos, row, column;
        const char* label;
    } labels[] = {
        {3, 1, 2, "Past"}, {3, 1, 5, "<!!>"},  {3, 2, 4, "4"},       {1, 1, 3, "Dat"},
        {0, 7, 4, "Pl."},  {5, 1, 2, "Comp."}, {15, 3, 9, "Normal"}, {9, 1, 5, "Radical"},
        {9, 1, 6, ""},     {0, 1, 5, ""},
    };
    for (const auto& l : labels) {
        EXPECT_EQ(Text(inflector.DescribeForm(l.pos, l.row, l.column)), l.label)
            << l.pos << " " << l.row << " " << l.column;
    }
    EXPECT_EQ(Text(inflector.GetParadigmTitle(1, 3)), "");  // no table

    // Titles come from the installed table, which is why the inflector without one returned an
    // empty text above for the same row and column.
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    CGermanInflector sample(nullptr, &physical, 1002);
    EXPECT_EQ(Text(sample.GetParadigmTitle(1, 3)), "Dative");
    EXPECT_EQ(Text(sample.GetParadigmTitle(3, 2)), "Past participle");
}

// Spelling variants looked up in the table's dictionaries.
class GermanVariantTest : public ::testing::Test {
  protected:
    // The two lines for "Foto" differ in their variant: code 7 names "Photo" and code 8 has an
    // empty one. This lets the test see which line was chosen. All words are added before the
    // inflector receives the dictionary.
    GermanVariantTest() : physical_(VANTREL_TEST_DATA_DIR) {
        dict_.AddWord("kennen lernen", 3, 1, 0, "+VariantSpelling=");
        dict_.AddWord("Foto", 1, 7, 0, "+VariantSpelling=Photo");
        dict_.AddWord("Foto", 1, 8, 0, "+VariantSpelling=");
        dict_.AddWord("Photo", 1, 7, 0, "+VariantSpelling=Foto");
        inflector_ = std::make_unique<CGermanInflector>(&dict_, &physical_, 1002);
    }
    CPhysical physical_;
    testing::MemoryDict dict_{1002, 1000};
    std::unique_ptr<CGermanInflector> inflector_;
};

// Checks which fields a variant replaces. When a dictionary line is found, part of speech and code
// come from that line; when none is found, just the headword changes, so "Schiff fahrt" keeps code
// 2.
TEST_F(GermanVariantTest, ApplySpellingVariant) {
    struct Case {
        const char* name;
        // The "Foto" case starts with part of speech 9 and code 2, which neither stored line has.
        // Ending with 1 and 8 therefore proves that both were taken from the line with the empty
        // variant.
        CWordInfo info;
        int32_t option;
        const char* headword;
        int pos;
        int code;
    };
    const Case cases[] = {
        {"option off", Info("kennenlernen", 3, 2, {}, 0, "+VariantSpelling=kennen_lernen"), No,
         "kennenlernen", 3, 2},
        {"option absent", Info("kennenlernen", 3, 2, {}, 0, "+VariantSpelling=kennen_lernen"), 0,
         "kennenlernen", 3, 2},
        {"line found", Info("kennenlernen", 3, 2, {}, 0, "+VariantSpelling=kennen_lernen"), Yes,
         "kennen lernen", 3, 1},
        {"no line: the variant's text",
         Info("Schiffahrt", 1, 2, {}, 0, "+VariantSpelling=Schiff_fahrt"), Yes, "Schiff fahrt", 1,
         2},
        {"no variant", Info("Haus", 1, 1), Yes, "Haus", 1, 1},
        {"empty variant", Info("Haus", 1, 1, {}, 0, "+VariantSpelling="), Yes, "Haus", 1, 1},
        // A variant naming its own headword takes only a line without one.
        {"same headword", Info("Foto", 9, 2, {}, 0, "+VariantSpelling=Foto"), Yes, "Foto", 1, 8},
    };
    for (const Case& c : cases) {
        // Works on a copy, because ApplySpellingVariant changes the information in place.
        CWordInfo info = c.info;
        inflector_->ApplySpellingVariant(info, Root(c.option));
        EXPECT_EQ(Text(info.GetHeadword()), c.headword) << c.name;
        EXPECT_EQ(info.GetPartOfSpeech(), c.pos) << c.name;
        EXPECT_EQ(info.GetMorphCode(), c.code) << c.name;
    }
    // The taken line's attributes come along: its own variant is empty.
    CWordInfo info = Info("kennenlernen", 3, 2, {}, 0, "+VariantSpelling=kennen_lernen");
    // An empty variant also means that applying the method again would stop at its length check,
    // so the word does not switch back and forth.
    inflector_->ApplySpellingVariant(info, Root(Yes));
    EXPECT_EQ(Text(CGermanInflector::VariantSpelling(info.GetAttrNames(), true)), "");
}

// "Photos" is looked up as an inflected form of "Photo"; the variant replaces the first five
// letters and the remaining "s" is put back, giving "Fotos". "Hauses" has no variant and "Blorp"
// is not in the lexicon, so both come back unchanged.
TEST_F(GermanVariantTest, VariantOfAWordsHead) {
    auto* words = new testing::MemoryDict(1002, 1000);
    words->AddWord("Photo", 1, 7, 0, "+VariantSpelling=Foto");
    words->AddWord("Haus", 1, 1);
    CLexicon lexicon(&physical_, 1002, 1000, words);
    const struct {
        const char* word;
        int32_t option;
        const char* result;
    } cases[] = {
        {"Photos", Yes, "Fotos"},  {"Photo", Yes, "Foto"},  {"Photos", No, "Photos"},
        {"Hauses", Yes, "Hauses"}, {"Blorp", Yes, "Blorp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(inflector_->ApplyVariantToHead(CStrDyn(c.word), &lexicon, Root(c.option))),
                  c.result)
            << c.word << " " << c.option;
    }
    // Without a lexicon the headword cannot be found, so the word is returned as given even though
    // the option is on.
    EXPECT_EQ(Text(inflector_->ApplyVariantToHead(CStrDyn("Photos"), nullptr, Root(Yes))),
              "Photos");

    // In a group the unmarked words take their variant; a single word is
    // declined under its variant.
    auto* word = new testing::CFakeWordNodeRep;
    // The final "s" in the expected "Fotos" is the genitive ending, produced from the variant
    // headword: gender 0 is neuter, so row 5 and column 4 are used.
    word->info = Info("Photo", 1, 7, {{RuleAttr::Case, CASE_Genitive}}, 0, "+VariantSpelling=Foto");
    word->attrs[Gender] = CVarDyn::ConstructInt(0);
    const ::CTreeNode node(word);
    inflector_->InflectNominal(node, Root(Yes), &lexicon, nullptr);
    EXPECT_EQ(Text(word->attrs[TargetWord].ToStrDyn()), "Fotos");
    // With a preceding word the node becomes a group. The preceding "Photos" is respelled with its
    // ending kept, and the headword follows as plain "Foto", without the genitive ending it got as
    // a single word.
    word->attrs[PrecedingWords] = CVarDyn::ConstructStr(CStrDyn("Photos"));
    inflector_->InflectNominal(node, Root(Yes), &lexicon, nullptr);
    EXPECT_EQ(Text(word->attrs[TargetWord].ToStrDyn()), "Fotos Foto");
}

// End to end: the sample installation's German table and dictionary.
TEST(GermanInflectorSample, FormsOfDictionaryWords) {
    CPhysical physical(VANTREL_TEST_DATA_DIR);
    T_DICT_ISAM dictionary(1002, 1000,
                           CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/GEGEN").c_str()));
    // Nothing below can work without the dictionary, so the test stops here if it did not open.
    ASSERT_FALSE(dictionary.HasError());
    CGermanInflector inflector(&dictionary, &physical, 1002);
    // Looks up the upper-case key and then picks the line whose headword matches exactly, because
    // one key may bring several headwords. If several lines match, the last one wins. A lambda
    // that returns a value cannot use the fatal assertions, so failures are reported and an empty
    // entry is returned.
    const auto entry = [&](const char* headword, const char* key) {
        CDictionaryData data(1002, 1000);
        EXPECT_TRUE(dictionary.LookupWord(CStrDyn(key), &data)) << headword;
        CWordInfo info;
        for (uint32_t i = 0; i < data.GetLineCount(); ++i) {
            if (Text(data.GetLineHeadword(i)) == headword) {
                info.SetFromDictLine(CStrDyn(), data.GetLineRef(i), true, 1002);
            }
        }
        EXPECT_FALSE(info.IsNull()) << headword;
        return info;
    };
    // The stored form (a verb's Aux|Aux3), "?" when it is unknown.
    const auto inflect = [&](CWordInfo info, bool verb, const std::map<int32_t, int32_t>& values,
                             int32_t number, int32_t option, int32_t gender = 0) {
        for (const auto& [attr, value] : values) {
            info.RefAttrValues().SetValue(attr, CVarDyn::ConstructInt(value));
        }
        auto* word = new testing::CFakeWordNodeRep;
        word->info = info;
        word->attrs[Number] = CVarDyn::ConstructInt(number);
        word->attrs[Gender] = CVarDyn::ConstructInt(gender);
        const ::CTreeNode node(word);
        if (verb) {
            inflector.InflectVerb(node, Root(option), nullptr, nullptr);
            // Reads with the index operator, so an unset attribute appears as empty here and not
            // as "-" as in the verb group tests.
            return Text(word->attrs[Aux].ToStrDyn()) + "|" + Text(word->attrs[Aux3].ToStrDyn());
        }
        inflector.InflectNominal(node, Root(option), nullptr, nullptr);
        // The unknown mark is tested before the text, so a missing form shows as "?" whatever
        // TargetWord holds.
        if (word->attrs[UnknownWord].ToInt() == True) return std::string("?");
        return Text(word->attrs[TargetWord].ToStrDyn());
    };
    // Gender is left at 0, which is neuter, so the dative plural is row 2*3-1+1 = 6, column 3. The
    // masculine "Garten" below uses row 2 of the same column.
    EXPECT_EQ(inflect(entry("Haus", "HAUS"), false, {{RuleAttr::Case, CASE_Dative}}, NUM_Plural, 0),
              "H\xE4usern");
    EXPECT_EQ(inflect(entry("Garten", "GARTEN"), false, {{RuleAttr::Case, CASE_Dative}}, NUM_Plural,
                      0, GEN_Masculine),
              "G\xE4rten");
    // A neuter noun has no masculine forms.
    EXPECT_EQ(inflect(entry("Haus", "HAUS"), false, {}, 0, 0, GEN_Masculine), "?");
    EXPECT_EQ(inflect(entry("anfangen", "ANFANGEN"), true, {{VerbOrder, VerbLast}}, 0, 0),
              "| anf\xE4ngt");
    EXPECT_EQ(inflect(entry("machen", "MACHEN"), true, {{Perfect, True}}, 0, 0), "hat|gemacht");
    EXPECT_EQ(inflect(entry("freuen", "FREUEN"), true, {{Tense, TNS_Preterite}}, 0, 0), "freute|");
    // A variant of two words inflects its second word.
    EXPECT_EQ(inflect(entry("kennenlernen", "KENNENLERNEN"), true, {}, 0, Yes), "lernt|kennen");
}

}  // namespace
}  // namespace MTBase
