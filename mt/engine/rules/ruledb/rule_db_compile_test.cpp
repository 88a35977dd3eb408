// Compiling rule sets in a rules database: stored binaries and their
// modes, keyed-rule registration, compile errors, and the list's
// forwarding.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/rules/compiler/front/compile_rule_source.h"
#include "mt/engine/rules/image/procedure_image.h"
#include "mt/engine/rules/ruledb/rule_db_imp.h"
#include "mt/engine/rules/ruledb/rule_db_list.h"
#include "mt/engine/rules/testing/rule_db_texts.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

using testing::Bytes;
using testing::Text;

constexpr const char* kBroken = "Stage = 3;\nthis is not a rule\n";

std::string Keyed(CRuleDB& db, const char* key) {
    std::string s;
    const CArrayDyn<CStrFlag> list = db.GetKeyedRules(key);
    for (uint32_t i = 0; i < list.GetSize(); ++i)
        s += Text(list.GetAt(i).text) + ":" + std::to_string(list.GetAt(i).flag) + " ";
    return s;
}

// A call procedure declaring `stage` and `keys`.
std::string Declaring(int stage, const char* keys) {
    return "Stage = " + std::to_string(stage) + ";\nKeys = \"" + keys + "\";\n";
}

class RuleDBCompileTest : public ::testing::Test {
  protected:
    RuleDBCompileTest() { SetRuleListingFolder(CStrDyn(dir_.Path().c_str())); }
    ~RuleDBCompileTest() override { SetRuleListingFolder(""); }

    CRuleDBImp* Make(const char* name) {
        auto* db = new CRuleDBImp(name, LanguageLetterToCode('E'), LanguageLetterToCode('S'),
                                  CStrDyn((dir_.Path() + "/").c_str()));
        EXPECT_EQ(db->AddGroup("G", "rules"), 0);
        return db;
    }
    // The stored image of a rule set.
    static CProcedureImageRef Image(CRuleDB& db, const char* name) {
        CProcedureImageRef image(new (std::nothrow) CProcedureImage());
        image->Deserialize(db.GetRuleSetBinary(name));
        return image;
    }

    testing::ScratchDir dir_;
};

TEST_F(RuleDBCompileTest, KeyedRulesFollowTheDeclaration) {
    std::unique_ptr<CRuleDBImp> db(Make("ESGEN"));
    ASSERT_EQ(db->AddKeyedRule("older", "a", 1), 0);
    ASSERT_EQ(db->AddRuleSet("G", "r", Declaring(3, "a, b").c_str(), 10), 0);
    EXPECT_EQ(db->CompileRuleSet("r", false), 0);
    EXPECT_EQ(Text(db->GetCompileMessage()), "");
    EXPECT_EQ(db->GetBinaryMode("r"), 101);
    EXPECT_EQ(Keyed(*db, "a"), "older:1 r:3 ");
    EXPECT_EQ(Keyed(*db, "b"), "r:3 ");

    // A recompile with other keys moves the rule set.
    ASSERT_EQ(db->ReplaceRuleSetSource("r", Declaring(3, "c").c_str()), 0);
    EXPECT_EQ(db->CompileRuleSet("r", false), 0);
    EXPECT_EQ(Keyed(*db, "a"), "older:1 ");
    EXPECT_EQ(Keyed(*db, "b"), "");
    EXPECT_EQ(Keyed(*db, "c"), "r:3 ");

    // Stage 0, or no keys: nothing registered (and nothing removed).
    ASSERT_EQ(db->AddRuleSet("G", "s", Declaring(0, "d").c_str(), 10), 0);
    ASSERT_EQ(db->AddRuleSet("G", "t", "Stage = 2;\n", 10), 0);
    EXPECT_EQ(db->CompileRuleSet("s", false), 0);
    EXPECT_EQ(db->CompileRuleSet("t", false), 0);
    EXPECT_EQ(Keyed(*db, "d"), "");
    EXPECT_TRUE(db->IsFullyCompiled());

    // A key the table refuses (empty between commas, over 40 characters)
    // is skipped; the compile succeeds and the others are registered.
    const std::string longKey(41, 'k');
    ASSERT_EQ(db->AddRuleSet("G", "u", Declaring(4, ("e,," + longKey + ", f").c_str()).c_str(), 10),
              0);
    EXPECT_EQ(db->CompileRuleSet("u", false), 0);
    EXPECT_EQ(Keyed(*db, "e"), "u:4 ");
    EXPECT_EQ(Keyed(*db, "f"), "u:4 ");
}

