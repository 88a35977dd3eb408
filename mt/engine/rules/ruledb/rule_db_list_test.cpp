/*
 * Runs a list of rules databases over real members on disk, and checks when the factory answers
 * null, a single database or a list. The fixture gives two members to a list and fills them
 * through their own pointers, so a test knows which member holds what before it asks the list. One
 * test compares merged reads and routed writes with that content; another asks for names that no
 * member holds and expects the fallbacks. The modifiable value is static state shared by the
 * tests, so the fixture sets it again after each one.
 */
#include "mt/engine/rules/ruledb/rule_db_list.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/rules/ruledb/create_rules_database.h"
#include "mt/engine/rules/ruledb/rule_db_imp.h"
#include "mt/engine/rules/testing/rule_db_texts.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

using testing::Bytes;
using testing::Text;

class RuleDBListTest : public ::testing::Test {
  protected:
    void TearDown() override { CRuleDBImp::SetModifiableValueForTesting(""); }
    CStrDyn Folder() const { return CStrDyn((dir_.Path() + "/").c_str()); }
    // The caller owns the new database until AddDatabase answers 0; from then on the list deletes
    // it.
    CRuleDBImp* Member(const char* name) {
        return new CRuleDBImp(name, english_, spanish_, Folder());
    }
    // A list of a system database holding groups A, C (rule sets a, c) and a
    // user database holding group B (rule set b).
    std::unique_ptr<CRuleDBList> TwoMembers() {
        auto list = std::make_unique<CRuleDBList>(english_, spanish_);
        CRuleDBImp* system = Member("ESGEN");
        CRuleDBImp* user = Member("ESUSER");
        // The order of the two AddDatabase calls counts: the user database must come last, because
        // the list sends new groups to its last member.
        EXPECT_EQ(list->AddDatabase(system), 0);
        EXPECT_EQ(list->AddDatabase(user), 0);
        // Filled through the member itself: AddGroup on the list would put A and C into the user
        // database too.
        for (const char* g : {"A", "C"}) EXPECT_EQ(system->AddGroup(g, "sys"), 0);
        EXPECT_EQ(user->AddGroup("B", "user"), 0);
        EXPECT_EQ(system->AddRuleSet("A", "a", "ta", 10), 0);
        EXPECT_EQ(system->AddRuleSet("C", "c", "tc", 10), 0);
        EXPECT_EQ(user->AddRuleSet("B", "b", "tb", 10), 0);
        // Only a gets a binary; b and c stay without one, so the list is not fully compiled.
        EXPECT_TRUE(system->StoreRuleSetBinary("A", "a", Bytes("ia"), 10, 101));
        // Both members hold the key k, with stages 1 and 2, so a lookup has to join them and a
        // stage has to come from the right one.
        EXPECT_EQ(system->AddKeyedRule("a", "k", 1), 0);
        EXPECT_EQ(user->AddKeyedRule("b", "k", 2), 0);
        return list;
    }

    int32_t english_ = LanguageLetterToCode('E');
    int32_t spanish_ = LanguageLetterToCode('S');
    testing::ScratchDir dir_;
};

TEST_F(RuleDBListTest, FactoryOpensTheSystemDatabaseOfTheDirection) {
    EXPECT_EQ(CreateRulesDatabase("unused", english_, spanish_, Folder()), nullptr);
    {
        // The inner scope destroys this database before the factory opens the same files.
        CRuleDBImp made("ESGEN", english_, spanish_, Folder());
        ASSERT_EQ(made.AddGroup("A", ""), 0);
    }
    std::unique_ptr<CRuleDB> db(CreateRulesDatabase("unused", english_, spanish_, Folder()));
    ASSERT_NE(db, nullptr);
    auto* single = dynamic_cast<CRuleDBImp*>(db.get());
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(Text(single->GetBaseName()), dir_.File("ESGEN"));
    EXPECT_EQ(db->TakeError(), 0);
    EXPECT_EQ(db->GetSourceLanguage(), english_);

    // A system database that is not modifiable is joined with the user's,
    // whose files the first group through the list creates.
    db.reset();
    // Must be set before the factory runs, since its choice between one database and a list
    // depends on it.
    CRuleDBImp::SetModifiableValueForTesting("0");
    db.reset(CreateRulesDatabase("unused", english_, spanish_, Folder()));
    ASSERT_NE(dynamic_cast<CRuleDBList*>(db.get()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir_.File("ESUSER.RUL")));
    EXPECT_EQ(db->AddGroup("Mine", ""), 0);
    EXPECT_TRUE(std::filesystem::exists(dir_.File("ESUSER.RUL")));
    EXPECT_EQ(Text(db->GetFirstGroup()), "A");
    EXPECT_EQ(Text(db->GetNextGroup("A")), "Mine");
}

// The system database is found in any letter case; where no file of it
// exists, the factory answers null without building it.
TEST_F(RuleDBListTest, FactoryFindsTheSystemDatabaseInAnyLetterCase) {
    EXPECT_FALSE(CRuleDBImp::MayExist("ESGEN", Folder()));
    {
        CRuleDBImp made("ESGEN", english_, spanish_, Folder());
        ASSERT_EQ(made.AddGroup("A", ""), 0);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        std::string lower = entry.path().filename().string();
        // The cast keeps tolower within its defined range, as a plain char may be negative.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::filesystem::rename(entry.path(), entry.path().parent_path() / lower);
    }
    ASSERT_TRUE(std::filesystem::exists(dir_.File("esgen.rul")));
    EXPECT_TRUE(CRuleDBImp::MayExist("ESGEN", Folder()));
    std::unique_ptr<CRuleDB> db(CreateRulesDatabase("unused", english_, spanish_, Folder()));
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(Text(db->GetFirstGroup()), "A");
}

