/*
 * Exercises the on-disk rules database against real files in a scratch folder, one fresh folder
 * per test. A test usually gets an object from the fixture, lets the first AddGroup create the
 * files, writes rule sets, binaries or keyed rules, and reads them back through the same object or
 * a second one opened on the same folder. Results are judged both by return value and by the
 * status GetError leaves, so a GetError check belongs directly after the call it judges. Several
 * tests build on the order of their own steps: a group comes before its rule sets, and an object
 * is closed before its file is removed or reopened.
 */
#include "mt/engine/rules/ruledb/rule_db_imp.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mt/engine/dictionary/language/language_table.h"
#include "mt/engine/rules/testing/rule_db_texts.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

namespace MTBase {
namespace {

using testing::Bytes;
using testing::Text;

// Renders keyed rules in list order as "name:stage " with a blank after each, so one string
// comparison checks order, repeats and stages at once. Items a at 3 and b at 4 give "a:3 b:4 "; an
// empty list gives "".
std::string Items(const CArrayDyn<CStrFlag>& list) {
    std::string s;
    for (uint32_t i = 0; i < list.GetSize(); ++i)
        s += Text(list.GetAt(i).text) + ":" + std::to_string(list.GetAt(i).flag) + " ";
    return s;
}

// All objects opened in one test share the scratch folder, so a second Open sees what the first
// one wrote.
class RuleDBImpTest : public ::testing::Test {
  protected:
    // Building the object creates nothing on disk: without files it stays closed until the first
    // AddGroup.
    std::unique_ptr<CRuleDBImp> Open(const char* name = "ESGEN") {
        return std::make_unique<CRuleDBImp>(name, LanguageLetterToCode('E'),
                                            LanguageLetterToCode('S'), Folder());
    }
    // The folder is put in front of the name as it is, so the slash must already be there to get
    // "dir/ESGEN".
    CStrDyn Folder() const { return CStrDyn((dir_.Path() + "/").c_str()); }
    // A created database holding the groups given.
    std::unique_ptr<CRuleDBImp> WithGroups(std::initializer_list<const char*> groups) {
        auto db = Open();
        // EXPECT is used since the ASSERT macros return void and cannot stand in a function that
        // returns a value. An empty list creates no files, so the IsOpen check below would fail on
        // a new folder.
        for (const char* g : groups)
            EXPECT_EQ(db->AddGroup(g, CStrDyn(("about " + std::string(g)).c_str())), 0);
        EXPECT_TRUE(db->IsOpen());
        return db;
    }
    // All rule sets of `group` by the first/next pair.
    static std::string RuleSets(CRuleDB& db, const char* group) {
        // Each step asks for the successor of the name just received, and an empty answer ends the
        // walk. An empty group walks the rule sets of all groups.
        std::string s;
        for (CStrDyn r = db.GetFirstRuleSet(group); r.GetLength() != 0;
             r = db.GetNextRuleSet(group, r))
            s += Text(r) + " ";
        return s;
    }

    // As a fixture member it outlives the locals of the test body, so databases held there close
    // before the folder object goes.
    testing::ScratchDir dir_;
};

TEST_F(RuleDBImpTest, MissingDatabaseIsCreatedByTheFirstGroup) {
    auto db = Open();
    EXPECT_EQ(db->GetError(), 0);
    EXPECT_FALSE(db->IsOpen());
    // Opening a database that is not there must leave no trace in the folder.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("ESGEN.RUL")));
    EXPECT_EQ(Text(db->GetBaseName()), dir_.File("ESGEN"));

    ASSERT_EQ(db->AddGroup("Main", "main rules"), 0);
    EXPECT_TRUE(db->IsOpen());
    EXPECT_TRUE(std::filesystem::exists(dir_.File("ESGEN.RUL")));
    ASSERT_EQ(db->AddRuleSet("Main", "main", "text", 10), 0);
    ASSERT_TRUE(db->StoreRuleSetBinary("Main", "main", Bytes("img"), 10, 102));
    ASSERT_EQ(db->AddKeyedRule("main", "word", 4), 0);
    // Closed first, so that the values checked below come from the file and not from records the
    // object still holds.
    db.reset();

    // All four tables come back from the superfile.
    db = Open();
    ASSERT_TRUE(db->IsOpen());
    // The count belongs to the object, not the file: four records were written before, yet a new
    // object starts at 0.
    EXPECT_EQ(db->GetChangeCount(), 0);
    EXPECT_EQ(Text(db->GetGroupDescription("Main")), "main rules");
    EXPECT_EQ(Text(db->GetRuleSetSource("main")), "text");
    EXPECT_EQ(db->GetRuleSetKind("main"), 10);
    EXPECT_EQ(db->GetBinaryMode("main"), 102);
    // The length 3 is passed because the image is a block of bytes, not a terminated string. The
    // temporary block lives until the end of the full expression, which keeps the pointer valid
    // while the string is built.
    EXPECT_EQ(
        Text(CStrDyn(reinterpret_cast<const char*>(db->GetRuleSetBinary("main").GetBytes()), 3)),
        "img");
    EXPECT_EQ(Items(db->GetKeyedRules("word")), "main:4 ");
}

TEST_F(RuleDBImpTest, InstalledDatabaseOfAnotherUserOpensAndReads) {
    // Only root may switch to another user, so the test is skipped for everyone else.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
    {
        auto db = Open();
        ASSERT_EQ(db->AddGroup("Main", "main rules"), 0);
        ASSERT_EQ(db->AddRuleSet("Main", "main", "text", 10), 0);
    }
    // Lets other users enter and list the folder but not write to it, so the child meets the
    // database itself and not a closed folder.
    ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);

