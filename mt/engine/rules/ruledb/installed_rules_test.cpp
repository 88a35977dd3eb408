// The sample installation's rules databases and menu texts, as the build
// writes them into the engine folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/rules/image/procedure_image.h"
#include "mt/engine/rules/ruledb/create_rules_database.h"
#include "mt/engine/rules/ruledb/rule_db.h"
#include "mt/engine/rules/testing/rule_db_texts.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/menu_text_file.h"

namespace MTBase {
namespace {

using testing::Text;

// Looks up menu texts by entry number. The directories are set first because Open is given only
// the file name.
TEST(InstalledRulesTest, MenuTextsNameThePartsOfSpeech) {
    ASSERT_TRUE(MTFileInitDirectories(VANTREL_TEST_DATA_DIR));
    CMenuTextFile menu;
    ASSERT_TRUE(menu.Open(kMenuTextFileName));
    // Entries 170 and 171 both expect "Noun": different entry numbers may carry the same text.
    const struct {
        uint32_t entry;
        const char* text;
    } cases[] = {{170, "Noun"}, {171, "Noun"}, {179, "Adjective"}, {212, "Quantifier"}};
    for (const auto& c : cases) {
        CStrDyn text;
        EXPECT_TRUE(menu.GetText(c.entry, 9, text)) << c.entry;
        EXPECT_EQ(Text(text), c.text);
    }
    // For entry 390 only presence matters: any text that is not empty passes.
    CStrDyn first;
    EXPECT_TRUE(menu.GetText(390, 9, first));
    EXPECT_NE(first.GetLength(), 0u);
}

// Checks three rule sets twice over, first through their database records and then through the
// stored images, so the two must agree on the kind.
TEST(InstalledRulesTest, EnglishSpanishRulesAreCompiledAsDeclared) {
    // The empty name has no effect; the two languages and the folder select the database. The
    // caller owns the result, hence the unique_ptr.
    std::unique_ptr<CRuleDB> db(CreateRulesDatabase("", LanguageLetterToCode('E'),
                                                    LanguageLetterToCode('S'),
                                                    CStrDyn(VANTREL_TEST_DATA_DIR "/")));
    ASSERT_NE(db, nullptr);
    // This also holds for a database without rule sets, so the loop below is what proves that the
    // three named ones are present and compiled.
    EXPECT_TRUE(db->IsFullyCompiled());
    const struct {
        const char* name;
        const char* group;
        int kind;
    } cases[] = {{"main", "Main", 10},
                 {"AdjectiveAfterNoun", "NounPhrases", 12},
                 {"InflectWords", "Words", 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(Text(db->GetRuleSetGroup(c.name)), c.group) << c.name;
        EXPECT_EQ(db->GetRuleSetKind(c.name), c.kind) << c.name;
        EXPECT_EQ(db->GetBinaryMode(c.name), 102) << c.name;  // optimised
        CProcedureImageRef image(new (std::nothrow) CProcedureImage());
        image->Deserialize(db->GetRuleSetBinary(c.name));
        EXPECT_TRUE(image->IsRunnable()) << c.name;
        // The kind read back from the image must equal the record's, for example 10 for "main" in
        // both places.
        EXPECT_EQ(image->GetTraversalKind(), c.kind) << c.name;
    }
    // Searches for the pattern as a substring, so edits elsewhere in the rule set's source do not
    // fail the test, but any change in the pattern's spacing does.
    EXPECT_NE(Text(db->GetRuleSetSource("AdjectiveAfterNoun"))
                  .find("<!IsAttr Noun && !IsAttr Adjective> <IsAttr Adjective> <IsAttr Adjective> <IsAttr Noun>"),
              std::string::npos);
    // No rule set is keyed on a word.
    EXPECT_EQ(db->GetFirstKey().GetLength(), 0u);
}

}  // namespace
}  // namespace MTBase
