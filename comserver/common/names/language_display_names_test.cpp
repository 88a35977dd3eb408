/*
 * Checks the language table and the conversions built on it. The table tests walk the rows through
 * LanguageDisplayNameTable and check the codes, the uniqueness of names and the code page each
 * column must fit; the conversions rely on that uniqueness to lead back from a name to one code.
 * The conversion tests then compare exact texts, each under a ScopedMessageLanguage, which must be
 * in place before the call because the localized conversions read the thread's message language.
 */
#include "comserver/common/names/language_display_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "comserver/common/names/display_text_testing.h"

namespace comserver {
namespace {

TEST(LanguageDisplayNameTable, HoldsEveryLanguageOnceWithUniqueNamesPerColumn) {
    // Compared as a sequence, so the order counts as well as the set of codes. A language added to
    // the table must be entered here at the same position.
    const std::vector<std::string> expectedCodes = {
        "ar", "zh", "zh_s", "zh_t", "nl", "en", "fa", "fr", "de", "he", "id", "it",
        "ja", "ko", "ps",   "pl",   "pt", "ru", "es", "tl", "tr", "ur", "uk", "af",
        "sq", "be", "bg",   "ca",   "hr", "cs", "da", "et", "fi", "gl", "el", "ht",
        "hi", "hu", "is",   "ga",   "lv", "lt", "mk", "ms", "ml", "mt", "no", "ro",
        "sr", "sk", "sl",   "sw",   "sv", "th", "vi", "cy", "yi"};
    std::vector<std::string> codes;
    for (const LanguageDisplayName& row : LanguageDisplayNameTable()) codes.push_back(row.code);
    EXPECT_EQ(codes, expectedCodes);

    for (int column = 0; column < kNameColumnCount; ++column) {
        // The set starts anew for each column, because columns may share a name: "Arabisch" is
        // both the Dutch and the German name of "ar".
        std::set<std::string> names;
        for (const LanguageDisplayName& row : LanguageDisplayNameTable()) {
            // insert reports false in `second` when the name is already there. With a name held
            // twice, the search from name to code would stop at the first row and never reach the
            // second one's code.
            EXPECT_TRUE(names.insert(row.names[column]).second)
                << row.names[column] << " twice in column " << column;
        }
    }
}

// The Chinese names are shown where GB2312 text was expected, the others
// where Windows-1252 text was: each must survive that code page.
TEST(LanguageDisplayNameTable, EveryNameFitsItsColumnsCodePage) {
    // These two checks test the helper itself: it must be able to refuse a text, or the loop below
    // would prove nothing. Chinese characters have no place in 1252, and "ç" has none in 936.
    // ASSERT ends the test here if the helper accepts either.
    ASSERT_FALSE(testing_support::FitsCodePage("中文", 1252));
    ASSERT_FALSE(testing_support::FitsCodePage("Français", 936));
    for (const LanguageDisplayName& row : LanguageDisplayNameTable()) {
        for (int column = 0; column < kNameColumnCount; ++column) {
            // 936 is the code page for the Chinese column. The rows named in English throughout
            // pass it too, since their names are plain ASCII.
            const int32_t page = column == static_cast<int>(NameColumn::kChinese) ? 936 : 1252;
            EXPECT_TRUE(testing_support::FitsCodePage(row.names[column], page))
                << row.code << " column " << column << ": " << row.names[column];
        }
    }
}

TEST(LanguageDisplayNames, NameColumnOfMessageLanguage) {
    // The seven kinds with a column of their own come first. The rest must fall back to English,
    // including kMessageLanguageNone and 99, which stands for a number outside the known kinds.
    const std::pair<MessageLanguage, NameColumn> cases[] = {
        {kMessageLanguageChinese, NameColumn::kChinese},
        {kMessageLanguageDutch, NameColumn::kDutch},
        {kMessageLanguageFrench, NameColumn::kFrench},
        {kMessageLanguageGerman, NameColumn::kGerman},
        {kMessageLanguageItalian, NameColumn::kItalian},
        {kMessageLanguagePortuguese, NameColumn::kPortuguese},
        {kMessageLanguageSpanish, NameColumn::kSpanish},
        {kMessageLanguageEnglish, NameColumn::kEnglish},
        {kMessageLanguageArabic, NameColumn::kEnglish},
        {kMessageLanguageJapanese, NameColumn::kEnglish},
        {kMessageLanguagePolish, NameColumn::kEnglish},
        {kMessageLanguageUkrainian, NameColumn::kEnglish},
        {kMessageLanguageNone, NameColumn::kEnglish},
        {99, NameColumn::kEnglish},
    };
    for (const auto& [kind, column] : cases) {
        EXPECT_EQ(NameColumnOf(kind), column) << kind;
    }
}

TEST(LanguageDisplayNames, ConversionsMatchWholeTextsInOneColumn) {
    using Conversion = std::string (*)(const std::string&);
    // The conversions share one signature, so a case can carry the function to call as a pointer,
    // and one loop runs them all.
    struct Case {
        MessageLanguage kind;
        Conversion conversion;
        const char* argument;
        const char* expected;
    };
    // The pairs that go both ways, such as "hr" and "Croation", show that a name leads back to its
    // code. "Croatian" differs from the table's text by one letter and so comes back unchanged, as
    // do "EN" and " en": there is no folding of case and no trimming.
    const Case cases[] = {
        {kMessageLanguageEnglish, LanguageCodeToEnglishName, "hr", "Croation"},
        {kMessageLanguageEnglish, EnglishNameToLanguageCode, "Croation", "hr"},
        {kMessageLanguageEnglish, EnglishNameToLanguageCode, "Croatian", "Croatian"},
        {kMessageLanguageEnglish, LanguageCodeToEnglishName, "EN", "EN"},
        {kMessageLanguageEnglish, LanguageCodeToEnglishName, " en", " en"},
        {kMessageLanguageEnglish, LanguageCodeToEnglishName, "", ""},
        {kMessageLanguageEnglish, EnglishNameToLanguageCode, "", ""},
        {kMessageLanguageEnglish, GetLocalizedLanguageName, "zh_t", "Chinese (Traditional)"},
        // The English conversions ignore the message language.
        {kMessageLanguageFrench, LanguageCodeToEnglishName, "de", "German"},
        {kMessageLanguageFrench, EnglishNameToLanguageCode, "German", "de"},
        // The localized ones search only the column of the message language.
        {kMessageLanguageFrench, GetLocalizedLanguageName, "de", "Allemand"},
        {kMessageLanguageFrench, LocalizedNameToLanguageCode, "Allemand", "de"},
        {kMessageLanguageFrench, LocalizedNameToLanguageCode, "German", "German"},
        {kMessageLanguageFrench, GetLocalizedLanguageName, "fr", "Français"},
        {kMessageLanguageGerman, GetLocalizedLanguageName, "zh_s", "Chinesisch {vereinfacht}"},
        {kMessageLanguageGerman, GetLocalizedLanguageName, "ps", "Pashto (Afghanisch)"},
        {kMessageLanguageGerman, LocalizedNameToLanguageCode, "Niederländisch", "nl"},
        {kMessageLanguageJapanese, GetLocalizedLanguageName, "ja", "Japanese"},
        {kMessageLanguageRussian, GetLocalizedLanguageName, "ja", "Japanese"},
        {kMessageLanguagePolish, GetLocalizedLanguageName, "ja", "Japanese"},
        {kMessageLanguageUkrainian, GetLocalizedLanguageName, "ja", "Japanese"},
        {kMessageLanguageChinese, GetLocalizedLanguageName, "en", "英语"},
        {kMessageLanguageChinese, LocalizedNameToLanguageCode, "中文(简体)", "zh_s"},
        {kMessageLanguageChinese, GetLocalizedLanguageName, "ur", "Urdu"},
        {kMessageLanguageSpanish, GetLocalizedLanguageName, "sv", "Swedish"},
        {kMessageLanguageSpanish, GetLocalizedLanguageName, "es", "Español"},
        {kMessageLanguagePortuguese, GetLocalizedLanguageName, "tl", "Arquivo Tag"},
        {kMessageLanguagePortuguese, LocalizedNameToLanguageCode, "Arquivo Tag", "tl"},
        {kMessageLanguageDutch, GetLocalizedLanguageName, "zh", "Chineese"},
        {kMessageLanguageItalian, GetLocalizedLanguageName, "xx", "xx"},
    };
    for (const Case& c : cases) {
        // Set for every case, also for the English conversions: running those under French is what
        // shows that they do not depend on it.
        ScopedMessageLanguage language(c.kind);
        EXPECT_EQ(c.conversion(c.argument), c.expected) << c.kind << " " << c.argument;
    }
}

TEST(LanguageDisplayNames, WideCodeAndCopy) {
    // Stays in force to the end of the test, so the wide codes below are named in Italian.
    ScopedMessageLanguage italian(kMessageLanguageItalian);
    EXPECT_EQ(GetLocalizedLanguageNameFromWide(u"it"), "Italiano");
    EXPECT_EQ(GetLocalizedLanguageNameFromWide(u"zh_t"), "Cinese {tradizionale}");
    // No row has this code, so the result shows the conversion alone: the single UTF-16 unit
    // U+00E9 becomes the two UTF-8 bytes C3 A9.
    EXPECT_EQ(GetLocalizedLanguageNameFromWide(u"\u00e9"), "\xC3\xA9");
    EXPECT_EQ(GetLocalizedLanguageNameFromWide(u""), "");
    // The explicit length 3 keeps the zero byte and the "b" after it; built from the literal
    // alone, both strings would end after "a" and the check would miss a cut.
    EXPECT_EQ(CopyNarrowText(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace comserver
