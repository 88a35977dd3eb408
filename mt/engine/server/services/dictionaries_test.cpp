/*
 * Runs the dictionary operations of the server on real files in a scratch installation: counting,
 * ordering, attaching, editing and browsing. The fixture plants a probe in the lookup caches of
 * both lexicons, so a test can see whether an operation cleared them. Most tests use an English to
 * Spanish session, whose list starts with two members. The last test forks a process that holds
 * the user dictionary open, with two pipes keeping parent and child in step.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "mt/engine/server/testing/sample_server.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"
#include "platform/keyed_store.h"

using MTBase::CArrayDyn;
using MTBase::CDictEntry;
using MTBase::CDictEntryList;
using MTBase::CIntPair;
using MTBase::CStrDyn;
using MTBase::CWStrDyn;
using MTBase::testing::kEnglishId;
using MTBase::testing::kSpanishId;
using MTBase::testing::Narrow;
using MTBase::testing::Wide;

namespace {

namespace fs = std::filesystem;

// The member of the sample user dictionary in the English-Spanish list.
constexpr int32_t kDemo = 1;

// In each pair the first number is a member index, and the second is 1 to search that member or 0
// to skip it.
CArrayDyn<CIntPair> Order(std::initializer_list<CIntPair> entries) {
    CArrayDyn<CIntPair> order;
    for (const CIntPair& entry : entries) order.Add(entry);
    return order;
}

// Makes a list with a single record. MakeUnique comes first so that the entry has a body of its
// own to write to, and Reset comes before the setters so that they fill a cleared record.
CDictEntryList Entries(const char* headword, const char* translation) {
    CDictEntry entry;
    entry.MakeUnique();
    entry.GetMutableRep()->Reset();
    entry.SetHeadword(headword);
    entry.SetTranslation(translation);
    entry.GetMutableRep()->partOfSpeech = 1;
    CDictEntryList list;
    list.entries.Add(entry);
    return list;
}

std::string Name(const MTBase::CDictInfo& info) {
    return std::string(info.name.GetText(), info.name.GetLength());
}

// Directory iteration has no fixed order, so the names go into a set that two listings can be
// compared by.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        names.insert(item.path().filename().string());
    }
    return names;
}

class DictionariesTest : public MTBase::testing::SampleServerTest {
  protected:
    // The alternative folder is a global setting. Emptying it keeps one test's folder from
    // reaching the next.
    void TearDown() override {
        MTBase::MTFileSetKindDir7(CStrDyn());
        SampleServerTest::TearDown();
    }

    // Follows the session to its source lexicon's body without checks, so the handle must belong
    // to a session with a direction.
    MTBase::CWordLookupCache& CacheOf(int32_t h) {
        return Server().GetSession(h)->block.GetSourceLexicon().GetBody()->GetLookupCache();
    }
    MTBase::CWordLookupCache& TargetCacheOf(int32_t h) {
        return Server().GetSession(h)->block.GetTargetLexicon().GetBody()->GetLookupCache();
    }
    // Puts a result under "probe" into the session's lookup cache, and a
    // translation's lookup into the target lexicon's.
    void FillCache(int32_t h) {
        MTBase::CLexiconData data(1000, 1001);
        // The numbers after the word must match those used in CacheHolds and TargetCacheHolds, or
        // a probe that is present would not be found.
        ASSERT_TRUE(CacheOf(h).Insert(CStrDyn("probe"), 1, 1, data));
        ASSERT_TRUE(TargetCacheOf(h).Insert(CStrDyn("probe"), 0, 1, data));
    }
    bool CacheHolds(int32_t h) {
        MTBase::CLexiconData data(1000, 1001);
        return CacheOf(h).Find(CStrDyn("probe"), 1, 1, data);
    }
    bool TargetCacheHolds(int32_t h) {
        MTBase::CLexiconData data(1000, 1001);
        return TargetCacheOf(h).Find(CStrDyn("probe"), 0, 1, data);
    }
};

// A bad handle must give the default and leave other sessions alone. A session without a direction
// must give the same kind of default but record error 1.
TEST_F(DictionariesTest, BadHandlesAnswerTheDefaultsAndUnboundSessionsError1) {
    CVantrelServer& s = Server();
    const int32_t bound = Bound(kEnglishId, kSpanishId);
    // A marker value. If a call with a bad handle wrote to this session, the check after the loop
    // would no longer find 77.
    s.GetSession(bound)->lastError = 77;
    const CWStrDyn word = Wide("house");
    const CDictEntryList entries = Entries("zebra", "cebra");
    for (const int32_t h : {-1, 99}) {
        EXPECT_EQ(s.GetDictionaryCount(h), 0);
        EXPECT_EQ(s.GetDictionaryInfo(h, 0).name.GetLength(), 0U);
        EXPECT_EQ(s.AttachUserDictionary(h, Wide("mine"), false, word), -1);
        EXPECT_EQ(s.GetDictionaryOrder(h).GetSize(), 0U);
        EXPECT_EQ(s.SetDictionaryOrder(h, Order({{0, 1}})), 0);
        EXPECT_FALSE(s.HasEntry(h, 0, word));
        EXPECT_EQ(s.GetEntries(h, 0, word).entries.GetSize(), 0U);
        EXPECT_EQ(s.AddEntryRecord(h, kDemo, word, entries), 0);
        EXPECT_EQ(s.DeleteEntry(h, kDemo, word), 0);
        EXPECT_EQ(s.GetEntryText(h, word).GetLength(), 0U);
        EXPECT_FALSE(s.IsKnownWord(h, word));
        EXPECT_EQ(s.GetAbbreviations(h).GetSize(), 0U);
        EXPECT_EQ(s.AccessSessionSetting(h, 0), 0);
    }
    EXPECT_EQ(s.GetLastError(bound), 77);

    const int32_t unbound = s.OpenSession();
    // Opened but given no languages, so its source lexicon offers no dictionary list.
    s.GetSession(unbound)->block.Init();
    const struct {
        const char* what;
        std::function<int32_t()> call;
        int32_t result;
    } rows[] = {
        {"GetDictionaryCount", [&] { return s.GetDictionaryCount(unbound); }, 0},
        {"AttachUserDictionary",
         [&] { return s.AttachUserDictionary(unbound, Wide("mine"), false, word); }, -1},
        {"HasEntry", [&] { return int32_t{s.HasEntry(unbound, 0, word)}; }, 0},
        {"AddEntryRecord", [&] { return s.AddEntryRecord(unbound, 0, word, entries); }, 0},
        {"GetEntryText", [&] { return int32_t(s.GetEntryText(unbound, word).GetLength()); }, 0},
        {"IsKnownWord", [&] { return int32_t{s.IsKnownWord(unbound, word)}; }, 0},
        {"FindAbbreviationPartner",
         [&] { return int32_t(s.FindAbbreviationPartner(unbound, word).GetLength()); }, 0},
        {"AccessSessionSetting", [&] { return s.AccessSessionSetting(unbound, 0); }, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.call(), row.result) << row.what;
        EXPECT_EQ(s.GetLastError(unbound), 1) << row.what;
    }
    // The list is checked before a path is built, so the failed attach must not have created its
    // file.
    EXPECT_FALSE(fs::exists(root_.File("ESmine.CDS")));
}

TEST_F(DictionariesTest, DescriptorsFollowTheSessionOrder) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& s = Server();
    ASSERT_EQ(s.GetDictionaryCount(h), 2);
    EXPECT_EQ(s.GetLastError(h), 0);
    EXPECT_EQ(Name(s.GetDictionaryInfo(h, kDemo)), "demo");
    // The default order: every member, searched.
    EXPECT_EQ(s.GetDictionaryInfo(h, 0).enabled, 1);
    // Position -1 is the first pair of the order, which by default is member 0.
    EXPECT_EQ(Name(s.GetDictionaryInfo(h, -1)), Name(s.GetDictionaryInfo(h, 0)));

    // Reverses the order and switches member 0 off. After this -1 leads to demo and -2 to member
    // 0, while the plain index 0 still names member 0 and reports it as not enabled.
    EXPECT_EQ(s.SetDictionaryOrder(h, Order({{kDemo, 1}, {0, 0}})), 0);
    EXPECT_EQ(Name(s.GetDictionaryInfo(h, -1)), "demo");
    EXPECT_EQ(s.GetDictionaryInfo(h, -1).enabled, 1);
    EXPECT_EQ(s.GetDictionaryInfo(h, -2).enabled, 0);
    EXPECT_EQ(s.GetDictionaryInfo(h, 0).enabled, 0);
    // Both are the first value past the end: index 2 with two members, and -3, which becomes
    // position 2 in an order of two pairs.
    for (const int32_t past : {2, -3}) {
        EXPECT_EQ(s.GetDictionaryInfo(h, past).name.GetLength(), 0U) << past;
        EXPECT_EQ(s.GetDictionaryInfo(h, past).enabled, 0) << past;
    }
    // The entry count is the first searched member's: the sample user
    // dictionary's 20 lines.
    EXPECT_EQ(s.AccessSessionSetting(h, 0), 20);
    EXPECT_EQ(s.GetLastError(h), 0);
}

TEST_F(DictionariesTest, AnOrderBeyondTheMembersLeavesTheListAndItsCache) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& s = Server();
    FillCache(h);
    // Member 5 does not exist in a list of two. The call still answers 0 and the session keeps the
    // order as given, but the list is not rearranged, so the probe survives.
    const auto beyond = Order({{0, 1}, {5, 1}});
    EXPECT_EQ(s.SetDictionaryOrder(h, beyond), 0);
    EXPECT_TRUE(CacheHolds(h));
    const auto kept = s.GetDictionaryOrder(h);
    ASSERT_EQ(kept.GetSize(), 2U);
    EXPECT_EQ(kept.GetAt(1).first, 5);
    // A real change clears the cache.
    EXPECT_EQ(s.SetDictionaryOrder(h, Order({{kDemo, 1}})), 0);
    EXPECT_FALSE(CacheHolds(h));
}

TEST_F(DictionariesTest, UserDictionaryNamesArePlainStems) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& s = Server();
    // Taken before the attempts, so that any file a refused name leaves behind shows up as a
    // difference.
    const auto before = FilesIn(root_.Path());
    // Mixes reserved names in several spellings with path separators, a drive prefix, wildcards, a
    // control character, the empty name and the parent folder.
    for (const char* name :
         {"user", "USER", "Gen", "../x", "a/b", "a\\b", "c:x", "*", "a?", "", "..", "a\tb"}) {
        EXPECT_EQ(s.AttachUserDictionary(h, Wide(name), false, Wide("d")), 48) << name;
        EXPECT_EQ(s.GetLastError(h), 48) << name;
    }
    EXPECT_EQ(FilesIn(root_.Path()), before);
    EXPECT_EQ(s.GetDictionaryCount(h), 2);
}

TEST_F(DictionariesTest, AttachedUserDictionariesAreCreatedInTheWritableOrAlternativeFolder) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& s = Server();
    EXPECT_EQ(s.AttachUserDictionary(h, Wide("mine"), false, Wide("My words")), 0);
    EXPECT_EQ(s.GetLastError(h), 0);
    EXPECT_TRUE(fs::exists(root_.File("ESmine.CDS")));
    // The list had two members, so the new one has index 2 and the next one attached gets index 3.
    ASSERT_EQ(s.GetDictionaryCount(h), 3);
    EXPECT_EQ(Narrow(CWStrDyn(s.GetDictionaryInfo(h, 2).description)), "My words");
    // The flag follows the folder asked for: 0 here, 1 for the alternative folder further down.
    EXPECT_EQ(s.GetDictionaryInfo(h, 2).modifiable, 0);
    // Not in the session's order until the caller puts it there.
    EXPECT_EQ(s.GetDictionaryOrder(h).GetSize(), 2U);
    // The file exists by now, so creating it again fails with 37, which is also the session error,
    // and no member is added.
    EXPECT_EQ(s.AttachUserDictionary(h, Wide("mine"), false, Wide("again")), 37);
    EXPECT_EQ(s.GetLastError(h), 37);
    EXPECT_EQ(s.GetDictionaryCount(h), 3);

    // The alternative folder only when it is set.
    MTBase::testing::ScratchDir alternative;
    // The slash is needed because the attach call appends the language letters straight to the
    // folder text.
    MTBase::MTFileSetKindDir7(CStrDyn((alternative.Path() + "/").c_str()));
    EXPECT_EQ(s.AttachUserDictionary(h, Wide("alt"), true, Wide("")), 0);
    EXPECT_TRUE(fs::exists(alternative.File("ESalt.CDS")));
    EXPECT_EQ(s.GetDictionaryInfo(h, 3).modifiable, 1);

    // The new dictionary takes entries.
    EXPECT_EQ(s.AddEntryRecord(h, 3, Wide("zebra"), Entries("zebra", "cebra")), 0);
    EXPECT_TRUE(s.HasEntry(h, 3, Wide("zebra")));
}

TEST_F(DictionariesTest, EntryEditsClearTheLookupCacheAndReadBack) {
    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& s = Server();
    const CWStrDyn zebra = Wide("zebra");
    EXPECT_FALSE(s.HasEntry(h, kDemo, zebra));
    EXPECT_FALSE(s.IsKnownWord(h, zebra));

    // The caches are filled again before each kind of edit. The previous edit emptied them, so
    // without this the check that follows would pass whatever the edit did.
    FillCache(h);
    EXPECT_EQ(s.AddEntryRecord(h, kDemo, zebra, Entries("zebra", "cebra")), 0);
    EXPECT_EQ(s.GetLastError(h), 0);
    EXPECT_FALSE(CacheHolds(h));
    EXPECT_FALSE(TargetCacheHolds(h));
    EXPECT_TRUE(s.HasEntry(h, kDemo, zebra));
    EXPECT_TRUE(s.IsKnownWord(h, zebra));
    CDictEntryList read = s.GetEntries(h, kDemo, zebra);
    ASSERT_EQ(read.entries.GetSize(), 1U);
    EXPECT_EQ(Narrow(CWStrDyn(read.entries.GetAt(0).GetTranslation())), "cebra");
    // Neighbours in the dictionary and over the whole list.
    EXPECT_EQ(Narrow(s.GetEntryTextsAlt(h, kDemo, zebra)), "window");
    // The key need not be a headword itself. The answer is the next word after it over all
    // members.
    EXPECT_EQ(Narrow(s.GetEntryText(h, Wide("zeal"))), "zebra");

    FillCache(h);
    EXPECT_EQ(s.ReplaceEntryRecord(h, kDemo, zebra, Entries("zebra", "cebra rayada")), 0);
    EXPECT_FALSE(CacheHolds(h));
    // Reads through the update path, and the RemoveWord call below then releases the entry. The
    // entry is deleted only by the DeleteEntry call after that.
    read = s.GetEntriesAlt(h, kDemo, zebra);
    ASSERT_EQ(read.entries.GetSize(), 1U);
    EXPECT_EQ(Narrow(CWStrDyn(read.entries.GetAt(0).GetTranslation())), "cebra rayada");
    EXPECT_EQ(s.RemoveWord(h, kDemo, zebra), 0);

    FillCache(h);
    EXPECT_EQ(s.DeleteEntry(h, kDemo, zebra), 0);
    EXPECT_FALSE(CacheHolds(h));
    EXPECT_FALSE(s.HasEntry(h, kDemo, zebra));
    // An index the list does not have.
    EXPECT_NE(s.AddEntryRecord(h, 9, zebra, Entries("zebra", "cebra")), 0);
    EXPECT_FALSE(s.HasEntry(h, 9, zebra));
}

// A child process holds the sample user dictionary open for writing until
// the parent closes `release`; it reports 'y' on `ready` once it does.
pid_t ForkWriter(const std::string& path, int ready[2], int release[2]) {
    // Only the parent returns from this function, with the child's id or -1 if the fork failed.
    // The child leaves through _exit, so it does not run the rest of the tests or the parent's
    // exit handlers.
    const pid_t pid = fork();
    if (pid != 0) return pid;
    close(ready[0]);
    // The child must close its own copy of the write end. While any copy is open, its read below
    // would not see the end of the pipe.
    close(release[1]);
    int no = -1;
    const char answer =
        platform::StoreOpenSuperfile(path, false, &no) == platform::kStoreOk ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(3);
    char done;
    // Blocks until the parent closes its end, when read gives 0. Only a negative result is a
    // failure, and the distinct exit codes 3 and 4 tell which step went wrong.
    if (read(release[0], &done, 1) < 0) _exit(4);
    _exit(0);
}

TEST_F(DictionariesTest, ASecondWriterIsToldAndEditsWorkOnceItIsGone) {
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // The writer starts before the session is bound, so the file is already held when the server
    // opens its dictionaries.
    const pid_t pid = ForkWriter(root_.File("esdemo.CDS"), ready, release);
    ASSERT_GT(pid, 0);
    // With the parent's copy closed, a child that dies early makes the read below return 0 and
    // fail the test instead of blocking it.
    close(ready[1]);
    close(release[0]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    ASSERT_EQ(answer, 'y');

    const int32_t h = Bound(kEnglishId, kSpanishId);
    CVantrelServer& s = Server();
    ASSERT_EQ(Name(s.GetDictionaryInfo(h, kDemo)), "demo");
    EXPECT_EQ(s.GetDictionaryInfo(h, kDemo).writable, 0);
    const CWStrDyn zebra = Wide("zebra");
    const CWStrDyn house = Wide("house");
    // Each refused edit must answer 26 and also leave 26 as the session error, so both are checked
    // for add, replace and delete.
    EXPECT_EQ(s.AddEntryRecord(h, kDemo, zebra, Entries("zebra", "cebra")), 26);
    EXPECT_EQ(s.GetLastError(h), 26);
    EXPECT_EQ(s.ReplaceEntryRecord(h, kDemo, house, Entries("house", "hogar")), 26);
    EXPECT_EQ(s.GetLastError(h), 26);
    EXPECT_EQ(s.DeleteEntry(h, kDemo, house), 26);
    EXPECT_EQ(s.GetLastError(h), 26);
    // The refused add left no zebra and the refused delete left house in place, so reading still
    // works while another process holds the file.
    EXPECT_FALSE(s.HasEntry(h, kDemo, zebra));
    EXPECT_TRUE(s.HasEntry(h, kDemo, house));
    EXPECT_EQ(s.GetDictionaryInfo(h, kDemo).writable, 0);

    // Closing the last write end ends the child's read and so lets it exit.
    close(release[1]);
    int status = 0;
    // Waiting makes sure that the child is gone and its hold on the file with it. An edit made
    // earlier could still be refused.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Uses the same session without binding it again, so the server must gain write access during
    // the edit itself. The descriptor then reports the member as writable.
    EXPECT_EQ(s.AddEntryRecord(h, kDemo, zebra, Entries("zebra", "cebra")), 0);
    EXPECT_EQ(s.GetLastError(h), 0);
    EXPECT_TRUE(s.HasEntry(h, kDemo, zebra));
    EXPECT_EQ(s.GetDictionaryInfo(h, kDemo).writable, 1);
}

}  // namespace
