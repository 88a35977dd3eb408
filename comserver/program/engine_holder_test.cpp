/*
 * Runs EngineHolder against a fake engine library that logs calls as text, and compares the log
 * with what a request should cause. Requests go through EngineLock, whose construction brings the
 * set-up in line and throws when that fails; LockFailure turns the outcome into a string. The
 * fake's control block sets results and counts events, and the tests touch it under its mutex.
 * TakeFakeEngineCalls empties the log, so a check sees only the calls since the last take. The
 * shared-dictionary test uses scratch registry hives and needs only the holder's constructor.
 */
#include "comserver/program/engine_holder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "comserver/common/settings/config_prefs.h"
#include "comserver/common/settings/registry.h"
#include "comserver/common/testing/scratch_hives.h"
#include "comserver/program/engine_exceptions.h"
#include "comserver/program/engine_lock.h"
#include "comserver/program/registration.h"
#include "comserver/program/testing/fake_engine_fixture.h"

namespace comserver {
namespace {

using testing::FakeEnginePath;
using testing::ParseOptions;
using testing::ResetFakeEngine;
using testing::ScratchFolder;
using testing::TakeFakeEngineCalls;

// The value goes into the markup as it is, so it must not contain characters such as "<" or "&".
std::u16string Opt(std::u16string_view name, std::u16string_view value) {
    return u"<t:Option Name=\"" + std::u16string(name) + u"\">" + std::u16string(value) +
           u"</t:Option>";
}

const std::u16string kEnEs = Opt(u"SourceLanguage", u"en") + Opt(u"TranslationLanguage", u"es");

class EngineHolderTest : public ::testing::Test {
  protected:
    // The fake's settings and counts outlive a holder, so each test has to start from a reset.
    void SetUp() override { ResetFakeEngine(); }

    // The message of what constructing a lock throws, or "" when it works.
    std::string LockFailure(EngineHolder& holder, std::u16string_view options) {
        try {
            // The lock lives only inside this block, so the holder is free for the next request
            // when the function returns. Only a TessaroException becomes text; another type would
            // fail the test.
            EngineLock lock(holder, ParseOptions(options));
            return "";
        } catch (const TessaroException& e) {
            return e.GetMessage();
        }
    }

    ScratchFolder m_install;
};

TEST_F(EngineHolderTest, TheFirstRequestLoadsTheEngineAndLaterOnesReuseIt) {
    auto& control = ResetFakeEngine();
    {
        EngineHolder holder(FakeEnginePath(), m_install.Path());
        // From the second pass on, LoadSetup finds the same pair and an equal dictionary list and
        // returns early, hence a single LoadLanguagePair in the log.
        for (int i = 0; i < 1000; ++i) {
            EngineLock lock(holder, ParseOptions(kEnEs));
            if (i == 0) {
                EXPECT_EQ(lock.TranslateText(u"The house."),
                          u"<Translation>ES:The house.</Translation>\n");
            }
        }
        const auto calls = TakeFakeEngineCalls();
        EXPECT_EQ(
            std::count_if(calls.begin(), calls.end(),
                          [](const std::string& c) { return c.rfind("LoadLanguagePair", 0) == 0; }),
            1);
        // Declared after the holder, so it is destroyed first: the mutex is free again by the time
        // the holder's destructor releases the translator.
        std::lock_guard<std::mutex> lock(control.mutex);
        EXPECT_EQ(control.creates, 1);
        EXPECT_EQ(control.releases, 0);
    }
    std::lock_guard<std::mutex> lock(control.mutex);
    EXPECT_EQ(control.releases, 1);  // released with the holder
}

TEST_F(EngineHolderTest, LoaderFailuresAreReportedAndTriedAgain) {
    const std::string path = m_install.Path() + "libVantrelEngineWrapper.so";
    EngineHolder missing(path, m_install.Path());
    EXPECT_EQ(LockFailure(missing, kEnEs), "Cannot find needed DLLs");
    // The file now appears under the path that just failed. The same holder must succeed, which
    // shows that a failure is not remembered.
    std::filesystem::copy_file(FakeEnginePath(), path);
    EXPECT_EQ(LockFailure(missing, kEnEs), "");

    EngineHolder noExport(FakeEnginePath("fake_noexport"), m_install.Path());
    EXPECT_EQ(LockFailure(noExport, kEnEs), "Cannot find needed DLLs");
    // The library itself opened and only the export was missing, so the module is kept for the
    // next attempt.
    EXPECT_TRUE(noExport.HasModule());

    EngineHolder null(FakeEnginePath("fake_null"), m_install.Path());
    EXPECT_EQ(LockFailure(null, kEnEs), "Failed to create object translator");
    // The second attempt starts with the module already loaded and must fail at the translator
    // again, not pass because of it.
    EXPECT_EQ(LockFailure(null, kEnEs), "Failed to create object translator");
    // The lock is free again after each failure.
    std::unique_lock<std::recursive_mutex> probe(null.CriticalSection(), std::try_to_lock);
    EXPECT_TRUE(probe.owns_lock());
}

TEST_F(EngineHolderTest, LocksServeRequestsOneAfterAnother) {
    auto& control = ResetFakeEngine();
    {
        std::lock_guard<std::mutex> lock(control.mutex);
        // Makes each translation long enough that four threads would overlap without the lock and
        // push mostTranslatesAtOnce above 1.
        control.translateDelayMs = 20;
    }
    EngineHolder holder(FakeEnginePath(), m_install.Path());
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            EngineLock lock(holder, ParseOptions(kEnEs));
            lock.TranslateText(u"x");
        });
    }
    for (auto& t : threads) t.join();
    std::lock_guard<std::mutex> lock(control.mutex);
    EXPECT_EQ(control.mostTranslatesAtOnce, 1);
}

