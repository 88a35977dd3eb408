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

    CPhysical physical_;
    CPortugueseInflector inflector_;
};

const Values kHe = {{Person, ThirdPerson}, {Gender, GEN_Masculine}};
const Values kShe = {{Gender, GEN_Feminine}};
const Values kIt = {{Case, CASE_Accusative}};
const Values kHer = {{Case, CASE_Accusative}, {Gender, GEN_Feminine}};
const Values kToHim = {{Case, CASE_Dative}};
const Values kThem = {{Case, CASE_Accusative}, {Gender, GEN_Feminine}, {Number, NUM_Plural}};
const Values kMe = {{Case, CASE_Accusative}, {Person, FirstPerson}};
const Values kFormal = {{5, SX_Formal}};

TEST_F(PortugueseVerbTest, VerbGroups) {
    const struct {
        VerbCase verb;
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
        {{"se o", "falar", 1, {}, kHe, kIt, kToHim, "", "se o fala"}, {}},
        {{"a", "falar", 1, {}, kHe, kHer, {}, "", "a fala"}, {}},
        {{"o, a, os, as after an infinitive",
          "falar",
          1,
          {{Modal, Modal_Can}},
          kHe,
          kIt,
          {},
          "pode",
          "fal\xE1-lo"},
         {}},
        {{"feminine plural after an infinitive in -er",
          "dever",
          2,
          {{Modal, Modal_Can}},
          kHe,
          kThem,
          {},
          "pode",
          "dev\xEA-las"},
         {}},
        {{"other clitics before the last word",
          "falar",
          1,
          {{Modal, Modal_Can}},
          kHe,
          kMe,
          {},
          "pode",
          "me falar"},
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
          "se o devesse ter estado sendo falado"},
         kFormal},
    };
    for (const auto& c : cases) {
        const testing::VerbResult r = testing::InflectVerbCase(inflector_, c.verb, c.root);
        EXPECT_EQ(r.aux, c.verb.aux) << c.verb.name;
        EXPECT_EQ(r.target, c.verb.target) << c.verb.name;
        EXPECT_TRUE(r.done) << c.verb.name;
    }
}

TEST_F(PortugueseVerbTest, SubjectWithoutGenderIsTracedAndReadAsMasculine) {
    const platform::DebugSinkCapture capture;
    const VerbCase passive = {
        "", "falar", 1, {{Voice, TruePassiveVoice}}, {{Person, ThirdPerson}}, {}, {}, "", ""};
    const testing::VerbResult r = testing::InflectVerbCase(inflector_, passive);
    EXPECT_EQ(r.aux, "\xE9");
    EXPECT_EQ(r.target, "falado");
    EXPECT_EQ(capture.Text(), "bad! gender = 0\r\n");

    const VerbCase feminine = {"", "falar", 1, {{Voice, TruePassiveVoice}}, kShe, {}, {}, "", ""};
    EXPECT_EQ(testing::InflectVerbCase(inflector_, feminine).target, "falada");
    EXPECT_EQ(capture.Text(), "bad! gender = 0\r\n");
}

}  // namespace
}  // namespace MTBase
