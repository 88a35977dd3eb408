// The program's dictionary access over the fake engine library of the
// tests, whose dictionary holds 1,000 generated entries (so that the figures
// are the program's, not an engine's):
//
// - SocketBrowseOverEngineLockBrowse: a Start search that walks all 1,000
//   entries, by Browse on a client's browsing object of a server started
//   over a scratch installation (the build's program beside the fake engine
//   library; the entries come back to this process's sink over the socket,
//   several to a frame, one AddEntry call each), beside the same walk in
//   this process: an EngineLock and EngineLock::Browse into a sink of this
//   process. Goal: ratio <= 1.5.
// - EchoFloorOverEngineLockBrowse: the walk in this process plus 1,000
//   round trips of an entry's size to an echoing process (unix_echo.h),
//   beside the walk alone: the least a transport that answered each entry
//   before sending the next could come to. A report, no goal.
// - SocketBrowseOverEchoFloor: the walk through the socket beside that
//   floor. A report, no goal.
// - UpdateEntryAddOverCreateTranslation: one new entry added to a user
//   dictionary by UpdateEntry (the description read, the entry text built,
//   the engine's CreateTranslation, the backup copy of both dictionary
//   files to a backup folder, the entry count kept) beside the engine's
//   CreateTranslation alone with an entry text of the same shape. Both
//   under one EngineLock. A report, no goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "bench/unix_echo.h"
#include "bench/verbatrix_server.h"
#include "comserver/common/settings/capability_flags.h"
#include "comserver/common/settings/config_prefs.h"
#include "comserver/common/settings/registry.h"
#include "comserver/program/callback_interfaces.h"
#include "comserver/program/dictionary_access/browse_thread.h"
#include "comserver/program/engine_holder.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/testing/dictionary_fixture.h"
#include "comserver/program/testing/fake_engine_fixture.h"
#include "comserver/program/translation_engine.h"
#include "comserver/program/user_dictionaries/user_dictionary_files.h"
#include "platform/com/socket_client.h"
#include "platform/engine_api/exports.h"
#include "platform/registry_hive.h"

namespace {

using namespace comserver;
using bench::Check;
using comserver::testing::CollectingBrowseSink;
using comserver::testing::CurrentFakeEngine;
using comserver::testing::FakeEnginePath;
using comserver::testing::Opt;
using comserver::testing::ParseOptions;
using comserver::testing::ScratchFolder;
using platform::com::ComPtr;
using platform::com::DispParams;
using platform::com::Variant;

constexpr int kEntries = 1000;
constexpr int kPairs = 30;

const std::u16string kEnEs = Opt(u"SourceLanguage", u"en") + Opt(u"TranslationLanguage", u"es");
const std::u16string kWalkAll =
    u"<SearchParams><SearchWhere>S</SearchWhere><SearchType>Start</SearchType><POS>*</POS>"
    u"<Text>word</Text><Dictionary><D>System</D></Dictionary></SearchParams>";

// The generated dictionary as the fake engine's TSV text: "word0000" to
// "word0999", one noun translation each, in the general dictionary.
std::string GeneratedDictionary() {
    std::string tsv;
    for (int i = 0; i < kEntries; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", i);
        tsv +=
            "word" + std::string(number) + "\tpalabra" + number + "\t0x00010000\t0x00000000\t0\n";
    }
    return tsv;
}

// A scratch installation whose engine library is the fake engine with the
// generated dictionary (read from the environment as an engine is made),
// and an engine holder over it in this process.
struct FakeInstallation {
    ScratchFolder install;
    std::unique_ptr<EngineHolder> holder;
    fake_engine::FakeEngineControl& control = CurrentFakeEngine();
    std::vector<fake_engine::FakeEntry> generated;

