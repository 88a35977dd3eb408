/*
 * Runs the component body over a copy or the original of the sample installation, partly through
 * the facade that the component manager makes and partly on a body built directly. The base
 * fixture points root 0 and the engine folder at the same place before a body is built, and clears
 * the process-wide state afterwards. The first tests use a real or recording server to check
 * sessions, release and failed construction. The later ones have the server factory answer null,
 * so they can check result codes, per-thread results and the part-of-speech map without an engine.
 */
#include "mt/engine/component/vantrel_component_rep.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "mt/engine/component/testing/recording_server.h"
#include "mt/engine/component/vantrel_component.h"
#include "mt/engine/component/vantrel_interface.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/mtbase/testing/root_zero.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"
#include "platform/engine_api/exports.h"

namespace Vantrel {
namespace {

namespace fs = std::filesystem;

// Each byte becomes one UTF-16 unit with no decoding, so the result is right for ASCII text only.
std::u16string Wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Components over a folder laid out as the sample installation: root 0 of
// the file spaces and the engine's start-up both point at it.
class ComponentOnInstallation : public ::testing::Test {
  protected:
    // The published parser and the body setup are process-wide, so without this reset they would
    // carry over into the next test. It runs while the fixture's members, root_ and any body,
    // still exist.
    void TearDown() override {
        SetGlobalParserComponent(CParserComponentHandle());
        CVantrelInterface::Instance().SetBodySetup(BodySetup());
    }

    // Must run before a body is built, because construction reads "tarn.cfg" at root 0. The folder
    // is passed without a trailing slash, which is added here for both roots.
    BodySetup SetupOver(const std::string& folder) {
        root_ = std::make_unique<MTBase::testing::RootZero>(folder + "/");
        BodySetup setup;
        setup.engineFolder = Wide(folder + "/");
        return setup;
    }
    // A facade through the component manager, as CreateTranslator makes it.
    CVantrelComponent* Create(const BodySetup& setup) {
        return static_cast<CVantrelComponent*>(CreateComponentWith(
            setup, std::string(VANTREL_TEST_DATA_DIR) + "/engine_under_test.so"));
    }

