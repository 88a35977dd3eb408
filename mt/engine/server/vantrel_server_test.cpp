/*
 * Drives CVantrelServer through its public calls and reads the session records behind them. A
 * session handle is a zero-based index into the server's records: OpenSession and CloneSession
 * take a released record first and add one only if none is free, and a handle is valid while it is
 * below the record count. Most checks act through a handle and then look at the record that
 * GetSession returns, so they cover both the answer and the stored state. Clone tests check which
 * bodies two records share, and table-driven loops run the same steps over many rows. No server is
 * shared between tests.
 */
#include "mt/engine/server/vantrel_server.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mt/engine/core/testing/fake_tree_node.h"
#include "mt/engine/pipeline/testing/sentence_fixture.h"

using MTBase::CStrDyn;
using MTBase::CWStrDyn;
using MTBase::testing::Str;

namespace {

// Server calls take wide strings, so literals go through here. The text ends at the first zero
// unit, because only a pointer is passed.
CWStrDyn W(const char16_t* text) {
    return CWStrDyn(text);
}

// Turns a server string into a standard one, so that a failed comparison prints well and compares
// by content. The length is tested first, so the helper does not depend on which pointer an empty
// string returns, and it is passed on explicitly, so the copy does not rely on a terminator.
std::u16string U(const CWStrDyn& text) {
    return text.GetLength() == 0 ? std::u16string()
                                 : std::u16string(text.GetText(), text.GetLength());
}

// Stands in for the session allocator and returns null whatever number it is given. It has the
// signature SetSessionAllocator takes, and AllocationFailureOpensNothingAndChangesNothing installs
// it to make growth fail on demand.
CServerSession* FailAllocation(int32_t) {
    return nullptr;
}

TEST(VantrelServerTest, FirstSessionOfAFreshServerIsZeroWithAnEmptyBlock) {
    // The factory hands over ownership of the server, so the smart pointer deletes it when the
    // test ends.
    std::unique_ptr<CVantrelServer> server(CreateVantrelServer());
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->OpenSession(), 0);
    // No pair entry has been added to this server, so the new session has nothing to bind to. The
    // handle is still valid; its block is unbound, its engine is null and it reports zero options
    // instead of an error.
    EXPECT_FALSE(server->GetSession(0)->block.IsBound());
    EXPECT_EQ(server->GetSession(0)->block.GetEngine(), nullptr);
    EXPECT_EQ(server->GetOptionCount(0), 0);
}

// Reopening a released record must give the same state as a new one, with nothing left from its
// previous use.
TEST(VantrelServerTest, AReleasedRecordIsReusedReinitialised) {
    CVantrelServer server;
    ASSERT_EQ(server.OpenSession(), 0);
    ASSERT_EQ(server.OpenSession(), 1);
    // The record is filled with non-default values before it is released. Had the language stayed
    // at its default of 9, the check for 9 below would pass even if reopening reset nothing.
    server.SetSessionUiLanguage(0, 12);
    server.SetSessionUiLanguage(0, 17);  // lastError 10
    server.SetSessionTextPair(0, W(u"a"), W(u"b"));
    server.SetSessionProperty(0, W(u"name"), W(u"value"));
    // GetSession returns the live record and not a copy, so tokens added through the pointer land
    // in session 0 itself.
    server.GetSession(0)->inputTokens.AddTriple("x", "", "Word");
    server.ReleaseSession(0);

    // Record 0 is free and is taken before a new one is added, which is why the count stays at 2.
    // With both records in use again, the last OpenSession of this test has to add one and returns
    // 2.
    EXPECT_EQ(server.OpenSession(), 0);
    EXPECT_EQ(server.GetSessionCount(), 2);
    // This reference is last used before the OpenSession that adds a record, because adding one
    // can move the records to new storage and leave earlier references dangling.
    const CServerSession& record = *server.GetSession(0);
    EXPECT_EQ(record.inUse, 1);
    EXPECT_EQ(record.lastError, 0);
    EXPECT_EQ(record.uiLanguage, 9);
    EXPECT_EQ(record.textA.GetLength(), 0u);
    EXPECT_EQ(record.inputTokens.GetCount(), 0u);
    EXPECT_TRUE(record.properties.empty());
    EXPECT_EQ(server.OpenSession(), 2);
}

// Reading an error also resets it: language 17 is refused with code 10, the first read returns 10
// and the second 0. Code that needs the value twice must keep its own copy.
TEST(VantrelServerTest, GetLastErrorReadsAndClears) {
    CVantrelServer server;
    const int32_t h = server.OpenSession();
    server.SetSessionUiLanguage(h, 17);
    EXPECT_EQ(server.GetLastError(h), 10);
    EXPECT_EQ(server.GetLastError(h), 0);
}

