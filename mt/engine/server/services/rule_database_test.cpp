/*
 * Tests the server's rule-database calls through session handles. The cases cover sessions with no
 * database, one long chain of operations over an installed database, the narrowing of names and
 * source texts, and a changed rule set that alters a translation. Nearly every call is checked
 * twice: by its result, then by the session's last error, which has to be read before the next
 * call. Where the server's own conversion could hide a wrong byte, the test asks the engine's
 * database directly.
 */
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "mt/engine/pipeline/engine/engine.h"
#include "mt/engine/server/testing/sample_server.h"

using MTBase::CStrDyn;
using MTBase::CWStrDyn;
using MTBase::testing::kEnglishId;
using MTBase::testing::kGermanId;
using MTBase::testing::kSpanishId;
using MTBase::testing::Narrow;
using MTBase::testing::Wide;

namespace {

using RuleDatabaseTest = MTBase::testing::SampleServerTest;

// Goes around the server to the database of the session's engine. The handle must be valid and the
// session bound to a direction with an engine, since neither pointer is checked on the way.
MTBase::CRuleDB* DatabaseOf(CVantrelServer& server, int32_t h) {
    return server.GetSession(h)->block.GetEngine()->GetRulesDatabase();
}

// Counts the places where a word starts: a character other than a space at the front of the text
// or right after a space. A run of spaces therefore separates only once, and "the red house" gives
// 3. Empty text gives 0.
size_t WordCount(const std::string& text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The test for i == 0 comes first, so text[i - 1] is not read before the start.
        if (text[i] != ' ' && (i == 0 || text[i - 1] == ' ')) ++count;
    }
    return count;
}

// Turns numeric and yes/no answers into text, so that one table can hold them beside the string
// results; true becomes "1".
std::string Int(int32_t value) {
    return std::to_string(value);
}

TEST_F(RuleDatabaseTest, SessionsWithoutARulesDatabaseAnswerTheDefaults) {
    // English-German without its rules database.
    std::filesystem::remove(std::filesystem::path(root_.Path()) / "EGGEN.RUL");
    // The rules file is already gone when the direction is bound below, so the German session gets
    // an engine without a rules database.
    CVantrelServer& server = Server();
    const int32_t unbound = server.OpenSession();
    // Init leaves the block without an engine, which is the other way for a session to lack a
    // database.
    server.GetSession(unbound)->block.Init();
    const int32_t german = Bound(kEnglishId, kGermanId);
    // Proves that the two sessions differ: this one has an engine and lacks only the database, so
    // the loop does not run the same case twice.
    ASSERT_NE(server.GetSession(german)->block.GetEngine(), nullptr);
    const CWStrDyn name = Wide("main");
    for (const int32_t h : {unbound, german}) {
        EXPECT_EQ(server.AddGroup(h, name), -1);
        // The error is read after each call, so that the 1 expected next must come from the next
        // call.
        EXPECT_EQ(server.GetLastError(h), 1);
        EXPECT_EQ(server.GetRuleSetSource(h, name).GetLength(), 0U);
        EXPECT_EQ(server.GetLastError(h), 1);
        EXPECT_FALSE(server.IsFullyCompiled(h));
        EXPECT_EQ(server.GetLastError(h), 1);
        // The stage answers 65535 by default, where AddGroup answers -1 and the source an empty
        // text.
        EXPECT_EQ(server.GetKeyedRuleStage(h, name, name), 65535);
        EXPECT_EQ(server.GetLastError(h), 1);
    }
    // A bad handle: the defaults, no error anywhere.
    EXPECT_EQ(server.GetKeyedRuleStage(-1, name, name), 65535);
    // Both a negative handle and one beyond the sessions opened here must be turned away.
    EXPECT_EQ(server.GetKeyedRuleStage(99, name, name), 65535);
    EXPECT_EQ(server.AddRuleSet(-1, name, name, name, 10), -1);
    EXPECT_EQ(server.GetCompileErrorLine(99), -1);
    // The loop last read a 1 from this session. A 0 now shows that reading the error clears it and
    // that the calls with bad handles wrote nothing into another session.
    EXPECT_EQ(server.GetLastError(german), 0);
}