TEST_F(RuleDBCompileTest, MarkerModesAndErrors) {
    std::unique_ptr<CRuleDBImp> db(Make("ESGEN"));
    ASSERT_EQ(db->AddRuleSet("G", "r", Declaring(0, "").c_str(), 10), 0);
    // The marker is not part of the stored name; with it the flag asks for
    // optimising, not for the listing files.
    EXPECT_EQ(db->CompileRuleSet("@?*%_r", true), 0);
    EXPECT_EQ(db->GetBinaryMode("r"), 102);
    EXPECT_EQ(db->GetBinaryMode("@?*%_r"), 100);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("rulelist.txt")));
    EXPECT_EQ(db->CompileRuleSet("r", true), 0);
    EXPECT_TRUE(std::filesystem::exists(dir_.File("rulelist.txt")));
    EXPECT_EQ(db->CompileRuleSet("r", false), 0);
    EXPECT_EQ(db->GetBinaryMode("r"), 101);

    // An error keeps the old binary and its mode, reports the compiler's
    // message and line, and leaves the status clear.
    const CBlockDyn before = db->GetRuleSetBinary("r");
    ASSERT_EQ(db->AddRuleSet("G", "bad", kBroken, 10), 0);
    ASSERT_TRUE(db->StoreRuleSetBinary("G", "bad", before, 10, 102));
    EXPECT_EQ(db->CompileRuleSet("bad", false), -1);
    EXPECT_NE(db->GetCompileMessage().GetLength(), 0u);
    EXPECT_EQ(db->GetCompileErrorLine(), 1);
    EXPECT_EQ(db->GetError(), 0);
    EXPECT_EQ(db->GetBinaryMode("bad"), 102);
    const CBlockDyn kept = db->GetRuleSetBinary("bad");
    EXPECT_EQ(std::string(kept.GetBytes(), kept.GetBytes() + kept.GetLength()),
              std::string(before.GetBytes(), before.GetBytes() + before.GetLength()));
    // A new source drops the binary.
    EXPECT_EQ(db->AddRuleSet("G", "bad", kBroken, 10), 0);
    EXPECT_EQ(db->GetBinaryMode("bad"), 100);

    EXPECT_EQ(db->CompileRuleSet("missing", false), kRuleDBNotFound);
    EXPECT_EQ(db->GetError(), 0);
}

TEST_F(RuleDBCompileTest, CompileRuleTextUsesTheRecordLastRead) {
    std::unique_ptr<CRuleDBImp> db(Make("ESGEN"));
    ASSERT_EQ(db->AddGroup("H", "more"), 0);
    ASSERT_EQ(db->AddRuleSet("G", "call", "", 10), 0);
    ASSERT_EQ(db->AddRuleSet("H", "fixed", "", 17), 0);
    const struct {
        const char* read;
        int kind;
        const char* name;
    } cases[] = {{"call", 10, "XXXYYYZZZ"}, {"fixed", 17, "qqq"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Text(db->GetRuleSetSource(c.read)), "");
        EXPECT_EQ(db->CompileRuleText("text", "Stage = 5;\nKeys = \"x\";\n", false), 0);
        CProcedureImageRef image = Image(*db, "text");
        EXPECT_EQ(image->GetTraversalKind(), c.kind) << c.read;
        EXPECT_EQ(Text(image->GetName()), c.name) << c.read;
    }
    // No keyed rules from a text compile.
    EXPECT_EQ(Keyed(*db, "x"), "");
    db->GetRuleSetSource("call");
    EXPECT_EQ(db->CompileRuleText("text", kBroken, false), -1);
    EXPECT_NE(db->GetCompileMessage().GetLength(), 0u);
}

TEST_F(RuleDBCompileTest, ListForwardsToTheHolder) {
    CRuleDBList list(LanguageLetterToCode('E'), LanguageLetterToCode('S'));
    CRuleDBImp* system = Make("ESGEN");
    CRuleDBImp* user = Make("ESUSER");
    ASSERT_EQ(list.AddDatabase(system), 0);
    ASSERT_EQ(list.AddDatabase(user), 0);
    ASSERT_EQ(system->AddRuleSet("G", "sys", kBroken, 10), 0);
    ASSERT_EQ(user->AddRuleSet("G", "mine", Declaring(2, "k").c_str(), 10), 0);

    EXPECT_EQ(list.CompileRuleSet("@?*%_mine", true), 0);
    EXPECT_EQ(user->GetBinaryMode("mine"), 102);
    EXPECT_EQ(Keyed(*user, "k"), "mine:2 ");
    EXPECT_EQ(Text(list.GetCompileMessage()), "");

    EXPECT_EQ(list.CompileRuleSet("sys", false), -1);
    EXPECT_EQ(Text(list.GetCompileMessage()), Text(system->GetCompileMessage()));
    EXPECT_NE(list.GetCompileMessage().GetLength(), 0u);
    EXPECT_EQ(list.GetCompileErrorLine(), system->GetCompileErrorLine());
    EXPECT_EQ(list.CompileRuleSet("nobody", false), -1);

    // A text compile goes to the last member.
    EXPECT_EQ(list.CompileRuleText("text", "Stage = 1;\n", false), 0);
    EXPECT_EQ(user->GetBinaryMode("text"), 101);
    EXPECT_EQ(system->GetBinaryMode("text"), 100);
}

}  // namespace
}  // namespace MTBase