TEST_F(RuleDBListTest, ReadsMergeAndWritesGoToTheHolder) {
    auto list = TwoMembers();
    EXPECT_EQ(Text(list->GetFirstGroup()), "A");
    // The answers alternate between the members: the smallest name after A is B in the user
    // database, not C in the system one.
    EXPECT_EQ(Text(list->GetNextGroup("A")), "B");
    EXPECT_EQ(Text(list->GetNextGroup("B")), "C");
    EXPECT_EQ(Text(list->GetFirstRuleSet("")), "a");
    EXPECT_EQ(Text(list->GetGroupDescription("B")), "user");
    EXPECT_EQ(Text(list->GetRuleSetSource("b")), "tb");
    EXPECT_EQ(Text(list->GetRuleSetGroup("c")), "C");
    EXPECT_TRUE(list->HasGroup("B"));
    EXPECT_TRUE(list->HasRuleSet("c"));

    std::string items;
    const CArrayDyn<CStrFlag> keyed = list->GetKeyedRules("k");
    for (uint32_t i = 0; i < keyed.GetSize(); ++i) items += Text(keyed.GetAt(i).text) + " ";
    EXPECT_EQ(items, "a b ");

    // No member holds group Z, so there is nowhere to put the rule set, and the list must not
    // create the group on the way.
    EXPECT_EQ(list->AddRuleSet("Z", "z", "t", 10), 255);
    EXPECT_FALSE(list->HasRuleSet("z"));
    EXPECT_EQ(list->AddRuleSet("B", "b2", "t", 10), 0);
    EXPECT_EQ(Text(list->GetRuleSetGroup("b2")), "B");
    EXPECT_EQ(list->GetBinaryMode("a"), 101);
    EXPECT_EQ(list->GetRuleSetBinary("a").GetLength(), 2u);
    EXPECT_EQ(list->GetKeyedRuleStage("b", "k"), 2);
    EXPECT_FALSE(list->IsFullyCompiled());
    EXPECT_TRUE(list->NewKeyName().StartsWith("_key#"));

    const int before = list->GetChangeCount();
    EXPECT_EQ(list->DeleteRuleSet("c"), 0);
    EXPECT_EQ(list->GetChangeCount(), before + 1);
    EXPECT_FALSE(list->HasRuleSet("c"));

    // Status: the members' words, the first non-zero one winning.
    EXPECT_EQ(Text(list->GetGroupDescription("none")), "");
    EXPECT_TRUE(list->HasError());
    EXPECT_EQ(list->TakeError(), kRuleDBNotFound);
    // One TakeError clears the status of the members, so nothing is left for a second look.
    EXPECT_FALSE(list->HasError());
    list->SetError(7);
    EXPECT_FALSE(list->HasError());
}

// An operation on a rule set no member holds answers its fallback and
// changes nothing.
TEST_F(RuleDBListTest, NoHolderGivesTheFallback) {
    auto list = TwoMembers();
    const int before = list->GetChangeCount();
    // The lambdas hold list by reference and so must run inside this test. UpdateRuleSet names the
    // existing group A, so its -1 shows that the missing rule set decides, while the two Add calls
    // need the unknown group Q: in group A the new rule set x would find a member to go to.
    const struct {
        const char* what;
        std::function<int32_t()> call;
        int32_t fallback;
    } cases[] = {
        {"replace source", [&] { return list->ReplaceRuleSetSource("x", "t"); }, -1},
        {"update", [&] { return list->UpdateRuleSet("A", "x", "t", 10); }, -1},
        {"lock", [&] { return list->LockRuleSet("x"); }, -1},
        {"unlock", [&] { return list->UnlockRuleSet("x"); }, -1},
        {"delete", [&] { return list->DeleteRuleSet("x"); }, -1},
        {"binary mode", [&] { return list->GetBinaryMode("x"); }, -1},
        {"kind", [&] { return list->GetRuleSetKind("x"); }, -1},
        {"set kind", [&] { return list->SetRuleSetKind("x", 10); }, -1},
        {"remove keyed", [&] { return list->RemoveKeyedRule("x", "k"); }, -1},
        {"remove keyed of", [&] { return list->RemoveKeyedRulesOf("x"); }, -1},
        {"add keyed", [&] { return list->AddKeyedRule("x", "k", 1); }, -1},
        {"compile", [&] { return list->CompileRuleSet("x", false); }, -1},
        {"stage", [&] { return list->GetKeyedRuleStage("x", "k"); }, 65535},
        {"add rule set", [&] { return int32_t{list->AddRuleSet("Q", "x", "t", 10)}; }, 255},
        {"add locked", [&] { return int32_t{list->AddRuleSetLocked("Q", "x", "t", 10)}; }, 255},
        {"binary", [&] { return int32_t(list->GetRuleSetBinary("x").GetLength()); }, 0},
        {"delete binary", [&] { return list->DeleteRuleSetBinary("x"); }, 0},
        {"delete group", [&] { return list->DeleteGroup("Q"); }, 0},
    };
    for (const auto& c : cases) {
        // Clears the status before each call, so that no case starts with an error left by an
        // earlier one.
        list->TakeError();
        EXPECT_EQ(c.call(), c.fallback) << c.what;
    }
    EXPECT_EQ(list->GetChangeCount(), before);
    // With no members the count stays at 0 and IsFullyCompiled is true, as there is no member that
    // could say otherwise.
    CRuleDBList empty(english_, spanish_);
    EXPECT_EQ(empty.GetChangeCount(), 0);
    EXPECT_TRUE(empty.IsFullyCompiled());
    EXPECT_EQ(empty.GetKeyedRules("k").GetSize(), 0u);
    EXPECT_EQ(empty.TakeError(), 0);
}

}  // namespace
}  // namespace MTBase