    // The user switch happens in a child process because it cannot be undone; the parent stays
    // root for the remaining tests.
    const pid_t pid = fork();
    if (pid == 0) {
        // Groups go first and the user last: once setuid has given up root, the process may no
        // longer change its groups.
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
            setuid(nobody->pw_uid) != 0) {
            _exit(2);
        }
        // Failures leave as exit codes, since an EXPECT failing in the child would not reach the
        // parent's results. _exit also skips destructors and exit handlers, so the child does not
        // tear down the fixture it shares with the parent.
        auto db = Open();
        if (!db->IsOpen()) _exit(3);
        if (Text(db->GetRuleSetSource("main")) != "text") _exit(4);
        // The database must open for reading and still turn down a write.
        if (db->AddGroup("Other", "refused") == 0) _exit(5);
        _exit(0);
    }
    // A failed fork gives -1, which waitpid would take as "any child".
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2 no user switch, 3 not open, 4 unread, 5 written";
}

TEST_F(RuleDBImpTest, DatabaseOnlyAtTheAlternativeFolderOpensThere) {
    testing::ScratchDir other;
    {
        // Lives in its own block so that the files are complete and closed before the lookup.
        CRuleDBImp made("ESGEN", 1, 2, CStrDyn((other.Path() + "/").c_str()));
        ASSERT_EQ(made.AddGroup("A", ""), 0);
    }
    // The alternative folder leaves bare names as they are: relative to the
    // working folder.
    const auto cwd = std::filesystem::current_path();
    // Nothing is in the fixture's folder, so the first lookup fails and the bare name "ESGEN" is
    // tried, here relative to the folder just entered.
    std::filesystem::current_path(other.Path());
    auto db = Open();
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(Text(db->GetBaseName()), "ESGEN");
    EXPECT_EQ(Text(db->GetFirstGroup()), "A");
    // The base name is relative, so the object goes before the working folder changes under it.
    db.reset();
    // The working folder belongs to the whole process; left as it is, it would carry over into
    // later tests and point into a folder whose object is about to go.
    std::filesystem::current_path(cwd);
}

TEST_F(RuleDBImpTest, GroupTableAsPlainFilesIsNotOpen) {
    {
        // Declared before the table, which uses its codec until it is destroyed.
        CStructRuleGroup codec;
        auto plain = CTableCT::ConstructOpen("", CStrDyn(dir_.File("ESGEN.RGD").c_str()),
                                             CStrDyn(dir_.File("ESGEN.RGI").c_str()), &codec,
                                             CTableProperties());
        // The files did not exist when the table object was built, so the state is set back to 0
        // before Create makes them.
        plain->state = 0;
        ASSERT_TRUE(plain->Create("", CStrDyn(dir_.File("ESGEN.RGD").c_str()),
                                  CStrDyn(dir_.File("ESGEN.RGI").c_str()), false));
    }
    auto db = Open();
    // Status 0 together with a closed database: GetError alone does not tell whether the database
    // can be used, only IsOpen does.
    EXPECT_EQ(db->GetError(), 0);
    EXPECT_FALSE(db->IsOpen());
}