TEST_F(EngineHolderTest, SetUpLoadsPairDictionariesAndOptionsInOrder) {
    const std::string userFolder = "enes/User Dictionaries/";
    m_install.WriteFile("blank.CDS", "template");
    // "Mine" has a forward file only, so its reverse file must be made from this template.
    // "_sys_Base" has both files, and "_SYS_Upper" has a forward file but the wrong case for a
    // system dictionary.
    m_install.WriteFile(userFolder + "enes/ESMine.CDS");
    m_install.WriteFile(userFolder + "_sys_Base.enes");
    m_install.WriteFile(userFolder + "enes/ES_sys_Base.CDS");
    m_install.WriteFile(userFolder + "enes/SE_sys_Base.CDS");
    m_install.WriteFile(userFolder + "_SYS_Upper.enes");
    m_install.WriteFile(userFolder + "enes/ES_SYS_Upper.CDS");
    // Holds two values that must add nothing: "Gap", because the numbering breaks off before
    // UDs_3, and "Cooking", which is no known domain.
    const std::u16string options =
        kEnEs + Opt(u"UDs_0", u"Mine") + Opt(u"UDs_1", u"Gone") + Opt(u"UDs_3", u"Gap") +
        Opt(u"TDs_0", u"Legal") + Opt(u"TDs_1", u"Cooking") +
        Opt(u"Formality", u"Formal Feminine Plural") + Opt(u"Gender", u"female");
    EngineHolder holder(FakeEnginePath(), m_install.Path());
    ASSERT_EQ(LockFailure(holder, options), "");

    const std::string ud = " " + m_install.Path() + userFolder + "enes/";
    const std::string pair = " " + m_install.Path() + "enes/";
    // The fake numbers dictionaries from 101 as they load: Mine 101, LEG 102, _sys_Base 103.
    // "Gone" uses up no number, and the closing 0 is the general dictionary.
    const std::vector<std::string> expected = {
        "UnloadAllLanguagePairs",
        "LoadLanguagePair 9 10 " + m_install.Path(),
        "SetActiveLanguagePair 9 10",
        "LoadDomainDictionary 9 10 Mine" + ud,
        "LoadDomainDictionary 9 10 Gone" + ud,  // refused below, then left out
        "LoadDomainDictionary 9 10 LEG" + pair,
        "LoadDomainDictionary 9 10 _sys_Base" + ud,
        "SetDomainPriority 101 102 103 0",
        "SetOptionValue 1 5",
    };
    auto calls = TakeFakeEngineCalls();
    // "Gone" has no forward file: skipped before any engine call.
    std::vector<std::string> withoutGone = expected;
    withoutGone.erase(withoutGone.begin() + 4);
    EXPECT_EQ(calls, withoutGone);
    // Display names follow the list that was asked for, so "Gone" stays among them although it has
    // no number.
    EXPECT_EQ(holder.DisplayNames(),
              (std::vector<std::u16string>{u"Mine", u"Gone", u"Legal", u"_sys_Base", u"System"}));
    EXPECT_EQ(holder.NamesByNumber().at(102), u"Legal");
    EXPECT_EQ(holder.NamesByNumber().at(0), u"System");
    EXPECT_TRUE(std::filesystem::exists(m_install.Path() + userFolder + "enes/SEMine.CDS"));

    // The same request again: nothing to do.
    ASSERT_EQ(LockFailure(holder, options), "");
    EXPECT_TRUE(TakeFakeEngineCalls().empty());

    // Only an option value changes: the values are set again, nothing loaded.
    const std::u16string informal = kEnEs + Opt(u"UDs_0", u"Mine") + Opt(u"UDs_1", u"Gone") +
                                    Opt(u"TDs_0", u"Legal") + Opt(u"Formality", u"Informal");
    ASSERT_EQ(LockFailure(holder, informal), "");
    EXPECT_EQ(TakeFakeEngineCalls(),
              (std::vector<std::string>{"SetOptionValue 0 0", "SetOptionValue 1 0"}));
}

