/*
 * Drives the server's load and unload commands against a sample server and checks their effect
 * through the direction count, pair lookups, translations and session dictionary orders. Sessions
 * come from Bound and stay in use until released, which decides whether UnloadAll and LoadAll may
 * run. The domain test builds small dictionaries in a scratch folder, loads them as extra members
 * of a pair and then removes one from under an open session. The error cases compare answers only,
 * and a server without resources closes the set.
 */
#include <gmock/gmock.h>

#include <string>

#include "mt/engine/dictionary/table_dict/t_dict_tbl.h"
#include "mt/engine/server/testing/sample_server.h"
#include "mt/engine/server/testing/stand_in_parser.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"

using MTBase::CArrayDyn;
using MTBase::CIntPair;
using MTBase::CStrDyn;
using MTBase::CWStrDyn;
using MTBase::testing::kEnglishId;
using MTBase::testing::kGermanId;
using MTBase::testing::kSampleDirectionCount;
using MTBase::testing::kSpanishId;
using MTBase::testing::Narrow;
using MTBase::testing::Wide;

namespace {

using ResourceCommandsTest = MTBase::testing::SampleServerTest;

std::string Name(const MTBase::CDictInfo& info) {
    return std::string(info.name.GetText(), info.name.GetLength());
}

// An empty English-Spanish table dictionary `folder`/ES`name`.
void MakeDomainDictionary(const std::string& folder, const std::string& name) {
    MTBase::T_DICT_TBL dictionary(1000, 1001, CStrDyn((folder + "/ES" + name).c_str()),
                                  MTBase::T_DICT_TBL::kCreate, CStrDyn(name.c_str()));
    // A failed ASSERT leaves only this helper, so the calling test would go on and fail later at
    // LoadDomain.
    ASSERT_FALSE(dictionary.HasError()) << name;
}

TEST_F(ResourceCommandsTest, LoadAllAndUnloadAllRefuseWhileASessionIsInUse) {
    CVantrelServer& server = Server();
    const int32_t h = Bound(kEnglishId, kSpanishId);
    ASSERT_EQ(server.GetLanguagePairCount(), kSampleDirectionCount);
    // Both refusals come before the resource manager is asked, so the count below must still be
    // the full one.
    EXPECT_EQ(server.UnloadAll(), -1);
    EXPECT_EQ(server.LoadAll(CWStrDyn()), -1);
    EXPECT_EQ(server.GetLanguagePairCount(), kSampleDirectionCount);

    // Releasing the only session in use is what lets the same two commands through.
    server.ReleaseSession(h);
    EXPECT_EQ(server.UnloadAll(), 0);
    EXPECT_EQ(server.GetLanguagePairCount(), 0);
    EXPECT_EQ(server.LoadAll(CWStrDyn()), 0);
    EXPECT_GE(server.FindLanguagePair(kEnglishId, kSpanishId), 0);
    // A released session's old block still translates.
    EXPECT_NE(server.TranslateText(h, Wide("the red house")).GetLength(), 0U);
}

TEST_F(ResourceCommandsTest, PairsLoadAndUnloadUnderOpenSessions) {
    CVantrelServer& server = Server();
    const int32_t spanish = Bound(kEnglishId, kSpanishId);
    const int32_t german = Bound(kEnglishId, kGermanId);
    // Kept as the yardstick for the translation made after the pairs have been unloaded and
    // reloaded.
    const std::string before = Narrow(server.TranslateText(spanish, Wide("the red house")));

    EXPECT_EQ(server.UnloadLanguagePair(kGermanId, kEnglishId), 0);
    // One call takes away both directions of the pair, whichever way round the ids are given:
    // German-English is unloaded here and English-German is gone too.
    EXPECT_EQ(server.GetLanguagePairCount(), kSampleDirectionCount - 2);
    EXPECT_EQ(server.FindLanguagePair(kEnglishId, kGermanId), -1);
    EXPECT_EQ(server.LoadLanguagePair(kEnglishId, kGermanId, CWStrDyn()), 0);
    EXPECT_EQ(server.GetLanguagePairCount(), kSampleDirectionCount);
    EXPECT_GE(server.FindLanguagePair(kGermanId, kEnglishId), 0);
    // A reload of the sessions' own pair.
    EXPECT_EQ(server.LoadLanguagePair(kEnglishId, kSpanishId, CWStrDyn()), 0);
    EXPECT_EQ(server.GetLanguagePairCount(), kSampleDirectionCount);

    EXPECT_EQ(Narrow(server.TranslateText(spanish, Wide("the red house"))), before);
    EXPECT_EQ(server.GetLastError(spanish), 0);
    // The translation itself is not compared; the session only has to survive the reload of its
    // pair and keep its target language.
    server.TranslateText(german, Wide("the red house"));
    EXPECT_EQ(server.GetSessionTargetLanguage(german), kGermanId);

    // The custom commands change nothing.
    EXPECT_EQ(server.LoadCustom(1, 2, CWStrDyn()), 0);
    EXPECT_EQ(server.UnloadCustom(1, 2), 0);
    EXPECT_EQ(server.GetLanguagePairCount(), kSampleDirectionCount);
}

// A pair loaded after start-up gives the surface parser of its language
// its dictionaries' abbreviations, so that "Dr." ends no sentence.
TEST_F(ResourceCommandsTest, ALoadedPairGivesItsAbbreviationsToTheParser) {
    CVantrelServer& server = Server();
    MTBase::testing::StandInParserBody* parsers = MTBase::testing::InstallStandInParser();
    EXPECT_EQ(server.LoadLanguagePair(kSpanishId, kEnglishId, CWStrDyn()), 0);
    EXPECT_THAT(parsers->Find(u"spa")->abbreviations, testing::Contains(u"DR."));
    // Installed anew so that the second check rests on what LoadAll registers, not on the load
    // before it.
    parsers = MTBase::testing::InstallStandInParser();
    EXPECT_EQ(server.LoadAll(CWStrDyn()), 0);
    EXPECT_THAT(parsers->Find(u"spa")->abbreviations, testing::Contains(u"DR."));
}

TEST_F(ResourceCommandsTest, UnloadingADomainRepairsTheOrdersOfThePairsSessions) {
    MTBase::testing::ScratchDir domains;
    MakeDomainDictionary(domains.Path(), "law");
    MakeDomainDictionary(domains.Path(), "med");
    CVantrelServer& server = Server();
    const int32_t h = Bound(kEnglishId, kSpanishId);
    const int32_t german = Bound(kEnglishId, kGermanId);
    const auto germanOrder = server.GetDictionaryOrder(german);

    int32_t index = -1;
    EXPECT_EQ(server.LoadDomain(kEnglishId, kSpanishId, Wide(domains.Path()), &index, Wide("law")),
              0);
    // The sample pair already has members 0 and 1, so the first domain becomes 2 and the second 3.
    EXPECT_EQ(index, 2);
    EXPECT_EQ(server.LoadDomain(kEnglishId, kSpanishId, Wide(domains.Path()), &index, Wide("med")),
              0);
    EXPECT_EQ(index, 3);
    CArrayDyn<CIntPair> order;
    for (int32_t i = 0; i < 4; ++i) order.Add(CIntPair{i, 1});
    // The order has to name member 2 before the unload; otherwise there would be no entry to drop.
    ASSERT_EQ(server.SetDictionaryOrder(h, order), 0);
    ASSERT_EQ(server.GetDictionaryCount(h), 4);

    // The order 0, 1, 2, 3 loses its entry 2, and the 3 behind it moves down, giving 0, 1, 2. The
    // last entry must still lead to "med", although its number has changed.
    EXPECT_EQ(server.UnloadDomain(kEnglishId, kSpanishId, 2), 0);
    const auto repaired = server.GetDictionaryOrder(h);
    ASSERT_EQ(repaired.GetSize(), 3U);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(repaired.GetAt(i).first, i);
    EXPECT_EQ(server.GetDictionaryCount(h), 3);
    EXPECT_EQ(Name(server.GetDictionaryInfo(h, -3)), "med");
    EXPECT_EQ(server.GetLastError(h), 0);
    // Sessions of another pair keep their order; a member that is not
    // there changes nobody's.
    EXPECT_EQ(server.GetDictionaryOrder(german).GetSize(), germanOrder.GetSize());
    EXPECT_EQ(server.UnloadDomain(kEnglishId, kSpanishId, 7), 0);
    // Member 0 stays in place, yet the answer is 0: UnloadDomain does not report whether anything
    // was removed, so the unchanged order is the real check.
    EXPECT_EQ(server.UnloadDomain(kEnglishId, kSpanishId, 0), 0);
    EXPECT_EQ(server.GetDictionaryOrder(h).GetSize(), 3U);
}

TEST_F(ResourceCommandsTest, LoadDomainPassesTheManagersErrorOn) {
    CVantrelServer& server = Server();
    int32_t index = 5;
    const struct {
        const char* what;
        int32_t source;
        int32_t target;
        std::string folder;
        const char* domain;
    } cases[] = {
        {"a folder that is not there", kEnglishId, kSpanishId, root_.File("nowhere"), "law"},
        {"a pair not loaded", kGermanId, kSpanishId, root_.Path(), "law"},
        {"a domain that is no plain name", kEnglishId, kSpanishId, root_.Path(), "../law"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(server.LoadDomain(c.source, c.target, Wide(c.folder), &index, Wide(c.domain)), -1)
            << c.what;
    }
    // A failed LoadDomain returns before the direction list is rebuilt.
    EXPECT_EQ(server.GetLanguagePairCount(), kSampleDirectionCount);
    // No resource manager: every command fails.
    CVantrelServer bare;
    // A default server has no resource manager, and that is tested before the sessions are looked
    // at.
    EXPECT_EQ(bare.LoadLanguagePair(kEnglishId, kSpanishId, CWStrDyn()), -1);
    EXPECT_EQ(bare.UnloadAll(), -1);
}

}  // namespace
