/*
 * Checks French inflection, and Italian beside it, by running tables of cases through the
 * inflectors and comparing the resulting text byte by byte. The first tests cover modal verbs, the
 * reflexive marker, elision and pronoun forms without any morphology table. The two fixtures then
 * open the installed tables once per test and hand them by pointer to the inflectors and lexicons,
 * so the table object has to outlive its users. Verb cases build a small tree, run the verb group
 * and read back an auxiliary and a main text; nominal cases do the same for one word node. The
 * last test looks at the feature table and the dictionary queries built on it.
 */
#include "mt/engine/morphology/inflection/french_inflector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/dictdata/dictionary_data.h"
#include "mt/engine/dictionary/isam/t_dict_isam.h"
#include "mt/engine/morphology/inflection/italian_inflector.h"
#include "mt/engine/morphology/inflection/spanish_inflector.h"
#include "mt/engine/morphology/lexicon/lexicon.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/verb_group_kit.h"

namespace MTBase {
namespace {

using namespace RuleAttr;
using namespace RuleValue;
using testing::Text;
using testing::VerbGroupKit;

// Dictionary attribute bits of French verbs.
constexpr uint32_t kReflexiveVerbBit = 7;
constexpr uint32_t kAspiratedHBit = 9;
constexpr uint32_t kSecondAuxBit = 10;

// A third-person pronoun node of a gender, number and case.
testing::AttrValues ThirdPerson(int32_t gender, int32_t number, int32_t grammaticalCase) {
    // The value needs its namespace here because this function has the same name and would hide
    // it.
    return {{Person, RuleValue::ThirdPerson},
            {Gender, gender},
            {Number, number},
            {RuleAttr::Case, grammaticalCase}};
}

// Each row gives a modal value, the French verb that renders it and that verb's morphology code.
// An empty verb with code 255 means that no auxiliary exists, which holds for Modal_Will as well
// as for no modal at all.
TEST(FrenchInflector, ModalVerbsAndReflexiveMarker) {
    testing::ExpectModalVerbs<CFrenchInflector>({
        {Modal_Be, "\xEAtre", 6},
        {Modal_Have, "avoir", 5},
        {Modal_Should, "devoir", 42},
        {Modal_Must, "devoir", 42},
        {Modal_UsedTo, "devoir", 42},
        {Modal_Might, "pouvoir", 43},
        {Modal_Could, "pouvoir", 43},
        {Modal_Do, "faire", 62},
        {Modal_Wollen, "vouloir", 48},
        {Modal_Will, "", 255},
        {0, "", 255},
    });

    // Null pointers are enough here, since stripping the marker works on the headword text alone.
    CFrenchInflector inflector(nullptr, nullptr, 1003);
    // The marker is "se" with its blank: "se laver" loses three characters and reports true. "sel"
    // shares the letters but not the blank, "se" has nothing after it, and the elided "s'en aller"
    // is not recognised, so these stay whole and report false.
    testing::ExpectReflexiveMarkers(inflector, {
                                                   {"se laver", true, "laver"},
                                                   {"sel", false, "sel"},
                                                   {"s'en aller", false, "s'en aller"},
                                                   {"se", false, "se"},
                                               });
}

TEST(FrenchInflector, Elision) {
    // Elision drops a final e and the blank after it and puts an apostrophe there, so "ne a"
    // becomes "n'a". The pair in the last row guards the word boundary: "elle a" contains "le a",
    // but inside a longer word, and must stay as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"le avion", "l'avion"},
        {"je ne le ai", "je ne l'ai"},
        {"ne a", "n'a"},
        {"ne y a", "ne y a"},  // "e y" first occurs inside "ne"
        {"e y", "'y"},         // too short to fold, still searched
        {"ne", "ne"},
        {"", ""},
        {"Le avion", "Le avion"},  // the first letter is compared exactly
        {"je ne Ai", "je n'Ai"},   // the letter after a blank is folded
        {"je me \xC9tonne", "je m'\xC9tonne"},
        {"le avion se est", "l'avion s'est"},  // two patterns, the second over the changed text
        {"le avion le avion", "l'avion le avion"},  // first occurrences only
        {"elle a", "elle a"},
    };
    for (const auto& [before, after] : cases) {
        // The text is changed in place, so each case needs its own copy of the input.
        CStrDyn text(before);
        CFrenchInflector::ApplyElision(text);
        EXPECT_EQ(Text(text), after) << before;
    }
}

TEST(FrenchInflector, PronounForms) {
    // A null node must give an empty string instead of being dereferenced.
    EXPECT_EQ(Text(CFrenchInflector::GetPronounForm(::CTreeNode())), "");
    // Rows without a Person expect third-person forms, and a missing gender or number counts as
    // masculine singular, so a bare nominative gives "il". The first person separates the dative
    // "me" from "moi" after a preposition. Genitive and a missing case have no form and give an
    // empty string.
    const struct {
        testing::AttrValues values;
        // A non-null value is stored as the node's TargetWord before the call. The last row
        // expects that text back, so a target word already present takes precedence over the form
        // the case would select.
        const char* target;
        const char* form;
    } cases[] = {
        {{{Person, FirstPerson}, {RuleAttr::Case, CASE_Dative}}, nullptr, "me"},
        {{{Person, FirstPerson}, {RuleAttr::Case, CASE_ObjOfPrep}}, nullptr, "moi"},
        {{{Gender, GEN_Feminine}, {Number, NUM_Plural}, {RuleAttr::Case, CASE_Accusative}},
         nullptr,
         "les"},
        {{{Gender, GEN_Feminine}, {RuleAttr::Case, CASE_Accusative}}, nullptr, "la"},
        {{{Number, NUM_Plural}, {RuleAttr::Case, CASE_Dative}}, nullptr, "leur"},
        {{{RuleAttr::Case, CASE_Reflexive}}, nullptr, "se"},
        {{{RuleAttr::Case, CASE_Nominative}}, nullptr, "il"},
        {{{RuleAttr::Case, CASE_Genitive}}, nullptr, ""},
        {{}, nullptr, ""},
        {{{RuleAttr::Case, CASE_Accusative}}, "le/la", "le/la"},
    };
    for (const auto& c : cases) {
        auto* rep = new testing::CFakeWordNodeRep;
        for (const auto& [attr, value] : c.values) rep->attrs[attr] = CVarDyn::ConstructInt(value);
        if (c.target != nullptr) rep->attrs[TargetWord] = CVarDyn::ConstructStr(CStrDyn(c.target));
        EXPECT_EQ(Text(CFrenchInflector::GetPronounForm(::CTreeNode(rep))), c.form) << c.form;
    }
}

// Verb groups over the installed French table.
class FrenchVerbGroupTest : public ::testing::Test {
  protected:
    // The two lexicons differ just in their first language number, 1000 or 1002, which is what
    // lets a test change the source language and nothing else.
    FrenchVerbGroupTest()
        : physical_(VANTREL_TEST_DATA_DIR),
          inflector_(nullptr, &physical_, 1003),
          english_(&physical_, 1000, 1003, nullptr),
          german_(&physical_, 1002, 1003, nullptr) {}

