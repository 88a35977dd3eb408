/*
 * Starts servers on a scratch copy of the sample installation and checks what start-up leaves
 * behind: switches, directions, menu texts, dictionary orders and the description object. A test
 * that needs special files writes them under root_ before it calls Start, because InitializeEngine
 * reads them, and then works through session handles. The rule budget, the parser component and
 * the description's server outlive a single test, so the fixture puts them back. The last tests
 * damage or withhold files and expect fewer directions or empty answers instead of a failed start.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "mt/engine/core/command_line_wordmate.h"
#include "mt/engine/dictionary/attributes/part_of_speech.h"
#include "mt/engine/dictionary/t_dict.h"
#include "mt/engine/rules/executor/rule_executor.h"
#include "mt/engine/server/parser/parser_client.h"
#include "mt/engine/server/resources/physical_rule.h"
#include "mt/engine/server/startup/vantrel_info.h"
#include "mt/engine/server/testing/sample_server.h"
#include "mt/engine/server/testing/stand_in_parser.h"
#include "mt/engine/server/vantrel_server.h"
#include "mt/libraries/objectstate/legacy_file/mt_file_functions.h"
#include "mt/libraries/objectstate/menu_text_file.h"
#include "mt/libraries/objectstate/menu_text_file_writer.h"
#include "mt/libraries/objectstate/testing/scratch_dir.h"
#include "platform/debug_sink.h"

using MTBase::CStrDyn;
using MTBase::CWStrDyn;

namespace {

namespace fs = std::filesystem;

using MTBase::testing::kEnglishId;
using MTBase::testing::kGermanId;
using MTBase::testing::kSampleDirectionCount;
using MTBase::testing::kSpanishId;

// Passing the length keeps the whole text even if it holds a zero character.
std::string Narrow(const CWStrDyn& text) {
    const CStrDyn narrow(text);
    return std::string(narrow.GetText(), narrow.GetLength());
}

CWStrDyn Wide(const std::string& text) {
    return CWStrDyn(CStrDyn(text.c_str()));
}

// A server started on a scratch copy of the sample installation, with the
// stand-in parser.
class EngineStartupTest : public ::testing::Test {
  protected:
    // The parser has to be in place before Start, since InitializeEngine initializes the token
    // classes and registers the abbreviations of each pair. Tests overwrite and remove files, so
    // they work on a copy and leave the test data alone.
    void SetUp() override {
        MTBase::testing::InstallStandInParser();
        fs::copy(VANTREL_TEST_DATA_DIR, root_.Path(), fs::copy_options::recursive);
    }
    // ParseCommandLine sets the budget only when the step limit is not 0, so a 20000 left by one
    // test would still hold in the next if it were not reset here.
    void TearDown() override {
        SetVantrelInfoServer(nullptr);
        SetGlobalParserComponent(CParserComponentHandle());
        SetRuleOperationBudget(5000000);
    }

    // A second call replaces the server: the new object is constructed, the old one is destroyed,
    // and only then does start-up run. References from an earlier call are dangling afterwards.
    CVantrelServer& Start(const std::string& root) {
        server_ = std::make_unique<CVantrelServer>();
        server_->InitializeEngine(Wide(root));
        return *server_;
    }
    CVantrelServer& Start() { return Start(root_.Path()); }

    MTBase::testing::ScratchDir root_;
    // Declared after root_, so it is destroyed first and a server never outlives the folder object
    // it was started on.
    std::unique_ptr<CVantrelServer> server_;
};

TEST_F(EngineStartupTest, SwitchesOfEngineCfgReachTheFoldersTheEngineAndTheBudget) {
    MTBase::testing::ScratchDir query;
    root_.Write("engine.cfg", "/Q " + query.Path() + " NOTRANSLATION STEPS=20000\n");
    CVantrelServer& server = Start();
    ASSERT_NE(server.GetCommandLine(), nullptr);
    // The folder was written without a final slash; the engine adds it.
    EXPECT_EQ(std::string(MTBase::MTFileGetKindDir6().GetText()), query.Path() + "/");
    EXPECT_TRUE(server.GetCommandLine()->HasSwitchValue(MTBase::kSwitchNoTranslation));
    // STEPS arrives here through GetStepLimit and SetRuleOperationBudget in ParseCommandLine.
    EXPECT_EQ(GetRuleOperationBudget(), 20000);
    // The engines see the switch through the resource manager: nothing is translated.
    EXPECT_EQ(server.GetLanguagePairCount(), kSampleDirectionCount);
}

TEST_F(EngineStartupTest, ARootWithoutFilesHasNoDirectionsButSessionsOpen) {
    MTBase::testing::ScratchDir empty;
    CVantrelServer& server = Start(empty.Path());
    EXPECT_EQ(server.GetLanguagePairCount(), 0);
    const int32_t h = server.OpenSession();
    ASSERT_GE(h, 0);
    // An unbound session has no lexicon body, which gives language 0; -1 is kept for a handle
    // without a session.
    EXPECT_EQ(server.GetSessionSourceLanguage(h), 0);
    server.SetSessionLanguagePair(h, 0);
    // Error 12 also shows that a resource manager exists: without one, SetSessionLanguagePair
    // returns before it touches lastError. With no directions, even index 0 is out of range.
    EXPECT_EQ(server.GetLastError(h), 12);
    EXPECT_EQ(server.TranslateText(h, Wide("The house.")).GetLength(), 0U);
}

TEST_F(EngineStartupTest, PairQueriesAndBindingOnTheSampleInstallation) {
    CVantrelServer& server = Start();
    ASSERT_EQ(server.GetLanguagePairCount(), kSampleDirectionCount);
    EXPECT_EQ(server.FindLanguagePair(kEnglishId, kSpanishId), 0);
    EXPECT_EQ(server.FindLanguagePair(kSpanishId, kEnglishId), 1);
    EXPECT_EQ(server.FindLanguagePair(kGermanId, kSpanishId), -1);
    EXPECT_EQ(server.GetPairSourceLanguage(3), kGermanId);
    // The count itself is the first index past the end.
    EXPECT_EQ(server.GetPairSourceLanguage(kSampleDirectionCount), -1);
    EXPECT_EQ(server.GetPairTargetLanguage(-1), -1);
    EXPECT_EQ(Narrow(server.GetVersion()), "3.1");
    EXPECT_EQ(server.GetApiLevel(), 2);
    EXPECT_EQ(Narrow(server.GetEngineName(kEnglishId)), "Vantrel");
    EXPECT_EQ(Narrow(server.GetLanguageName(kGermanId, kEnglishId)), "German");

    const int32_t h = server.OpenSession();
    server.SetSessionLanguagePair(h, -1);
    EXPECT_EQ(server.GetLastError(h), 12);
    // Reading the error clears it, so the second call answers 0.
    EXPECT_EQ(server.GetLastError(h), 0);

    server.SetSessionLanguagePair(h, 1);
    // A successful binding does not reset lastError; it is 0 because the read above cleared it.
    EXPECT_EQ(server.GetLastError(h), 0);
    // Both languages are read from the lexicons in the session's block, not from the direction
    // list.
    EXPECT_EQ(server.GetSessionSourceLanguage(h), kSpanishId);
    EXPECT_EQ(server.GetSessionTargetLanguage(h), kEnglishId);
    // The option values start at the set's defaults.
    CServerSession* session = server.GetSession(h);
    const COptionSet& set = session->block.GetOptionSet();
    ASSERT_GT(set.GetOptionCount(), 0);
    for (int32_t i = 0; i < set.GetOptionCount(); ++i) {
        EXPECT_EQ(server.GetOptionValue(h, i), set.GetDefaults().GetAt(i)) << i;
    }
    // The session's order is the direction's default order.
    const auto order = server.GetResources()->GetDefaultOrder(kSpanishId, kEnglishId);
    ASSERT_EQ(session->dictionaryOrder.GetSize(), order.GetSize());
    for (uint32_t i = 0; i < order.GetSize(); ++i) {
        // Only the dictionary indexes are compared here, not the enabled values.
        EXPECT_EQ(session->dictionaryOrder.GetAt(i).first, order.GetAt(i).first);
    }
    EXPECT_EQ(server.GetSessionSourceLanguage(h + 1), -1);
}

TEST_F(EngineStartupTest, DictionaryOrderOfASession) {
    CVantrelServer& server = Start();
    // A record made directly has an empty block, so neither lexicon yields a dictionary list and
    // the call stops with error 1.
    CServerSession unbound;
    server.ApplyDictionaryOrder(unbound);
    EXPECT_EQ(unbound.lastError, 1);

    const int32_t h = server.OpenSession();
    server.SetSessionLanguagePair(h, 0);
    CServerSession& session = *server.GetSession(h);
    ASSERT_GE(session.dictionaryOrder.GetSize(), 2U);
    MTBase::CLexiconRep* source = session.block.GetSourceLexicon().GetBody();

    // The same order keeps the lookup caches of both lexicons, a new one
    // clears them.
    MTBase::CWordLookupCache& cache = source->GetLookupCache();
    MTBase::CWordLookupCache& targetCache =
        session.block.GetTargetLexicon().GetBody()->GetLookupCache();
    const CStrDyn word("house");
    MTBase::CLexiconData data;
    // The inserted data is empty because only its presence matters: the entry is a marker that
    // disappears when the cache is cleared.
    ASSERT_TRUE(cache.Insert(word, 0, 0, MTBase::CLexiconData()));
    ASSERT_TRUE(targetCache.Insert(word, 0, 1, MTBase::CLexiconData()));
    server.ApplyDictionaryOrder(session);
    EXPECT_TRUE(cache.Find(word, 0, 0, data));
    EXPECT_TRUE(targetCache.Find(word, 0, 1, data));

    // Disabling the first dictionary is a new order.
    MTBase::CIntPair first = session.dictionaryOrder.GetAt(0);
    // The second number of a pair is the enabled value, and 0 disables the dictionary.
    first.second = 0;
    session.dictionaryOrder.SetAt(0, first);
    server.ApplyDictionaryOrder(session);
    EXPECT_FALSE(cache.Find(word, 0, 0, data));
    // The target cache is cleared only because the opposite direction also lists a dictionary with
    // this name, so TargetOrder passes the 0 on. A name missing there would leave the target order
    // and its cache unchanged.
    EXPECT_FALSE(targetCache.Find(word, 0, 1, data));
}

TEST_F(EngineStartupTest, DescriptionObjectWithAndWithoutAServer) {
    CVantrelInfo& info = GetVantrelInfo();
    SetVantrelInfoServer(nullptr);
    EXPECT_EQ(info.GetLanguagePairCount(), 0);
    EXPECT_EQ(info.GetPairSourceLanguage(0), -1);
    EXPECT_EQ(info.GetPairProgId(0).GetLength(), 0U);
    EXPECT_EQ(info.GetPairDisplayName(0, kEnglishId).GetLength(), 0U);
    EXPECT_EQ(info.GetApiLevel(), 0);
    // The engine's own identifiers do not depend on a server, unlike the answers about pairs.
    EXPECT_EQ(Narrow(info.GetEngineProgId()), "Vantrel");
    EXPECT_EQ(Narrow(info.GetEngineVersionedProgId()), "Vantrel.1");
    EXPECT_NE(info.GetEngineClsid().GetLength(), 0U);

    CVantrelServer& server = Start();
    SetVantrelInfoServer(&server);
    EXPECT_EQ(info.GetLanguagePairCount(), kSampleDirectionCount);
    EXPECT_EQ(Narrow(info.GetPairProgId(0)), "Vantrel.English.Spanish");
    EXPECT_EQ(Narrow(info.GetPairVersionedProgId(0)), "Vantrel.English.Spanish.1");
    // The name is source, slash, target, with both languages named in the language asked for.
    EXPECT_EQ(Narrow(info.GetPairDisplayName(0, kSpanishId)),
              Narrow(server.GetLanguageName(kEnglishId, kSpanishId)) + "/" +
                  Narrow(server.GetLanguageName(kSpanishId, kSpanishId)));
    EXPECT_NE(info.GetPairClsid(0).GetLength(), 0U);
    for (const int32_t outside : {-1, kSampleDirectionCount}) {
        EXPECT_EQ(info.GetPairSourceLanguage(outside), -1);
        EXPECT_EQ(info.GetPairProgId(outside).GetLength(), 0U);
        EXPECT_EQ(info.GetPairVersionedProgId(outside).GetLength(), 0U);
        EXPECT_EQ(info.GetPairClsid(outside).GetLength(), 0U);
    }
    // Destroying the server is enough to withdraw it from the description; no explicit reset is
    // needed.
    server_.reset();
    EXPECT_EQ(GetVantrelInfoServer(), nullptr);
}

// Two components' servers: the description follows the one set last while
// it lives, then goes back to the other.
TEST(VantrelInfoServer, AnEndedServerHandsTheDescriptionBack) {
    auto first = std::make_unique<CVantrelServer>();
    auto second = std::make_unique<CVantrelServer>();
    SetVantrelInfoServer(first.get());
    SetVantrelInfoServer(second.get());
    EXPECT_EQ(GetVantrelInfoServer(), second.get());
    second.reset();
    EXPECT_EQ(GetVantrelInfoServer(), first.get());
    second = std::make_unique<CVantrelServer>();
    SetVantrelInfoServer(second.get());
    // The first server is already known, and setting it again makes it current. It must not be
    // remembered twice, or the last check would find it after its end.
    SetVantrelInfoServer(first.get());
    first.reset();
    EXPECT_EQ(GetVantrelInfoServer(), second.get());
    second.reset();
    EXPECT_EQ(GetVantrelInfoServer(), nullptr);
}

// The menu texts open at start-up whatever "Vantrel.cfg" does: here it
// reads cleanly, so the resource manager opens nothing itself.
TEST_F(EngineStartupTest, TheMenuTextsOpenThoughTheConfigurationIsRead) {
    // The text is stored under language 9, the id InitializeEngine passes to OpenMenuTexts, and
    // must be on disk before Start.
    root_.Write(MTBase::kMenuTextFileName,
                MTBase::CMenuTextFileWriter(241).Set(9, 220, "Start-up label").Build());
    CVantrelServer& server = Start();
    EXPECT_EQ(server.GetLanguagePairCount(), kSampleDirectionCount);
    // No error file means the configuration was read, so the label below cannot come from the
    // resource manager's fallback.
    EXPECT_FALSE(fs::exists(root_.File("VantrelCFG_Error.txt")));
    EXPECT_EQ(std::string(MTBase::GetPartOfSpeechLabel(22).GetText()), "Start-up label");
    // TearDown does not close the menu texts, so the test does it itself.
    MTBase::MenuTextFile().Close();
}

// The target lexicon's list follows the session's order by dictionary
// name: its entries come in the session's order with the session's
// enabled bytes.
TEST_F(EngineStartupTest, TheTargetOrderFollowsTheSessionByName) {
    CVantrelServer& server = Start();
    const int32_t h = server.OpenSession();
    server.SetSessionLanguagePair(h, 0);
    CServerSession& session = *server.GetSession(h);
    MTBase::T_DICT* source = session.block.GetSourceLexicon().GetBody()->GetDictionaries();
    MTBase::T_DICT* target = session.block.GetTargetLexicon().GetBody()->GetDictionaries();
    MTBase::CArrayDyn<MTBase::CDictInfo> descriptors;
    source->CollectInfo(descriptors);
    const auto opposite = server.GetResources()->GetDefaultOrder(kSpanishId, kEnglishId);
    ASSERT_GE(opposite.GetSize(), 1);
    // Indexes of the opposite direction are looked up in the source list's descriptors, just as
    // TargetOrder does.
    const MTBase::CStrDyn general = descriptors.GetAt(opposite.GetAt(0).first).name;

    // The session's order reversed, with the dictionary the opposite
    // direction shares disabled.
    MTBase::CArrayDyn<MTBase::CIntPair> reversed;
    // The signed index lets the loop end below 0, and an empty order gives -1 and skips it.
    for (int32_t i = session.dictionaryOrder.GetSize() - 1; i >= 0; --i) {
        const int32_t index = session.dictionaryOrder.GetAt(i).first;
        const bool shared =
            descriptors.GetAt(index).name.Compare(general, 0) == MTBase::kStrDynEqual;
        // For example, the order (0,1), (1,1) with dictionary 0 shared becomes (1,1), (0,0).
        reversed.Add(MTBase::CIntPair{index, shared ? 0 : 1});
    }
    ASSERT_GE(reversed.GetSize(), 2);
    session.dictionaryOrder = reversed;
    // Changing the session's field alone does not reach the lexicons; this call hands the order to
    // both lists.
    server.ApplyDictionaryOrder(session);
    EXPECT_EQ(session.lastError, 0);

    // The order the target list took, written by names.
    MTBase::CArrayDyn<MTBase::CIntPair> expected;
    // The session's order has to be the outer loop, because it decides the sequence of the result.
    // If reversed is (1,1), (0,0) and the opposite direction names only dictionary 0, expected is
    // just (0,0).
    for (int32_t s = 0; s < static_cast<int32_t>(reversed.GetSize()); ++s) {
        const MTBase::CStrDyn& name = descriptors.GetAt(reversed.GetAt(s).first).name;
        for (int32_t o = 0; o < static_cast<int32_t>(opposite.GetSize()); ++o) {
            const int32_t index = opposite.GetAt(o).first;
            if (descriptors.GetAt(index).name.Compare(name, 0) == MTBase::kStrDynEqual) {
                expected.Add(MTBase::CIntPair{index, reversed.GetAt(s).second});
            }
        }
    }
    ASSERT_GE(expected.GetSize(), 1);
    EXPECT_EQ(expected.GetAt(0).second, 0);
    // SetOrder answers true when the list already has that order, so it serves as a query here.
    // The next line really changes the list.
    EXPECT_TRUE(target->SetOrder(expected));   // unchanged: already taken
    EXPECT_FALSE(target->SetOrder(opposite));  // the default enables it again

    // Another session of the direction applies its default order; the
    // first session's next call gives both lists its own order again.
    const int32_t other = server.OpenSession();
    // Binding applies the default order by itself, and both sessions share the same lexicon
    // bodies, so this overwrites the first session's order in the lists.
    server.SetSessionLanguagePair(other, 0);
    server.ApplyDictionaryOrder(session);
    EXPECT_TRUE(target->SetOrder(expected));
    EXPECT_TRUE(source->SetOrder(reversed));
}

// A damaged or missing inflection module costs the pairs of its language
// only, and the log names the file.
TEST_F(EngineStartupTest, ADamagedModuleFailsOnlyThePairsOfItsLanguage) {
    struct Case {
        const char* file;
        std::string bytes;  // empty: the file is removed
        int32_t lost;
    };
    const std::string cut = root_.Read("German.MOD").substr(0, 100);
    // The explicit length 4 keeps the zero byte and what follows it; built from the literal alone,
    // the string would end after one byte.
    const Case cases[] = {
        {"German.MOD", cut, kGermanId},
        {"German.MOD", "", kGermanId},
        {"Spanish.MOD", std::string("\x01\x00\xFF\x7F", 4), kSpanishId},
        {"Spanish.MOD", std::string("\x01", 1), kSpanishId},
    };
    const std::string kept = root_.Read("German.MOD");
    const std::string keptSpanish = root_.Read("Spanish.MOD");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " of " + std::to_string(c.bytes.size()) + " bytes");
        // Both modules are restored first, since the previous case left one of them damaged or
        // removed.
        root_.Write("German.MOD", kept);
        root_.Write("Spanish.MOD", keptSpanish);
        if (c.bytes.empty()) {
            fs::remove(root_.File(c.file));
        } else {
            root_.Write(c.file, c.bytes);
        }
        // The capture has to exist before Start, because the message is written during start-up.
        const platform::DebugSinkCapture log;
        CVantrelServer& server = Start();
        // Each of the two languages is paired with English in both directions, so losing one costs
        // two directions.
        EXPECT_EQ(server.GetLanguagePairCount(), kSampleDirectionCount - 2);
        EXPECT_EQ(server.FindLanguagePair(kEnglishId, c.lost), -1);
        const int32_t other = c.lost == kGermanId ? kSpanishId : kGermanId;
        EXPECT_GE(server.FindLanguagePair(kEnglishId, other), 0);
        EXPECT_GE(server.FindLanguagePair(other, kEnglishId), 0);
        EXPECT_NE(log.Text().find(root_.File(c.file)), std::string::npos) << log.Text();
    }
}

// Roots the engine cannot use: start-up stops cleanly, sessions open and
// every translation call answers empty.
TEST_F(EngineStartupTest, UnusableRootsGiveCleanAnswers) {
    MTBase::testing::ScratchDir scratch;
    scratch.Write("plain", "not a folder");
    // Every file of the installation overwritten with bytes no reader takes.
    for (const auto& entry : fs::recursive_directory_iterator(root_.Path())) {
        if (entry.is_regular_file()) {
            // The literal is split because the hex escape would otherwise take in the letters d
            // and a, which are hex digits too.
            std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << "\xFF\x01" "damaged";
        }
    }
    // The roots are a folder that does not exist, a file in place of a folder, and the
    // installation damaged above.
    for (const std::string& root :
         {scratch.Path() + "/missing", scratch.File("plain"), root_.Path()}) {
        CVantrelServer& server = Start(root);
        const int32_t h = server.OpenSession();
        ASSERT_GE(h, 0) << root;
        server.SetSessionLanguagePair(h, server.FindLanguagePair(kEnglishId, kSpanishId));
        // The value is dropped on purpose: a missing direction gives index -1 and error 12 with a
        // resource manager, but no new error without one.
        server.GetLastError(h);
        EXPECT_EQ(server.TranslateText(h, Wide("The house is big.")).GetLength(), 0U) << root;
        EXPECT_EQ(server.PrepareSteppedRun(h), 5) << root;
        EXPECT_EQ(server.TranslateWordInContext(h, Wide("house")).GetSize(), 0U) << root;
    }
}

}  // namespace
