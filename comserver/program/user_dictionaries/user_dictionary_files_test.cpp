/*
 * Runs creation and deletion against a real folder tree and a fake engine, then compares the
 * complete file list, the count in the map, the stored count and the logged engine calls. The
 * Create and Delete helpers take the engine lock for one call each, so the checks run after it is
 * released. The fake engine can be told which results to return and whether to make files, which
 * brings about the retry and the failures.
 */
#include "comserver/program/user_dictionaries/user_dictionary_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "comserver/program/engine_exceptions.h"
#include "comserver/program/user_dictionaries/user_dictionary_counts.h"
#include "comserver/program/user_dictionaries/user_dictionary_testing.h"

namespace comserver {
namespace {

using testing::ResetFakeEngine;
using testing::TakeFakeEngineCalls;

const std::string kUd = "ende/User Dictionaries/";

class UserDictionaryFilesTest : public testing::UserDictionaryTest {
  protected:
    void Create(const TranslationOptions& options, std::u16string_view name) {
        EngineLock lock = Lock(options);
        CreateDictionary(lock.Session(), name);
    }
    void Delete(const TranslationOptions& options, std::u16string_view name) {
        EngineLock lock = Lock(options);
        DeleteDictionary(lock.Session(), name);
    }
    // Matches by prefix, so a bare function name counts its calls whatever their arguments.
    static size_t CountCalls(const std::vector<std::string>& calls, const std::string& start) {
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& call) { return call.starts_with(start); });
    }
};

TEST_F(UserDictionaryFilesTest, NothingHappensWhileCreatingIsSwitchedOff) {
    SetMachineSwitch("SupportsUserDictionaries", 0);
    // Gives the deletion something it could remove; otherwise an unchanged file list would prove
    // nothing about it.
    m_install.WriteFile(kUd + "My_Dict.ende", "");
    m_install.WriteFile(kUd + "ende/EGMy_Dict.CDS");
    const std::vector<std::string> before = Files();
    Create(Options(u"en", u"de"), u"Other");
    Delete(Options(u"en", u"de"), u"My.Dict");
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(CountCalls(TakeFakeEngineCalls(), "AttachUserDictionary"), 0u);
}

TEST_F(UserDictionaryFilesTest, CreateAndDeleteLeaveWhatTheOtherDirectionOwns) {
    const TranslationOptions enDe = Options(u"en", u"de");
    // The phrase file and the de–en marker and dictionary file must survive both calls.
    // GEMy_Dict.CDS exists in both direction folders, so deletion has to pick the right one.
    m_install.WriteFile(kUd + "My_Dict_PP.txt");
    m_install.WriteFile(kUd + "My_Dict.deen", "");
    m_install.WriteFile(kUd + "deen/GEMy_Dict.CDS");
    Create(enDe, u"My.Dict");

    EXPECT_EQ(Files(),
              (std::vector<std::string>{kUd + "My_Dict.deen", kUd + "My_Dict.ende",
                                        kUd + "My_Dict_PP.txt", kUd + "deen/GEMy_Dict.CDS",
                                        kUd + "ende/EGMy_Dict.CDS", kUd + "ende/GEMy_Dict.CDS"}));
    EXPECT_EQ(std::filesystem::file_size(m_install.Path() + kUd + "My_Dict.ende"), 0u);
    EXPECT_EQ(Count(u"My_Dict"), 0);
    EXPECT_EQ(StoredCount(enDe, u"My_Dict"), 0);
    const std::vector<std::string> calls = TakeFakeEngineCalls();
    // The log shows the safe name, with the blank second argument in brackets.
    EXPECT_EQ(CountCalls(calls, "AttachUserDictionary My_Dict [ ]"), 1u);
    EXPECT_EQ(CountCalls(calls, "UnloadAllLanguagePairs"), 2u);  // the set-up's and the create's
    EXPECT_TRUE(m_holder->ReloadFlag());

    // The temporary lock lives until the end of the full expression and so covers the whole call.
    IncrementUserDictionaryCount(Lock(enDe).Session(), u"My.Dict");
    EXPECT_EQ(StoredCount(enDe, u"My_Dict"), 1);
    Delete(enDe, u"My.Dict");
    EXPECT_EQ(Files(), (std::vector<std::string>{kUd + "My_Dict.deen", kUd + "My_Dict_PP.txt",
                                                 kUd + "deen/GEMy_Dict.CDS"}));
    EXPECT_EQ(Count(u"My_Dict"), std::nullopt);
    // Deletion drops the map entry but leaves the stored 1, which the creation below must
    // overwrite with 0.
    EXPECT_EQ(StoredCount(enDe, u"My_Dict"), 1);

    // Made again in the same process, the name counts 0 once more.
    Create(enDe, u"My.Dict");
    EXPECT_EQ(Count(u"My_Dict"), 0);
    EXPECT_EQ(StoredCount(enDe, u"My_Dict"), 0);
}