// The "modifiable" property is written at creation and never read back.
TEST_F(RuleDBImpTest, ModifiableComesFromTheObjectNotTheFile) {
    // The value is static and applies to every object built from here on, so it must be set back
    // to "" before the test ends.
    CRuleDBImp::SetModifiableValueForTesting("0");
    {
        auto db = WithGroups({"A"});
        EXPECT_FALSE(db->IsModifiable());
    }
    CRuleDBImp::SetModifiableValueForTesting("");
    // The file was created under "0", yet a new object on it answers true, which shows that the
    // file's property is not consulted.
    EXPECT_TRUE(Open()->IsModifiable());
}

TEST_F(RuleDBImpTest, GroupsAndRuleSetsInKeyOrder) {
    // The name to continue from need not exist. With groups A and C, the successor of "B" is "C";
    // "0" sorts before "A" in byte order and so yields the first group.
    const struct {
        std::vector<const char*> groups;
        const char* after;
        const char* next;
    } cases[] = {
        {{}, "B", ""},
        {{"A", "C"}, "B", "C"},
        {{"A", "B"}, "B", ""},
        {{"A", "B"}, "0", "A"},
    };
    for (const auto& c : cases) {
        // The object of the previous round is already gone here, so each case starts without a
        // file.
        std::filesystem::remove(dir_.File("ESGEN.RUL"));
        // Created, then emptied.
        auto db = WithGroups({"tmp"});
        // Only adding a group creates the files, so the case without groups needs one added and
        // deleted again to test an open but empty table.
        ASSERT_EQ(db->DeleteGroup("tmp"), 0);
        for (const char* g : c.groups) ASSERT_EQ(db->AddGroup(g, ""), 0);
        EXPECT_EQ(Text(db->GetNextGroup(c.after)), c.next) << c.after;
        // Running off the end of the table is a normal answer, not an error.
        EXPECT_EQ(db->GetError(), 0);
        EXPECT_EQ(Text(db->GetFirstGroup()), c.groups.empty() ? "" : c.groups[0]);
        EXPECT_EQ(db->GetError(), 0);
    }

    // The file of the last case is still there, so G1 and G2 join groups A and B; neither of those
    // has rule sets, which leaves the checks below unaffected.
    auto db = WithGroups({"G1", "G2"});
    ASSERT_EQ(db->AddRuleSet("G2", "b", "x", 10), 0);
    ASSERT_EQ(db->AddRuleSet("G1", "a", "x", 10), 0);
    ASSERT_EQ(db->AddRuleSet("G2", "c", "", 11), 0);
    EXPECT_EQ(RuleSets(*db, ""), "a b c ");
    EXPECT_EQ(RuleSets(*db, "G2"), "b c ");
    // "missing" sorts after "c", the last rule set, so the walk is over; the name's absence is not
    // what makes the answer empty.
    EXPECT_EQ(Text(db->GetNextRuleSet("", "missing")), "");
    EXPECT_EQ(db->GetError(), 0);
    EXPECT_TRUE(db->HasRuleSet("a"));
    EXPECT_FALSE(db->HasRuleSet("zz"));
    EXPECT_EQ(db->GetError(), 0);
    EXPECT_EQ(Text(db->GetRuleSetGroup("b")), "G2");
    EXPECT_EQ(Text(db->GetRuleSetGroup("c")), "");  // no text, no group
    EXPECT_EQ(Text(db->GetGroupDescription("G9")), "");
    // Unlike the browsing calls and the Has checks, reading an unknown group's description leaves
    // a not-found status.
    EXPECT_EQ(db->GetError(), kRuleDBNotFound);
}