    // Held by the base fixture so that root 0 outlives a body owned by a derived fixture, whose
    // members are destroyed first.
    std::unique_ptr<MTBase::testing::RootZero> root_;
};

TEST_F(ComponentOnInstallation, OpensASessionOnTheSampleInstallation) {
    CVantrelComponent* facade = Create(SetupOver(VANTREL_TEST_DATA_DIR));
    ASSERT_NE(nullptr, facade);
    auto* body = static_cast<CVantrelComponentRep*>(facade->GetBody());
    ASSERT_NE(nullptr, body);
    ASSERT_NE(nullptr, body->GetServer());
    EXPECT_GE(body->GetSessionHandle(), 0);
    EXPECT_EQ(1, body->m_refCount) << "the facade holds the only reference";
    EXPECT_EQ(u"3.1", facade->GetEngineVersion3());
    EXPECT_TRUE(GetGlobalParserComponent()) << "the parser is published for the server";

    // The pair-needing operations wait for a pair.
    char16_t out[16];
    // Goes in as the buffer's capacity in units and may come back changed, so the tests set it
    // again before reusing it.
    uint32_t length = 16;
    EXPECT_EQ(121, facade->Translate(u"Hello.", out, &length));
    EXPECT_EQ(121, facade->GetLastResult());
    EXPECT_EQ(0, DeleteTranslator(facade));
}

TEST_F(ComponentOnInstallation, ReleaseEndsTheBodyAndLeavesTheFacadeAnswering) {
    CVantrelComponent* facade = Create(SetupOver(VANTREL_TEST_DATA_DIR));
    ASSERT_NE(nullptr, facade);
    MTApi2::ZArazizuzido2& api = *facade;
    EXPECT_EQ(0, api.Release());
    EXPECT_EQ(nullptr, facade->GetBody());
    // With the body gone the facade answers 4 by itself, while its last result reads 120, so the
    // two codes differ here.
    EXPECT_EQ(4, api.Release());
    EXPECT_EQ(120, api.GetLastResult());
    EXPECT_EQ(4, api.Reserved59());
    EXPECT_EQ(0, DeleteTranslator(facade)) << "only the facade is left to free";
}

TEST_F(ComponentOnInstallation, WithoutServerTheBodyIsBuiltAndPairOperationsAnswer121) {
    BodySetup setup = SetupOver(VANTREL_TEST_DATA_DIR);
    // A factory that answers null means no server; leaving createServer empty would select
    // CreateVantrelServer instead.
    setup.createServer = [] { return nullptr; };
    CVantrelComponentRep body(setup);
    EXPECT_EQ(nullptr, body.GetServer());
    EXPECT_EQ(-1, body.GetSessionHandle());
    std::u16string out;
    EXPECT_EQ(121, body.Translate3(u"Hello.", out));
    EXPECT_EQ(121, body.GetLastResult3());
    char16_t buffer[8];
    uint32_t length = 8;
    EXPECT_EQ(121, body.TranslateSegment(u"Hello.", buffer, &length));
    EXPECT_EQ(u"", body.GetEngineVersion3());
}

TEST_F(ComponentOnInstallation, AFailedConstructionReleasesTheSessionAndFreesTheServer) {
    MTBase::testing::ScratchDir copy;
    fs::copy(VANTREL_TEST_DATA_DIR, copy.Path(), fs::copy_options::recursive);
    // The scanner is made after the server and session, so its missing configuration fails
    // construction when there is already something to release.
    fs::remove(copy.File("tarn.cfg"));
    BodySetup setup = SetupOver(copy.Path());
    // Shared with the factory and the server, so it can still be read after the server is deleted.
    auto record = std::make_shared<testing::ServerRecord>();
    setup.createServer = [record] { return new testing::CRecordingServer(record); };

    EXPECT_EQ(nullptr, Create(setup));
    ASSERT_EQ(1u, record->releasedSessions.size());
    EXPECT_GE(record->releasedSessions[0], 0);
    EXPECT_TRUE(record->destroyed);
}

TEST_F(ComponentOnInstallation, AModelReachesItsEngineThroughItsParameter) {
    CVantrelComponent* facade = Create(SetupOver(VANTREL_TEST_DATA_DIR));
    ASSERT_NE(nullptr, facade);
    static_cast<CVantrelComponentRep*>(facade->GetBody())
        ->GetConfidenceModelHost()
        .SetPluginFolder(std::string(VANTREL_CONFIDENCE_PLUGIN_DIR) + "/one");
    MTApi2::ZArazizuzido2& api = *facade;
    char16_t out[16];
    uint32_t length = 16;
    EXPECT_EQ(0, api.LoadConfidenceModels(out, &length));
    // Models are loaded but none has been selected yet, and the query's 350 is also stored as the
    // last result.
    EXPECT_EQ(350, api.ConfidenceModelQueryA());
    EXPECT_EQ(350, api.GetLastResult());
    EXPECT_EQ(0, api.SelectConfidenceModel(u"A"));
    length = 16;
    EXPECT_EQ(0, api.ConfidenceModelConvert(u"version", out, &length));
    EXPECT_EQ(u"3.1", std::u16string(out));
    EXPECT_EQ(102, api.ConfidenceModelCallD(u"a", u"b"));
    EXPECT_EQ(102, api.GetLastResult());
    EXPECT_EQ(116, api.ConfidenceModelListB(nullptr, out, &length));
    EXPECT_EQ(0, DeleteTranslator(facade)) << "the models go with the body";
}

// The remaining cases need a body but no engine.
class BodyWithoutEngine : public ComponentOnInstallation {
  protected:
    void SetUp() override {
        // The installation is still needed without a server, since the parser and scanner are
        // built regardless and a missing one makes the constructor throw.
        BodySetup setup = SetupOver(VANTREL_TEST_DATA_DIR);
        setup.createServer = [] { return nullptr; };
        body_ = std::make_unique<CVantrelComponentRep>(setup);
    }
    std::unique_ptr<CVantrelComponentRep> body_;
};

TEST_F(BodyWithoutEngine, IsOperationSupportedAnswersItsTableAndStoresIt) {
    // Runs past both ends of the table. Of the 69 numbers, 56 answer 0 and 13 answer 101: -1, 0,
    // 33, 46, 51, 56, 60 to 64, 66 and 67. Number 65 is supported although the five before it are
    // not.
    for (int operation = -1; operation <= 67; ++operation) {
        const bool supported = operation >= 1 && operation <= 65 && operation != 33 &&
                               operation != 46 && operation != 51 && operation != 56 &&
                               !(operation >= 60 && operation <= 64);
        const int expected = supported ? 0 : 101;
        EXPECT_EQ(expected, body_->IsOperationSupported(operation)) << operation;
        EXPECT_EQ(expected, body_->GetLastResult()) << operation;
    }
}

TEST_F(BodyWithoutEngine, ReservedSlotsAndTheTextChecks) {
    EXPECT_EQ(127, body_->Reserved35(1, 2, 3));
    EXPECT_EQ(127, body_->Reserved36(1, 2));
    EXPECT_EQ(127, body_->Reserved59());
    EXPECT_EQ(1, body_->Reserved55(0));
    EXPECT_EQ(1, body_->GetLastResult());
    EXPECT_EQ(1, body_->Reserved56());
    // The returned 0 is not the result code; 127 is stored separately, replacing the 1 left by
    // Reserved56.
    EXPECT_EQ(0, body_->Reserved343());
    EXPECT_EQ(127, body_->GetLastResult());
    EXPECT_EQ(0, body_->Reserved353(5));
    EXPECT_EQ(u"", body_->Reserved333(5));
    EXPECT_EQ(127, body_->GetLastResult3());

    char16_t out[4] = {u'x'};
    uint32_t length = 4;
    // No pair is active either, yet the answer is 108 and not 121: the C form checks the text
    // before the pair.
    EXPECT_EQ(108, body_->Translate(u"", out, &length));
    EXPECT_EQ(0u, length);
    EXPECT_EQ(108, body_->GetLastResult());
    length = 4;
    EXPECT_EQ(116, body_->Translate(nullptr, out, &length));
    EXPECT_EQ(0u, length);
    EXPECT_EQ(116, body_->Translate(u"a", nullptr, &length));
    EXPECT_EQ(116, body_->GetLastResult());
    EXPECT_EQ(116, body_->GetEngineVersion(nullptr, &length));
    // The marker survives because none of these failing calls writes to the buffer, not even a
    // terminator.
    EXPECT_EQ(u'x', out[0]);
}

TEST_F(BodyWithoutEngine, EachThreadReadsItsOwnLastResult) {
    EXPECT_EQ(0, body_->GetLastResult()) << "a thread that stored nothing reads 0";
    body_->IsOperationSupported(0);
    int other = -1;
    int otherFresh = -1;
    // Joined at once, so both values are complete before they are read and the two threads never
    // touch them together.
    std::thread([&] {
        otherFresh = body_->GetLastResult();
        body_->Reserved56();
        other = body_->GetLastResult();
    }).join();
    EXPECT_EQ(0, otherFresh);
    EXPECT_EQ(1, other);
    // Still the 101 from operation 0: the 1 stored by the other thread did not replace it.
    EXPECT_EQ(101, body_->GetLastResult());
    EXPECT_EQ(101, body_->GetLastResult()) << "reading does not clear";
}

TEST_F(BodyWithoutEngine, PartsOfSpeechMapToApiCodes) {
    // The codes do not follow the order of the numbers: 2 gives 0x00060000 but 3 gives 0x00020000.
    // Number 11 has no code although 3 and 12 do, so a range check could not replace the map.
    const std::vector<std::pair<int32_t, uint32_t>> cases = {
        {1, 0x00010000}, {2, 0x00060000}, {3, 0x00020000}, {12, 0x00040000}, {20, 0x000E0000},
        {11, 0},         {0, 0},          {21, 0},         {-1, 0},
    };
    for (const auto& [number, code] : cases) {
        EXPECT_EQ(code, body_->EngineToApiPartOfSpeech(number)) << number;
    }
}

}  // namespace
}  // namespace Vantrel
