/*
 * Runs EngineHolder through EngineLock against small fake engine libraries and checks which engine
 * calls a request causes. A test sets the fake's behaviour through its control record, holding
 * that record's mutex, then takes a lock with parsed options and compares the calls the fake
 * noted, the messages thrown and the holder's own state. Taking the noted calls also empties the
 * list, so a later check sees just what came after. The cases cover loading and reuse, failures
 * and their retry, serialised translation, the order of set-up, and the code tables.
 */
#include "comserver/engine/engine_holder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "comserver/engine/engine_exceptions.h"
#include "comserver/engine/engine_lock.h"
#include "comserver/engine/testing/fake_engine_fixture.h"

namespace comserver {
namespace {

using testing::FakeEnginePath;
using testing::ParseOptions;
using testing::ResetFakeEngine;
using testing::ScratchFolder;
using testing::TakeFakeEngineCalls;

// The value is inserted without XML escaping, so it must not contain markup characters.
std::u16string Opt(std::u16string_view name, std::u16string_view value) {
    return u"<t:Option Name=\"" + std::u16string(name) + u"\">" + std::u16string(value) +
           u"</t:Option>";
}

// With source "en", a set-up also sends gender and formality, by default as "SetOptionValue 0 0"
// and "SetOptionValue 1 0".
const std::u16string kEnEs = Opt(u"SourceLanguage", u"en") + Opt(u"TranslationLanguage", u"es");

class EngineHolderTest : public ::testing::Test {
  protected:
    // Clears what an earlier test left in the shared fake. Tests that change its behaviour reset
    // it again to get the control reference.
    void SetUp() override { ResetFakeEngine(); }

    // The message of what constructing a lock throws, or "" when it works.
    std::string LockFailure(EngineHolder& holder, std::u16string_view options) {
        // The lock lives just inside this block, so the engine is free again before the caller
        // looks at the result. Exceptions outside the TessaroException family pass through and
        // fail the test.
        try {
            EngineLock lock(holder, ParseOptions(options));
            return "";
        } catch (const TessaroException& e) {
            return e.GetMessage();
        }
    }