TEST_F(RuleDBImpTest, AddRuleSetOverAnExistingOneMovesItAndDropsItsBinary) {
    auto db = WithGroups({"G1", "G2"});
    ASSERT_EQ(db->AddRuleSet("G1", "r", "same", 10), 0);
    ASSERT_TRUE(db->StoreRuleSetBinary("G1", "r", Bytes("i"), 10, 101));
    EXPECT_EQ(db->GetBinaryMode("r"), 101);
    // The text is the same as before, and the binary is dropped all the same.
    ASSERT_EQ(db->AddRuleSet("G2", "r", "same", 12), 0);
    EXPECT_EQ(Text(db->GetRuleSetGroup("r")), "G2");
    // 100 is the answer for a rule set that has no binary.
    EXPECT_EQ(db->GetBinaryMode("r"), 100);
    EXPECT_FALSE(db->IsFullyCompiled());

    // Replacing the source drops the binary too; the name must be a key.
    ASSERT_TRUE(db->StoreRuleSetBinary("G2", "r", Bytes("i"), 12, 102));
    EXPECT_TRUE(db->IsFullyCompiled());
    EXPECT_EQ(db->ReplaceRuleSetSource("r", "new"), 0);
    // A replaced source stays locked until it is released. The 0 here proves it, since unlocking a
    // rule set that is not locked fails.
    EXPECT_EQ(db->UnlockRuleSet("r"), 0);
    EXPECT_EQ(Text(db->GetRuleSetSource("r")), "new");
    EXPECT_EQ(db->GetBinaryMode("r"), 100);
    // A trailing blank makes the name unfit as a key and answers -1, while the well-formed but
    // unknown "q" gives not found.
    EXPECT_EQ(db->ReplaceRuleSetSource("r ", "x"), -1);
    EXPECT_EQ(db->ReplaceRuleSetSource("q", "x"), kRuleDBNotFound);
    // Text and kind change, but the group argument does not move the rule set: it stays in G2, as
    // checked below.
    EXPECT_EQ(db->UpdateRuleSet("G1", "r", "newer", 15), 0);
    EXPECT_EQ(db->UnlockRuleSet("r"), 0);
    EXPECT_EQ(db->GetRuleSetKind("r"), 15);
    EXPECT_EQ(Text(db->GetRuleSetGroup("r")), "G2");
    EXPECT_EQ(db->SetRuleSetKind("r", 16), 0);
    EXPECT_EQ(db->GetRuleSetKind("r"), 16);
    EXPECT_EQ(db->SetRuleSetKind("q", 16), kRuleDBNotFound);
}

TEST_F(RuleDBImpTest, DeleteGroupCascades) {
    // The empty group name matches no group record, hence not found and G1 still there, but it
    // takes the rule sets of all groups with their binaries and keyed rules.
    const struct {
        const char* group;
        const char* left;
        bool g1Left;
    } cases[] = {{"G1", "c ", false}, {"", "", true}};
    for (const auto& c : cases) {
        std::filesystem::remove(dir_.File("ESGEN.RUL"));
        auto db = WithGroups({"G1", "G2"});
        ASSERT_EQ(db->AddRuleSet("G1", "a", "x", 10), 0);
        ASSERT_EQ(db->AddRuleSet("G1", "b", "x", 10), 0);
        ASSERT_EQ(db->AddRuleSet("G2", "c", "x", 10), 0);
        ASSERT_TRUE(db->StoreRuleSetBinary("G1", "a", Bytes("i"), 10, 101));
        ASSERT_EQ(db->AddKeyedRule("a", "k", 1), 0);
        ASSERT_EQ(db->AddKeyedRule("c", "k", 2), 0);
        ASSERT_EQ(db->AddKeyedRule("b", "only", 2), 0);
        EXPECT_EQ(db->DeleteGroup(c.group), c.g1Left ? kRuleDBNotFound : 0) << c.group;
        EXPECT_EQ(RuleSets(*db, ""), c.left);
        EXPECT_EQ(db->GetBinaryMode("a"), 100);
        // Key "k" held a:1 and c:2. Deleting G1 removes the item of a and leaves "c:2 "; the empty
        // name removes both.
        EXPECT_EQ(Items(db->GetKeyedRules("k")), c.g1Left ? "" : "c:2 ");
        EXPECT_EQ(Items(db->GetKeyedRules("only")), "");
        EXPECT_EQ(db->HasGroup("G1"), c.g1Left);
    }
}

