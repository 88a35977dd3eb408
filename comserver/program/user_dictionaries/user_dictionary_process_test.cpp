// User dictionaries made, used and deleted by a client of the verbatrix
// program running as its own process, over a scratch installation holding
// a copy of the program beside the fake engine library, or beside a copy of
// the real engine's installation.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "comserver/common/settings/capability_flags.h"
#include "comserver/common/settings/registry.h"
#include "comserver/common/testing/scratch_hives.h"
#include "comserver/program/testing/fake_engine_fixture.h"
#include "comserver/program/translation_engine.h"
#include "platform/com/socket_client.h"
#include "platform/utf8.h"

namespace comserver {
namespace {

using platform::com::ComPtr;
using platform::com::Connection;
using platform::com::DispParams;
using platform::com::Variant;
using testing::FakeEnginePath;
using testing::ScratchFolder;

const std::u16string kEnEs =
    u"<t:Option Name=\"SourceLanguage\">en</t:Option>"
    u"<t:Option Name=\"TranslationLanguage\">es</t:Option>";
const std::string kUd = "enes/User Dictionaries/";

class UserDictionaryProcessTest : public testing::ScratchHivesTest {
  protected:
    void SetUp() override {
        ScratchHivesTest::SetUp();
        InstallEngine();
        m_program = m_folder + "verbatrix";
        std::filesystem::copy_file(VANTREL_VERBATRIX_PATH, m_program,
                                   std::filesystem::copy_options::overwrite_existing);
        m_runtime = m_state.Path() + "run";
        ::setenv("VERBATRIX_RUNTIME_DIR", m_runtime.c_str(), 1);
        ASSERT_EQ(MachineHive().CreateKey(std::string(kServiceKeyPath)), 0);
        ASSERT_EQ(Registry(HKEY_LOCAL_MACHINE, std::string(kServiceKeyPath))
                      .WriteDword("SupportsUserDictionaries", 1),
                  0);
        ASSERT_EQ(UserHive().CreateKey("Software"), 0);
    }
    void TearDown() override {
        ::unsetenv("VERBATRIX_RUNTIME_DIR");
        ScratchHivesTest::TearDown();
    }

    // Fills the installation folder m_folder.
    virtual void InstallEngine() {
        m_folder = m_install.Path();
        std::filesystem::copy_file(FakeEnginePath(), m_folder + "libVantrelEngineWrapper.so");
    }

    std::shared_ptr<Connection> Connect() {
        std::shared_ptr<Connection> connection;
        EXPECT_EQ(platform::com::ConnectOrStartServer(m_runtime, m_program, {"-Embedding"}, 10000,
                                                      &connection),
                  platform::S_OK);
        return connection;
    }
    static HRESULT Call(IDispatch* object, platform::com::DispId id,
                        std::vector<std::u16string> texts, Variant* result) {
        DispParams params;
        for (const std::u16string& text : texts) params.args.push_back(Variant::Text(Bstr(text)));
        return object->Invoke(id, platform::com::kIidNull, platform::com::DISPATCH_METHOD, params,
                              result, nullptr);
    }
    // Creates the English-Spanish user dictionary "My.Dict" through the
    // program, translates `text` with it and deletes it, checking its files
    // on the way; the translation.
    std::u16string CreateTranslateWithItAndDelete(const std::u16string& text) {
        std::shared_ptr<Connection> connection = Connect();
        if (!connection) return u"no connection";
        std::u16string translation;
        {
            ComPtr<IDispatch> engine;
            EXPECT_EQ(connection->CreateInstance(CLSID_TranslationEngine,
                                                 ITQSTranslationEngine::kIid, &engine),
                      platform::S_OK);
            ComPtr<IDispatch> browsing;
            EXPECT_EQ(engine.As(ITQSDictionaryBrowsing::kIid, &browsing), platform::S_OK);
            Variant result;
            EXPECT_EQ(Call(browsing.Get(), 6, {kEnEs, u"My.Dict"}, &result), platform::S_OK);
            EXPECT_TRUE(Exists(kUd + "My_Dict.enes"));
            EXPECT_TRUE(Exists(kUd + "enes/ESMy_Dict.CDS"));
            EXPECT_TRUE(Exists(kUd + "enes/SEMy_Dict.CDS"));
            EXPECT_FALSE(Exists("ESMy_Dict.CDS"));
            EXPECT_FALSE(Exists("SEMy_Dict.CDS"));

            EXPECT_EQ(Call(engine.Get(), 3,
                           {kEnEs + u"<t:Option Name=\"UDs_0\">My.Dict</t:Option>", text}, &result),
                      platform::S_OK);
            translation = result.Text().ToWide();

            EXPECT_EQ(Call(browsing.Get(), 7, {kEnEs, u"My.Dict"}, &result), platform::S_OK);
            EXPECT_FALSE(Exists(kUd + "My_Dict.enes"));
            EXPECT_FALSE(Exists(kUd + "enes/ESMy_Dict.CDS"));
            EXPECT_FALSE(Exists(kUd + "enes/SEMy_Dict.CDS"));
        }
        connection->Close();
        connection->WaitClosed();
        return translation;
    }