    // Has to stay the first member: the others receive its address while they are constructed, and
    // members are built in declaration order and destroyed in reverse.
    CPhysical physical_;
    CFrenchInflector inflector_;
    CLexicon english_;
    CLexicon german_;
};

TEST_F(FrenchVerbGroupTest, VerbGroups) {
    struct Case {
        const char* name;
        const char* headword;
        // Morphology code that picks the conjugation pattern in the French table. With 0 there is
        // no pattern, and the headword itself is expected.
        uint8_t code;
        std::function<void(VerbGroupKit&)> setUp;
        // Expected text before the main verb. It is empty when the group has a single verb form,
        // because negation and clitics then go into the target text.
        const char* aux;
        // Expected main verb text. A leading \x60 marks a mute h, as in "habiter"; "hurler" with
        // its aspirated bit gets none. Some literals are split after \xE9 because a hex escape
        // takes in every hex digit that follows, and the letter e is one.
        const char* target;
    };
    // Number and gender default to 0, which the inflector treats as singular and masculine.
    const auto subject = [](VerbGroupKit& k, int32_t person, int32_t number = 0,
                            int32_t gender = 0) {
        k.Link(VerbSubject, {{Person, person}, {Number, number}, {Gender, gender}});
    };
    const Case cases[] = {
        {"present", "manger", 3, [](VerbGroupKit&) {}, "", "mange"},
        {"plural subject", "manger", 3,
         [&](VerbGroupKit& k) { subject(k, FirstPerson, NUM_Plural); }, "", "mangeons"},
        {"perfect, direct object les", "manger", 3,
         [&](VerbGroupKit& k) {
             // With avoir the participle follows the object in front of it, not the subject: "les"
             // is feminine plural, so the ending is "es", while "ai" still takes its person from
             // the subject.
             k.Values({{Perfect, True}});
             subject(k, FirstPerson);
             k.Link(DOPron, ThirdPerson(GEN_Feminine, NUM_Plural, CASE_Accusative));
         },
         "les ai",
         "mang\xE9"
         "es"},
        {"ForceSecAux", "laver", 1,
         [](VerbGroupKit& k) {
             // The attribute alone switches the auxiliary to être; no dictionary bit is set on
             // this verb.
             k.Values({{Perfect, True}}).Attrs({{ForceSecAux, True}});
         },
         "est", "lav\xE9"},
        {"ForceSecAux, feminine subject", "laver", 1,
         [&](VerbGroupKit& k) {
             k.Values({{Perfect, True}}).Attrs({{ForceSecAux, True}});
             // With être the participle agrees with the subject, so a feminine subject adds an e,
             // unlike the avoir case above, where the object decides.
             subject(k, RuleValue::ThirdPerson, 0, GEN_Feminine);
         },
         "est",
         "lav\xE9"
         "e"},
        {"NoSecAux over ForceSecAux and SecondAux", "laver", 1,
         [](VerbGroupKit& k) {
             k.Values({{Perfect, True}}).Attrs({{ForceSecAux, True}, {NoSecAux, True}});
             k.Bit(kSecondAuxBit);
         },
         "a", "lav\xE9"},
        {"Modal_Would", "manger", 3,
         [](VerbGroupKit& k) {
             k.Values({{Modal, Modal_Would}});
         },
         "", "mangerait"},
        {"Modal_GoingTo is the future", "manger", 3,
         [](VerbGroupKit& k) {
             k.Values({{Modal, Modal_GoingTo}});
         },
         "", "mangera"},
        {"Modal_GoingTo, first person plural", "manger", 3,
         [&](VerbGroupKit& k) {
             k.Values({{Modal, Modal_GoingTo}});
             subject(k, FirstPerson, NUM_Plural);
         },
         "", "mangerons"},
        {"Modal_GoingTo perfect", "manger", 3,
         [](VerbGroupKit& k) {
             // The future tense moves to the auxiliary once the group is perfect: "mangera" turns
             // into "aura" plus the participle.
             k.Values({{Modal, Modal_GoingTo}, {Perfect, True}});
         },
         "aura", "mang\xE9"},
        {"Modal_UsedTo", "manger", 3,
         [](VerbGroupKit& k) {
             // Gives the imperfect of the main verb, although the modal table names "devoir" for
             // this value. Modal_Do below likewise gives a plain present without "faire".
             k.Values({{Modal, Modal_UsedTo}});
         },
         "", "mangeait"},
        {"Modal_Do", "manger", 3,
         [](VerbGroupKit& k) {
             k.Values({{Modal, Modal_Do}});
         },
         "", "mange"},
        {"Modal_Can in the future", "manger", 3,
         [](VerbGroupKit& k) {
             // In the future the modal is dropped and the main verb carries the tense. In the
             // present, as the next case shows, "peut" appears with an infinitive.
             k.Values({{Modal, Modal_Can}, {Tense, TNS_Future}});
         },
         "", "mangera"},
        {"Modal_Can", "manger", 3,
         [](VerbGroupKit& k) {
             k.Values({{Modal, Modal_Can}});
         },
         "peut", "manger"},
        {"Modal_Can with a clitic on the infinitive", "manger", 3,
         [](VerbGroupKit& k) {
             k.Values({{Modal, Modal_Can}});
             // The object pronoun belongs to the infinitive, so it is expected in the target text
             // and not in front of "peut".
             k.Link(DOPron, ThirdPerson(GEN_Masculine, 0, CASE_Accusative));
         },
         "peut", "le manger"},
        {"Modal_Should perfect", "manger", 3,
         [](VerbGroupKit& k) {
             // Three verb forms are shared between two texts: the conditional of avoir goes to the
             // auxiliary, while the participle of "devoir" and the infinitive go to the target.
             k.Values({{Modal, Modal_Should}, {Perfect, True}});
         },
         "aurait", "d\xFB manger"},
        {"ne ... pas", "manger", 3,
         [](VerbGroupKit& k) {
             k.Values({{Negative, True}}).AttrText(NegationForm, "pas");
         },
         "", "ne mange pas"},
        {"n'a", "manger", 3,
         [](VerbGroupKit& k) {
             // Without a NegationForm just "ne" is written, and it elides before the auxiliary's
             // vowel.
             k.Values({{Negative, True}, {Perfect, True}});
         },
         "n'a", "mang\xE9"},
        {"je ne l'ai pas", "manger", 3,
         [&](VerbGroupKit& k) {
             // Clitics and both halves of the negation surround the auxiliary. Elision has to run
             // on the assembled text: "le ai" becomes "l'ai", while "ne" stays whole because a
             // consonant follows it.
             k.Values({{Negative, True}, {Perfect, True}}).AttrText(NegationForm, "pas");
             subject(k, FirstPerson);
             k.Link(DOPron, ThirdPerson(GEN_Masculine, 0, CASE_Accusative));
         },
         "ne l'ai pas", "mang\xE9"},
        {"donne-le-moi", "donner", 1,
         [&](VerbGroupKit& k) {
             // An affirmative imperative puts the pronouns behind the verb with hyphens, direct
             // object first, and the first-person dative "me" takes its strong form "moi".
             k.Values({{Mood, MOOD_Imperative}});
             subject(k, SecondPerson);
             k.Link(DOPron, ThirdPerson(GEN_Masculine, 0, CASE_Accusative));
             k.Link(IDOPron, {{Person, FirstPerson}, {RuleAttr::Case, CASE_Dative}});
         },
         "", "donne-le-moi"},
        {"regarde-moi", "regarder", 1,
         [&](VerbGroupKit& k) {
             k.Values({{Mood, MOOD_Imperative}});
             subject(k, SecondPerson);
             // The strong form is used for an accusative as well, so the choice depends on the
             // position after the verb and not on the case.
             k.Link(DOPron, {{Person, FirstPerson}, {RuleAttr::Case, CASE_Accusative}});
         },
         "", "regarde-moi"},
        {"le lui donne", "donner", 1,
         [](VerbGroupKit& k) {
             k.Link(DOPron, ThirdPerson(GEN_Masculine, 0, CASE_Accusative));
             k.Link(IDOPron, ThirdPerson(GEN_Masculine, 0, CASE_Dative));
         },
         "", "le lui donne"},
        {"negated imperative", "manger", 3,
         [&](VerbGroupKit& k) {
             // Negation cancels the order used for commands: the pronoun returns to its place
             // before the verb, between "ne" and the verb form.
             k.Values({{Mood, MOOD_Imperative}, {Negative, True}}).AttrText(NegationForm, "pas");
             subject(k, SecondPerson);
             k.Link(DOPron, ThirdPerson(GEN_Masculine, 0, CASE_Accusative));
         },
         "", "ne le mange pas"},
        {"mute h", "habiter", 1, [](VerbGroupKit&) {}, "", "\x60habite"},
        {"aspirated h", "hurler", 1, [](VerbGroupKit& k) { k.Bit(kAspiratedHBit); }, "", "hurle"},
        {"true passive", "laver", 1,
         [&](VerbGroupKit& k) {
             k.Values({{Voice, TruePassiveVoice}});
             subject(k, RuleValue::ThirdPerson, 0, GEN_Feminine);
         },
         "est",
         "lav\xE9"
         "e"},
        {"passive person", "manger", 3,
         [&](VerbGroupKit& k) {
             // This voice keeps the subject's number but not its person: a first-person plural
             // subject gives the third-person "mangent", where the active would be "mangeons".
             k.Values({{Voice, PassiveVoice}});
             subject(k, FirstPerson, NUM_Plural);
         },
         "", "mangent"},
        {"participle agreeing with AgreeWith", "laver", 1,
         [](VerbGroupKit& k) {
             // A participle standing alone has no auxiliary to decide its agreement; gender and
             // number come from the node linked as AgreeWith.
             k.Values({{Tense, TNS_PastParticiple}});
             k.Link(AgreeWith, {{Gender, GEN_Feminine}, {Number, NUM_Plural}});
         },
         "",
         "lav\xE9"
         "es"},
        {"preceding words", "manger", 3,
         [](VerbGroupKit& k) { k.AttrText(PrecedingWords, "bien"); }, "", "bien mange"},
        {"code 0 keeps the lemma", "zorper", 0, [](VerbGroupKit&) {}, "", "zorper"},
        {"subject past the root's items", "manger", 3,
         [](VerbGroupKit& k) {
             // The links are positions among the root's items, and these lie beyond the end. They
             // must count as absent, which leaves the default third person singular.
             k.Values({{VerbSubject, 7}, {DOPron, 8}, {IDOPron, 9}});
         },
         "", "mange"},
    };
    for (const Case& c : cases) {
        VerbGroupKit kit(c.headword, c.code);
        c.setUp(kit);
        const VerbGroupKit::Result r = kit.Run(inflector_, &english_);
        EXPECT_EQ(r.aux, c.aux) << c.name;
        EXPECT_EQ(r.target, c.target) << c.name;
        // Checked for every row, including the one with code 0, so the flag does not depend on a
        // form having been found in the table.
        EXPECT_EQ(kit.verb->attrs[MorphologyDone].ToInt(), True) << c.name;
    }
}

// From a German source the dictionary's ReflexiveVerb does not make the
// verb reflexive (VerbReflexive True does); from any other it does, and
// the subject's Case becomes reflexive.
TEST_F(FrenchVerbGroupTest, ReflexiveVerbsBySourceLanguage) {
    const struct {
        CLexicon* source;
        // Takes three distinct values: 0, 1 and True. From a German source, True makes the verb
        // reflexive, while 1 merely asks for être.
        int32_t verbReflexive;
        const char* aux;
        const char* target;
        int32_t subjectCase;
    } cases[] = {
        // The dictionary's ReflexiveVerb still asks for the second auxiliary.
        {&german_, 0, "est", "lav\xE9", 0},
        {&german_, True, "s'est", "lav\xE9", CASE_Reflexive},
        {&german_, 1, "est", "lav\xE9", 0},  // no ReflexiveVerb: 1 from German asks for it
        {&english_, 0, "s'est", "lav\xE9", CASE_Reflexive},
        {nullptr, 0, "s'est", "lav\xE9", CASE_Reflexive},
    };
    for (const auto& c : cases) {
        VerbGroupKit kit("laver", 1);
        // The perfect tense is needed to make the choice of auxiliary visible at all.
        kit.Values({{Perfect, True}})
            .Attrs({{VerbReflexive, c.verbReflexive}})
            .Bit(kReflexiveVerbBit);
        // Clears the bit set just above, so that in this row the attribute is the sole reason for
        // "est".
        if (c.verbReflexive == 1) kit.verb->info.RefAttrSet().SetBit(kReflexiveVerbBit, false);
        // The subject starts without attributes, and the pointer is kept because the inflector may
        // write a reflexive Case into it. An expected 0 means the node was left alone.
        testing::CFakeWordNodeRep* subject = kit.Link(VerbSubject, {});
        const VerbGroupKit::Result r = kit.Run(inflector_, c.source);
        EXPECT_EQ(r.aux, c.aux) << c.verbReflexive;
        EXPECT_EQ(r.target, c.target);
        EXPECT_EQ(subject->attrs[RuleAttr::Case].ToInt(), c.subjectCase);
    }
}

TEST_F(FrenchVerbGroupTest, EveryFlagAtOnceAndNodesThatAreNoVerbs) {
    VerbGroupKit kit("manger", 3);
    // Combines settings that compete for the same places. The past participle tense does not cut
    // the group down to a participle, "jamais" closes the auxiliary text, and "bien" stands
    // directly before the last participle instead of at the front.
    kit.Values({{Modal, Modal_Should},
                {Perfect, True},
                {Negative, True},
                {Voice, TruePassiveVoice},
                {Mood, MOOD_Subjunctive},
                {Tense, TNS_PastParticiple}})
        .Attrs({{ForceSecAux, True}, {VerbReflexive, True}})
        .AttrText(NegationForm, "jamais")
        .AttrText(PrecedingWords, "bien");
    kit.Link(DOPron, ThirdPerson(GEN_Feminine, NUM_Plural, CASE_Accusative));
    // No "lui" is expected for this dative pronoun: the result has "se" and "les" as its two
    // clitics.
    kit.Link(IDOPron, ThirdPerson(GEN_Masculine, 0, CASE_Dative));
    const VerbGroupKit::Result r = kit.Run(inflector_, &english_);
    // Imperfect subjunctive of "être", the agreeing participles of
    // "devoir" and "manger", the reflexive clitic the verb node's own.
    EXPECT_EQ(r.aux, "ne se les f\xFBt jamais");
    EXPECT_EQ(r.target,
              "dues \xEAtre bien mang\xE9"
              "es");

    // A noun, a null node and a node without word information must all be passed over. Empty
    // attributes prove that not even MorphologyDone was written.
    auto* noun = new testing::CFakeWordNodeRep;
    noun->info = testing::MakeWordInfo("maison", 1, 1);
    const ::CTreeNode nounNode(noun);
    inflector_.InflectVerb(nounNode, ::CTreeNode(), nullptr, nullptr);
    EXPECT_TRUE(noun->attrs.empty());
    inflector_.InflectVerb(::CTreeNode(), ::CTreeNode(), nullptr, nullptr);
    auto* bare = new testing::CFakeWordNodeRep;
    const ::CTreeNode bareNode(bare);
    inflector_.InflectVerb(bareNode, ::CTreeNode(), nullptr, nullptr);
    EXPECT_TRUE(bare->attrs.empty());
}

// Nominal word nodes over the installed French and Italian tables.
class FrenchItalianNominalTest : public ::testing::Test {
  protected:
    FrenchItalianNominalTest()
        : physical_(VANTREL_TEST_DATA_DIR),
          french_(nullptr, &physical_, 1003),
          italian_(nullptr, &physical_, 1004) {}

