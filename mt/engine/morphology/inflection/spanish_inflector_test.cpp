/*
 * Checks the Spanish inflector at two levels: clitic attachment on bare strings, then whole verb
 * groups conjugated with the morphology table from the test data directory. The verb tests build a
 * verb node and a root with its pronoun and subject nodes, run InflectVerb and compare the Aux and
 * TargetWord it leaves on the node. Further tests cover agreement, reflexive verbs, leading words
 * and input that must be left untouched.
 */
#include "mt/engine/morphology/inflection/spanish_inflector.h"

#include <gtest/gtest.h>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/inflection_kit.h"
#include "mt/engine/morphology/testing/morph_fixture.h"

namespace MTBase {
namespace {

using testing::Text;
using testing::Values;
using testing::VerbCase;
using namespace RuleAttr;
using namespace RuleValue;

TEST(SpanishInflector, CliticsAttachedWithAccent) {
    // The rows pair the stress rules with their limits. "est\xE1" returns at the early exit,
    // because its accented last letter is no vowel to IsVowel and there is one clitic. "ven a"
    // stops at the blank after counting one vowel, so "ven" is never accented. "x" and the empty
    // word have no vowel to accent, and both still take their clitics.
    const struct {
        const char* word;
        const char* indirect;
        const char* direct;
        const char* result;
    } cases[] = {
        {"come", "", "lo", "c\xF3melo"},
        {"da", "me", "lo", "d\xE1melo"},      // one vowel, two clitics
        {"da", "", "lo", "dalo"},             // one vowel, one clitic
        {"busque", "", "lo", "b\xFAsquelo"},  // the u of "que" is silent
        {"guarde", "", "la", "gu\xE1rdela"},
        {"peine", "", "lo", "p\xE9inelo"},   // the i of "ei" is not counted
        {"est\xE1", "", "lo", "est\xE1lo"},  // accented already
        {"ven a", "", "lo", "ven alo"},      // a blank ends the search
        {"", "me", "lo", "melo"},
        {"x", "me", "lo", "xmelo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(CSpanishInflector::AttachWithAccent(c.word, c.indirect, c.direct)), c.result)
            << c.word;
    }
}

// Verb groups over the installed Spanish table.
class SpanishVerbTest : public ::testing::Test {
  protected:
    // The inflector receives the address of physical_, so physical_ must stay declared first:
    // members are built in declaration order and destroyed in reverse.
    SpanishVerbTest() : physical_(VANTREL_TEST_DATA_DIR), inflector_(nullptr, &physical_, 1001) {}

    CPhysical physical_;
    CSpanishInflector inflector_;
};

// kHe, kI and kYou serve as subjects, the other three as object pronouns. kIt and kToHim set no
// person and come out as third person singular, "lo" and "le"; the latter turns into "se" beside
// "lo".
const Values kHe = {{Person, ThirdPerson}};
const Values kI = {{Person, FirstPerson}};
const Values kYou = {{Person, SecondPerson}};
const Values kIt = {{Case, CASE_Accusative}};
const Values kToHim = {{Case, CASE_Dative}};
const Values kToMe = {{Person, FirstPerson}, {Case, CASE_Dative}};

TEST_F(SpanishVerbTest, VerbGroups) {
    // After the name, lemma and morphology code a row holds the verb's attributes, then those of
    // the subject, direct object and indirect object, then the expected Aux and TargetWord. A
    // group of one word leaves Aux empty. The conditional of deber is written as two literals
    // because the letter a after \xED would be read as part of the hex escape. The last row fixes
    // the nesting order: modal, "de", perfect, passive, progressive, with the clitics on the
    // gerund and "no" in front.
    const VerbCase cases[] = {
        {"present", "hablar", 1, {}, kHe, {}, {}, "", "habla"},
        {"will: future",
         "hablar",
         1,
         {{Modal, Modal_Will}, {Tense, TNS_Present}},
         {},
         {},
         {},
         "",
         "hablar\xE1"},
        {"used to: imperfect", "hablar", 1, {{Modal, Modal_UsedTo}}, {}, {}, {}, "", "hablaba"},
        {"do adds nothing", "hablar", 1, {{Modal, Modal_Do}}, {}, {}, {}, "", "habla"},
        {"perfect", "hablar", 1, {{Perfect, True}}, kI, {}, {}, "he", "hablado"},
        {"must have",
         "hablar",
         1,
         {{Modal, Modal_Must}, {Perfect, True}},
         {},
         {},
         {},
         "debe",
         "de haber hablado"},
        {"should have: conditional",
         "comer",
         2,
         {{Modal, Modal_Should}, {Perfect, True}},
         {},
         {},
         {},
         "deber\xED"
         "a",
         "haber comido"},
        {"can",
         "comer",
         2,
         {{Modal, Modal_Can}},
         {{Number, NUM_Plural}},
         {},
         {},
         "pueden",
         "comer"},
        {"can, clitic after the infinitive",
         "comer",
         2,
         {{Modal, Modal_Can}},
         {},
         kIt,
         {},
         "puede",
         "comerlo"},
        {"going to", "hablar", 1, {{Modal, Modal_GoingTo}}, {}, {}, {}, "va", "a hablar"},
        {"going to, clitic before ir",
         "hablar",
         1,
         {{Modal, Modal_GoingTo}},
         {},
         kIt,
         {},
         "lo",
         "va a hablar"},
        {"progressive",
         "hablar",
         1,
         {{Progressive, True}},
         {},
         kIt,
         {},
         "est\xE1",
         "habl\xE1ndolo"},
        {"gerund", "comer", 2, {{Tense, TNS_Gerund}}, {}, kIt, {}, "", "comi\xE9ndolo"},
        {"infinitive", "hablar", 1, {{Tense, TNS_Infinitive}}, {}, kIt, {}, "", "hablarlo"},
        {"true passive",
         "hablar",
         1,
         {{Voice, TruePassiveVoice}},
         {{Gender, GEN_Feminine}, {Number, NUM_Plural}},
         {},
         {},
         "son",
         "habladas"},
        {"passive se",
         "hablar",
         1,
         {{Voice, PassiveVoice}},
         {{Number, NUM_Plural}},
         {},
         {},
         "se",
         "hablan"},
        {"negative with clitic", "hablar", 1, {{Negative, True}}, {}, kIt, {}, "no", "lo habla"},
        {"se lo", "dar", 5, {}, {}, kIt, kToHim, "se lo", "da"},
        {"imperative", "comer", 2, {{Mood, MOOD_Imperative}}, kYou, kIt, {}, "", "c\xF3melo"},
        {"imperative, two clitics",
         "dar",
         5,
         {{Mood, MOOD_Imperative}},
         kYou,
         kIt,
         kToMe,
         "",
         "d\xE1melo"},
        {"imperative, polite",
         "buscar",
         7,
         {{Mood, MOOD_Imperative}},
         kHe,
         kIt,
         {},
         "",
         "b\xFAsquelo"},
        {"negative imperative",
         "hablar",
         1,
         {{Mood, MOOD_Imperative}, {Negative, True}},
         kYou,
         kIt,
         {},
         "no",
         "lo hables"},
        {"subjunctive", "hacer", 55, {{Mood, MOOD_Subjunctive}}, kI, {}, {}, "", "haga"},
        {"preterite", "hacer", 55, {{Tense, TNS_Preterite}}, {}, {}, {}, "", "hizo"},
        {"code 0 keeps its lemma", "zorp", 0, {{Tense, TNS_Preterite}}, {}, {}, {}, "", "zorp"},
        {"every flag at once",
         "hablar",
         1,
         {{Voice, TruePassiveVoice},
          {Progressive, True},
          {Perfect, True},
          {Negative, True},
          {Modal, Modal_Must},
          {Mood, MOOD_Indicative}},
         {},
         kIt,
         kToHim,
         "no",
         "debe de haber sido estado habl\xE1ndoselo"},
    };
    // Has to be alive before the first case runs, or messages from early cases would escape the
    // check after the loop.
    const testing::MorphFixture fixture;  // catches the trace
    for (const VerbCase& c : cases) {
        const testing::VerbResult r = testing::InflectVerbCase(inflector_, c);
        EXPECT_EQ(r.aux, c.aux) << c.name;
        EXPECT_EQ(r.target, c.target) << c.name;
        EXPECT_TRUE(r.done) << c.name;
    }
    // Even the row with code 0, which keeps its lemma, must pass without a message.
    EXPECT_TRUE(testing::MorphFixture::Messages().empty());
}

TEST_F(SpanishVerbTest, ParticipleAgreesWithItsNode) {
    auto* rootRep = new testing::CFakeRootNodeRep;
    const ::CTreeNode root(rootRep);
    // The root's one item is feminine plural, while the verb itself carries no gender or number,
    // so the ending of "habladas" can come from this item alone.
    rootRep->items.push_back(
        ::CTreeNode(testing::NodeWith({{Gender, GEN_Feminine}, {Number, NUM_Plural}})));
    auto* verb = new testing::CFakeWordNodeRep;
    verb->info = testing::MakeWordInfo("hablar", 3, 1);
    verb->info.RefAttrValues().SetValue(Tense, CVarDyn::ConstructInt(TNS_PastParticiple));
    // References count from 1: the value 1 names the root's first item.
    verb->info.RefAttrValues().SetValue(AgreeWith, CVarDyn::ConstructInt(1));
    const ::CTreeNode node(verb);
    inflector_.InflectVerb(node, root, nullptr, nullptr);
    EXPECT_EQ(testing::AttrText(*verb, TargetWord), "habladas");
}

TEST_F(SpanishVerbTest, ReflexiveVerbsTakeTheSubjectsPronoun) {
    const VerbCase attribute = {"", "lavarse", 6, {}, kI, {}, {}, "me", "lavo"};
    // Here the reflexive mark comes from the bit argument, with no attribute on the node. The
    // pronoun follows the subject's person, so the first person gives "me", and the "se" of the
    // headword does not show in "lavo".
    testing::VerbResult r = testing::InflectVerbCase(inflector_, attribute, {}, "0", 1u << 7);
    EXPECT_EQ(r.aux, "me");
    EXPECT_EQ(r.target, "lavo");
    EXPECT_EQ(r.subjectCase, CASE_Reflexive);
    // The node's VerbReflexive does the same.
    const VerbCase flagged = {"", "lavarse", 6,  {}, {{Person, FirstPerson}, {Number, NUM_Plural}},
                              {}, {},        "", ""};
    // The bit argument is 0 this time, so the node attribute alone has to bring out "nos". The
    // empty expected texts in `flagged` are not used; the checks below state the results.
    r = testing::InflectVerbCase(inflector_, flagged, {}, "0", 0, {{VerbReflexive, True}});
    EXPECT_EQ(r.aux, "nos");
    EXPECT_EQ(r.target, "lavamos");
    EXPECT_EQ(r.subjectCase, CASE_Reflexive);
    // With neither mark, the ending of "lavarse" is not enough to make the verb reflexive: no
    // pronoun appears and the subject gets no case.
    r = testing::InflectVerbCase(inflector_, flagged);
    EXPECT_EQ(r.aux, "");
    EXPECT_EQ(r.target, "lavamos");
    EXPECT_EQ(r.subjectCase, 0);
}

TEST_F(SpanishVerbTest, LeadingWordsEmptyHandlesAndUnknownReferences) {
    const VerbCase present = {"", "hablar", 1, {}, {}, {}, {}, "", ""};
    // The leading word lands in TargetWord before the verb and does not become Aux. The text "0"
    // stands for no leading word.
    EXPECT_EQ(testing::InflectVerbCase(inflector_, present, {}, "muy").target, "muy habla");
    EXPECT_EQ(testing::InflectVerbCase(inflector_, present, {}, "0").target, "habla");

    // References past the root's items: the verb is its own subject, the
    // pronouns are empty.
    auto* verb = new testing::CFakeWordNodeRep;
    verb->info = testing::MakeWordInfo("hablar", 3, 1);
    // The root below has no items, so 9 is out of range for all four references. The group falls
    // back to the third person singular, "habla", with no clitic and an empty Aux.
    for (int32_t attr : {VerbSubject, DOPron, IDOPron, AgreeWith}) {
        verb->info.RefAttrValues().SetValue(attr, CVarDyn::ConstructInt(9));
    }
    const ::CTreeNode node(verb);
    inflector_.InflectVerb(node, ::CTreeNode(new testing::CFakeRootNodeRep), nullptr, nullptr);
    EXPECT_EQ(testing::AttrText(*verb, TargetWord), "habla");
    EXPECT_EQ(testing::AttrText(*verb, Aux), "");

    // Nouns, nodes without word information and empty handles are left alone.
    auto* noun = new testing::CFakeWordNodeRep;
    noun->info = testing::MakeWordInfo("casa", 1, 1);
    const ::CTreeNode nounNode(noun);
    inflector_.InflectVerb(nounNode, ::CTreeNode(), nullptr, nullptr);
    // An empty attribute list proves more than a missing TargetWord: not even MorphologyDone may
    // be set on a node that is not a verb.
    EXPECT_TRUE(noun->attrs.empty());
    auto* bare = new testing::CFakeWordNodeRep;
    const ::CTreeNode bareNode(bare);
    inflector_.InflectVerb(bareNode, ::CTreeNode(), nullptr, nullptr);
    EXPECT_TRUE(bare->attrs.empty());
    // There is nothing to compare here; the call just has to return.
    inflector_.InflectVerb(::CTreeNode(), ::CTreeNode(), nullptr, nullptr);
}

}  // namespace
}  // namespace MTBase