// Every operation over a scratch copy of the installed ESGEN.RUL, in an
// order that builds on the rows before it: distinct names show the order
// of the arguments, and each row's session error shows that the status
// is taken and cleared.
TEST_F(RuleDatabaseTest, EveryOperationReachesTheDatabase) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& s = Server();
    const CWStrDyn group = Wide("Added");
    // "Swap" and "Other" end up in the same group. "Other" is added later yet expected first, so
    // the walk through a group does not run from the oldest to the newest.
    const CWStrDyn swap = Wide("Swap");
    const CWStrDyn other = Wide("Other");
    const CWStrDyn key = Wide("red");
    // Never added. Asking whether it exists gives "0" without an error, while reading its source
    // gives empty text and error 3.
    const CWStrDyn missing = Wide("Missing");
    // Matches an adjective before a noun and writes the second element first. The text in kept
    // matches the same pair but leaves the order alone, so the rows can tell which source was
    // stored last.
    const CWStrDyn body = Wide("<IsAttr Adjective> <IsAttr Noun> ==> <2> <1>;");
    const CWStrDyn kept = Wide("<IsAttr Adjective> <IsAttr Noun> ==> <1> <2>;");
    const struct {
        const char* what;
        // Each call is stored and runs only in the loop below, because its result depends on the
        // rows before it. Captures are by reference, so the locals above must outlive the table.
        std::function<std::string()> call;
        std::string result;
        // The session error expected after the call. It is separate from a failed compilation:
        // CompileRuleText answers "-1" with error 0, and the reason is read through
        // GetCompileMessage and GetCompileErrorLine.
        int32_t error;
    } rows[] = {
        {"AddGroup", [&] { return Int(s.AddGroup(h, group)); }, "0", 0},
        {"HasGroup", [&] { return Int(s.HasGroup(h, group)); }, "1", 0},
        {"GetFirstGroup", [&] { return Narrow(s.GetFirstGroup(h)); }, "Added", 0},
        {"GetNextGroup", [&] { return Narrow(s.GetNextGroup(h, group)); }, "Clauses", 0},
        {"AddRuleSet", [&] { return Int(s.AddRuleSet(h, group, swap, body, 12)); }, "0", 0},
        {"HasRuleSet", [&] { return Int(s.HasRuleSet(h, swap)); }, "1", 0},
        {"HasRuleSet missing", [&] { return Int(s.HasRuleSet(h, missing)); }, "0", 0},
        {"GetRuleSetSource", [&] { return Narrow(s.GetRuleSetSource(h, swap)); }, Narrow(body), 0},
        {"GetRuleSetGroup", [&] { return Narrow(s.GetRuleSetGroup(h, swap)); }, "Added", 0},
        {"SetRuleSetKind", [&] { return Int(s.SetRuleSetKind(h, swap, 10)); }, "0", 0},
        {"GetRuleSetKind", [&] { return Int(s.GetRuleSetKind(h, swap)); }, "10", 0},
        {"UpdateRuleSet", [&] { return Int(s.UpdateRuleSet(h, group, swap, kept, 12)); }, "0", 0},
        {"GetRuleSetKind", [&] { return Int(s.GetRuleSetKind(h, swap)); }, "12", 0},
        {"LockRuleSet", [&] { return Int(s.LockRuleSet(h, swap)); }, "0", 0},
        {"ReplaceRuleSetSource", [&] { return Int(s.ReplaceRuleSetSource(h, swap, body)); }, "0",
         0},
        {"UnlockRuleSet", [&] { return Int(s.UnlockRuleSet(h, swap)); }, "0", 0},
        {"AddRuleSetLocked", [&] { return Int(s.AddRuleSetLocked(h, group, other, body, 12)); },
         "0", 0},
        {"GetFirstRuleSet", [&] { return Narrow(s.GetFirstRuleSet(h, group)); }, "Other", 0},
        {"GetNextRuleSet", [&] { return Narrow(s.GetNextRuleSet(h, group, other)); }, "Swap", 0},
        {"CompileRuleSet", [&] { return Int(s.CompileRuleSet(h, swap, 0)); }, "0", 0},
        {"GetBinaryMode", [&] { return Int(s.GetBinaryMode(h, swap)); }, "101", 0},
        {"IsFullyCompiled", [&] { return Int(s.IsFullyCompiled(h)); }, "0", 0},
        {"CompileRuleText", [&] { return Int(s.CompileRuleText(h, other, Wide("<<"), 0)); }, "-1",
         0},
        {"GetCompileMessage", [&] { return Narrow(s.GetCompileMessage(h)); },
         "syntax error: in a test: check its operands", 0},
        {"GetCompileErrorLine", [&] { return Int(s.GetCompileErrorLine(h)); }, "0", 0},
        {"AddKeyedRule", [&] { return Int(s.AddKeyedRule(h, swap, key, 3)); }, "0", 0},
        {"GetKeyedRuleStage", [&] { return Int(s.GetKeyedRuleStage(h, swap, key)); }, "3", 0},
        {"GetFirstKey", [&] { return Narrow(s.GetFirstKey(h)); }, "red", 0},
        {"GetNextKey", [&] { return Narrow(s.GetNextKey(h, Wide("much"))); }, "red", 0},
        {"FindFirstKeyOfGroup", [&] { return Narrow(s.FindFirstKeyOfGroup(h, group)); }, "red", 0},
        {"FindNextKeyOfGroup", [&] { return Narrow(s.FindNextKeyOfGroup(h, group, key)); }, "", 0},
        {"FindFirstKeyOfRuleSet", [&] { return Narrow(s.FindFirstKeyOfRuleSet(h, swap)); }, "red",
         0},
        {"FindNextKeyOfRuleSet", [&] { return Narrow(s.FindNextKeyOfRuleSet(h, swap, key)); }, "",
         0},
        {"GetFirstKeyedRuleSet", [&] { return Narrow(s.GetFirstKeyedRuleSet(h, key)); }, "Swap", 0},
        {"GetNextKeyedRuleSet", [&] { return Narrow(s.GetNextKeyedRuleSet(h, key, swap)); }, "", 0},
        {"RemoveKeyedRule", [&] { return Int(s.RemoveKeyedRule(h, swap, key)); }, "0", 0},
        {"GetKeyedRuleStage gone", [&] { return Int(s.GetKeyedRuleStage(h, swap, key)); }, "65535",
         3},
        {"AddKeyedRule", [&] { return Int(s.AddKeyedRule(h, other, key, 4)); }, "0", 0},
        {"RemoveKeyedRulesOf", [&] { return Int(s.RemoveKeyedRulesOf(h, other)); }, "0", 0},
        {"NewKeyName", [&] { return Narrow(s.NewKeyName(h)).substr(0, 5); }, "_key#", 0},
        {"DeleteRuleSet", [&] { return Int(s.DeleteRuleSet(h, other)); }, "0", 0},
        {"DeleteGroup", [&] { return Int(s.DeleteGroup(h, group)); }, "0", 0},
        {"HasRuleSet deleted", [&] { return Int(s.HasRuleSet(h, swap)); }, "0", 0},
        {"GetRuleSetSource missing", [&] { return Narrow(s.GetRuleSetSource(h, missing)); }, "", 3},
    };
    // The rows share one session and one database, so moving or dropping one changes what later
    // rows find. For example, SetRuleSetKind stores 10 and UpdateRuleSet has to bring it back to
    // 12. A failed row does not stop the loop, so the first failure reported is the one to look
    // at.
    for (const auto& row : rows) {
        EXPECT_EQ(row.call(), row.result) << row.what;
        EXPECT_EQ(s.GetLastError(h), row.error) << row.what;
    }
    // The rows leave the installed rules as they were.
    EXPECT_TRUE(s.IsFullyCompiled(h));
    // No row deletes "Swap" by itself; deleting its group is expected to take it along.
    EXPECT_FALSE(s.HasGroup(h, group));
}