    CPhysical physical_;
    CFrenchInflector french_;
    CItalianInflector italian_;
};

TEST_F(FrenchItalianNominalTest, SingleWordsAndMuteH) {
    // Nouns keep their aspirated h flag at a different bit from verbs, where it is bit 9.
    constexpr uint32_t kNounAspiratedHBit = 26;
    const testing::Values femininePlural = {{Number, NUM_Plural}, {Gender, GEN_Feminine}};
    // The same column number means different things by part of speech: column 4 is the feminine
    // plural of the adjective "petit" but the masculine plural of the participle of "laver".
    const testing::Values masculinePlural = {{Number, NUM_Plural}, {Gender, GEN_Masculine}};
    // Returns a callable that replaces the word's attribute names just before inflection. It holds
    // the bare pointer, which is fine for string literals.
    const auto names = [](const char* text) {
        return [text](testing::CFakeWordNodeRep& w) {
            w.info.RefAttrNames() = CDictAttrList::ConstructFromText(text);
        };
    };
    const struct {
        const char* name;
        CInflectorRep* inflector;
        // In order: headword, part of speech, morphology code, the word's own attributes,
        // preceding and trailing words ("0" for none), the values an adjective or participle
        // agrees with, a lexicon and a last change to the node.
        testing::NominalCase nominal;
        const char* target;
    } cases[] = {
        {"feminine plural: column 4",
         &french_,
         {"petit", 4, 1, {}, "0", "0", femininePlural},
         "petites"},
        {"no gender, Feminine: column 2",
         &french_,
         {"ami", 1, 3, {}, "0", "0", {}, nullptr, names("+Feminine")},
         "amie"},
        {"Masculine asked first",
         &french_,
         {"ami", 1, 3, {}, "0", "0", {}, nullptr, names("+Masculine+Feminine")},
         "ami"},
        {"participle, masculine plural: column 4",
         &french_,
         {"laver", 3, 1, {}, "0", "0", masculinePlural},
         "lav\xE9s"},
        {"personal pronoun, genitive: column 5",
         &french_,
         {"il", 14, 1, {{RuleAttr::Case, CASE_Genitive}}},
         "sien"},
        {"personal pronoun, reflexive: column 6",
         &french_,
         {"il", 14, 1, {{RuleAttr::Case, CASE_Reflexive}}},
         "se"},
        {"personal pronoun, case 1090: unchanged",
         &french_,
         {"il", 14, 1, {{RuleAttr::Case, No}}},
         "il"},
        {"mute h", &french_, {"homme", 1, 1, {{Number, NUM_Plural}}}, "\x60hommes"},
        {"aspirated h",
         &french_,
         {"h\xE9ros",
          1,
          2,
          {{Number, NUM_Plural}},
          "0",
          "0",
          {},
          nullptr,
          [](testing::CFakeWordNodeRep& w) {
              // The plural of this word looks like its singular, so the missing \x60 in front is
              // what the case really tests; "homme" without the bit gets one.
              w.info.RefAttrSet().SetBit(kNounAspiratedHBit, true);
          }},
         "h\xE9ros"},
        {"no form", &french_, {"", 1, 1, {}}, "|unknown"},
        {"Italian", &italian_, {"casa", 1, 1, {{Number, NUM_Plural}}}, "case"},
        // French splits an unmarked hyphenated headword and leaves it;
        // Italian inflects it whole.
        {"hyphenated, French",
         &french_,
         {"porte-monnaie", 1, 1, {{Number, NUM_Plural}}},
         "porte-monnaie"},
        {"hyphenated, Italian",
         &italian_,
         {"casa-famiglia", 1, 1, {{Number, NUM_Plural}}},
         "casa-famiglie"},
        // With Modal2 French takes the word text, unmarked, without the
        // preceding words; trailing words the word text holds are not
        // repeated.
        {"Modal2, French",
         &french_,
         {"homme",
          1,
          1,
          {{Number, NUM_Plural}, {Modal2, 1}},
          "le",
          "de loi",
          {},
          nullptr,
          [](testing::CFakeWordNodeRep& w) { w.info.RefWord() = CStrDyn("homme de loi"); }},
         "\x60homme de loi"},
        {"Modal2, Italian",
         &italian_,
         {"casa", 1, 1, {{Number, NUM_Plural}, {Modal2, 1}}, "0", "di riposo"},
         "casa di riposo"},  // marked, but no lexicon knows it: kept
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testing::InflectNominalWord(*c.inflector, c.nominal), c.target) << c.name;
    }
}

