/*
 * Drives the resource commands of the component over the sample installation and checks the result
 * code, the session and the active pair they leave behind. The fixture adds a scratch
 * user-dictionary folder, so that folders made there pass the component's folder check while other
 * scratch folders fail it. Tests that need a chosen server answer or a writable installation build
 * a body of their own. Many commands depend on the active pair, so a test activates
 * English-Spanish (9, 10) first or checks the refusal without it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "mt/engine/component/testing/installed_body.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"
#include "platform/debug_sink.h"

namespace Vantrel {
namespace {

namespace fs = std::filesystem;

// Widens byte by byte without decoding, which gives the right path for ASCII text only: "é" in
// UTF-8 would become the two units 0x00C3 and 0x00A9. Tests with other characters append those as
// UTF-16 units themselves.
std::u16string Wide(const std::string& utf8) {
    std::u16string out;
    for (const char c : utf8) out.push_back(static_cast<unsigned char>(c));
    return out;
}

// The temporary stream is closed at the end of the statement, so the file is on disk when the
// function returns. One newline is enough content, because the folder check of a pair load matches
// file names only.
void Touch(const fs::path& file) {
    std::ofstream(file).put('\n');
}

// The sample installation's data files (not its programs) copied into
// `folder`.
void CopyInstallation(const std::string& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(VANTREL_TEST_DATA_DIR)) {
        // Programs are told by the .so extension or the owner's execute bit. Subfolders are passed
        // over, so the copy is flat.
        if (!entry.is_regular_file() || entry.path().extension() == ".so" ||
            (fs::status(entry.path()).permissions() & fs::perms::owner_exec) != fs::perms::none) {
            continue;
        }
        // Without options copy_file throws when the target exists, so the folder must exist and
        // hold none of these names yet.
        fs::copy_file(entry.path(), fs::path(folder) / entry.path().filename());
    }
}

// The body over the sample installation with a scratch user-dictionary
// folder, where the tests make the folders they name.
class Resources : public testing::InstalledBody {
  protected:
    void SetUp() override {
        InstalledBody::SetUp();
        // Makes the scratch folder a user-dictionary folder, so ConfinedFolder accepts paths below
        // it.
        SetUserFolder(users_.Path());
    }
    // The folder `name` made in the user-dictionary folder.
    std::string Folder(const std::string& name) const {
        // An existing folder is no error here, so a name may be asked for again. The path comes
        // back without an added separator.
        fs::create_directories(users_.File(name));
        return users_.File(name);
    }

    // The test framework builds a new fixture for each test, so folders made by one test are not
    // seen by the next.
    MTBase::testing::ScratchDir users_;
};

// A server whose user-dictionary attachments answer a fixed code, counted;
// without the reverse of English-Spanish when asked.
class CAttachingServer : public CVantrelServer {
  public:
    explicit CAttachingServer(int32_t answer, bool withoutReverse = false)
        : m_answer(answer), m_withoutReverse(withoutReverse) {}
    int32_t AttachUserDictionary(int32_t, const MTBase::CWStrDyn&, bool,
                                 const MTBase::CWStrDyn&) override {
        // One successful attach command comes here twice, once for the session and once for its
        // clone with the reversed pair. No file is written.
        ++attached;
        return m_answer;
    }
    int32_t FindLanguagePair(int32_t source, int32_t target) override {
        // With 9 to 10 active, AttachUserDictionary3 looks up 10 to 9 for the clone and gets -1,
        // the answer for a pair that is not there. The lookup of 9 to 10 still reaches the real
        // server, so the pair can be activated.
        if (m_withoutReverse && source == 10 && target == 9) return -1;
        return CVantrelServer::FindLanguagePair(source, target);
    }

    int attached = 0;

  private:
    int32_t m_answer;
    bool m_withoutReverse;
};

TEST_F(Resources, ActivatingAPairChecksItAgainstTheServer) {
    struct Case {
        int source;
        int target;
        int code;
    };
    // A 0 on either side is refused before the server is asked, while 99 is looked up and not
    // found. The valid pair stands last, so the active pair read below is the one it set.
    const Case cases[] = {{0, 10, 113}, {9, 0, 113}, {9, 99, 113}, {9, 10, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, body_->SetActiveLanguagePair3(c.source, c.target)) << c.target;
        EXPECT_EQ(c.code, body_->GetLastResult()) << c.target;
    }
    LanguagePair pair;
    EXPECT_EQ(0, body_->GetActiveLanguagePair3(pair));
    EXPECT_EQ(9, pair.source);
    EXPECT_EQ(10, pair.target);
    char16_t out[64];
    uint32_t length = 64;
    // Only the pair check is of interest, so any result other than 121 will do.
    EXPECT_NE(121, body_->Translate(u"Hello.", out, &length)) << "the pair check passes";
}

TEST_F(Resources, UnloadingEverythingOpensANewSessionWithoutAPair) {
    ASSERT_EQ(0, body_->SetActiveLanguagePair(9, 10));
    EXPECT_EQ(0, body_->UnloadAllLanguagePairs());
    // The command sets the handle to -1 between releasing the old session and opening the new one;
    // a handle of 0 or more shows that the second step was reached.
    EXPECT_GE(body_->GetSessionHandle(), 0);
    // Starting from -1 shows that the zeros are written by the call, which answers 0 even when no
    // pair is active.
    int source = -1;
    int target = -1;
    EXPECT_EQ(0, body_->GetActiveLanguagePair(&source, &target));
    EXPECT_EQ(0, source);
    EXPECT_EQ(0, target);
    const uint32_t ids[] = {1};
    EXPECT_EQ(121, body_->SetDomainPriority(ids, 1));
    EXPECT_EQ(113, body_->SetActiveLanguagePair(9, 10)) << "no pair is loaded any more";
}

TEST_F(Resources, DomainPriorityRoundTripsAndRefusesBadArrays) {
    ASSERT_EQ(0, body_->SetActiveLanguagePair(9, 10));
    // A null array is refused when the count says there is something to read; with count 0,
    // further down, it is accepted and clears the order.
    EXPECT_EQ(116, body_->SetDomainPriority(nullptr, 1));
    EXPECT_EQ(116, body_->GetLastResult());
    const uint32_t one[] = {0};
    EXPECT_EQ(116, body_->SetDomainPriority(one, -1));
    EXPECT_EQ(0, body_->SetDomainPriority(one, 1));
    uint32_t ids[4];
    // The count goes in as the capacity and comes out as the number of ids written, so it is set
    // to 4 again before the next read.
    uint32_t count = 4;
    EXPECT_EQ(0, body_->GetDomainPriority(ids, &count));
    EXPECT_EQ(1u, count);
    EXPECT_EQ(0u, ids[0]);
    EXPECT_EQ(0, body_->SetDomainPriority(nullptr, 0));
    count = 4;
    EXPECT_EQ(0, body_->GetDomainPriority(ids, &count));
    EXPECT_EQ(0u, count) << "count 0 gives an empty order";
    // Null ids are refused even now, when the order is empty and there would be nothing to write.
    EXPECT_EQ(116, body_->GetDomainPriority(nullptr, &count));
}

TEST_F(Resources, APairsFolderMustHoldItsPatternsBeforeAnythingLoads) {
    struct Case {
        const char* what;
        std::vector<std::string> files;
        int source;
        int target;
        std::string folderEnd;
        int code;
    };
    // The patterns come from the language that is not English (9), whichever side it is on. In the
    // first case that is 10, which needs es*.idd, es*.rul and se*.rul, and the last is missing.
    // With 12 and 16 neither side is English, so the patterns are *.idd and *.rul twice, and the
    // single b.rul meets both rule patterns.
    const Case cases[] = {
        {"no se*.rul", {"es1.idd", "es1.rul"}, 10, 9, "/", 116},
        {"any case, no trailing separator", {"ESGEN.IDD", "ESGEN.RUL", "SEGEN.RUL"}, 9, 10, "", 0},
        {"backslash", {"ESGEN.IDD", "ESGEN.RUL", "SEGEN.RUL"}, 9, 10, "\\", 0},
        {"no English side takes any lexicon and rules", {"a.idd", "b.rul"}, 12, 16, "/", 0},
        {"no English side, no lexicon", {"b.rul"}, 12, 16, "/", 116},
        {"an empty folder", {}, 9, 7, "/", 116},
    };
    for (const Case& c : cases) {
        // The case's text doubles as the folder's name. A "*" in it does no harm, since wildcards
        // are refused in dictionary and domain names but not in folders.
        const std::string folder = Folder(c.what);
        for (const std::string& file : c.files) Touch(folder + "/" + file);
        EXPECT_EQ(c.code,
                  body_->LoadLanguagePair(c.source, c.target, Wide(folder + c.folderEnd).c_str()))
            << c.what;
        EXPECT_EQ(c.code, body_->GetLastResult()) << c.what;
        // A load that concerns the session's own pair closes the session before it looks for the
        // files, so a refusal at that point has to open one again.
        EXPECT_GE(body_->GetSessionHandle(), 0) << c.what;
    }
    // The C form must catch the null before it builds a string from it.
    EXPECT_EQ(116, body_->LoadLanguagePair(9, 10, nullptr));
    // A missing folder still passes the confinement check, because its path is resolved only as
    // far as it exists. It fails when the folder cannot be opened, after LoadAllResources3 has
    // closed the session, so the handle is checked once more.
    EXPECT_EQ(116, body_->LoadAllResources(Wide(users_.File("missing")).c_str()));
    EXPECT_GE(body_->GetSessionHandle(), 0);
}

// A client names folders of the installation or of a user-dictionary
// folder, absolute or relative to the installation; any other is refused
// with 116 before anything is read, though it holds a whole installation.
TEST_F(Resources, ClientFoldersStayInsideTheInstallationAndTheUserFolders) {
    MTBase::testing::ScratchDir outside;
    CopyInstallation(outside.Path());
    // The cases that step up from the user folder name the outside folder by this last part, as a
    // sibling.
    const std::string leaf = fs::path(outside.Path()).filename().string();
    const std::string copy = Folder("copy");
    CopyInstallation(copy);
    // The link itself lies in an accepted folder but leads out of it. It is refused because links
    // are followed before the path is compared with the accepted folders.
    fs::create_directory_symlink(outside.Path(), users_.File("link"));
    const std::string root = VANTREL_TEST_DATA_DIR;
    std::string up;
    // One "../" for each "/" of the root climbs to the top: from /a/b that is "../../". The
    // outside path without its leading "/" then completes a relative folder that starts in the
    // installation and ends outside it.
    for (const char c : root) up += c == '/' ? "../" : "";
    // What counts is the resolved path, not how it is spelled: root + "/.." is the parent and is
    // refused, while an empty text and "." are the installation itself. In the last case the
    // folder x does not exist, yet "x/.." is still resolved away.
    const std::pair<std::string, int> cases[] = {
        {outside.Path(), 116},
        {users_.Path() + "/../" + leaf, 116},
        {users_.Path() + "\\..\\" + leaf + "\\", 116},
        {up + outside.Path().substr(1), 116},
        {users_.File("link"), 116},
        {root + "/..", 116},
        {"..", 116},
        {"/", 116},
        {"", 0},
        {".", 0},
        {root, 0},
        {root + "/sub/../", 0},
        {copy, 0},
        {users_.Path() + "/x/../copy", 0},
    };
    // With this pair active the loads below concern the session's own pair, the case in which the
    // session is closed and reopened.
    ASSERT_EQ(0, body_->SetActiveLanguagePair(9, 10));
    for (const auto& [folder, code] : cases) {
        SCOPED_TRACE(folder);
        const std::u16string wide = Wide(folder);
        const int32_t session = body_->GetSessionHandle();
        EXPECT_EQ(code, body_->LoadLanguagePair(9, 10, wide.c_str()));
        if (code != 0) {
            // The folder is refused before CloseSession is reached, so the handle must be the
            // same.
            EXPECT_EQ(session, body_->GetSessionHandle());
            EXPECT_EQ(code, body_->LoadAllResources(wide.c_str()));
            // The id is written only on success, so 77 has to survive the refusal.
            uint32_t id = 77;
            EXPECT_EQ(code, body_->LoadDomainDictionary(9, 10, wide.c_str(), &id, u"law"));
            EXPECT_EQ(77u, id);
            EXPECT_EQ(code, body_->LoadCustomDictionary({9, 10}, wide));
            EXPECT_EQ(session, body_->GetSessionHandle());
        }
        // This holds for both outcomes: a refusal leaves the pair alone, and an accepted load
        // reopens the session and activates the former pair again.
        LanguagePair active;
        body_->GetActiveLanguagePair3(active);
        EXPECT_EQ(9, active.source);
        EXPECT_EQ(10, active.target);
    }
}

TEST_F(Resources, FoldersAreReadAsUtf8Paths) {
    // On disk the name is the UTF-8 bytes of the two characters, while the command gets them as
    // UTF-16 units. U+4E2D has no Windows-1252 form, so a path narrowed before the file check
    // would not find this folder.
    const fs::path folder = fs::path(users_.Path()) / fs::u8path(u8"d\u00E9\u4E2D");
    fs::create_directory(folder);
    for (const char* file : {"ESGEN.IDD", "ESGEN.RUL", "SEGEN.RUL"}) Touch(folder / file);
    const std::u16string path =
        Wide(users_.Path()) + u"/d\u00E9\u4E2D";  // "é" and "中" as single units
    EXPECT_EQ(0, body_->LoadLanguagePair(9, 10, path.c_str()));
}

TEST_F(Resources, LoadingAPairNotTheSessionsActivatesTheServersFirst) {
    // Leaves the session without a pair. SessionHasPair then fails for 9 and 10, and the load goes
    // the way that keeps the session and activates the server's first pair.
    ASSERT_EQ(0, body_->UnloadAllLanguagePairs());
    const std::string copy = Folder("copy");
    CopyInstallation(copy);
    const int32_t before = body_->GetSessionHandle();
    EXPECT_EQ(0, body_->LoadLanguagePair(9, 10, Wide(copy).c_str()));
    EXPECT_EQ(before, body_->GetSessionHandle()) << "the session had no pair: kept";
    int source = 0;
    int target = 0;
    body_->GetActiveLanguagePair(&source, &target);
    // The activated pair is whatever the server lists first, which need not have the direction
    // that was loaded, so it is compared with the list and not with 9 and 10.
    std::vector<LanguagePair> pairs;
    ASSERT_EQ(0, body_->GetLanguagePairs3(pairs));
    ASSERT_FALSE(pairs.empty());
    EXPECT_EQ(pairs.front().source, source);
    EXPECT_EQ(pairs.front().target, target);

    // Reloading the session's own pair reopens the session and keeps the pair.
    EXPECT_EQ(0, body_->LoadLanguagePair(target, source, Wide(copy).c_str()));
    int again = 0;
    int againTarget = 0;
    body_->GetActiveLanguagePair(&again, &againTarget);
    EXPECT_EQ(source, again);
    EXPECT_EQ(target, againTarget);

    // Unloading a pair the session uses, in either direction, closes the session, opens a new one
    // and resets the active pair to 0, 0.
    EXPECT_EQ(0, body_->UnloadLanguagePair(source, target));
    body_->GetActiveLanguagePair(&again, &againTarget);
    EXPECT_EQ(0, again) << "unloading the active pair clears it";
    EXPECT_GE(body_->GetSessionHandle(), 0);
}

TEST_F(Resources, NamesThatCouldLeaveTheirFolderAreRefused) {
    ASSERT_EQ(0, body_->SetActiveLanguagePair(9, 10));
    const std::u16string folder = Wide(users_.Path());
    // Both separators, the parent step and both wildcards; each name is refused before the server
    // is called.
    const char16_t* refused[] = {u"a/b", u"a\\b", u"..", u"*", u"x?"};
    for (const char16_t* name : refused) {
        uint32_t id = 77;
        EXPECT_EQ(116, body_->LoadDomainDictionary(9, 10, folder.c_str(), &id, name));
        EXPECT_EQ(77u, id) << "the id is untouched";
        EXPECT_EQ(116, body_->AttachUserDictionary(name, u" "));
    }
    uint32_t id = 77;
    // The comparison with "GEN" is exact, so the lower-case form below goes on to the server and
    // gets an id.
    EXPECT_EQ(116, body_->LoadDomainDictionary(9, 10, folder.c_str(), &id, u"GEN"));
    EXPECT_EQ(77u, id);
    EXPECT_EQ(0, body_->LoadDomainDictionary(9, 10, folder.c_str(), &id, u"gen")) << "passed on";
    EXPECT_NE(77u, id);
    // Here the name passes the component's own check. The 104 is the result for a server answer
    // other than 0, 3 and 37.
    EXPECT_EQ(104, body_->AttachUserDictionary(u"GEN", u" ")) << "a name the server reserves";
    EXPECT_EQ(116, body_->LoadDomainDictionary(9, 10, folder.c_str(), nullptr, u"law"));
    // Id 0, the general dictionary, cannot be unloaded as a domain and is refused before the
    // server is asked.
    EXPECT_EQ(116, body_->UnloadDomainDictionary(9, 10, 0));
}

TEST_F(Resources, TheServersAttachAnswersMapToResults) {
    // The answers 0, 3 and 37 have results of their own; 5 and -1 stand for the rest, which all
    // become 104.
    const std::pair<int32_t, int> cases[] = {{0, 0}, {3, 102}, {37, 107}, {5, 104}, {-1, 104}};
    for (const auto& [answer, code] : cases) {
        BodySetup setup = InstallationSetup();
        // The init capture copies the value, since a structured binding cannot be captured by its
        // plain name in every language version that has them.
        setup.createServer = [answer = answer] { return new CAttachingServer(answer); };
        CVantrelComponentRep body(setup);
        // The pair is checked before the server is called, so the server's fixed answer does not
        // matter yet.
        EXPECT_EQ(121, body.AttachUserDictionary(u"USER1", u" ")) << "no pair yet";
        ASSERT_EQ(0, body.SetActiveLanguagePair(9, 10));
        EXPECT_EQ(code, body.AttachUserDictionary(u"USER1", u" ")) << answer;
        EXPECT_EQ(code, body.GetLastResult()) << answer;
    }
}

TEST_F(Resources, SessionSettingNeedsAPairAndReportsTheEntryCount) {
    int value = 1;
    // Without a pair this command answers 118, not the 121 of the order and attach commands, and
    // it clears the value first.
    EXPECT_EQ(118, body_->AccessSessionSetting(&value));
    EXPECT_EQ(0, value);
    EXPECT_EQ(116, body_->AccessSessionSetting(nullptr));
    ASSERT_EQ(0, body_->SetActiveLanguagePair(9, 10));
    // With only dictionary 0 in the order, the count below can come from no other dictionary.
    ASSERT_EQ(0, body_->SetDomainPriority3({0}));
    // The value is both the mode going in and the count coming out, so it is set again after the
    // refused call zeroed it.
    value = 1;
    EXPECT_EQ(0, body_->AccessSessionSetting(&value));
    EXPECT_GT(value, 0) << "the general dictionary's entries";
}

TEST_F(Resources, AttachingWithoutTheReversePairKeepsTheActiveDirectionAndAnswers121) {
    // The answer 0 lets the first attachment succeed, and the flag hides 10 to 9 so that the
    // command stops at the reverse lookup. The pointer is kept to read the call count later.
    auto* server = new CAttachingServer(0, true);
    BodySetup setup = InstallationSetup();
    setup.createServer = [server] { return server; };
    CVantrelComponentRep body(setup);
    ASSERT_EQ(0, body.SetActiveLanguagePair(9, 10));
    EXPECT_EQ(121, body.AttachUserDictionary(u"USER1", u" "));
    EXPECT_EQ(121, body.GetLastResult());
    // The first attachment is not undone when the reverse pair is missing, so 121 does not mean
    // that nothing was attached.
    EXPECT_EQ(1, server->attached) << "the active direction is attached";
    EXPECT_EQ(1, SessionsInUse(body)) << "the clone is released";
}

// The program's pair switch on a copy of the sample installation, with a
// domain dictionary built by the import tool in a folder of its own.
TEST_F(Resources, TheProgramsSequenceSetsUpEnglishSpanish) {
    MTBase::testing::ScratchDir copy;
    CopyInstallation(copy.Path());
    const std::string domains = copy.File("domains");
    fs::create_directory(domains);
    // The temporary stream is closed at the end of this statement, before the import tool reads
    // the file. The three lines are the three entries counted at the end of the test.
    std::ofstream(domains + "/ESLAW.txt")
        << ("contract\tcontrato\t1\t\t\t\t1\t\n"
            "court\ttribunal\t1\t\t\t\t1\t\n"
            "judge\tjuez\t1\t\t\t\t1\t\n");
    const std::string import = std::string("'") + VANTREL_DICT_IMPORT_PATH + "' --data '" +
                               copy.Path() + "' '" + domains + "/ESLAW.txt' '" + domains +
                               "' Law >/dev/null";
    ASSERT_EQ(0, std::system(import.c_str()));

    // Makes the copy root 0, where the attached dictionaries are looked for below. It is declared
    // before the body and so outlives it.
    const MTBase::testing::RootZero root(copy.Path() + "/");
    BodySetup setup;
    setup.engineFolder = Wide(copy.Path() + "/");
    CVantrelComponentRep body(setup);
    ASSERT_NE(nullptr, body.GetServer());
    CVantrelServer& server = *body.GetServer();
    // A mark on the session record tells a new session from the old one.
    const MTBase::CWStrDyn mark(MTBase::CStrDyn("mark"));
    const auto mark_session = [&] {
        server.SetSessionProperty(body.GetSessionHandle(), mark, mark);
    };
    // A session that was not marked gives an empty text. Handles alone would not tell, as a new
    // session may get the number of the released one.
    const auto same_session = [&] {
        return server.GetSessionProperty(body.GetSessionHandle(), mark).GetLength() != 0;
    };
    // The command runs while the arguments are evaluated, so the last result and the session count
    // are read after it. A count of 1 shows that no command leaves a second session open.
    const auto step = [&](const char* what, int code) {
        EXPECT_EQ(0, code) << what;
        EXPECT_EQ(0, body.GetLastResult()) << what;
        EXPECT_EQ(1, SessionsInUse(body)) << what;
    };
    const auto active = [&] {
        int source = -1;
        int target = -1;
        body.GetActiveLanguagePair(&source, &target);
        return std::pair(source, target);
    };

    mark_session();
    step("unload all", body.UnloadAllLanguagePairs());
    EXPECT_FALSE(same_session()) << "a new session";
    EXPECT_EQ(std::pair(0, 0), active());
    EXPECT_EQ(0, server.GetLanguagePairCount());

    mark_session();
    step("load the pair", body.LoadLanguagePair(9, 10, Wide(copy.Path()).c_str()));
    EXPECT_TRUE(same_session()) << "the session had no pair: kept";
    EXPECT_EQ(std::pair(9, 10), active()) << "the server's first pair";

    step("activate", body.SetActiveLanguagePair(9, 10));
    uint32_t law = 0;
    step("load the domain", body.LoadDomainDictionary(9, 10, Wide(domains).c_str(), &law, u"LAW"));
    EXPECT_EQ(2u, law) << "after the general dictionary and esdemo";
    // The order now holds the law dictionary alone, which makes the entry count below 3.
    step("order", body.SetDomainPriority(&law, 1));

    step("attach", body.AttachUserDictionary(u"MINE", u" "));
    // The file for the active direction starts with ES, the one written through the clone with SE.
    // Both land in root 0, not in the folder of the domain.
    EXPECT_TRUE(fs::exists(copy.File("ESMINE.CDS")));
    EXPECT_TRUE(fs::exists(copy.File("SEMINE.CDS"))) << "the reverse direction too";
    EXPECT_TRUE(same_session());

    // Mode 1 is handed to the server as 0, any other value as 1.
    int value = 1;
    step("entry count", body.AccessSessionSetting(&value));
    EXPECT_EQ(3, value) << "the law dictionary's entries";
    EXPECT_EQ(std::pair(9, 10), active());
}

// An import writes its dictionary only in a folder the load commands
// accept (here one made in the user-dictionary folder); its word list may
// lie anywhere.
TEST_F(Resources, ImportingAWordListAnswersTheImportsResult) {
    const std::string line = "contract\tcontrato\t1\t\t\t\t1\t\n";
    MTBase::testing::ScratchDir outside;
    // The link sits beside the import folder, so the case "/../link" stays inside the user folder
    // by its spelling and leaves it only when followed.
    fs::create_directory_symlink(outside.Path(), users_.File("link"));
    const std::string leaf = fs::path(outside.Path()).filename().string();
    struct Case {
        const char* what;
        std::string file;  // the word list, written outside unless content is empty
        std::string content;
        std::u16string folder;  // after the import folder's path
        const char16_t* make;   // the folder made there, or null
        int code;
        std::string written;  // where the dictionary lands, when it does
    };
    const std::string imports = Folder("imports");
    // The codes from 300 up are the import job's own, and 116 is the component's folder check. A
    // missing folder gets 300 because the check accepts a path that does not exist yet, leaving
    // the job to fail. "/../../" climbs from the import folder past the user folder to the parent,
    // where the outside folder is named.
    const Case cases[] = {
        {"a pair's word list", "ESTERMS.txt", line, u"", nullptr, 0, imports},
        {"a UTF-8 folder", "ESTERMS.txt", line, u"/d\u00E9\u4E2D", u"d\u00E9\u4E2D", 0,
         imports + "/d\xC3\xA9\xE4\xB8\xAD"},
        {"a backslash separator", "ESTERMS.txt", line, u"\\sub\\", u"sub", 0, imports + "/sub"},
        {"no such folder", "ESTERMS.txt", line, u"/missing", nullptr, 300, ""},
        {"no such file", "ESTERMS.txt", "", u"", nullptr, 301, ""},
        {"no pair in the file's name", "XYTERMS.txt", line, u"", nullptr, 302, ""},
        {"a line without its entry", "ESTERMS.txt", "\tcontrato\t1\t\t\t\t1\t\n", u"", nullptr, 304,
         ""},
        {"out through a parent step", "ESTERMS.txt", line, Wide("/../../" + leaf), nullptr, 116,
         ""},
        {"out through a link", "ESTERMS.txt", line, u"/../link", nullptr, 116, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the word list of an earlier one from being found by the
        // case without a file.
        MTBase::testing::ScratchDir lists;
        if (!c.content.empty()) lists.Write(c.file, c.content);
        if (c.make != nullptr) fs::create_directory(fs::path(imports) / fs::path(c.make));
        const std::u16string file = Wide(lists.File(c.file));
        EXPECT_EQ(c.code, body_->ImportTextDictionary(
                              file.c_str(), (Wide(imports) + c.folder).c_str(), u"Terms"));
        EXPECT_EQ(c.code, body_->GetLastResult());
        if (!c.written.empty()) {
            EXPECT_TRUE(fs::exists(fs::path(c.written) / "ESTERMS.CDS"));
            // Removed so that a later case cannot pass on this dictionary, and so that the check
            // after the loop speaks for the refused imports.
            fs::remove(fs::path(c.written) / "ESTERMS.CDS");
        }
        // Checked in every case: the link and the parent step both lead here, and neither may
        // leave a file.
        EXPECT_TRUE(fs::is_empty(outside.Path()));
    }
    EXPECT_FALSE(fs::exists(fs::path(imports) / "ESTERMS.CDS"));
    // An absolute folder outside, as the word list's own.
    MTBase::testing::ScratchDir lists;
    lists.Write("ESTERMS.txt", line);
    // The list may be read from this folder, but the dictionary may not be written there, so the
    // same folder is fine as the first argument and refused as the second.
    EXPECT_EQ(116, body_->ImportTextDictionary(Wide(lists.File("ESTERMS.txt")).c_str(),
                                               Wide(lists.Path()).c_str(), u"Terms"));
    EXPECT_FALSE(fs::exists(fs::path(lists.Path()) / "ESTERMS.CDS"));

    // The null check comes before any path is used, so these files need not exist.
    EXPECT_EQ(116, body_->ImportTextDictionary(nullptr, u"/tmp", u""));
    EXPECT_EQ(116, body_->ImportTextDictionary(u"/tmp/ESX.txt", nullptr, u""));
    EXPECT_EQ(116, body_->ImportTextDictionary(u"/tmp/ESX.txt", u"/tmp", nullptr));
    EXPECT_EQ(116, body_->GetLastResult());
}

TEST_F(Resources, CustomDictionaryCommandsChangeNothing) {
    ASSERT_EQ(0, body_->SetActiveLanguagePair(9, 10));
    const int pairs = body_->GetLanguagePairCount3();
    // A refused activation sets the last result to 113 and leaves the active pair as it was. The 0
    // read after the next command is therefore that command's own, and the pair 9, 10 can still be
    // checked at the end.
    ASSERT_EQ(113, body_->SetActiveLanguagePair(0, 0));
    EXPECT_EQ(0, body_->LoadCustomDictionary({9, 10}, Wide(users_.Path()).c_str()));
    EXPECT_EQ(0, body_->GetLastResult());
    ASSERT_EQ(113, body_->SetActiveLanguagePair(0, 0));
    EXPECT_EQ(0, body_->UnloadCustomDictionary({9, 10}));
    EXPECT_EQ(0, body_->GetLastResult());
    EXPECT_EQ(pairs, body_->GetLanguagePairCount3());
    LanguagePair active;
    body_->GetActiveLanguagePair3(active);
    EXPECT_EQ(9, active.source);
    EXPECT_EQ(10, active.target);
}

}  // namespace
}  // namespace Vantrel
