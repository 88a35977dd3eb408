/*
 * Checks the Italian inflector from its smallest rules up to whole verb groups. The modal,
 * reflexive, clitic and pronoun checks hand over no morphology tables, so a failure there points
 * at the word rules and not at the data. The verb group tests use a fixture whose inflector has
 * the installed tables: a fresh VerbGroupKit takes a headword and morphology code, gets its rule
 * values and linked subject or pronoun nodes, and then runs the inflector. Setup has to precede
 * Run, because the checks read the texts Run returns and the attributes it leaves on the nodes.
 */
#include "mt/engine/morphology/inflection/italian_inflector.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/verb_group_kit.h"

namespace MTBase {
namespace {

using namespace RuleAttr;
using namespace RuleValue;
using testing::Text;
using testing::VerbGroupKit;

constexpr uint32_t kSecondAuxBit = 10;

// A number of 0 acts as singular: third person dative gives gli with 0, but loro with NUM_Plural.
testing::AttrValues Pronoun(int32_t person, int32_t number, int32_t grammaticalCase) {
    return {{Person, person}, {Number, number}, {RuleAttr::Case, grammaticalCase}};
}

TEST(ItalianInflector, ModalVerbsAndReflexiveMarker) {
    // Rows pair a modal with the infinitive that expresses it and that verb's morphology code. An
    // empty verb with code 255 means that no modal verb exists, as for Modal_Would and for 0, no
    // modal at all.
    testing::ExpectModalVerbs<CItalianInflector>({
        {Modal_Be, "essere", 70},
        {Modal_Will, "essere", 70},
        {Modal_Have, "avere", 18},
        {Modal_Must, "dovere", 60},
        {Modal_May, "potere", 119},
        {Modal_Do, "fare", 73},
        {Modal_Wollen, "volere", 188},
        {Modal_Would, "", 255},
        {0, "", 255},
    });

    CItalianInflector inflector(nullptr, nullptr, 1004);
    // The marker is cut by spelling: "alzarsi" loses "si" and regains its "e" to give "alzare".
    // Something must stand before "rsi", so "arsi" becomes "are" while "rsi" alone is not
    // reflexive and comes back unchanged.
    testing::ExpectReflexiveMarkers(inflector, {
                                                   {"alzarsi", true, "alzare"},
                                                   {"rsi", false, "rsi"},
                                                   {"arsi", true, "are"},
                                                   {"alzare", false, "alzare"},
                                               });
}

TEST(ItalianInflector, CombineClitics) {
    // An apostrophe is dropped and the clitic's first consonant doubled: "fa'" plus "lo" is
    // "fallo". Before a direct clitic "mi" turns into "me", so "da'" gives "dammelo". "sta"
    // doubles without an apostrophe, "mangia" does not double, and "Le" becomes "Glie" with its
    // capital kept. With no letters before the apostrophe there is nothing to double after, hence
    // "cene".
    const struct {
        const char* verb;
        // May already hold a joined pair: "glielo" with an empty direct clitic gives the same
        // "darglielo" as "gli" and "lo" passed apart.
        const char* indirect;
        const char* direct;
        // This flag, not the spelling, decides whether the final "e" goes: "amare" passed with
        // false keeps it and gives "amarelo".
        bool infinitive;
        const char* result;
    } cases[] = {
        {"dare", "glielo", "", true, "darglielo"},
        {"dare", "gli", "lo", true, "darglielo"},
        {"fa'", "", "lo", false, "fallo"},
        {"da'", "mi", "", false, "dammi"},
        {"di'", "", "lo", false, "dillo"},
        {"da'", "mi", "lo", false, "dammelo"},
        {"sta", "ti", "", false, "statti"},
        {"mangia", "Le", "la", false, "mangiaGliela"},
        {"mangia", "", "", false, "mangia"},
        {"fare", "", "", true, "fare"},  // nothing attached, nothing dropped
        {"amare", "", "lo", false, "amarelo"},
        {"", "", "lo", true, "lo"},
        {"'", "ci", "ne", false, "cene"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(CItalianInflector::CombineClitics(CStrDyn(c.verb), CStrDyn(c.indirect),
                                                         CStrDyn(c.direct), c.infinitive)),
                  c.result)
            << c.verb << " " << c.indirect << " " << c.direct;
    }
}

TEST(ItalianInflector, PronounForms) {
    // A node without a rep gives an empty form, so callers need no check of their own.
    EXPECT_EQ(Text(CItalianInflector::GetPronounForm(::CTreeNode())), "");
    // Missing attributes fall back to third person, singular and the subject form. Second person
    // is the formal "Lei" unless AddressFamiliar is set, and a genitive falls back to "Lei" too.
    const struct {
        testing::AttrValues values;
        const char* form;
    } cases[] = {
        {{{Person, SecondPerson}}, "Lei"},
        {{{Person, SecondPerson}, {AddressFamiliar, True}}, "tu"},
        {{{Person, SecondPerson}, {RuleAttr::Case, CASE_Genitive}}, "Lei"},
        {{{Person, SecondPerson}, {AddressFamiliar, True}, {RuleAttr::Case, CASE_Accusative}},
         "ti"},
        {{{Person, FirstPerson}, {RuleAttr::Case, CASE_Dative}}, "mi"},
        {{{Gender, GEN_Feminine}, {RuleAttr::Case, CASE_Accusative}}, "la"},
        {{{Number, NUM_Plural}, {RuleAttr::Case, CASE_Dative}}, "loro"},
        {{{RuleAttr::Case, CASE_Reflexive}}, "si"},
        {{{Person, FirstPerson}, {RuleAttr::Case, CASE_ObjOfPrep}}, "me"},
    };
    for (const auto& c : cases) {
        auto* rep = new testing::CFakeWordNodeRep;
        for (const auto& [attr, value] : c.values) rep->attrs[attr] = CVarDyn::ConstructInt(value);
        rep->attrs[TargetWord] = CVarDyn::ConstructStr(CStrDyn("x/y"));  // not read
        EXPECT_EQ(Text(CItalianInflector::GetPronounForm(::CTreeNode(rep))), c.form) << c.form;
    }
}

// Verb groups over the installed Italian table.
class ItalianVerbGroupTest : public ::testing::Test {
  protected:
    ItalianVerbGroupTest()
        : physical_(VANTREL_TEST_DATA_DIR), inflector_(nullptr, &physical_, 1004) {}