    // Each test gets its own folder, because the framework builds a new fixture object per test.
    // Path() ends with a separator: the tests append file names to it directly.
    ScratchFolder m_install;
};

TEST_F(EngineHolderTest, TheFirstRequestLoadsTheEngineAndLaterOnesReuseIt) {
    auto& control = ResetFakeEngine();
    {
        // The inner scope ends the holder's life before the final check, which counts the release
        // done by its destructor.
        EngineHolder holder(FakeEnginePath(), m_install.Path());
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
        // Declared after the holder, this guard is unlocked before the holder is destroyed at the
        // end of the scope.
        std::lock_guard<std::mutex> lock(control.mutex);
        EXPECT_EQ(control.creates, 1);
        EXPECT_EQ(control.releases, 0);
    }
    std::lock_guard<std::mutex> lock(control.mutex);
    EXPECT_EQ(control.releases, 1);  // released with the holder
}

// A failed load is not remembered: the same holder fails while the library file is absent and
// works once the file has been copied to that path.
TEST_F(EngineHolderTest, LoaderFailuresAreReportedAndTriedAgain) {
    const std::string path = m_install.Path() + "libVantrelEngineWrapper.so";
    EngineHolder missing(path, m_install.Path());
    EXPECT_EQ(LockFailure(missing, kEnEs), "Cannot find needed DLLs");
    std::filesystem::copy_file(FakeEnginePath(), path);
    EXPECT_EQ(LockFailure(missing, kEnEs), "");

    // Here the library itself loads, so HasModule is true, yet the message is the same as for an
    // absent file.
    EngineHolder noExport(FakeEnginePath("fake_noexport"), m_install.Path());
    EXPECT_EQ(LockFailure(noExport, kEnEs), "Cannot find needed DLLs");
    EXPECT_TRUE(noExport.HasModule());

    // The module loads but yields no translator. Asking twice shows that the second request tries
    // again instead of taking the loaded module for a finished set-up.
    EngineHolder null(FakeEnginePath("fake_null"), m_install.Path());
    EXPECT_EQ(LockFailure(null, kEnEs), "Failed to create object translator");
    EXPECT_EQ(LockFailure(null, kEnEs), "Failed to create object translator");
    // The lock is free again after each failure.
    std::unique_lock<std::recursive_mutex> probe(null.CriticalSection(), std::try_to_lock);
    EXPECT_TRUE(probe.owns_lock());
}

// The 20 ms delay keeps each Translate call open long enough for the other threads to arrive, so
// missing exclusion would show as a peak above 1.
TEST_F(EngineHolderTest, LocksServeRequestsOneAfterAnother) {
    auto& control = ResetFakeEngine();
    {
        std::lock_guard<std::mutex> lock(control.mutex);
        control.translateDelayMs = 20;
    }
    EngineHolder holder(FakeEnginePath(), m_install.Path());
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // The lambda captures the holder by reference, which is valid because all threads are
        // joined before the holder goes out of scope.
        threads.emplace_back([&] {
            EngineLock lock(holder, ParseOptions(kEnEs));
            lock.TranslateText(u"x");
        });
    }
    for (auto& t : threads) t.join();
    std::lock_guard<std::mutex> lock(control.mutex);
    EXPECT_EQ(control.mostTranslatesAtOnce, 1);
}

// One set-up with user dictionaries, topic dictionaries and system dictionaries, followed by a
// repeat of the same request and by one that differs in its option values.
TEST_F(EngineHolderTest, SetUpLoadsPairDictionariesAndOptionsInOrder) {
    const std::string userFolder = "enes/User Dictionaries/";
    m_install.WriteFile("blank.CDS", "template");
    m_install.WriteFile(userFolder + "enes/ESMine.CDS");
    m_install.WriteFile(userFolder + "_sys_Base.enes");
    m_install.WriteFile(userFolder + "enes/ES_sys_Base.CDS");
    m_install.WriteFile(userFolder + "enes/SE_sys_Base.CDS");
    m_install.WriteFile(userFolder + "_SYS_Upper.enes");
    m_install.WriteFile(userFolder + "enes/ES_SYS_Upper.CDS");
    // The numbering of UDs_ has no 2, so reading stops there and "Gap" is not loaded. "Cooking" is
    // no known topic and is dropped too. "female" in lower case matches no entry of the gender
    // table, which compares exactly, so no gender call is expected.
    const std::u16string options =
        kEnEs + Opt(u"UDs_0", u"Mine") + Opt(u"UDs_1", u"Gone") + Opt(u"UDs_3", u"Gap") +
        Opt(u"TDs_0", u"Legal") + Opt(u"TDs_1", u"Cooking") +
        Opt(u"Formality", u"Formal Feminine Plural") + Opt(u"Gender", u"female");
    EngineHolder holder(FakeEnginePath(), m_install.Path());
    ASSERT_EQ(LockFailure(holder, options), "");

    const std::string ud = " " + m_install.Path() + userFolder + "enes/";
    const std::string pair = " " + m_install.Path() + "enes/";
    // User and "_sys_" dictionaries come from the user folder, the topic dictionary LEG from the
    // pair folder. The "_SYS_Upper" files are not picked up, as the prefix is matched by case.
    // "Formal Feminine Plural" becomes option 1, value 5.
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
    // Index 4 is the "Gone" line, counted from "UnloadAllLanguagePairs" at 0.
    withoutGone.erase(withoutGone.begin() + 4);
    EXPECT_EQ(calls, withoutGone);
    // "Gone" keeps its display name although it was not loaded, so this list is longer than the
    // list of dictionary numbers: Mine is 101, Legal 102, _sys_Base 103 and System 0.
    EXPECT_EQ(holder.DisplayNames(),
              (std::vector<std::u16string>{u"Mine", u"Gone", u"Legal", u"_sys_Base", u"System"}));
    EXPECT_EQ(holder.NamesByNumber().at(102), u"Legal");
    EXPECT_EQ(holder.NamesByNumber().at(0), u"System");
    // The test wrote just the forward file ESMine.CDS; the reverse file was created during set-up.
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

// The fake refuses the dictionary MED and answers each SetOptionValue with 114. The first request
// must survive both.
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
    // One topic dictionary remains, numbered 101, ahead of the system dictionary 0.
    EXPECT_EQ(calls[calls.size() - 2], "SetDomainPriority 101 0");
    EXPECT_EQ(calls.back(), "SetOptionValue 0 0");
    EXPECT_EQ(holder.DictionaryNumbers(), (std::vector<uint32_t>{101, 0}));

    // The engine refusing a gender or formality value fails the request.
    EXPECT_EQ(LockFailure(holder, kEnEs), "Error = 114.");
}

// The pair load fails with 116 on the first request and succeeds on the second, which has equal
// options and must still run the whole set-up.
TEST_F(EngineHolderTest, AFailedSetUpIsRedoneByTheNextRequest) {
    auto& control = ResetFakeEngine();
    {
        std::lock_guard<std::mutex> lock(control.mutex);
        control.loadPairResult = 116;
    }
    EngineHolder holder(FakeEnginePath(), m_install.Path());
    const std::u16string german = kEnEs + Opt(u"UILanguage", u"de");
    EXPECT_EQ(LockFailure(holder, german), "Fehler während der Übersetzung, Fehler = 116.");
    // The flag was raised by the session's constructor before it passed the exception on.
    EXPECT_TRUE(holder.ReloadFlag());
    {
        std::lock_guard<std::mutex> lock(control.mutex);
        control.loadPairResult = 0;
    }
    // Drops the calls of the failed attempt, so that index 1 below belongs to the second set-up.
    TakeFakeEngineCalls();
    EXPECT_EQ(LockFailure(holder, german), "");
    const auto calls = TakeFakeEngineCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[1], "LoadLanguagePair 9 10 " + m_install.Path());
    EXPECT_FALSE(holder.ReloadFlag());
}

// Codes are matched by case, and an unknown one falls back to 9: "ES" gives 9, although "es" is 10
// in the calls above. For letters, "de" gives G while the unmatched "DE" gives its own first
// letter.
TEST(EngineHolderCodes, LanguageIdsAndLetters) {
    EXPECT_EQ(EngineHolder::LanguageCodeToLangId(u"pt"), 22);
    EXPECT_EQ(EngineHolder::LanguageCodeToLangId(u"ES"), 9);
    EXPECT_EQ(EngineHolder::LanguageCodeToLangId(u"xx"), 9);
    EXPECT_EQ(EngineHolder::LanguageLetter(u"de"), u"G");
    EXPECT_EQ(EngineHolder::LanguageLetter(u"EN"), u"E");
    EXPECT_EQ(EngineHolder::LanguageLetter(u"DE"), u"D");
}

}  // namespace
}  // namespace comserver
