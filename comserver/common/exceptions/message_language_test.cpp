/*
 * Checks how the kind in force is chosen and how kinds map to codes and language ids. Locale tests
 * go through a fixture that rewrites the process environment, then call GetUserUiLanguage directly
 * or InitMessageLanguage to move the default. The other tests work on the lookups and on thread
 * kinds, which lie over that default. Environment, default and thread kind outlast a test, so each
 * test that changes one restores or clears it.
 */
#include "comserver/common/exceptions/message_language.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

namespace comserver {
namespace {

// Sets the locale variables for one test and puts the earlier values back.
class LocaleEnvironment : public testing::Test {
  protected:
    // An unset variable leaves its m_saved entry empty, while one set to "" is stored as an empty
    // string, so TearDown can tell the two apart.
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            if (value != nullptr) m_saved[i] = value;
        }
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i) {
            if (m_saved[i])
                setenv(kNames[i], m_saved[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
        // Must follow the loop, since it recomputes the process default from the restored
        // variables. Otherwise a default such as the Spanish one set by
        // InitSetsTheProcessDefaultUnderThreadKinds would remain for later tests.
        InitMessageLanguage();
    }
    // Empty values are set as empty, not unset.
    void SetLocale(const char* lcAll, const char* lcMessages, const char* lang) {
        const char* values[] = {lcAll, lcMessages, lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i] == nullptr)
                unsetenv(kNames[i]);
            else
                setenv(kNames[i], values[i], 1);
        }
    }

  private:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> m_saved[3];
};