// Validity depends on the record count and not on inUse. With two records, handle 1 keeps working
// after its release, while handle 2 equals the count and gets the defaults. Callers must drop a
// handle once they release it, since a later OpenSession can give the same number to another
// session.
TEST(VantrelServerTest, AReleasedHandleStillActsAndTheCountIsBad) {
    CVantrelServer server;
    server.OpenSession();
    const int32_t h = server.OpenSession();
    server.ReleaseSession(h);
    server.SetSessionUiLanguage(h, 7);
    EXPECT_EQ(server.GetSessionUiLanguage(h), 7);
    EXPECT_EQ(server.SetSessionTextPair(h, W(u"a"), W(u"b")), 1);
    EXPECT_EQ(server.GetSessionUiLanguage(2), -1);
    EXPECT_EQ(server.SetSessionTextPair(2, W(u"a"), W(u"b")), 0);
}

// The two texts are stored as single-byte strings and treated as one unit: if either side is
// empty, both end up empty.
TEST(VantrelServerTest, TextPairIsNarrowedOrEmptiedWhole) {
    // Inputs are UTF-16 and expected results are bytes, so the rows state the narrowing exactly.
    struct Case {
        const char16_t* first;
        const char16_t* second;
        const char* textA;
        const char* textB;
    };
    // In the last row U+20AC becomes byte 80 and U+00E9 becomes byte E9, as in Windows-1252.
    // U+4E00 has no byte there and turns into a full stop, so the second text comes out as ".x".
    const Case cases[] = {
        {u"one", u"two", "one", "two"},
        {u"", u"two", "", ""},
        {u"one", u"", "", ""},
        {u"\u20AC\u00E9", u"\u4E00x", "\x80\xE9", ".x"},
    };
    CVantrelServer server;
    const int32_t h = server.OpenSession();
    for (const Case& c : cases) {
        // Every row starts from a non-empty pair. Otherwise the third row would begin with the
        // empty strings left by the second and would pass even if the call did nothing.
        server.SetSessionTextPair(h, W(u"old"), W(u"old"));
        // The result is 1 for the emptied rows too. It tells the caller that the handle was valid,
        // not that any text was kept; an invalid handle gives 0.
        EXPECT_EQ(server.SetSessionTextPair(h, W(c.first), W(c.second)), 1);
        EXPECT_EQ(Str(server.GetSession(h)->textA), c.textA);
        EXPECT_EQ(Str(server.GetSession(h)->textB), c.textB);
    }
}

// Reading a property is not free of side effects: asking for a missing name adds it to the map
// with an empty value, so the map grows by one entry for each new name that is read.
TEST(VantrelServerTest, AnUnknownPropertyIsEnteredEmpty) {
    CVantrelServer server;
    const int32_t h = server.OpenSession();
    EXPECT_EQ(U(server.GetSessionProperty(h, W(u"colour"))), u"");
    EXPECT_EQ(server.GetSession(h)->properties.count(u"colour"), 1u);
    // U+2603 comes back unchanged, so property values stay wide, unlike the text pair, which is
    // narrowed to bytes.
    server.SetSessionProperty(h, W(u"colour"), W(u"blue\u2603"));
    EXPECT_EQ(U(server.GetSessionProperty(h, W(u"colour"))), u"blue\u2603");
    // Names are matched with their case, so this one is separate from "colour" and reads as empty
    // although that name now holds a value.
    EXPECT_EQ(U(server.GetSessionProperty(h, W(u"Colour"))), u"");
}

// How a clone's field is compared with its original's and then changed.
struct SharedField {
    // Goes into the scoped trace, so that a failure inside the loop shows which field it belongs
    // to.
    const char* name;
    // Called twice for each row: it must be true straight after cloning and false once the clone
    // has been changed.
    std::function<bool(const CServerSession&, const CServerSession&)> shares;
    // Receives only the clone. It must write in a way that separates this field from the original,
    // or the second sharing check fails.
    std::function<void(CServerSession&)> change;
};