    // Must stay declared before inflector_, which is built with its address: members are
    // constructed in declaration order and destroyed in reverse.
    CPhysical physical_;
    CItalianInflector inflector_;
};

TEST_F(ItalianVerbGroupTest, VerbGroups) {
    // This local name hides the attribute of the same name, which is why the rows below have to
    // write RuleAttr::Case.
    struct Case {
        const char* name;
        const char* headword;
        // Given by hand and not looked up, so it has to fit the headword; 0 leaves the verb
        // uninflected.
        uint8_t code;
        std::function<void(VerbGroupKit&)> setUp;
        // Holds the first word before the verb, or a clitic pair such as "me lo". What follows
        // goes to target, so a clitic in front moves the finite verb there: "le" and "ho amate".
        const char* aux;
        const char* target;
    };
    // Sets no gender; rows that need a participle or adjective to agree with the subject's gender
    // link the subject themselves.
    const auto subject = [](VerbGroupKit& k, int32_t person, int32_t number = 0) {
        k.Link(VerbSubject, {{Person, person}, {Number, number}});
    };
    const auto directLo = [](VerbGroupKit& k) {
        k.Link(DOPron, Pronoun(ThirdPerson, 0, CASE_Accusative));
    };
    // The [&] closures refer to subject and directLo, so both must outlive this array and the loop
    // that runs it.
    const Case cases[] = {
        {"present", "amare", 1, [](VerbGroupKit&) {}, "", "ama"},
        {"Modal_GoingTo is the future", "mangiare", 2,
         [](VerbGroupKit& k) {
             k.Values({{Modal, Modal_GoingTo}});
         },
         "", "manger\xE0"},
        {"Modal_GoingTo, first person plural", "amare", 1,
         [&](VerbGroupKit& k) {
             k.Values({{Modal, Modal_GoingTo}});
             subject(k, FirstPerson, NUM_Plural);
         },
         "", "ameremo"},
        {"Modal_GoingTo perfect", "amare", 1,
         [](VerbGroupKit& k) {
             // The future moves to the auxiliary: "avrà" carries the tense and "amato" stays a
             // participle.
             k.Values({{Modal, Modal_GoingTo}, {Perfect, True}});
         },
         "avr\xE0", "amato"},
        {"progressive", "amare", 1,
         [](VerbGroupKit& k) {
             k.Values({{Progressive, True}});
         },
         "sta", "amando"},
        {"true passive perfect", "amare", 1,
         [](VerbGroupKit& k) {
             k.Values({{Voice, TruePassiveVoice}, {Perfect, True}});
         },
         "\xE8", "stato amato"},
        {"SecondAux", "amare", 1,
         [](VerbGroupKit& k) {
             k.Values({{Perfect, True}});
             k.Bit(kSecondAuxBit);
         },
         "\xE8", "amato"},
        {"NoSecAux over SecondAux", "amare", 1,
         [](VerbGroupKit& k) {
             k.Values({{Perfect, True}}).Attrs({{NoSecAux, True}});
             k.Bit(kSecondAuxBit);
         },
         "ha", "amato"},
        {"direct object with alternatives still agrees", "amare", 1,
         [&](VerbGroupKit& k) {
             k.Values({{Perfect, True}});
             subject(k, FirstPerson);
             // The participle agrees with this object and not with the subject: feminine plural
             // gives "amate", while the first person subject gives "ho".
             testing::CFakeWordNodeRep* d = k.Link(
                 DOPron,
                 {{Gender, GEN_Feminine}, {Number, NUM_Plural}, {RuleAttr::Case, CASE_Accusative}});
             d->attrs[TargetWord] = CVarDyn::ConstructStr(CStrDyn("le/li"));
         },
         "le", "ho amate"},  // the feminine row before the one for any gender
        {"infinitive with gli and lo", "dare", 20,
         [&](VerbGroupKit& k) {
             k.Values({{Tense, TNS_Infinitive}});
             directLo(k);
             k.Link(IDOPron, Pronoun(ThirdPerson, 0, CASE_Dative));
         },
         "", "darglielo"},
        {"fallo", "fare", 73,
         [&](VerbGroupKit& k) {
             k.Values({{Mood, MOOD_Imperative}});
             // AddressFamiliar is not set, yet a second person subject selects the familiar
             // imperative, unlike in GetPronounForm, where it gives "Lei".
             subject(k, SecondPerson);
             directLo(k);
         },
         "", "fallo"},
        {"dammi", "dare", 20,
         [&](VerbGroupKit& k) {
             k.Values({{Mood, MOOD_Imperative}});
             subject(k, SecondPerson);
             k.Link(IDOPron, Pronoun(FirstPerson, 0, CASE_Dative));
         },
         "", "dammi"},
        {"dillo", "dire", 61,
         [&](VerbGroupKit& k) {
             k.Values({{Mood, MOOD_Imperative}});
             subject(k, SecondPerson);
             directLo(k);
         },
         "", "dillo"},
        {"formal imperative", "mangiare", 2,
         [&](VerbGroupKit& k) {
             k.Values({{Mood, MOOD_Imperative}});
             // With no subject linked the imperative is the formal one, and its clitic stands in
             // front instead of being attached.
             directLo(k);
         },
         "lo", "mangi"},
        {"negated imperative", "mangiare", 2,
         [&](VerbGroupKit& k) {
             // Negation turns the familiar imperative into the infinitive, so clitics then attach
             // to it after its "e" is dropped, as in "dargli".
             k.Values({{Mood, MOOD_Imperative}, {Negative, True}});
             subject(k, SecondPerson);
         },
         "non", "mangiare"},
        {"negated imperative with gli", "dare", 20,
         [&](VerbGroupKit& k) {
             k.Values({{Mood, MOOD_Imperative}, {Negative, True}});
             subject(k, SecondPerson);
             k.Link(IDOPron, Pronoun(ThirdPerson, 0, CASE_Dative));
         },
         "non", "dargli"},
        {"imperative with loro", "dare", 20,
         [&](VerbGroupKit& k) {
             k.Values({{Mood, MOOD_Imperative}});
             subject(k, SecondPerson);
             directLo(k);
             // "loro" is a separate word behind the verb, so only "lo" is attached: "da'" plus
             // "lo" gives "dallo", then "loro".
             k.Link(IDOPron, Pronoun(ThirdPerson, NUM_Plural, CASE_Dative));
         },
         "", "dallo loro"},
        {"Modal_Can perfect with lo", "amare", 1,
         [&](VerbGroupKit& k) {
             k.Values({{Modal, Modal_Can}, {Perfect, True}});
             subject(k, FirstPerson);
             directLo(k);
         },
         "lo", "ho potuto amare"},
        {"Modal_Can with lo", "amare", 1,
         [&](VerbGroupKit& k) {
             // Here the clitic attaches to the infinitive, "può amarlo"; in the perfect case above
             // it moves ahead of the whole group, "lo ho potuto amare".
             k.Values({{Modal, Modal_Can}});
             directLo(k);
         },
         "pu\xF2", "amarlo"},
        {"me lo", "dare", 20,
         [&](VerbGroupKit& k) {
             directLo(k);
             k.Link(IDOPron, Pronoun(FirstPerson, 0, CASE_Dative));
         },
         "me lo", "d\xE0"},
        {"glielo", "dare", 20,
         [&](VerbGroupKit& k) {
             directLo(k);
             k.Link(IDOPron, Pronoun(ThirdPerson, 0, CASE_Dative));
         },
         "glielo", "d\xE0"},
        {"loro after the verb", "dare", 20,
         [&](VerbGroupKit& k) {
             subject(k, FirstPerson);
             directLo(k);
             k.Link(IDOPron, Pronoun(ThirdPerson, NUM_Plural, CASE_Dative));
         },
         "lo", "do loro"},
        {"perfect infinitive", "dare", 20,
         [&](VerbGroupKit& k) {
             k.Values({{Tense, TNS_Infinitive}, {Perfect, True}});
             directLo(k);
             k.Link(IDOPron, Pronoun(FirstPerson, 0, CASE_Dative));
         },
         "lo", "averme dato"},
        {"non si", "amare", 1,
         [](VerbGroupKit& k) {
             // PassiveVoice is expressed by "si" with the active verb, TruePassiveVoice by essere
             // with the participle.
             k.Values({{Voice, PassiveVoice}, {Negative, True}});
         },
         "non", "si ama"},
        {"non ... mai", "amare", 1,
         [](VerbGroupKit& k) {
             k.Values({{Negative, True}}).AttrText(NegationForm, "mai");
         },
         "non", "ama mai"},
        {"SecondAux, feminine plural subject", "amare", 1,
         [](VerbGroupKit& k) {
             k.Values({{Perfect, True}}).Bit(kSecondAuxBit);
             k.Link(VerbSubject, {{Number, NUM_Plural}, {Gender, GEN_Feminine}});
         },
         "sono", "amate"},
        {"reflexive", "alzarsi", 3,
         [&](VerbGroupKit& k) {
             // Marks the verb as reflexive in its dictionary attributes. That alone brings in "mi"
             // and essere; the second auxiliary bit is not set here.
             k.verb->info.RefAttrNames() =
                 CDictAttrList::ConstructFromText("+IntransitivePronomonal");
             k.Values({{Perfect, True}});
             subject(k, FirstPerson);
         },
         "mi", "sono alzato"},
        {"row 10 by gender and number", "amare", 1,
         [](VerbGroupKit& k) {
             k.Values({{Tense, TNS_AdjFromPresPart}});
             k.Link(VerbSubject, {{Gender, GEN_Feminine}, {Number, NUM_Plural}});
         },
         "", "amanti"},
        {"future modal", "amare", 1,
         [](VerbGroupKit& k) {
             // The modal table lists essere for Modal_Will, but in a group the future is an ending
             // of the main verb and no auxiliary appears.
             k.Values({{Modal, Modal_Will}});
         },
         "", "amer\xE0"},
        {"preceding words", "amare", 1,
         [](VerbGroupKit& k) { k.AttrText(PrecedingWords, "molto"); }, "", "molto ama"},
        {"code 0 keeps the lemma", "zorpare", 0, [](VerbGroupKit&) {}, "", "zorpare"},
        {"references past the root's items", "amare", 1,
         [](VerbGroupKit& k) {
             // Nothing is linked, so these indexes reach no node. They must be ignored, which
             // leaves the third person singular default.
             k.Values({{VerbSubject, 7}, {DOPron, 8}, {IDOPron, 9}});
         },
         "", "ama"},
    };
    for (const Case& c : cases) {
        VerbGroupKit kit(c.headword, c.code);
        c.setUp(kit);
        const VerbGroupKit::Result r = kit.Run(inflector_);
        EXPECT_EQ(r.aux, c.aux) << c.name;
        EXPECT_EQ(r.target, c.target) << c.name;
        // Set on the verb node in each case, even when code 0 leaves the word as it was.
        EXPECT_EQ(kit.verb->attrs[MorphologyDone].ToInt(), True) << c.name;
    }
}

TEST_F(ItalianVerbGroupTest, ReflexiveSubjectAndEveryFlagAtOnce) {
    VerbGroupKit reflexive("alzarsi", 3);
    reflexive.Attrs({{VerbReflexive, True}});
    testing::CFakeWordNodeRep* subject = reflexive.Link(VerbSubject, {{Person, FirstPerson}});
    EXPECT_EQ(reflexive.Run(inflector_).aux, "mi");
    // Run also writes to the subject node: it is turned into the reflexive pronoun's case.
    EXPECT_EQ(subject->attrs[RuleAttr::Case].ToInt(), CASE_Reflexive);

    // Flags that exclude each other are set together to pin down which one wins and in what order
    // the words are built, not to give a usable sentence.
    VerbGroupKit kit("amare", 1);
    kit.Values({{Modal, Modal_Should},
                {Perfect, True},
                {Negative, True},
                {Progressive, True},
                {Voice, TruePassiveVoice},
                {Mood, MOOD_Subjunctive},
                {Tense, TNS_Infinitive}})
        .Attrs({{ForceSecAux, True}, {VerbReflexive, True}})
        .AttrText(NegationForm, "mai")
        .AttrText(PrecedingWords, "molto");
    kit.Link(DOPron, Pronoun(ThirdPerson, NUM_Plural, CASE_Accusative));
    kit.Link(IDOPron, Pronoun(ThirdPerson, 0, CASE_Dative));
    const VerbGroupKit::Result r = kit.Run(inflector_);
    // The preceding words go before the last entry, the negation word.
    EXPECT_EQ(r.aux, "non");
    // "dovuti" comes from the modal, "essere stati" from the passive perfect, and the gerund
    // carries "si" and "li" attached.
    EXPECT_EQ(r.target, "fosse dovuti essere stati amandosili molto mai");
}

}  // namespace
}  // namespace MTBase