TEST_F(RuleDatabaseTest, NamesAreNarrowedThroughTheCodePage) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& server = Server();
    CWStrDyn euro = Wide("A");
    // The euro sign is U+20AC but byte 0x80 in the code page. Cutting off the high byte would give
    // 0xAC, so the check below passes only if the character is really mapped.
    euro.AppendChar(u'\u20AC');
    EXPECT_EQ(server.AddGroup(h, euro), 0);
    EXPECT_EQ(server.GetLastError(h), 0);
    // Asked of the database itself, because a question through the server would pass through the
    // same narrowing and could hide an error in it.
    EXPECT_TRUE(DatabaseOf(server, h)->HasGroup(CStrDyn("A\x80")));
    EXPECT_EQ(Narrow(server.GetFirstGroup(h)), "A\x80");
    // The group's description is always empty.
    EXPECT_EQ(DatabaseOf(server, h)->GetGroupDescription(CStrDyn("A\x80")).GetLength(), 0U);

    // A character the code page lacks would make "A." of it: refused.
    CWStrDyn foreign = Wide("A");
    foreign.AppendChar(u'\u4E00');
    EXPECT_EQ(server.AddGroup(h, foreign), -1);
    EXPECT_EQ(server.GetLastError(h), MTBase::kRuleDBBadName);
    // Makes sure that nothing was stored under the replaced name, which could not be told from a
    // group really called "A.".
    EXPECT_FALSE(DatabaseOf(server, h)->HasGroup(CStrDyn("A.")));
    // The group name was refused above; here the key is the bad argument, and in the stage query
    // below it is the rule set's name.
    EXPECT_EQ(server.AddKeyedRule(h, Wide("main"), foreign, 2), -1);
    EXPECT_EQ(server.GetLastError(h), MTBase::kRuleDBBadName);
    EXPECT_EQ(server.GetKeyedRuleStage(h, foreign, Wide("many")), 65535);
    EXPECT_EQ(server.GetLastError(h), MTBase::kRuleDBBadName);
    // Source texts are narrowed as they are.
    CWStrDyn source = Wide("<IsAttr Noun> ==> <1>; # ");
    source.AppendChar(u'\u4E00');
    EXPECT_EQ(server.AddRuleSet(h, Wide("Main"), Wide("Plain"), source, 12), 0);
    // The character without a byte comes back as "." and the call succeeds: a source text may lose
    // characters where a name may not.
    EXPECT_EQ(Narrow(server.GetRuleSetSource(h, Wide("Plain"))), "<IsAttr Noun> ==> <1>; # .");
}