// A clone copies no large body up front. Both records refer to the same ones, and a write to one
// side gives that side its own while the other keeps the old content.
TEST(VantrelServerTest, CloneSharesEveryBodyUntilOneSideChanges) {
    const SharedField fields[] = {
        {"inputTokens",
         [](const CServerSession& a, const CServerSession& b) {
             // Compares the address of the shared body and not its content, since two separate
             // lists with equal tokens would also look the same by value.
             return a.inputTokens.GetRep() == b.inputTokens.GetRep();
         },
         [](CServerSession& s) { s.inputTokens.AddTriple("more", "", ""); }},
        {"outputTokens",
         [](const CServerSession& a, const CServerSession& b) {
             return a.outputTokens.GetRep() == b.outputTokens.GetRep();
         },
         [](CServerSession& s) { s.outputTokens.AddTriple("more", "", ""); }},
        {"alignment",
         [](const CServerSession& a, const CServerSession& b) {
             return a.alignment.GetRep() == b.alignment.GetRep();
         },
         [](CServerSession& s) { s.alignment.SetText("changed"); }},
        {"options",
         [](const CServerSession& a, const CServerSession& b) {
             // This row compares no body address. It asks for a reference count above 1 on the
             // option set and for equal values of option 0. After the change the clone holds 1 and
             // the original still holds 0, so the second condition turns the result false.
             return a.options.GetOptionSet().GetRefCount() > 1 &&
                    a.options.GetValue(0) == b.options.GetValue(0);
         },
         [](CServerSession& s) { s.options.SetValue(0, 1); }},
        {"tree",
         [](const CServerSession& a, const CServerSession& b) {
             // The tree row detaches by assigning a new node to the clone, not by editing the
             // shared one, so it tests handle replacement.
             return a.tree.GetRep() == b.tree.GetRep();
         },
         [](CServerSession& s) { s.tree = MakeFakeNode(); }},
        {"executor",
         [](const CServerSession& a, const CServerSession& b) {
             return a.executor.Get() == b.executor.Get();
         },
         [](CServerSession& s) {
             // Creating again gives the clone an executor of its own, and the pointers then
             // differ. Empty lexicons and null arguments are enough, because nothing here is run.
             s.executor.Create(0, MTBase::CLexicon(), MTBase::CLexicon(), nullptr, nullptr,
                               nullptr);
         }},
        {"textA",
         [](const CServerSession& a, const CServerSession& b) {
             // Equal buffer addresses mean that the string body is shared. The buffers are not
             // empty at this point, so the match cannot come from a common empty string.
             return a.textA.GetText() == b.textA.GetText();
         },
         [](CServerSession& s) { s.textA = CStrDyn("changed"); }},
        {"textB",
         [](const CServerSession& a, const CServerSession& b) {
             return a.textB.GetText() == b.textB.GetText();
         },
         [](CServerSession& s) { s.textB = CStrDyn("changed"); }},
    };
    // Loaded once and used by all the rows. The options row needs an option 0 that can be set to
    // 1, so the test stops here if the file does not load.
    COptionSet set(CStrDyn(VANTREL_TEST_DATA_DIR "/ES.bop"));
    ASSERT_EQ(set.GetStatus(), 0);
    for (const SharedField& field : fields) {
        SCOPED_TRACE(field.name);
        // A new server for each row keeps the change made to one field from affecting the checks
        // on the next, and makes the handles 0 and 1 predictable.
        CVantrelServer server;
        CServerPairEntry entry;
        entry.block.Set(MTBase::CLexicon(), MTBase::CLexicon(), nullptr, nullptr, nullptr, set);
        // The entry has to be in place before OpenSession, because a session takes up its block,
        // and with it the options, when it is opened.
        server.GetPairEntries().Add(entry);
        const int32_t h = server.OpenSession();
        CServerSession& original = *server.GetSession(h);
        // The fields are given content of their own before cloning. If they were left empty, both
        // records could hold the same null or empty body and the sharing check would prove
        // nothing.
        original.inputTokens.AddTriple("in", "", "Word");
        original.outputTokens.AddTriple("out", "", "Word");
        original.alignment.SetText("text");
        original.tree = MakeFakeNode();
        original.executor.Create(0, MTBase::CLexicon(), MTBase::CLexicon(), nullptr, nullptr,
                                 nullptr);
        server.SetSessionTextPair(h, W(u"first"), W(u"second"));
        // Set so that the empty property map found in the clone shows that properties are left out
        // of cloning, and not merely that there were none to copy.
        server.SetSessionProperty(h, W(u"p"), W(u"v"));

        const int32_t clone = server.CloneSession(h);
        ASSERT_EQ(clone, 1);
        // The original is fetched again because CloneSession adds a record and can move the
        // others. The reference taken earlier must not be used from here on.
        const CServerSession& before = *server.GetSession(h);
        CServerSession& copy = *server.GetSession(clone);
        EXPECT_TRUE(field.shares(before, copy));
        EXPECT_TRUE(copy.properties.empty());
        EXPECT_EQ(copy.inUse, 1);
        field.change(copy);
        EXPECT_FALSE(field.shares(before, copy));
        // These three hold for every row, whichever field was changed. In the inputTokens row, for
        // example, the clone now has two triples while the original still has one.
        EXPECT_EQ(Str(before.textA), "first");
        EXPECT_EQ(before.inputTokens.GetCount(), 1u);
        EXPECT_EQ(before.options.GetValue(0), 0);
    }
}

// Twenty sessions are more than the first storage holds, so the records are moved at least once
// while they own text. Each must keep its index, since the index is the handle.
TEST(VantrelServerTest, GrowingKeepsTheRecordsInOrder) {
    CVantrelServer server;
    std::vector<std::u16string> texts;
    for (int32_t i = 0; i < 20; ++i) {
        ASSERT_EQ(server.OpenSession(), i);
        // Gives each session a text of its own, from "session A" for 0 to "session T" for 19, so
        // swapped or lost records would show.
        texts.push_back(u"session " + std::u16string(1, static_cast<char16_t>(u'A' + i)));
        // The second text must not be empty, or the server would clear the first one as well.
        server.SetSessionTextPair(i, W(texts.back().c_str()), W(u"x"));
    }
    for (int32_t i = 0; i < 20; ++i) {
        // The stored text is single-byte and is widened again for the comparison. The texts are
        // plain ASCII, so they come through both conversions unchanged.
        EXPECT_EQ(U(CWStrDyn(server.GetSession(i)->textA)), texts[static_cast<size_t>(i)]);
    }
}