    FakeInstallation() {
        bench::VerbatrixRuntimeFolder();
        install.WriteFile("dictionary.tsv", GeneratedDictionary());
        ::setenv("FAKE_ENGINE_DICTIONARY", (install.Path() + "dictionary.tsv").c_str(), 1);
        // Neither this process's engine nor the server's notes its calls,
        // so that both sides do the same work however long the run.
        ::setenv("FAKE_ENGINE_NOTES", "0", 1);
        holder = std::make_unique<EngineHolder>(FakeEnginePath(), install.Path());
        EngineLock lock(*holder, ParseOptions(kEnEs));
        std::lock_guard<std::mutex> guard(control.mutex);
        generated = control.dictionary.entries;
        Check(generated.size() == kEntries, "the generated dictionary was not loaded");
    }
    ~FakeInstallation() {
        ::unsetenv("FAKE_ENGINE_DICTIONARY");
        ::unsetenv("FAKE_ENGINE_NOTES");
    }

    // The fake engine keeps every entry added: every 64th call the
    // dictionary is set back.
    void Forget(size_t k) {
        if (k % 64 != 0) return;
        std::lock_guard<std::mutex> guard(control.mutex);
        control.dictionary.entries = generated;
    }
};

struct BrowseSides {
    FakeInstallation fake;
    std::string program = fake.install.Path() + "verbatrix";
    std::shared_ptr<platform::com::Connection> connection;
    ComPtr<IDispatch> browsing;
    ComPtr<CollectingBrowseSink> sink{new CollectingBrowseSink()};
    TranslationOptions options = ParseOptions(kEnEs);
    bench::UnixEcho echo;
    size_t entryFrameSize = 0;  // bytes of an AddEntry request, about

    BrowseSides() {
        std::filesystem::copy_file(std::string(VANTREL_BENCH_DATA_DIR) + "/verbatrix", program);
        std::filesystem::copy_file(FakeEnginePath(),
                                   fake.install.Path() + MTApi2::kEngineLibraryFileName);
        RegisterCallbackProxies();
        bench::WaitForNoServer();
        Check(platform::com::ConnectOrStartServer(bench::VerbatrixRuntimeFolder(), program,
                                                  {"-Embedding"}, 10000,
                                                  &connection) == platform::S_OK,
              "no server");
        Check(connection->CreateInstance(CLSID_TranslationEngine, ITQSDictionaryBrowsing::kIid,
                                         &browsing) == platform::S_OK,
              "no browsing object");
        Socket(0);
        fake.Forget(0);
        {
            EngineLock lock(*fake.holder, options);
            BrowseSinkRef ref(sink.Get());
            lock.Browse(kWalkAll, ref);
        }
        entryFrameSize = 64 + 2 * sink->entries.front().size();
        CheckWalk();
    }
    ~BrowseSides() {
        browsing.Reset();
        connection->Close();
        connection->WaitClosed();
        bench::WaitForNoServer();
    }

    void CheckWalk() {
        Check(sink->entries.size() == kEntries, "not every entry walked");
        sink->entries.clear();
    }
    void Socket(size_t) {
        DispParams params;
        params.args = {Variant::Text(Bstr(kEnEs)), Variant::Text(Bstr(kWalkAll)),
                       Variant::Dispatch(sink.Get())};
        Variant result;
        Check(browsing->Invoke(2, platform::com::kIidNull, platform::com::DISPATCH_METHOD, params,
                               &result, nullptr) == platform::S_OK,
              "Browse failed");
        CheckWalk();
    }
    void InProcess(size_t k) {
        fake.Forget(k);
        EngineLock lock(*fake.holder, options);
        BrowseSinkRef ref(sink.Get());
        lock.Browse(kWalkAll, ref);
        CheckWalk();
    }
    void EchoFloor(size_t k) {
        InProcess(k);
        for (int i = 0; i < kEntries; ++i) echo.RoundTrip(entryFrameSize);
    }
};

struct UpdateSides {
    FakeInstallation fake;
    ScratchFolder backup;
    const std::u16string withDictionary = kEnEs + Opt(u"UDs_0", u"bench");
    std::unique_ptr<EngineLock> lock;
    std::u16string domain;
    size_t added = 0;