TEST_F(RuleDBImpTest, KeyedRules) {
    auto db = WithGroups({"G1", "G2"});
    ASSERT_EQ(db->AddRuleSet("G1", "a", "x", 10), 0);
    ASSERT_EQ(db->AddRuleSet("G2", "b", "x", 10), 0);
    ASSERT_EQ(db->AddKeyedRule("a", "k", 3), 0);
    ASSERT_EQ(db->AddKeyedRule("b", "k", 4), 0);
    // A second rule for the same rule set and key is appended, not merged, so "k" ends up with
    // three items.
    ASSERT_EQ(db->AddKeyedRule("a", "k", 5), 0);
    ASSERT_EQ(db->AddKeyedRule("b", "m", 1), 0);
    EXPECT_EQ(Items(db->GetKeyedRules("k")), "a:3 b:4 a:5 ");
    EXPECT_EQ(db->GetKeyedRuleStage("b", "k"), 4);
    // 65535 means that the rule set has no item under this key.
    EXPECT_EQ(db->GetKeyedRuleStage("z", "k"), 65535);
    EXPECT_EQ(Text(db->GetFirstKeyedRuleSet("k")), "a");
    EXPECT_EQ(Text(db->GetNextKeyedRuleSet("k", "a")), "b");
    EXPECT_EQ(Text(db->GetFirstKey()), "k");
    EXPECT_EQ(Text(db->GetNextKey("k")), "m");
    EXPECT_EQ(Text(db->FindFirstKeyOfGroup("G2")), "k");
    EXPECT_EQ(Text(db->FindNextKeyOfGroup("G2", "k")), "m");
    EXPECT_EQ(Text(db->FindFirstKeyOfRuleSet("b")), "k");
    // The only key after "k" is "m", which holds just b, so the search for a ends empty.
    EXPECT_EQ(Text(db->FindNextKeyOfRuleSet("a", "k")), "");
    EXPECT_EQ(db->GetError(), 0);

    // One removal takes both items of a; the key goes with its last item.
    EXPECT_EQ(db->RemoveKeyedRule("a", "k"), 0);
    EXPECT_EQ(Items(db->GetKeyedRules("k")), "b:4 ");
    EXPECT_EQ(db->RemoveKeyedRulesOf("b"), 0);
    EXPECT_EQ(Items(db->GetKeyedRules("k")), "");
    EXPECT_EQ(db->GetError(), kRuleDBNotFound);
    EXPECT_EQ(Text(db->GetFirstKey()), "");
    EXPECT_EQ(db->RemoveKeyedRule("a", "k"), kRuleDBNotFound);

    const CStrDyn fresh = db->NewKeyName();
    EXPECT_EQ(db->GetError(), 0);
    EXPECT_TRUE(fresh.StartsWith("_key#")) << Text(fresh);
    ASSERT_EQ(db->AddKeyedRule("a", fresh, 1), 0);
    // The first name now has a rule stored under it, so the next one must differ.
    EXPECT_FALSE(db->NewKeyName().Equals(fresh));
}

// Names the 40-character key cannot carry exactly are refused by every
// write, which then writes nothing.
TEST_F(RuleDBImpTest, NamesTheKeyCannotCarryAreRefused) {
    const std::string forty(40, 'n');
    auto db = WithGroups({"G"});
    // Forty characters is the longest name accepted, and it sets the trap for the 41-character
    // name, which would equal this key if it were cut.
    ASSERT_EQ(db->AddRuleSet("G", forty.c_str(), "x", 10), 0);
    const int before = db->GetChangeCount();
    const std::string bad[] = {"", forty + "x", " lead", "trail "};
    for (const std::string& name : bad) {
        const CStrDyn n(name.c_str());
        EXPECT_EQ(db->AddGroup(n, ""), kRuleDBBadName) << name;
        EXPECT_EQ(db->AddRuleSet("G", n, "y", 10), kRuleDBBadName);
        EXPECT_EQ(db->AddRuleSet(n, "r", "y", 10), kRuleDBBadName);
        // The bool result only says that it failed; the reason has to be read from the status.
        EXPECT_FALSE(db->StoreRuleSetBinary("G", n, Bytes("i"), 10, 101));
        EXPECT_EQ(db->GetError(), kRuleDBBadName);
        EXPECT_EQ(db->AddKeyedRule("r", n, 1), kRuleDBBadName);
        EXPECT_EQ(db->AddKeyedRule(n, "k", 1), kRuleDBBadName);
        // Lookups do not reach the record whose key it would cut to.
        EXPECT_FALSE(db->HasRuleSet(n));
        EXPECT_EQ(db->DeleteRuleSet(n), kRuleDBNotFound);
    }
    // Six refused writes and one failed delete for each of the four names must leave the count
    // alone.
    EXPECT_EQ(db->GetChangeCount(), before);
    EXPECT_EQ(RuleSets(*db, ""), forty + " ");
    EXPECT_EQ(Text(db->GetFirstKey()), "");

    // Name and group are well formed, so it is the size of 65536 bytes that is refused, and the
    // mode 100 below shows that nothing was stored.
    EXPECT_FALSE(db->StoreRuleSetBinary("G", "big", CBlockDyn::ConstructFilled(0, 65536), 10, 101));
    EXPECT_EQ(db->GetError(), kRuleDBImageTooLarge);
    EXPECT_EQ(db->GetBinaryMode("big"), 100);
}

