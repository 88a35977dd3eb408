/*
 * Checks pair names, the splitting of pair texts, the plain joiners and the independence of
 * threads. The localized tests set the message language with a ScopedMessageLanguage before they
 * ask for a name, as the functions take it from the calling thread. Most expectations are literal
 * texts, so a change to a pattern or to a language name in the table shows up here too.
 */
#include "comserver/common/names/language_pair_names.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "comserver/common/exceptions/message_language.h"

namespace comserver {
namespace {

TEST(LanguagePairNames, PatternAndBothNamesFollowTheMessageLanguage) {
    struct Case {
        MessageLanguage kind;
        const char* source;
        const char* target;
        const char* expected;
    };
    // The case with "<2>" and "<1>" as codes guards the filling of the pattern. Replacing step by
    // step would turn "<1> to <2>" into "<2> to <2>" and then into "<1> to <1>". Two empty codes
    // leave just the pattern's own text, " to ".
    const Case cases[] = {
        {kMessageLanguageEnglish, "en", "fr", "English to French"},
        {kMessageLanguageEnglish, "xx", "en", "xx to English"},
        {kMessageLanguageFrench, "en", "fr", "Anglais à Français"},
        {kMessageLanguageGerman, "en", "de", "Englisch nach Deutsch"},
        {kMessageLanguageItalian, "en", "it", "Da Inglese a Italiano"},
        {kMessageLanguagePortuguese, "en", "pt", "Inglês para Português"},
        {kMessageLanguageSpanish, "en", "es", "Inglés a Español"},
        {kMessageLanguageChinese, "en", "zh_s", "英语到中文(简体)"},
        // Dutch names in the English pattern; Russian reads English.
        {kMessageLanguageDutch, "nl", "en", "Nederlands to Engels"},
        {kMessageLanguageRussian, "ru", "en", "Russian to English"},
        // A code that looks like a placeholder is a name like any other.
        {kMessageLanguageEnglish, "<2>", "<1>", "<2> to <1>"},
        {kMessageLanguageEnglish, "", "", " to "},
    };
    for (const Case& c : cases) {
        ScopedMessageLanguage language(c.kind);
        EXPECT_EQ(GetLocalizedPairName(c.source, c.target), c.expected)
            << c.kind << " " << c.source << " " << c.target;
    }
}

TEST(LanguagePairNames, SplitTakesTheTextsOutsideTheFirstAndLastSpace) {
    struct Case {
        const char* pair;
        const char* source;  // outputs start as "old"
        const char* target;
    };
    // "old" in an expected column means the output was not touched, which an empty start value
    // could not tell apart from an empty result. " " sets both to empty texts, since its one space
    // is both first and last; "en" has none and sets neither.
    const Case cases[] = {
        {"en fr", "en", "fr"},  {"en de fr", "en", "fr"},
        {"en  fr", "en", "fr"}, {"en", "old", "old"},
        {"", "old", "old"},     {" fr", "", "fr"},
        {"en ", "en", ""},      {" ", "", ""},
    };
    for (const Case& c : cases) {
        std::string source = "old";
        std::string target = "old";
        SplitLanguagePair(c.pair, &source, &target);
        EXPECT_EQ(source, c.source) << '"' << c.pair << '"';
        EXPECT_EQ(target, c.target) << '"' << c.pair << '"';
    }

    // Either output may be null, and the other must still be filled.
    std::string target = "old";
    SplitLanguagePair("en fr", nullptr, &target);
    EXPECT_EQ(target, "fr");
    std::string source = "old";
    SplitLanguagePair("en fr", &source, nullptr);
    EXPECT_EQ(source, "en");
}

TEST(LanguagePairNames, FromTextAndFromWide) {
    ScopedMessageLanguage german(kMessageLanguageGerman);
    EXPECT_EQ(GetLocalizedPairNameFromText("en fr"), GetLocalizedPairName("en", "fr"));
    EXPECT_EQ(GetLocalizedPairNameFromText("en de fr"), "Englisch nach Französisch");
    // Without a space neither code is found, so even "en" is lost and only the German pattern's
    // text remains.
    EXPECT_EQ(GetLocalizedPairNameFromText("en"), " nach ");
    EXPECT_EQ(GetLocalizedPairNameFromWide(u"ps", u"zh_t"),
              "Pashto (Afghanisch) nach Chinesisch {traditionell}");
}

TEST(LanguagePairNames, JoinersUseTheEnglishWordWhateverTheLanguage) {
    // French has its own pattern with "à", so a joiner that followed the message language would
    // fail here.
    ScopedMessageLanguage french(kMessageLanguageFrench);
    EXPECT_EQ(FormatLanguagePairNameNarrow("Anglais", "Français"), "Anglais to Français");
    EXPECT_EQ(FormatLanguagePairName(u"en", u"zh"), u"en to zh");
    EXPECT_EQ(FormatLanguagePairName(u"", u""), u" to ");

    // Nothing is cut, however long the names.
    const std::string longName(300, 'x');
    EXPECT_EQ(FormatLanguagePairNameNarrow(longName, "y"), longName + " to y");
    const std::u16string longWide(600, u'x');
    EXPECT_EQ(FormatLanguagePairName(u"y", longWide), u"y to " + longWide);
}

TEST(LanguagePairNames, EachThreadNamesInItsOwnMessageLanguage) {
    std::string french;
    std::string german;
    // Runs on two threads at once, each with its own language and its own output string, so the
    // threads share no data of the test.
    auto nameIn = [](MessageLanguage kind, std::string* out) {
        ScopedMessageLanguage language(kind);
        for (int i = 0; i < 200; ++i) {
            const std::string name = GetLocalizedPairName("de", "en");
            // A name that differs from the one before ends the loop and stays in `out`, where
            // later rounds cannot overwrite it.
            const bool changed = i > 0 && name != *out;
            *out = name;
            if (changed) return;
        }
    };
    std::thread a(nameIn, kMessageLanguageFrench, &french);
    std::thread b(nameIn, kMessageLanguageGerman, &german);
    // The strings may be read only after both joins, when the threads have finished writing.
    a.join();
    b.join();
    EXPECT_EQ(french, "Allemand à Anglais");
    EXPECT_EQ(german, "Deutsch nach Englisch");
}

}  // namespace
}  // namespace comserver