TEST_F(LocaleEnvironment, FirstNonEmptyVariableGivesOneOfEightLanguages) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        MessageLanguage expected;
    };
    // The rows vary which variable wins. With LC_ALL empty and LC_MESSAGES es_ES, Spanish beats
    // the French LANG; with LC_ALL "C" the search stops there, because "C" is not empty, and
    // French is not reached. "FR_fr" is cut to "FR", which matches nothing since case counts.
    const Case cases[] = {
        {nullptr, nullptr, "fr_FR.UTF-8", kMessageLanguageFrench},
        {"de_DE.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8", kMessageLanguageGerman},
        {"", "es_ES.UTF-8", "fr_FR.UTF-8", kMessageLanguageSpanish},
        {"", "", "it_IT@euro", kMessageLanguageItalian},
        {nullptr, nullptr, "zh_CN.GB18030", kMessageLanguageChinese},
        {nullptr, nullptr, "nl", kMessageLanguageDutch},
        {nullptr, nullptr, "pt_BR.UTF-8", kMessageLanguagePortuguese},
        {nullptr, nullptr, "en_GB.UTF-8", kMessageLanguageEnglish},
        // Known message languages that the locale cannot select.
        {nullptr, nullptr, "ja_JP.UTF-8", kMessageLanguageEnglish},
        {nullptr, nullptr, "pl_PL.UTF-8", kMessageLanguageEnglish},
        {nullptr, nullptr, "ar_EG.UTF-8", kMessageLanguageEnglish},
        {"C", nullptr, "fr_FR.UTF-8", kMessageLanguageEnglish},
        {nullptr, nullptr, "FR_fr", kMessageLanguageEnglish},
        {nullptr, nullptr, nullptr, kMessageLanguageEnglish},
        {"", "", "", kMessageLanguageEnglish},
    };
    for (const Case& c : cases) {
        SetLocale(c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(GetUserUiLanguage(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST_F(LocaleEnvironment, InitSetsTheProcessDefaultUnderThreadKinds) {
    SetLocale(nullptr, nullptr, "de_DE.UTF-8");
    InitMessageLanguage();
    EXPECT_EQ(GetMessageLanguage(), kMessageLanguageGerman);
    SetMessageLanguage(kMessageLanguageFrench);
    EXPECT_EQ(GetMessageLanguage(), kMessageLanguageFrench);
    MessageLanguage other = kMessageLanguageNone;
    // A new thread starts with no kind of its own, so it reports the German default although this
    // thread is set to French. Joining first makes the write to other visible before it is
    // compared.
    std::thread([&other] { other = GetMessageLanguage(); }).join();
    EXPECT_EQ(other, kMessageLanguageGerman);
    SetMessageLanguage(kMessageLanguageNone);
    EXPECT_EQ(GetMessageLanguage(), kMessageLanguageGerman);

    // A guard made while the thread has no kind of its own leaves none, so
    // the thread follows a later change of the default.
    { ScopedMessageLanguage guard(kMessageLanguageDutch); }
    // Had the guard left its Dutch, or pinned the German it found in force, this thread would not
    // follow the default to Spanish.
    SetLocale(nullptr, nullptr, "es_ES.UTF-8");
    InitMessageLanguage();
    EXPECT_EQ(GetMessageLanguage(), kMessageLanguageSpanish);
}

TEST(MessageLanguageTest, LanguageCodeToKindMatchesWholeCodesExactly) {
    const std::pair<std::u16string_view, MessageLanguage> cases[] = {
        {u"fr", kMessageLanguageFrench},  {u"uk", kMessageLanguageUkrainian},
        {u"ur", kMessageLanguageUrdu},    {u"fa", kMessageLanguageFarsi},
        {u"tl", kMessageLanguageTagalog}, {u"ar", kMessageLanguageArabic},
        {u"", kMessageLanguageEnglish},   {u"xx", kMessageLanguageEnglish},
        {u"FR", kMessageLanguageEnglish}, {u"fr-FR", kMessageLanguageEnglish},
        {u"f", kMessageLanguageEnglish},
    };
    for (const auto& [code, kind] : cases) {
        EXPECT_EQ(LanguageCodeToKind(code), kind) << std::string(code.begin(), code.end());
    }
}

TEST(MessageLanguageTest, CodeOfTheKindInForceRoundTripsWhereResourcesExist) {
    const MessageLanguage withoutResources[] = {kMessageLanguageFarsi,   kMessageLanguageIndonesian,
                                                kMessageLanguagePashto,  kMessageLanguageTagalog,
                                                kMessageLanguageTurkish, kMessageLanguageUrdu};
    // Relies on the kinds from Arabic to Urdu being consecutive, 1 to 21. A kind with resources
    // must survive the trip to its code and back; English does so through "en", which is why it is
    // not in withoutResources.
    for (MessageLanguage kind = kMessageLanguageArabic; kind <= kMessageLanguageUrdu; ++kind) {
        ScopedMessageLanguage guard(kind);
        const bool hasResources =
            std::find(std::begin(withoutResources), std::end(withoutResources), kind) ==
            std::end(withoutResources);
        if (hasResources)
            EXPECT_EQ(LanguageCodeToKind(GetMessageLanguageCode()), kind) << kind;
        else
            EXPECT_EQ(GetMessageLanguageCode(), u"en") << kind;
    }
    ScopedMessageLanguage outside(99);
    EXPECT_EQ(GetMessageLanguageCode(), u"en");
}

TEST(MessageLanguageTest, LangIdsWithEnglishForNumbersOutsideTheTable) {
    EXPECT_EQ(MessageLanguageToLangId(kMessageLanguageChinese), 4);
    EXPECT_EQ(MessageLanguageToLangId(kMessageLanguageFarsi), 41);
    EXPECT_EQ(MessageLanguageToLangId(kMessageLanguageTagalog), 177);
    EXPECT_EQ(MessageLanguageToLangId(kMessageLanguageUrdu), 32);
    EXPECT_EQ(MessageLanguageToLangId(0), 9);
    EXPECT_EQ(MessageLanguageToLangId(22), 9);
    EXPECT_EQ(MessageLanguageToLangId(-1), 9);
}

TEST(MessageLanguageTest, ConcurrentGuardsSeeTheirOwnKinds) {
    // Both threads must hold their guards at once for the test to mean anything. bothSet keeps
    // either from reading until both kinds are set; bothRead keeps either guard from being
    // destroyed until both have read. A kind shared between threads would then show the same value
    // twice.
    std::barrier bothSet(2);
    std::barrier bothRead(2);
    MessageLanguage seen[2] = {};
    const auto request = [&](int index, MessageLanguage kind) {
        ScopedMessageLanguage guard(kind);
        bothSet.arrive_and_wait();  // both kinds are set now
        seen[index] = GetMessageLanguage();
        bothRead.arrive_and_wait();
    };
    const MessageLanguage before = GetMessageLanguage();
    std::thread french(request, 0, kMessageLanguageFrench);
    std::thread german(request, 1, kMessageLanguageGerman);
    french.join();
    german.join();
    EXPECT_EQ(seen[0], kMessageLanguageFrench);
    EXPECT_EQ(seen[1], kMessageLanguageGerman);
    EXPECT_EQ(GetMessageLanguage(), before);
}

TEST(MessageLanguageTest, GuardRestoresTheEarlierSettingOnEveryExit) {
    // Gives the thread a kind of its own, so that the outer guard has Italian to restore rather
    // than none.
    SetMessageLanguage(kMessageLanguageItalian);
    try {
        ScopedMessageLanguage outer(kMessageLanguageSpanish);
        {
            ScopedMessageLanguage inner(kMessageLanguageChinese);
            EXPECT_EQ(GetMessageLanguage(), kMessageLanguageChinese);
        }
        EXPECT_EQ(GetMessageLanguage(), kMessageLanguageSpanish);
        // Unwinding destroys outer before the handler is entered, so the check after the try block
        // sees the restored value.
        throw std::runtime_error("request failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(GetMessageLanguage(), kMessageLanguageItalian);
    // Later tests run on this same thread and would otherwise inherit Italian.
    SetMessageLanguage(kMessageLanguageNone);
}

}  // namespace
}  // namespace comserver