TEST_F(UserDictionaryFilesTest, AnExistingMarkerStopsTheCreation) {
    m_install.WriteFile(kUd + "Legal.ende", "");
    Create(Options(u"en", u"de"), u"Legal");
    EXPECT_EQ(CountCalls(TakeFakeEngineCalls(), "AttachUserDictionary"), 0u);
    // The marker alone decides: although both dictionary files are missing, nothing is created and
    // no count is loaded.
    EXPECT_EQ(Files(), std::vector<std::string>{kUd + "Legal.ende"});
    EXPECT_EQ(Count(u"Legal"), std::nullopt);
}

TEST_F(UserDictionaryFilesTest, AnEngineWithoutActivePairIsSetUpAndAskedOnce) {
    // Only the first request is answered with 121, so the repeated one can succeed.
    ResetFakeEngine().attachResults = {121};
    Create(Options(u"en", u"de"), u"Legal");
    const std::vector<std::string> calls = TakeFakeEngineCalls();
    EXPECT_EQ(CountCalls(calls, "AttachUserDictionary"), 2u);
    // The search runs from the end and finds the last request; going on from there towards earlier
    // calls, it must meet a LoadLanguagePair, which was therefore logged before that request.
    const auto second = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& call) {
        return call.starts_with("AttachUserDictionary");
    });
    EXPECT_NE(std::find_if(second, calls.rend(),
                           [](const std::string& c) { return c.starts_with("LoadLanguagePair"); }),
              calls.rend());
    EXPECT_TRUE(Exists(kUd + "Legal.ende"));
    EXPECT_TRUE(Exists(kUd + "ende/GELegal.CDS"));
}

// A dictionary is only listed (by its marker) once both of its files are in
// the direction folder; a failed creation leaves no trace and no count.
TEST_F(UserDictionaryFilesTest, AFailedCreationLeavesNothing) {
    struct Case {
        int attach;
        bool makesFiles;
        std::u16string name;
    };
    // At 300 characters the name is beyond the usual limit of 255 bytes for a file name.
    const std::u16string tooLong(300, u'x');
    // In turn, the engine refuses with 116, reports success without making files, and succeeds
    // with a name too long to store.
    for (const Case& c :
         {Case{116, true, u"Legal"}, Case{0, false, u"Legal"}, Case{0, true, tooLong}}) {
        // Resetting in each round keeps results queued for one case from reaching the next.
        auto& control = ResetFakeEngine();
        {
            std::lock_guard<std::mutex> guard(control.mutex);
            if (c.attach != 0) control.attachResults = {c.attach};
            control.attachMakesFiles = c.makesFiles;
        }
        // The cases end in different exception types, so the common base is expected.
        EXPECT_THROW(Create(Options(u"en", u"de"), c.name), TessaroException)
            << c.attach << c.makesFiles;
        EXPECT_TRUE(Files().empty()) << ::testing::PrintToString(Files());
        EXPECT_TRUE(m_holder->UserDictionaries().counts.empty());
    }
}

TEST_F(UserDictionaryFilesTest, NamesFromClientsStayInTheirFolder) {
    // Dots and both kinds of slash each become an underscore: ../x turns into ___x and ..\..\y
    // into ______y, so no name can leave the folder.
    for (const std::u16string name : {u"../x", u"a/b", u"..\\..\\y"}) {
        Create(Options(u"en", u"de"), name);
    }
    EXPECT_EQ(Files(),
              (std::vector<std::string>{kUd + "______y.ende", kUd + "___x.ende", kUd + "a_b.ende",
                                        kUd + "ende/EG______y.CDS", kUd + "ende/EG___x.CDS",
                                        kUd + "ende/EGa_b.CDS", kUd + "ende/GE______y.CDS",
                                        kUd + "ende/GE___x.CDS", kUd + "ende/GEa_b.CDS"}));
}

// A name whose count was loaded for one direction gets an unknown count
// when it is created for the other; the new direction's stored count is
// not written.
TEST_F(UserDictionaryFilesTest, ANameSeenInTheOtherDirectionBecomesUnknown) {
    const TranslationOptions frEn = Options(u"fr", u"en");
    const TranslationOptions enFr = Options(u"en", u"fr");
    // The stored 5 belongs to fr–en; loading it puts the name into the map that en–fr uses as
    // well.
    DictInfoCache(frEn).SetCount(u"Legal", 5);
    {
        EngineLock lock = Lock(frEn);
        LoadUserDictHeadwordCache(*m_holder, u"Legal", frEn, false);
    }
    EXPECT_EQ(Count(u"Legal"), 5);
    Create(enFr, u"Legal");
    EXPECT_EQ(Count(u"Legal"), -1);
    // Creating for en–fr finds that entry and sets it to -1 in the map only, so the store has
    // nothing for this direction, although the marker shows that the creation itself was
    // completed.
    EXPECT_EQ(StoredCount(enFr, u"Legal"), std::nullopt);
    EXPECT_TRUE(Exists("enfr/User Dictionaries/Legal.enfr"));
}

}  // namespace
}  // namespace comserver