TEST_F(EngineHolderTest, ARefusedDictionaryIsLeftOutAndOtherLanguagesSetTheAudience) {
    auto& control = ResetFakeEngine();
    {
        std::lock_guard<std::mutex> lock(control.mutex);
        control.refusedDictionaries.insert(u"MED");
        control.setOptionResult = 114;
    }
    EngineHolder holder(FakeEnginePath(), m_install.Path());
    const std::u16string frEn = Opt(u"SourceLanguage", u"fr") + Opt(u"TranslationLanguage", u"en") +
                                Opt(u"TDs_0", u"medical") + Opt(u"TDs_1", u"BUSINESS") +
                                Opt(u"Audience", u"Direct");
    ASSERT_EQ(LockFailure(holder, frEn), "");  // the audience's refusal goes unnoticed
    const auto calls = TakeFakeEngineCalls();
    ASSERT_GE(calls.size(), 3u);
    // MED was asked for first but refused, so BUS is the first to get a number, 101. This also
    // shows that "BUSINESS" matches regardless of case.
    EXPECT_EQ(calls[calls.size() - 2], "SetDomainPriority 101 0");
    EXPECT_EQ(calls.back(), "SetOptionValue 0 0");
    EXPECT_EQ(holder.DictionaryNumbers(), (std::vector<uint32_t>{101, 0}));

    // The engine refusing a gender or formality value fails the request.
    EXPECT_EQ(LockFailure(holder, kEnEs), "Error = 114.");
}

TEST_F(EngineHolderTest, AFailedSetUpIsRedoneByTheNextRequest) {
    auto& control = ResetFakeEngine();
    {
        std::lock_guard<std::mutex> lock(control.mutex);
        control.loadPairResult = 116;
    }
    EngineHolder holder(FakeEnginePath(), m_install.Path());
    const std::u16string german = kEnEs + Opt(u"UILanguage", u"de");
    // The engine's own code 116 in the message shows that MissingPairText came back empty;
    // otherwise its text would have been thrown instead. The wording follows UILanguage.
    EXPECT_EQ(LockFailure(holder, german), "Fehler während der Übersetzung, Fehler = 116.");
    EXPECT_TRUE(holder.ReloadFlag());
    {
        std::lock_guard<std::mutex> lock(control.mutex);
        control.loadPairResult = 0;
    }
    TakeFakeEngineCalls();
    EXPECT_EQ(LockFailure(holder, german), "");
    const auto calls = TakeFakeEngineCalls();
    ASSERT_GE(calls.size(), 2u);
    // Index 0 is the UnloadAllLanguagePairs that comes before each pair load.
    EXPECT_EQ(calls[1], "LoadLanguagePair 9 10 " + m_install.Path());
    EXPECT_FALSE(holder.ReloadFlag());
}