// When storage cannot grow, the calls report failure and leave the existing records as they were.
TEST(VantrelServerTest, AllocationFailureOpensNothingAndChangesNothing) {
    CVantrelServer server;
    // The loop must fill the storage exactly. With fewer sessions the next OpenSession would find
    // room and succeed without calling the allocator, so this number has to follow any change of
    // the initial capacity.
    for (int32_t i = 0; i < 6; ++i) ASSERT_EQ(server.OpenSession(), i);  // room for 6
    // The last record gets both kinds of content, a text and a property, to show that a failed
    // growth neither moves nor clears them.
    server.SetSessionTextPair(5, W(u"kept"), W(u"kept"));
    server.SetSessionProperty(5, W(u"p"), W(u"kept"));
    // Installed only after the six sessions are open, so that the setup itself cannot fail.
    server.SetSessionAllocator(&FailAllocation);
    EXPECT_EQ(server.OpenSession(), -1);
    EXPECT_EQ(server.CloneSession(5), -1);
    // Reserving one record more than there is room for takes the same growth path, but reports
    // failure as false and not as -1.
    EXPECT_FALSE(server.ReserveSessions(7));
    EXPECT_EQ(server.GetSessionCount(), 6);
    EXPECT_EQ(Str(server.GetSession(5)->textA), "kept");
    EXPECT_EQ(U(server.GetSessionProperty(5, W(u"p"))), u"kept");
    server.ReleaseSession(2);
    EXPECT_EQ(server.OpenSession(), 2);  // reuse needs no memory
}

// The handle is valid here, yet those of these calls that also appear in the invalid-handle table
// give the same answers there. A caller therefore cannot use them to test a handle.
TEST(VantrelServerTest, PlaceholdersAnswerTheirFixedResults) {
    CVantrelServer server;
    const int32_t h = server.OpenSession();
    const CWStrDyn text(u"text");
    EXPECT_EQ(server.QueryStringValue(text), 0);
    EXPECT_EQ(server.Reserved31(h, text, text), -1);
    EXPECT_EQ(server.Reserved32(h), -1);
    EXPECT_EQ(server.Reserved33(h), -1);
    EXPECT_EQ(server.Reserved36(h, text), 0);
    EXPECT_EQ(server.Reserved37(), 1);
    EXPECT_EQ(server.CheckSessionString(h, text), 0);
    EXPECT_EQ(server.GetSessionReservedA(h), -1);
    EXPECT_EQ(server.GetSessionReservedB(h), -1);
    // None of the calls above recorded an error in the session.
    EXPECT_EQ(server.GetLastError(h), 0);
}

// Each operation that takes a session handle, called with that handle:
// true when it answered its invalid-handle default.
struct HandleOperation {
    // Printed together with the handle when a row fails, because the assertion alone shows only a
    // false result.
    const char* name;
    // For an operation that returns nothing, the function makes the call and returns true. Such
    // rows are really judged by the state of the live sessions afterwards.
    std::function<bool(CVantrelServer&, int32_t)> answersDefault;
};

