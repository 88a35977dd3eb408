/*
 * Runs small definition files through the reader and checks the answers. A fixture helper writes
 * the text to a file in a scratch directory and constructs a definition from it, so reading is
 * finished before the first query. One definition, tagged for English and French, serves the table
 * and form tests; the others use short texts that stop with an error or lack END.
 */
#include "mt/engine/rules/symbols/inflection_def.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/core/attr_ref.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/units/testing/unit_fixtures.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

// The two parts of speech match the positions of the names Noun and Verb in the list the reader
// searches.
constexpr uint8_t kNoun = 1;
constexpr uint8_t kVerb = 3;
constexpr int32_t kSpanish = 1001;

// Verb: one inflection per interface language with two forms, then one
// without forms; noun: one inflection with one form.
constexpr const char* kDefinition =
    "// inflections\r\n"
    "LANGUAGE Spanish\r\n"
    "  pofs Verb  \r\n"
    "INFLECTION Tiempo [FREN]\r\n"
    "[ENGL]INFLECTION Tense\r\n"
    "FORM Present\r\n"
    "ATTR Tense , TNS_Present\r\n"
    "Attr Number,NUM_Singular\r\n"
    "\r\n"
    "FORM [FREN]Passe[FREN]\r\n"
    "INFLECTION Empty\r\n"
    "POFS Noun\r\n"
    "INFLECTION Number\r\n"
    "FORM Plural\r\n"
    "ATTR Number, NUM_Plural\r\n"
    "END\r\n"
    "anything after the end\r\n";

class InflectionDefTest : public ::testing::Test {
  protected:
    // Has to come before a read, since the definition is opened by its bare name and must be found
    // in the scratch directory.
    void SetUp() override { ASSERT_TRUE(MTFileInitDirectories(CStrDyn(dir_.Path().c_str()))); }

    CInflectionDef Read(const std::string& text, uint32_t interfaceLanguage = 9) {
        dir_.Write("spanish.idf", text);
        return CInflectionDef(kSpanish, interfaceLanguage, CStrDyn("spanish.idf"));
    }

    testing::ScratchDir dir_;
};

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST_F(InflectionDefTest, TablesAndTaggedLines) {
    const struct {
        uint32_t interfaceLanguage;
        const char* tense;
        int32_t forms;
        const char* secondForm;
    } cases[] = {{12, "Tiempo", 2, "Passe"}, {9, "Tense", 1, ""}, {99, "Tense", 1, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interfaceLanguage);
        // For 12 the FREN lines stay and the ENGL one goes, giving Tiempo with two forms. For 9 it
        // is the reverse, leaving Tense with one form, and 99 has no code of its own and falls
        // back to ENGL.
        const CInflectionDef def = Read(kDefinition, c.interfaceLanguage);
        ASSERT_EQ(def.GetStatus(), 0);
        EXPECT_EQ(def.CountInflections(kVerb), 2);
        EXPECT_EQ(Str(def.GetAttributeName(kVerb, 0)), c.tense);
        EXPECT_EQ(Str(def.GetAttributeName(kVerb, 1)), "Empty");
        EXPECT_EQ(Str(def.GetAttributeName(kVerb, 2)), "");
        EXPECT_EQ(def.CountValues(kVerb, 0), c.forms);
        EXPECT_EQ(Str(def.GetValueName(kVerb, 0, 0)), "Present");
        EXPECT_EQ(Str(def.GetValueName(kVerb, 0, 1)), c.secondForm);
        EXPECT_EQ(def.CountValues(kVerb, 1), 0);
        EXPECT_EQ(def.CountInflections(kNoun), 1);
        EXPECT_EQ(Str(def.GetValueName(kNoun, 0, 0)), "Plural");
    }
}

TEST_F(InflectionDefTest, ApplyFormSetsTheFormsValuesOnly) {
    const CInflectionDef def = Read(kDefinition);
    CTranslationSlot slot = testing::Slot({testing::Pair("ir", kVerb)});
    const CAttrRef ref;
    // No ATTR line names attribute 40, so only the emptying of 0 to 80 can remove this value.
    slot.SetAttrValue(ref, 40, CVarDyn::ConstructStr(CStrDyn("left over")));
    def.ApplyForm(slot, kVerb, 0, 0);
    EXPECT_EQ(slot.GetAttrValue(ref, RuleAttr::Tense).ToInt(), 1000);
    EXPECT_EQ(slot.GetAttrValue(ref, RuleAttr::Number).ToInt(), RuleValue::NUM_Singular);
    EXPECT_EQ(slot.GetAttrValue(ref, 40).type, kVarDynEmpty);
    // With the FREN line dropped under language 9, no row matches form 1; the emptying must happen
    // all the same.
    def.ApplyForm(slot, kVerb, 0, 1);  // a form without attribute rows
    EXPECT_EQ(slot.GetAttrValue(ref, RuleAttr::Tense).type, kVarDynEmpty);
    EXPECT_EQ(slot.GetAttrValue(ref, RuleAttr::Number).type, kVarDynEmpty);
}

TEST_F(InflectionDefTest, MalformedFilesStopWith3001) {
    // The entries cover keywords out of order, an unknown part of speech, a missing comma, names
    // that are not attributes and an unknown keyword. The last fails on letter case, as the name,
    // unlike the keyword, must match exactly.
    const char* cases[] = {
        "FORM Present\r\nEND\r\n",
        "INFLECTION Tense\r\n",
        "POFS Nothing\r\n",
        "POFS Verb\r\nFORM Present\r\n",
        "POFS Verb\r\nINFLECTION Tense\r\nATTR Tense, TNS_Present\r\n",
        "POFS Verb\r\nINFLECTION Tense\r\nFORM F\r\nATTR Tense TNS_Present\r\n",
        "POFS Verb\r\nINFLECTION Tense\r\nFORM F\r\nATTR NounPhrase, TNS_Present\r\n",
        "POFS Verb\r\nINFLECTION Tense\r\nFORM F\r\nATTR Unheard, TNS_Present\r\n",
        "POFS Verb\r\nINFLECTION Tense\r\nFORM F\r\nVALUE x\r\n",
        "POFS verb\r\n",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const CInflectionDef def = Read(text);
        EXPECT_EQ(def.GetStatus(), kInflectionDefMalformed);
        EXPECT_EQ(def.CountInflections(kVerb), 0);
    }
    EXPECT_EQ(CInflectionDef(kSpanish, 9, CStrDyn("absent.idf")).GetStatus(),
              kInflectionDefMalformed);
    // No POFS is needed: END is accepted in the starting state.
    EXPECT_EQ(Read("// only a comment\r\nEND\r\n").GetStatus(), 0);
}

TEST_F(InflectionDefTest, FileWithoutEndKeepsOnlyTheAttributeRows) {
    // The text also ends without a line break, so the ATTR line must be handled although the end
    // of the file is already reached.
    const CInflectionDef def =
        Read("POFS Verb\r\nINFLECTION Tense\r\nFORM F\r\nATTR Tense, TNS_Present");
    ASSERT_EQ(def.GetStatus(), 0);
    EXPECT_EQ(def.CountInflections(kVerb), 0);
    EXPECT_EQ(def.CountValues(kVerb, 0), 0);
    CTranslationSlot slot = testing::Slot({testing::Pair("ir", kVerb)});
    // Works with no form row stored, because attribute rows are matched by number: inflection 0,
    // form 0.
    def.ApplyForm(slot, kVerb, 0, 0);
    EXPECT_EQ(slot.GetAttrValue(CAttrRef(), RuleAttr::Tense).ToInt(), 1000);
}

}  // namespace
}  // namespace MTBase