class SharedDictionariesTest : public testing::ScratchHivesTest {
  protected:
    void AddEngine(const std::string& name, const char* progId, const char* source,
                   const char* target, bool suppress) {
        Registry engines(HKEY_LOCAL_MACHINE, kEnginesKey);
        SubKey key(engines, name);
        key.WriteString("ProgID", std::string(progId));
        key.WriteString("SourceLanguage", std::string(source));
        key.WriteString("TranslationLanguage", std::string(target));
        if (suppress) key.WriteDword("Suppress", 1);
    }
};

TEST_F(SharedDictionariesTest, NewerSharedDictionariesAreCopiedAtStart) {
    ScratchFolder shared;
    ScratchFolder install;
    AddEngine("enfr", kProgId, "en", "fr", false);
    AddEngine("enes", kProgId, "en", "es", true);
    AddEngine("ende", "Other.Engine", "en", "de", false);
    const std::string sharedUd = "Harlan/enfr/User Dictionaries/";
    const std::string localUd = "enfr/User Dictionaries/";
    shared.WriteFile(sharedUd + "Fresh.enfr", "shared");
    shared.WriteFile(sharedUd + "Kept.enfr", "shared");
    shared.WriteFile(sharedUd + "enfr/EFFresh.CDS", "shared");
    shared.WriteFile("Harlan/enes/User Dictionaries/Suppressed.enes", "shared");
    shared.WriteFile("Harlan/ende/User Dictionaries/Foreign.ende", "shared");
    install.WriteFile(localUd + "Kept.enfr", "local and newer");
    const auto now = std::filesystem::file_time_type::clock::now();
    // Dates the shared copy back an hour, so that the local one is clearly newer however close
    // together the two were written.
    std::filesystem::last_write_time(shared.Path() + sharedUd + "Kept.enfr",
                                     now - std::chrono::hours(1));

    // Without the setting nothing happens.
    { EngineHolder holder(FakeEnginePath(), install.Path()); }
    EXPECT_FALSE(std::filesystem::exists(install.Path() + localUd + "Fresh.enfr"));

    ConfigPrefs prefs(MakeRootConfigurationKeyPath("Shared"));
    // Drops the final slash, so the holder has to add it before "Harlan/".
    prefs.WriteString("SharedUserDictionaryPath",
                      shared.Path().substr(0, shared.Path().size() - 1));
    EngineHolder holder(FakeEnginePath(), install.Path());
    auto content = [&](const std::string& relative) {
        std::ifstream in(install.Path() + relative);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(content(localUd + "Fresh.enfr"), "shared");
    EXPECT_EQ(content(localUd + "Kept.enfr"), "local and newer");
    EXPECT_EQ(content(localUd + "enfr/EFFresh.CDS"), "shared");
    // Copying a direction makes its local folders first, so a missing folder shows that the
    // suppressed entry was skipped before that; the same goes for "ende" with its other ProgID.
    EXPECT_FALSE(std::filesystem::exists(install.Path() + "enes"));
    EXPECT_FALSE(std::filesystem::exists(install.Path() + "ende"));
}

TEST(EngineHolderCodes, LanguageIdsAndLetters) {
    EXPECT_EQ(EngineHolder::LanguageCodeToLangId(u"pt"), 22);
    // Upper case is not recognised and ends in the same fallback as the unknown "xx". The letters
    // depend on case as well: "de" gives G, but "DE" gives D.
    EXPECT_EQ(EngineHolder::LanguageCodeToLangId(u"ES"), 9);
    EXPECT_EQ(EngineHolder::LanguageCodeToLangId(u"xx"), 9);
    EXPECT_EQ(EngineHolder::LanguageLetter(u"de"), u"G");
    EXPECT_EQ(EngineHolder::LanguageLetter(u"EN"), u"E");
    EXPECT_EQ(EngineHolder::LanguageLetter(u"DE"), u"D");
}

}  // namespace
}  // namespace comserver