TEST_F(RuleDatabaseTest, ARuleSetCompiledThroughTheSessionChangesTheNextTranslation) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& server = Server();
    const CWStrDyn text = Wide("the red house");
    const std::string before = Narrow(server.TranslateText(h, text));
    ASSERT_EQ(server.GetLastError(h), 0);
    // Fixes the starting point at three words, so that one word less at the end can only mean two.
    ASSERT_EQ(WordCount(before), 3U) << before;
    const CWStrDyn name = Wide("AdjectiveAfterNoun");
    // The source is replaced between lock and unlock and compiled afterwards. Each of the first
    // three steps must succeed, or the second translation would say nothing about the new rule.
    ASSERT_EQ(server.LockRuleSet(h, name), 0);
    // The new rule still matches an adjective and a noun but deletes the first and keeps the
    // second.
    ASSERT_EQ(server.ReplaceRuleSetSource(
                  h, name, Wide("<IsAttr Adjective> <IsAttr Noun> ==> <1 Delete> <2>;")),
              0);
    ASSERT_EQ(server.UnlockRuleSet(h, name), 0);
    EXPECT_EQ(server.CompileRuleSet(h, name, 0), 0);
    EXPECT_EQ(server.GetLastError(h), 0);
    // The adjective is gone from the output.
    const std::string after = Narrow(server.TranslateText(h, text));
    EXPECT_EQ(server.GetLastError(h), 0);
    // The same session translates the same text again without being bound anew, so the running
    // engine must have picked up the compiled rule: 3 words become 2.
    EXPECT_EQ(WordCount(after), WordCount(before) - 1) << before << " | " << after;
}

}  // namespace