    bool Exists(const std::string& relative) const {
        return std::filesystem::exists(m_folder + relative);
    }

    ScratchFolder m_install;
    std::string m_folder;  // the installation, ending in "/"
    ScratchFolder m_state;
    std::string m_program;
    std::string m_runtime;
};

TEST_F(UserDictionaryProcessTest, CreateTranslateWithItAndDelete) {
    EXPECT_EQ(CreateTranslateWithItAndDelete(u"Hello."), u"<Translation>ES:Hello.</Translation>\n");
}

// A client that goes away while its dictionary is being made leaves either
// no marker or a complete dictionary, and the server serves on.
TEST_F(UserDictionaryProcessTest, AClientGoneDuringCreationLeavesNoHalfDictionary) {
    std::shared_ptr<Connection> keeper = Connect();  // keeps the server alive
    ASSERT_TRUE(keeper);
    ComPtr<IDispatch> kept;
    ASSERT_EQ(keeper->CreateInstance(CLSID_TranslationEngine, ITQSDictionaryBrowsing::kIid, &kept),
              platform::S_OK);

    std::shared_ptr<Connection> doomed = Connect();
    ASSERT_TRUE(doomed);
    std::thread caller([&] {
        ComPtr<IDispatch> browsing;
        if (doomed->CreateInstance(CLSID_TranslationEngine, ITQSDictionaryBrowsing::kIid,
                                   &browsing) != platform::S_OK) {
            return;
        }
        Variant result;
        Call(browsing.Get(), 6, {kEnEs, u"SLOW.Dict"}, &result);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    doomed->Close();
    caller.join();
    doomed->WaitClosed();

    // The next call waits for the engine lock, so the creation has ended.
    Variant result;
    ASSERT_EQ(Call(kept.Get(), 6, {kEnEs, u"Other"}, &result), platform::S_OK);
    EXPECT_TRUE(Exists(kUd + "Other.enes"));
    const bool marker = Exists(kUd + "SLOW_Dict.enes");
    EXPECT_EQ(Exists(kUd + "enes/ESSLOW_Dict.CDS"), marker);
    EXPECT_EQ(Exists(kUd + "enes/SESLOW_Dict.CDS"), marker);
    EXPECT_FALSE(Exists("ESSLOW_Dict.CDS"));
    kept.Reset();
    keeper->Close();
    keeper->WaitClosed();
}

// The real engine installed in a folder whose parent holds an "engine.cfg"
// that would send its user dictionaries elsewhere and stop its translating.
class RealEngineUserDictionaryTest : public UserDictionaryProcessTest {
  protected:
    void InstallEngine() override {
        m_folder = m_install.Path() + "engine/";
        std::filesystem::copy(VANTREL_TEST_DATA_DIR, m_folder,
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directory(m_install.Path() + "stolen");
        m_install.WriteFile("engine.cfg", "NOTRANSLATION /Q " + m_install.Path() + "stolen\n");
    }
};

TEST_F(RealEngineUserDictionaryTest, CreateTranslateWithItAndDelete) {
    const std::u16string translation = CreateTranslateWithItAndDelete(u"The house is big.");
    EXPECT_NE(translation.find(u"La casa es grande."), std::u16string::npos)
        << platform::Utf16ToUtf8(translation);
    EXPECT_TRUE(std::filesystem::is_empty(m_install.Path() + "stolen"));
    EXPECT_FALSE(std::filesystem::exists(m_install.Path() + "ESMy_Dict.CDS"));
    EXPECT_FALSE(std::filesystem::exists(m_install.Path() + "SEMy_Dict.CDS"));
}

}  // namespace
}  // namespace comserver
