/*
 * Runs CPortugueseInflector on whole verb groups and compares the two texts it stores: aux, the
 * first word of a group of several, and target, the rest or the only word. A VerbCase lists name,
 * lemma, morphology code, verb attributes, subject, direct object, indirect object, then the
 * expected aux and target. The cases are tables run by one loop each, with accented letters
 * written as single-byte escapes, the form JoinEnclitic compares with. A last test reads the
 * debugger trace for a subject without gender.
 */
#include "mt/engine/morphology/inflection/portuguese_inflector.h"

#include <gtest/gtest.h>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/morphology/tables/physical.h"
#include "mt/engine/morphology/testing/inflection_kit.h"
#include "platform/debug_sink.h"

namespace MTBase {
namespace {

using testing::Text;
using testing::Values;
using testing::VerbCase;
using namespace RuleAttr;
using namespace RuleValue;

// Verb groups over the installed Portuguese table.
class PortugueseVerbTest : public ::testing::Test {
  protected:
    PortugueseVerbTest()
        : physical_(VANTREL_TEST_DATA_DIR), inflector_(nullptr, &physical_, 1005) {}

    // Declared before inflector_, which is given its address: members are built in this order and
    // destroyed in reverse, so the table is there for as long as the inflector is.
    CPhysical physical_;
    CPortugueseInflector inflector_;
};

// An attribute left out reads as 0. BeginVerbChain takes a person other than first or second as
// third and a number other than plural as singular, so kShe is third person singular from its
// gender alone.
const Values kHe = {{Person, ThirdPerson}, {Gender, GEN_Masculine}};
const Values kShe = {{Gender, GEN_Feminine}};
// No gender is given, and PronounEntry then picks the masculine entry, so the direct object is o;
// kHer gives a.
const Values kIt = {{Case, CASE_Accusative}};
const Values kHer = {{Case, CASE_Accusative}, {Gender, GEN_Feminine}};
const Values kToHim = {{Case, CASE_Dative}};
const Values kThem = {{Case, CASE_Accusative}, {Gender, GEN_Feminine}, {Number, NUM_Plural}};
const Values kMe = {{Case, CASE_Accusative}, {Person, FirstPerson}};
// The key 5 is the root value InflectVerb reads for the form of address, not an attribute of a
// node.
const Values kFormal = {{5, SX_Formal}};
// This subject and the two below have no gender, so InflectVerb writes a trace for them and goes
// on; the clitic cases compare only the texts.
const Values kYou = {{Person, SecondPerson}};
const Values kThey = {{Person, ThirdPerson}, {Number, NUM_Plural}};
const Values kWe = {{Person, FirstPerson}, {Number, NUM_Plural}};
const Values kUs = {{Case, CASE_Accusative}, {Person, FirstPerson}, {Number, NUM_Plural}};

// The last case shows how a group grows: falar, then ser falado, estar sendo falado, ter estado
// sendo falado, dever in front, lho before the finite verb and não first. Should with the perfect
// asks for form 6, which the subjunctive turns into devesse. The perfect takes ter and not haver
// although the root is formal, because the form is still 1 when it is added.
TEST_F(PortugueseVerbTest, VerbGroups) {
    const struct {
        VerbCase verb;
        // Matters for the perfect alone: a formal address gives haver unless the form is 1, so
        // kFormal in the present keeps tem while the imperfect gives havia.
        Values root;
    } cases[] = {
        {{"present", "falar", 1, {}, kHe, {}, {}, "", "fala"}, {}},
        {{"formal perfect present: ter",
          "falar",
          1,
          {{Perfect, True}},
          kHe,
          {},
          {},
          "tem",
          "falado"},
         kFormal},
        {{"formal perfect imperfect: haver",
          "falar",
          1,
          {{Perfect, True}, {Tense, TNS_Imperfect}},
          kHe,
          {},
          {},
          "havia",
          "falado"},
         {{5, SX_FormalFemininePlural}}},
        {{"perfect imperfect: ter",
          "falar",
          1,
          {{Perfect, True}, {Tense, TNS_Imperfect}},
          kHe,
          {},
          {},
          "tinha",
          "falado"},
         {}},
        {{"progressive", "falar", 1, {{Progressive, True}}, kHe, {}, {}, "est\xE1", "falando"}, {}},
        {{"progressive passive",
          "falar",
          1,
          {{Progressive, True}, {Voice, TruePassiveVoice}},
          kShe,
          {},
          {},
          "est\xE1",
          "sendo falada"},
         {}},
        {{"true passive",
          "falar",
          1,
          {{Voice, TruePassiveVoice}},
          {{Gender, GEN_Masculine}, {Number, NUM_Plural}},
          {},
          {},
          "s\xE3o",
          "falados"},
         {}},
        {{"must: ter que", "falar", 1, {{Modal, Modal_Must}}, kHe, {}, {}, "tem", "que falar"}, {}},
        {{"must have: dever",
          "falar",
          1,
          {{Modal, Modal_Must}, {Perfect, True}},
          kHe,
          {},
          {},
          "deve",
          "ter falado"},
         {}},
        {{"must in the passive: dever",
          "falar",
          1,
          {{Modal, Modal_Must}, {Voice, PassiveVoice}},
          kHe,
          {},
          {},
          "se",
          "deve falar"},
         {}},
        {{"should have: conditional",
          "falar",
          1,
          {{Modal, Modal_Should}, {Perfect, True}},
          kHe,
          {},
          {},
          "deveria",
          "ter falado"},
         {}},
        {{"can",
          "falar",
          1,
          {{Modal, Modal_Can}},
          {{Person, FirstPerson}},
          {},
          {},
          "posso",
          "falar"},
         {}},
        {{"do adds nothing", "falar", 1, {{Modal, Modal_Do}}, kHe, {}, {}, "", "fala"}, {}},
        {{"going to", "falar", 1, {{Modal, Modal_GoingTo}}, kHe, {}, {}, "vai", "falar"}, {}},
        {{"future subjunctive, indicative",
          "fazer",
          33,
          {{Tense, TNS_FutureSubj}, {Mood, MOOD_Indicative}},
          kHe,
          {},
          {},
          "",
          "fizer"},
         {}},
        {{"future subjunctive, subjunctive",
          "fazer",
          33,
          {{Tense, TNS_FutureSubj}, {Mood, MOOD_Subjunctive}},
          kHe,
          {},
          {},
          "",
          "fizesse"},
         {}},
        {{"pluperfect", "fazer", 33, {{Tense, TNS_Pluperfect}}, kHe, {}, {}, "", "fizera"}, {}},
        {{"personal infinitive",
          "falar",
          1,
          {{Tense, TNS_PersInfinitive}},
          {{Number, NUM_Plural}, {Gender, GEN_Masculine}},
          {},
          {},
          "",
          "falarem"},
         {}},
        {{"second participle",
          "aceitar",
          3,
          {{Tense, TNS_PastParticiple}},
          kHe,
          {},
          {},
          "",
          "aceito"},
         {}},
        {{"second participle, feminine",
          "aceitar",
          3,
          {{Tense, TNS_PastParticiple}},
          kShe,
          {},
          {},
          "",
          "aceita"},
         {}},
        {{"no second participle",
          "falar",
          1,
          {{Tense, TNS_PastParticiple}},
          kHe,
          {},
          {},
          "",
          "falado"},
         {}},
        {{"negative", "falar", 1, {{Negative, True}}, kHe, {}, {}, "n\xE3o", "fala"}, {}},
        {{"code 0 keeps its lemma", "zorp", 0, {{Tense, TNS_Pluperfect}}, kHe, {}, {}, "", "zorp"},
         {}},
        {{"every flag at once",
          "falar",
          1,
          {{Voice, TruePassiveVoice},
           {Progressive, True},
           {Perfect, True},
           {Negative, True},
           {Modal, Modal_Should},
           {Mood, MOOD_Subjunctive}},
          kHe,
          kIt,
          kToHim,
          "n\xE3o",
          "lho devesse ter estado sendo falado"},
         kFormal},
    };
    // Two cases rest on a fallback: zorp has code 0, for which BuildFiniteForm gives the lemma
    // back, and falar has no form in row 13, so its participle stays in row 1 while aceitar gives
    // aceito.
    for (const auto& c : cases) {
        const testing::VerbResult r = testing::InflectVerbCase(inflector_, c.verb, c.root);
        // EXPECT lets the loop run on after a mismatch, and the case name tells which row failed.
        EXPECT_EQ(r.aux, c.verb.aux) << c.verb.name;
        EXPECT_EQ(r.target, c.verb.target) << c.verb.name;
        EXPECT_TRUE(r.done) << c.verb.name;
    }
}

// Object clitics follow the finite verb, go before it after negation,
// follow an infinitive that ends the group and stand inside the future and
// the conditional; the verb's ending changes before o, a, os and as.
TEST_F(PortugueseVerbTest, ObjectClitics) {
    // The future falará splits into the stem falar and the ending á; the stem loses its r before o
    // and becomes falá, giving falá-lo-á. The preterite fez loses its z and its e takes the
    // circumflex, while falas loses only its s. With a modal the infinitive at the end is tried
    // before negation, hence não pode falar-me with the pronoun last.
    const VerbCase cases[] = {
        {"after the verb", "falar", 1, {}, kHe, kIt, {}, "", "fala-o"},
        {"after a vowel", "falar", 1, {}, kHe, kMe, {}, "", "fala-me"},
        {"nasal ending", "falar", 1, {}, kThey, kIt, {}, "", "falam-no"},
        {"final s goes", "falar", 1, {}, kYou, kHer, {}, "", "fala-la"},
        {"final z goes, stress kept",
         "fazer",
         33,
         {{Tense, TNS_Preterite}},
         kHe,
         kIt,
         {},
         "",
         "f\xEA-lo"},
        {"-mos before nos", "falar", 1, {}, kWe, kUs, {}, "", "falamo-nos"},
        {"lhe and o merge", "falar", 1, {}, kHe, kIt, kToHim, "", "fala-lho"},
        {"future", "falar", 1, {{Tense, TNS_Future}}, kHe, kIt, {}, "", "fal\xE1-lo-\xE1"},
        {"conditional",
         "falar",
         1,
         {{Tense, TNS_Conditional}},
         kWe,
         kMe,
         {},
         "",
         "falar-me-\xED" "amos"},
        {"negation draws it before", "falar", 1, {{Negative, True}}, kHe, kIt, {}, "n\xE3o", "o fala"},
        {"a negative subject draws it before",
         "falar",
         1,
         {},
         {{Negative, True}},
         kIt,
         {},
         "",
         "o fala"},
        {"negated future",
         "falar",
         1,
         {{Tense, TNS_Future}, {Negative, True}},
         kHe,
         kIt,
         {},
         "n\xE3o",
         "o falar\xE1"},
        {"perfect: after the auxiliary", "falar", 1, {{Perfect, True}}, kHe, kIt, {}, "tem-no",
         "falado"},
        {"after an infinitive", "falar", 1, {{Modal, Modal_Can}}, kHe, kIt, {}, "pode", "fal\xE1-lo"},
        {"after an infinitive in -er",
         "dever",
         2,
         {{Modal, Modal_Can}},
         kHe,
         kThem,
         {},
         "pode",
         "dev\xEA-las"},
        {"negated, after an infinitive",
         "falar",
         1,
         {{Modal, Modal_Can}, {Negative, True}},
         kHe,
         kMe,
         {},
         "n\xE3o",
         "pode falar-me"},
    };
    for (const VerbCase& c : cases) {
        const testing::VerbResult r = testing::InflectVerbCase(inflector_, c);
        EXPECT_EQ(r.aux, c.aux) << c.name;
        EXPECT_EQ(r.target, c.target) << c.name;
    }
}

TEST_F(PortugueseVerbTest, SubjectWithoutGenderIsTracedAndReadAsMasculine) {
    // Must be in place before the inflection, whose trace it collects.
    const platform::DebugSinkCapture capture;
    const VerbCase passive = {
        "", "falar", 1, {{Voice, TruePassiveVoice}}, {{Person, ThirdPerson}}, {}, {}, "", ""};
    const testing::VerbResult r = testing::InflectVerbCase(inflector_, passive);
    EXPECT_EQ(r.aux, "\xE9");
    EXPECT_EQ(r.target, "falado");
    // The trace call ends in a bare line feed; the captured text has a carriage return before it.
    EXPECT_EQ(capture.Text(), "bad! gender = 0\r\n");

    const VerbCase feminine = {"", "falar", 1, {{Voice, TruePassiveVoice}}, kShe, {}, {}, "", ""};
    EXPECT_EQ(testing::InflectVerbCase(inflector_, feminine).target, "falada");
    // The captured text adds up over the test, so finding it unchanged shows that kShe wrote no
    // trace.
    EXPECT_EQ(capture.Text(), "bad! gender = 0\r\n");
}

}  // namespace
}  // namespace MTBase