// The marked words of a multi-word text through the French lexicon; each
// part keeps its separator.
TEST_F(FrenchItalianNominalTest, MarkedWordsOfAGroup) {
    physical_.SetPairFeatureFlags(1003, 1000, 1, 1);
    CLexicon lexicon(
        &physical_, 1003, 1000,
        new T_DICT_ISAM(1003, 1000,
                        CStrDyn((std::string(VANTREL_TEST_DATA_DIR) + "/FEGEN").c_str())));
    // Stops the test here, since with an unusable lexicon the rows below would fail for a reason
    // unrelated to inflection.
    ASSERT_FALSE(lexicon.IsUnusable());
    const testing::Values plural = {{Number, NUM_Plural}};
    // An asterisk after a word asks for its inflection and is removed from the output. "de-la
    // maison*" gives "de-la maisons" with the hyphen kept. The headword depends on the marks too:
    // "fille" becomes "filles" beside a marked word but stays singular when nothing is marked.
    const struct {
        const char* preceding;
        const char* headword;
        const char* trailing;
        const char* target;
    } cases[] = {
        {"tire- bouchon*", "homme", "0", "tire- bouchon hommes"},  // the mark only leads
        {"0", "fille", "de-la maison*", "filles de-la maisons"},
        {"0", "fille", "de-la maison", "fille de-la maison"},
        {"0", "zorp", "- fille*", "zorp - filles"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testing::InflectNominalWord(
                      french_, {c.headword, 1, 1, plural, c.preceding, c.trailing, {}, &lexicon}),
                  c.target)
            << c.preceding << " " << c.headword << " " << c.trailing;
    }
}