TEST_F(RuleDBImpTest, ChangeCountGrowsOncePerWriteOrDelete) {
    auto db = WithGroups({"G"});
    // The rows run in order on one database and rely on each other: the second binary delete finds
    // nothing because the first one removed it.
    const struct {
        const char* what;
        std::function<void()> call;
        int changes;
    } cases[] = {
        {"add group", [&] { db->AddGroup("H", ""); }, 1},
        {"add rule set", [&] { db->AddRuleSet("G", "r", "x", 10); }, 1},
        {"store binary", [&] { db->StoreRuleSetBinary("G", "r", Bytes("i"), 10, 101); }, 1},
        {"read binary", [&] { db->GetRuleSetBinary("r"); }, 0},
        {"binary mode", [&] { db->GetBinaryMode("r"); }, 0},
        {"delete binary", [&] { db->DeleteRuleSetBinary("r"); }, 1},
        {"delete missing binary", [&] { db->DeleteRuleSetBinary("r"); }, 0},
        {"add keyed", [&] { db->AddKeyedRule("r", "k", 1); }, 1},
        {"read keyed", [&] { db->GetKeyedRules("k"); }, 0},
        {"browse", [&] { RuleSets(*db, ""), db->GetFirstGroup(), db->HasGroup("G"); }, 0},
        {"set kind", [&] { db->SetRuleSetKind("r", 11); }, 1},
    };
    for (const auto& c : cases) {
        // Counted per row, so a wrong count in one row does not spread to the next.
        const int before = db->GetChangeCount();
        c.call();
        EXPECT_EQ(db->GetChangeCount() - before, c.changes) << c.what;
    }
}

TEST_F(RuleDBImpTest, RuleSetLockOutlivesTheCall) {
    auto db = WithGroups({"G"});
    ASSERT_EQ(db->AddRuleSet("G", "r", "x", 10), 0);
    EXPECT_EQ(db->LockRuleSet("r"), 0);
    {
        // Another database object on the same files meets the lock.
        auto other = Open();
        // The lock covers the rule set and not the whole database, so a second object can still
        // open the files.
        ASSERT_TRUE(other->IsOpen());
        EXPECT_NE(other->LockRuleSet("r"), 0);
    }
    EXPECT_EQ(db->UnlockRuleSet("r"), 0);
    // The lock is already released, so a second unlock fails.
    EXPECT_NE(db->UnlockRuleSet("r"), 0);
    // This variant returns with the new rule set locked, which the unlock below confirms.
    EXPECT_EQ(db->AddRuleSetLocked("G", "s", "x", 10), 0);
    EXPECT_EQ(db->UnlockRuleSet("s"), 0);
}

TEST_F(RuleDBImpTest, BinaryModesAndFailures) {
    auto db = WithGroups({"G"});
    ASSERT_EQ(db->AddRuleSet("G", "r", "x", 10), 0);
    EXPECT_TRUE(db->StoreRuleSetBinary("G", "p", Bytes("1"), 10, 101));
    EXPECT_TRUE(db->StoreRuleSetBinary("G", "q", Bytes("2"), 10, 102));
    // There are no files under this name, so the object is built without error but stays closed.
    auto closed = Open("NONE");
    const struct {
        CRuleDB* db;
        const char* name;
        int mode;
    } cases[] = {{db.get(), "p", 101},
                 {db.get(), "q", 102},
                 {db.get(), "r", 100},
                 {closed.get(), "p", 65535}};
    for (const auto& c : cases) EXPECT_EQ(c.db->GetBinaryMode(c.name), c.mode) << c.name;
    // Construction left status 0; it is the attempted read that set the error.
    EXPECT_NE(closed->GetError(), 0);
    EXPECT_EQ(db->DeleteRuleSetBinary("p"), 0);
    EXPECT_EQ(db->DeleteRuleSetBinary("p"), kRuleDBNotFound);
    EXPECT_EQ(db->GetRuleSetBinary("p").GetLength(), 0u);
    EXPECT_EQ(db->GetError(), kRuleDBNotFound);
    EXPECT_EQ(db->CompileRuleSet("missing", false), kRuleDBNotFound);
    // The failure is reported by the return value alone, so callers of CompileRuleSet must check
    // that and not the status.
    EXPECT_EQ(db->GetError(), 0);
}

}  // namespace
}  // namespace MTBase