// Runs the handle operations against handles outside the valid range and checks both their answers
// and that no open session is touched.
TEST(VantrelServerTest, EveryOperationAnswersItsDefaultForAnInvalidHandle) {
    const CWStrDyn text(u"text");
    // Captured by reference and passed to GetSessionOutput as its destination. It starts empty and
    // must still be empty at the end, which shows that a bad handle writes nothing to the caller's
    // list.
    MTBase::CStrTripleList tokens;
    MTBase::CAlignmentRecord record;
    MTBase::CWordInfo word;
    // Defaults differ by operation, so each row spells out its own. Strings and lists come back
    // empty, but numbers vary: GetOptionCount gives 0 and GetOptionValueCount -1, AddRuleSet gives
    // -1 and AddEntryRecord 0. StepRun answers 1, GetKeyedRuleStage 65535, and GetAttributeValue
    // sets its flag to 255. A new operation that takes a handle needs a row here, as nothing else
    // makes the test notice it.
    const HandleOperation operations[] = {
        {"CloneSession", [&](CVantrelServer& server, int32_t h) { const auto r = server.CloneSession(h); return r == -1; }},
        {"ReleaseSession", [&](CVantrelServer& server, int32_t h) { server.ReleaseSession(h); return true; }},
        {"SetSessionUiLanguage", [&](CVantrelServer& server, int32_t h) { server.SetSessionUiLanguage(h, 1); return true; }},
        {"GetSessionUiLanguage", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetSessionUiLanguage(h); return r == -1; }},
        {"SetSessionLanguagePair", [&](CVantrelServer& server, int32_t h) { server.SetSessionLanguagePair(h, 1); return true; }},
        {"GetSessionSourceLanguage", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetSessionSourceLanguage(h); return r == -1; }},
        {"GetSessionTargetLanguage", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetSessionTargetLanguage(h); return r == -1; }},
        {"GetOptionCount", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetOptionCount(h); return r == 0; }},
        {"GetOptionName", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetOptionName(h, 1); return r.GetLength() == 0; }},
        {"GetOptionValueCount", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetOptionValueCount(h, 1); return r == -1; }},
        {"GetOptionValueName", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetOptionValueName(h, 1, 1); return r.GetLength() == 0; }},
        {"GetOptionCurrentValueName", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetOptionCurrentValueName(h, 1); return r.GetLength() == 0; }},
        {"GetOptionValue", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetOptionValue(h, 1); return r == -1; }},
        {"SetOptionValueByName", [&](CVantrelServer& server, int32_t h) { server.SetOptionValueByName(h, 1, text); return true; }},
        {"SetOptionValue", [&](CVantrelServer& server, int32_t h) { server.SetOptionValue(h, 1, 1); return true; }},
        {"TranslateText", [&](CVantrelServer& server, int32_t h) { const auto r = server.TranslateText(h, text); return r.GetLength() == 0; }},
        {"CheckAbbreviation", [&](CVantrelServer& server, int32_t h) { const auto r = server.CheckAbbreviation(h, text); return r == 0; }},
        {"GetLastError", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetLastError(h); return r == -1; }},
        {"Reserved31", [&](CVantrelServer& server, int32_t h) { const auto r = server.Reserved31(h, text, text); return r == -1; }},
        {"GetSessionReservedA", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetSessionReservedA(h); return r == -1; }},
        {"GetSessionReservedB", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetSessionReservedB(h); return r == -1; }},
        {"Reserved36", [&](CVantrelServer& server, int32_t h) { const auto r = server.Reserved36(h, text); return r == 0; }},
        {"CheckSessionString", [&](CVantrelServer& server, int32_t h) { const auto r = server.CheckSessionString(h, text); return r == 0; }},
        {"GetOptionFlag", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetOptionFlag(h, 1); return r == 0; }},
        {"AddGroup", [&](CVantrelServer& server, int32_t h) { const auto r = server.AddGroup(h, text); return r == -1; }},
        {"DeleteGroup", [&](CVantrelServer& server, int32_t h) { const auto r = server.DeleteGroup(h, text); return r == -1; }},
        {"GetFirstGroup", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetFirstGroup(h); return r.GetLength() == 0; }},
        {"GetNextGroup", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetNextGroup(h, text); return r.GetLength() == 0; }},
        {"HasGroup", [&](CVantrelServer& server, int32_t h) { const auto r = server.HasGroup(h, text); return !r; }},
        {"HasRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.HasRuleSet(h, text); return !r; }},
        {"GetRuleSetSource", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetRuleSetSource(h, text); return r.GetLength() == 0; }},
        {"ReplaceRuleSetSource", [&](CVantrelServer& server, int32_t h) { const auto r = server.ReplaceRuleSetSource(h, text, text); return r == -1; }},
        {"GetRuleSetGroup", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetRuleSetGroup(h, text); return r.GetLength() == 0; }},
        {"LockRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.LockRuleSet(h, text); return r == -1; }},
        {"UnlockRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.UnlockRuleSet(h, text); return r == -1; }},
        {"UpdateRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.UpdateRuleSet(h, text, text, text, 1); return r == -1; }},
        {"GetFirstRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetFirstRuleSet(h, text); return r.GetLength() == 0; }},
        {"GetNextRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetNextRuleSet(h, text, text); return r.GetLength() == 0; }},
        {"AddRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.AddRuleSet(h, text, text, text, 1); return r == -1; }},
        {"DeleteRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.DeleteRuleSet(h, text); return r == -1; }},
        {"AddRuleSetLocked", [&](CVantrelServer& server, int32_t h) { const auto r = server.AddRuleSetLocked(h, text, text, text, 1); return r == -1; }},
        {"CompileRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.CompileRuleSet(h, text, 1); return r == -1; }},
        {"CompileRuleText", [&](CVantrelServer& server, int32_t h) { const auto r = server.CompileRuleText(h, text, text, 1); return r == -1; }},
        {"GetCompileMessage", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetCompileMessage(h); return r.GetLength() == 0; }},
        {"GetCompileErrorLine", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetCompileErrorLine(h); return r == -1; }},
        {"GetBinaryMode", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetBinaryMode(h, text); return r == -1; }},
        {"IsFullyCompiled", [&](CVantrelServer& server, int32_t h) { const auto r = server.IsFullyCompiled(h); return !r; }},
        {"GetRuleSetKind", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetRuleSetKind(h, text); return r == -1; }},
        {"SetRuleSetKind", [&](CVantrelServer& server, int32_t h) { const auto r = server.SetRuleSetKind(h, text, 1); return r == -1; }},
        {"GetFirstKey", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetFirstKey(h); return r.GetLength() == 0; }},
        {"GetNextKey", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetNextKey(h, text); return r.GetLength() == 0; }},
        {"FindFirstKeyOfGroup", [&](CVantrelServer& server, int32_t h) { const auto r = server.FindFirstKeyOfGroup(h, text); return r.GetLength() == 0; }},
        {"FindNextKeyOfGroup", [&](CVantrelServer& server, int32_t h) { const auto r = server.FindNextKeyOfGroup(h, text, text); return r.GetLength() == 0; }},
        {"FindFirstKeyOfRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.FindFirstKeyOfRuleSet(h, text); return r.GetLength() == 0; }},
        {"FindNextKeyOfRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.FindNextKeyOfRuleSet(h, text, text); return r.GetLength() == 0; }},
        {"GetFirstKeyedRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetFirstKeyedRuleSet(h, text); return r.GetLength() == 0; }},
        {"GetNextKeyedRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetNextKeyedRuleSet(h, text, text); return r.GetLength() == 0; }},
        {"GetKeyedRuleStage", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetKeyedRuleStage(h, text, text); return r == 65535; }},
        {"AddKeyedRule", [&](CVantrelServer& server, int32_t h) { const auto r = server.AddKeyedRule(h, text, text, 1); return r == -1; }},
        {"RemoveKeyedRule", [&](CVantrelServer& server, int32_t h) { const auto r = server.RemoveKeyedRule(h, text, text); return r == -1; }},
        {"RemoveKeyedRulesOf", [&](CVantrelServer& server, int32_t h) { const auto r = server.RemoveKeyedRulesOf(h, text); return r == -1; }},
        {"NewKeyName", [&](CVantrelServer& server, int32_t h) { const auto r = server.NewKeyName(h); return r.GetLength() == 0; }},
        {"SetSessionInput", [&](CVantrelServer& server, int32_t h) { server.SetSessionInput(h, &tokens, &record, CTreeNode()); return true; }},
        {"RunTranslation", [&](CVantrelServer& server, int32_t h) { const auto r = server.RunTranslation(h); return r == 0; }},
        {"GetSessionOutput", [&](CVantrelServer& server, int32_t h) { server.GetSessionOutput(h, &tokens); return true; }},
        {"GetSessionAlignment", [&](CVantrelServer& server, int32_t h) { server.GetSessionAlignment(h, &record); return true; }},
        {"LookupWord", [&](CVantrelServer& server, int32_t h) { const auto r = server.LookupWord(h, text); return r.GetSize() == 0; }},
        {"LookupWordInfo", [&](CVantrelServer& server, int32_t h) { const auto r = server.LookupWordInfo(h, text); return r.GetSize() == 0; }},
        {"LookupWordTranslations", [&](CVantrelServer& server, int32_t h) { const auto r = server.LookupWordTranslations(h, MTBase::CTranslationSlot()); return r.GetLength() == 0; }},
        {"GetPartOfSpeechNames", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetPartOfSpeechNames(h); return r.GetSize() == 0; }},
        {"PrepareSteppedRun", [&](CVantrelServer& server, int32_t h) { const auto r = server.PrepareSteppedRun(h); return r == 0; }},
        {"SetBreakRuleSet", [&](CVantrelServer& server, int32_t h) { server.SetBreakRuleSet(h, text); return true; }},
        {"GetBreakRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetBreakRuleSet(h); return r.GetLength() == 0; }},
        {"StepRun", [&](CVantrelServer& server, int32_t h) { const auto r = server.StepRun(h, 1); return r == 1; }},
        {"GetStepTrace", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetStepTrace(h); return r.GetLength() == 0; }},
        {"GetStepRuleSet", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetStepRuleSet(h); return r.GetLength() == 0; }},
        {"GetStepTree", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetStepTree(h); return r.GetRep() == nullptr; }},
        {"GetStepNode", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetStepNode(h); return r.GetStepCount() == 0; }},
        {"GetStepOperand", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetStepOperand(h); return r.GetStepCount() == 0; }},
        {"EndSteppedRun", [&](CVantrelServer& server, int32_t h) { server.EndSteppedRun(h); return true; }},
        {"SetSessionUserData", [&](CVantrelServer& server, int32_t h) { server.SetSessionUserData(h, nullptr); return true; }},
        {"GetAttributeDescriptor", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetAttributeDescriptor(h, 1); return r.first.GetLength() == 0 && r.second.GetLength() == 0; }},
        {"GetAttributeCount", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetAttributeCount(h, 1); return r == 0; }},
        {"GetAttribute", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetAttribute(h, 1, 1); return r.text.GetLength() == 0 && r.value == 0 && r.flag == 0; }},
        {"IsPartOfSpeechForSource", [&](CVantrelServer& server, int32_t h) { const auto r = server.IsPartOfSpeechForSource(h, 1); return !r; }},
        {"GetAttributeValueCount", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetAttributeValueCount(h, text, 1, 1); return r == 0; }},
        {"GetAttributeValue", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetAttributeValue(h, text, 1, 1, 1); return r.text.GetLength() == 0 && r.flag == 255; }},
        {"CheckAttribute", [&](CVantrelServer& server, int32_t h) { const auto r = server.CheckAttribute(h, text, 1, 1); return r == 0; }},
        {"GetAttributeValueNameCount", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetAttributeValueNameCount(h, text, 1, 1, 1); return r == 0; }},
        {"GetAttributeValueName", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetAttributeValueName(h, text, 1, 1, 1, 1); return r.GetLength() == 0; }},
        {"GetDictionaryCount", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetDictionaryCount(h); return r == 0; }},
        {"GetDictionaryInfo", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetDictionaryInfo(h, 1); return r.name.GetLength() == 0 && r.enabled == 0; }},
        {"AttachUserDictionary", [&](CVantrelServer& server, int32_t h) { const auto r = server.AttachUserDictionary(h, text, false, text); return r == -1; }},
        {"GetDictionaryOrder", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetDictionaryOrder(h); return r.GetSize() == 0; }},
        {"SetDictionaryOrder", [&](CVantrelServer& server, int32_t h) { const auto r = server.SetDictionaryOrder(h, MTBase::CArrayDyn<MTBase::CIntPair>()); return r == 0; }},
        {"Reserved114", [&](CVantrelServer& server, int32_t h) { const auto r = server.Reserved114(h, text); return r == 0; }},
        {"HasEntry", [&](CVantrelServer& server, int32_t h) { const auto r = server.HasEntry(h, 1, text); return !r; }},
        {"GetEntries", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetEntries(h, 1, text); return r.entries.GetSize() == 0; }},
        {"GetEntriesAlt", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetEntriesAlt(h, 1, text); return r.entries.GetSize() == 0; }},
        {"AddEntryRecord", [&](CVantrelServer& server, int32_t h) { const auto r = server.AddEntryRecord(h, 1, text, MTBase::CDictEntryList()); return r == 0; }},
        {"AddEntryRecordAlt", [&](CVantrelServer& server, int32_t h) { const auto r = server.AddEntryRecordAlt(h, 1, text, MTBase::CDictEntryList()); return r == 0; }},
        {"ReplaceEntryRecord", [&](CVantrelServer& server, int32_t h) { const auto r = server.ReplaceEntryRecord(h, 1, text, MTBase::CDictEntryList()); return r == 0; }},
        {"DeleteEntry", [&](CVantrelServer& server, int32_t h) { const auto r = server.DeleteEntry(h, 1, text); return r == 0; }},
        {"RemoveWord", [&](CVantrelServer& server, int32_t h) { const auto r = server.RemoveWord(h, 1, text); return r == 0; }},
        {"GetEntryTexts", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetEntryTexts(h, 1, text); return r.GetLength() == 0; }},
        {"GetEntryTextsAlt", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetEntryTextsAlt(h, 1, text); return r.GetLength() == 0; }},
        {"GetEntryText", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetEntryText(h, text); return r.GetLength() == 0; }},
        {"BrowseDictionary", [&](CVantrelServer& server, int32_t h) { const auto r = server.BrowseDictionary(h, text); return r.GetLength() == 0; }},
        {"IsKnownWord", [&](CVantrelServer& server, int32_t h) { const auto r = server.IsKnownWord(h, text); return !r; }},
        {"NormaliseHeadword", [&](CVantrelServer& server, int32_t h) { const auto r = server.NormaliseHeadword(h, text); return r.GetLength() == 0; }},
        {"FindBaseForm", [&](CVantrelServer& server, int32_t h) { const auto r = server.FindBaseForm(h, text); return r.GetLength() == 0; }},
        {"FindBaseFormFull", [&](CVantrelServer& server, int32_t h) { const auto r = server.FindBaseFormFull(h, text); return r.GetLength() == 0; }},
        {"GetAbbreviations", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetAbbreviations(h); return r.GetSize() == 0; }},
        {"GetFirstAbbreviation", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetFirstAbbreviation(h); return r.GetLength() == 0; }},
        {"FindAbbreviationPartner", [&](CVantrelServer& server, int32_t h) { const auto r = server.FindAbbreviationPartner(h, text); return r.GetLength() == 0; }},
        {"GetInflectionCount", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetInflectionCount(h, 1); return r == 0; }},
        {"GetInflectionName", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetInflectionName(h, 1, 1); return r.GetLength() == 0; }},
        {"GetInflectionValue", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetInflectionValue(h, 1, 1); return r == 0; }},
        {"GetInflectionForm", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetInflectionForm(h, 1, 1, 1); return r.GetLength() == 0; }},
        {"Inflect", [&](CVantrelServer& server, int32_t h) { server.Inflect(h, word, 1, 1, 1); return true; }},
        {"GetSessionProperty", [&](CVantrelServer& server, int32_t h) { const auto r = server.GetSessionProperty(h, text); return r.GetLength() == 0; }},
        {"SetSessionProperty", [&](CVantrelServer& server, int32_t h) { server.SetSessionProperty(h, text, text); return true; }},
        {"SetSessionTextPair", [&](CVantrelServer& server, int32_t h) { const auto r = server.SetSessionTextPair(h, text, text); return r == 0; }},
        {"TranslateWordInContext", [&](CVantrelServer& server, int32_t h) { const auto r = server.TranslateWordInContext(h, text); return r.GetSize() == 0; }},
    };
    CVantrelServer server;
    // Two open sessions make 0 and 1 the valid handles and serve as witnesses for unwanted
    // changes.
    ASSERT_EQ(server.OpenSession(), 0);
    ASSERT_EQ(server.OpenSession(), 1);
    for (const HandleOperation& operation : operations) {
        // These cover both edges: -1 lies below the range, 2 equals the record count and is the
        // first handle past the end, and 3 lies beyond it.
        for (const int32_t h : {-1, 2, 3}) {
            EXPECT_TRUE(operation.answersDefault(server, h)) << operation.name << " " << h;
        }
        // Checked after each row, so that a stray write is reported under the operation that made
        // it. The error is read from the record because GetLastError would clear it, and inUse
        // shows that a bad handle passed to ReleaseSession closed no other session.
        for (const int32_t h : {0, 1}) {
            EXPECT_EQ(server.GetSession(h)->lastError, 0) << operation.name;
            EXPECT_EQ(server.GetSession(h)->inUse, 1) << operation.name;
        }
    }
    // CloneSession ran with three invalid handles and must not have added a record for any of
    // them.
    EXPECT_EQ(server.GetSessionCount(), 2);
    EXPECT_EQ(tokens.GetCount(), 0u);
}