TEST_F(FrenchItalianNominalTest, Ordinals) {
    const struct {
        const char* number;
        // With 1 an ordinal is written; with 0 the number node is expected to stay without a
        // target word.
        int32_t synth;
        int32_t gender;
        // Just the number 1 has special endings, chosen by gender. "21" and "101" also end in 1
        // but take the plain "e", so the whole number has to be compared and not its last digit.
        const char* target;
    } cases[] = {
        {"1", 1, GEN_Masculine, "1er"},    {"1", 1, GEN_Feminine, "1\xE8re"},
        {"3", 1, GEN_Feminine, "3e"},      {"21", 1, GEN_Masculine, "21e"},
        {"11", 1, GEN_Feminine, "11e"},    {"101", 1, 0, "101e"},
        {"1", 0, GEN_Feminine, "<unset>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(testing::InflectNumberNode(french_, c.number, c.synth, {{Gender, c.gender}}),
                  c.target)
            << c.number;
    }
    // The Italian inflector leaves the number node alone even where the French one would write an
    // ordinal.
    EXPECT_EQ(testing::InflectNumberNode(italian_, "1", 1, {{Gender, GEN_Feminine}}), "<unset>");
}

// Builds a dictionary line with one byte of its feature map filled, so that a query can succeed
// through that byte alone.
CDictLine Line(const char* word, uint8_t pos, uint8_t cell, uint8_t bits) {
    CInflectionMap map;
    map.SetAt(cell, bits);
    return CDictLine(word, pos, 1, map, CDictAttrSet(), "", "", "");
}