    UpdateSides() {
        auto& machine = platform::RegistryHive::Of(platform::HiveRoot::kLocalMachine);
        auto& user = platform::RegistryHive::Of(platform::HiveRoot::kCurrentUser);
        Check(user.CreateKey("Software") == 0 &&
                  machine.CreateKey(std::string(kServiceKeyPath)) == 0 &&
                  Registry(HKEY_LOCAL_MACHINE, std::string(kServiceKeyPath))
                          .WriteDword("SupportsUserDictionaries", 1) == 0,
              "no settings hives");
        fake.install.WriteFile("blank.CDS", "template");
        {
            EngineLock plain(*fake.holder, ParseOptions(kEnEs));
            CreateDictionary(plain.Session(), u"bench");
        }
        SetUserDictionaryBackupDirectory(backup.Path());
        lock = std::make_unique<EngineLock>(*fake.holder, ParseOptions(withDictionary));
        char text[16];
        std::snprintf(text, sizeof text, "%#08x", fake.holder->FindDictionaryId(u"bench"));
        domain.assign(text, text + std::strlen(text));
        AddByUpdateEntry(0);
        CreateTranslation(0);
        Check(std::filesystem::exists(backup.Path() + "Harlan/enes/User Dictionaries/enes"),
              "no backup made");
    }
    ~UpdateSides() { SetUserDictionaryBackupDirectory(""); }

    std::u16string NextSource() { return u"added" + NarrowNumber(added++); }
    static std::u16string NarrowNumber(size_t n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    }

    void AddByUpdateEntry(size_t k) {
        fake.Forget(k);
        const std::u16string entry = u"<Dictionary>bench</Dictionary><Source>" + NextSource() +
                                     u"</Source><Translation>traducida</Translation>"
                                     u"<POS>Noun</POS>";
        Check(lock->UpdateEntry(u"", entry).empty(), "UpdateEntry refused the entry");
    }
    void CreateTranslation(size_t k) {
        fake.Forget(k);
        const std::u16string record = u"headword=" + NextSource() +
                                      u"\ttranslation=traducida\tpartofspeech=0x00010000\t"
                                      u"domain=" +
                                      domain + u"\t";
        Check(fake.holder->Translator()->CreateTranslation(record.c_str()) == 0,
              "CreateTranslation refused the entry");
    }
};

const bool kRegistered = [] {
    bench::RegisterSide<BrowseSides>("SocketBrowse1000", &BrowseSides::Socket)
        ->Iterations(100)
        ->Unit(benchmark::kMillisecond);
    bench::RegisterSide<BrowseSides>("EngineLockBrowse1000", &BrowseSides::InProcess)
        ->Iterations(100)
        ->Unit(benchmark::kMillisecond);
    bench::RegisterPair<BrowseSides>("SocketBrowseOverEngineLockBrowse", 2, &BrowseSides::Socket,
                                     &BrowseSides::InProcess)
        ->Iterations(kPairs)
        ->Unit(benchmark::kMillisecond);
    bench::RegisterPair<BrowseSides>("EchoFloorOverEngineLockBrowse", 2, &BrowseSides::EchoFloor,
                                     &BrowseSides::InProcess)
        ->Iterations(kPairs)
        ->Unit(benchmark::kMillisecond);
    bench::RegisterPair<BrowseSides>("SocketBrowseOverEchoFloor", 2, &BrowseSides::Socket,
                                     &BrowseSides::EchoFloor)
        ->Iterations(kPairs)
        ->Unit(benchmark::kMillisecond);
    bench::RegisterSide<UpdateSides>("UpdateEntryAdd", &UpdateSides::AddByUpdateEntry);
    bench::RegisterSide<UpdateSides>("CreateTranslationAlone", &UpdateSides::CreateTranslation);
    bench::RegisterPair<UpdateSides>("UpdateEntryAddOverCreateTranslation", 20,
                                     &UpdateSides::AddByUpdateEntry,
                                     &UpdateSides::CreateTranslation)
        ->Iterations(200);
    return true;
}();

}  // namespace