// Uses the reference count of one engine pointer to show that deleting the server gives up every
// reference its sessions held, including those of a record that was released and reused.
TEST(VantrelServerTest, DeletingThroughTheInterfaceReleasesEveryRecord) {
    // The aliasing constructor shares ownership of a dummy int while the stored pointer is null.
    // The use count works as usual, and no real engine has to be built.
    const std::shared_ptr<CEngine20> engine(std::make_shared<int>(0), nullptr);
    // Held as the interface type on purpose: the delete below goes through it, so the interface
    // needs a virtual destructor for the server's own cleanup to run.
    CMTAPIL1* api = CreateVantrelServer();
    ASSERT_NE(api, nullptr);
    // The downcast is valid because the factory created this very type. Both pointers refer to one
    // object, which is deleted once, through api.
    auto* server = static_cast<CVantrelServer*>(api);
    CServerPairEntry entry;
    entry.block.Set(MTBase::CLexicon(), MTBase::CLexicon(), nullptr, nullptr, engine, COptionSet());
    server->GetPairEntries().Add(entry);
    // The server has its own copy of the entry by now. Clearing the local block drops the
    // reference it held, which would otherwise add one to the counts below.
    entry.block.Init();
    // Eight sessions exceed the initial room for six, so the records move while they hold engine
    // references. An extra or lost reference from that move would show up in the count.
    for (int32_t i = 0; i < 8; ++i) ASSERT_EQ(api->OpenSession(), i);
    api->ReleaseSession(3);
    // Cloning fills the released record 3 before it would add a ninth, so the number of records
    // that hold the engine stays at eight.
    EXPECT_EQ(server->CloneSession(5), 3);
    server->SetSessionProperty(3, W(u"p"), W(u"v"));
    // Open sessions keep their own reference to the engine, so removing the pair entries does not
    // take it from them.
    server->GetPairEntries().RemoveAll();
    // The total is 10: the local variable, eight session records and the server's default block.
    EXPECT_EQ(engine.use_count(), 1 + 8 + 1);  // the sessions and the default block
    api->Shutdown();
    delete api;
    // Only the local variable is left. One record that was not destroyed would leave the count at
    // 2.
    EXPECT_EQ(engine.use_count(), 1);
}

// With a record count of 0 even handle 0 is invalid. GetLastError then gives -1, which differs
// from the 0 that a valid session without an error returns, and ReleaseSession has no effect.
TEST(VantrelServerTest, AServerWithoutSessionsAnswersDefaults) {
    CVantrelServer server;
    EXPECT_EQ(server.GetLastError(0), -1);
    EXPECT_EQ(server.CloneSession(0), -1);
    server.ReleaseSession(0);
    EXPECT_EQ(server.GetSessionCount(), 0);
}

}  // namespace