// One table serves both languages: the Spanish rows without the future
// subjunctive's (3, 19, 10, 255).
TEST_F(FrenchItalianNominalTest, FeatureTableAndDictionaryTests) {
    const auto table = FrenchFeatureTable();
    ASSERT_EQ(table.size(), 79u);
    // Comparing addresses, not contents, shows that both languages use one array.
    EXPECT_EQ(table.data(), ItalianFeatureTable().data());
    // The row just past the reported size is a terminator with part of speech 0. It is read
    // through the pointer because it lies outside the table's range.
    EXPECT_EQ(table.data()[79].pos, 0);
    const auto spanish = SpanishFeatureTable();
    const auto same = [](const CFeatureTableRow& a, const CFeatureTableRow& b) {
        return a.pos == b.pos && a.feature == b.feature && a.index == b.index && a.mask == b.mask;
    };
    for (size_t i = 0; i < 77; ++i) EXPECT_TRUE(same(table[i], spanish[i])) << i;
    // Spanish row 77 is the one left out, so from here on the Spanish index runs one ahead.
    EXPECT_TRUE(same(table[77], spanish[78]));
    EXPECT_TRUE(same(table[78], spanish[79]));

    // Feature 11 of verbs is bit 0x20 of byte 1; the verb is the second line.
    const auto lines = [](int32_t selected) {
        auto data = std::make_unique<CLexiconData>(1003, 1000);
        // Noun and verb carry identical feature bits, so any difference in the answers below comes
        // from the part of speech or the selection. A negative argument leaves no line selected.
        data->AddLine(Line("maison", 1, 1, 0x20));
        data->AddLine(Line("manger", 3, 1, 0x20));
        if (selected >= 0) data->SelectLine(static_cast<uint32_t>(selected));
        return data;
    };
    const auto unselected = lines(-1);
    const auto verbSelected = lines(1);
    const auto nounSelected = lines(0);
    ASSERT_TRUE(verbSelected->HasSelectedLine());
    CLexiconData empty(1003, 1000);
    // The casts give both list elements the same pointer type, without which the loop's list could
    // not be deduced.
    for (CRomanceInflector* inflector :
         {static_cast<CRomanceInflector*>(&french_), static_cast<CRomanceInflector*>(&italian_)}) {
        // With nothing selected all lines are searched, so the verb is found although the noun
        // comes first.
        EXPECT_TRUE(inflector->HasAttributeValue(unselected.get(), 3, 11));
        EXPECT_TRUE(inflector->IsSpecialVerb(unselected.get()));
        EXPECT_FALSE(inflector->HasAttributeValue(unselected.get(), 3, 10));
        // A selected line is tested at the row's byte too.
        EXPECT_TRUE(inflector->HasAttributeValue(verbSelected.get(), 3, 11));
        // A selection confines the test to that line: the noun has the right bit but the wrong
        // part of speech, and the matching verb beside it is not consulted.
        EXPECT_FALSE(inflector->HasAttributeValue(nounSelected.get(), 3, 11));
        // This query answers true whatever the data, even for an empty or null dictionary and for
        // a pair of zeros.
        EXPECT_TRUE(inflector->HasFormFor(&empty, 3, 11));
        EXPECT_TRUE(inflector->HasFormFor(nullptr, 0, 0));

        EXPECT_EQ(Text(inflector->GetParadigmTitle(1, 1)), "Forms");
        // Rows count from 1, and one past the last title gives an empty string, as does a part of
        // speech without titles.
        EXPECT_EQ(Text(inflector->GetParadigmTitle(1, 2)), "");
        EXPECT_EQ(Text(inflector->GetParadigmTitle(3, 2)), "Participle");
        EXPECT_EQ(Text(inflector->GetParadigmTitle(5, 1)), "");
    }
}

}  // namespace
}  // namespace MTBase
