/*
 * Checks the display names of code pages twice: against exact texts for chosen languages and
 * pages, then against properties that hold for a grid of pages and columns. GetEncodingDisplayName
 * takes no language argument, so a ScopedMessageLanguage must be in place on the same thread
 * before each call. A failed check prints the kind with the page or the name, since the loops
 * share one assertion.
 */
#include "comserver/common/names/encoding_display_names.h"

#include <gtest/gtest.h>

#include <string>

#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/names/display_text_testing.h"

namespace comserver {
namespace {

TEST(EncodingDisplayNames, NamesInTheMessageLanguage) {
    struct Case {
        MessageLanguage kind;
        int32_t codePage;
        const char* expected;
    };
    // Japanese has no column and reads the English name. Pages without a name give the bare number
    // in any language tried here, and INT32_MIN checks the sign on a value whose negation does not
    // fit in int32_t.
    const Case cases[] = {
        {kMessageLanguageEnglish, 1252, "Western European (1252)"},
        {kMessageLanguageGerman, 1252, "Westeuropäisch (1252)"},
        {kMessageLanguageJapanese, 1252, "Western European (1252)"},
        {kMessageLanguageFrench, 1201, "Unicode {caractères larges – big endian} (1201)"},
        {kMessageLanguageChinese, 936, "中文 {简体} (936)"},
        {kMessageLanguageEnglish, 2, "MAC (2)"},
        {kMessageLanguageSpanish, 2, "MAC (2)"},
        {kMessageLanguageGerman, 851, " Lateinisch II - MS-DOS Slawisch (851)"},
        {kMessageLanguagePortuguese, 1201, "Unicode {caracteres largos - bid endian} (1201)"},
        {kMessageLanguageDutch, 437, "IBM PC VErenigde Staten code pagina (437)"},
        {kMessageLanguageItalian, 50220, "Giapponese JIS (50220)"},
        {kMessageLanguageGerman, 852, "852"},
        {kMessageLanguageEnglish, 0, "0"},
        {kMessageLanguageEnglish, -5, "-5"},
        {kMessageLanguageEnglish, INT32_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        ScopedMessageLanguage language(c.kind);
        EXPECT_EQ(GetEncodingDisplayName(c.codePage), c.expected) << c.kind << " " << c.codePage;
    }

    // One expected text serves for the whole range of kinds, because the name of 65001 is the same
    // whichever column a kind reads.
    for (MessageLanguage kind = kMessageLanguageArabic; kind <= kMessageLanguageUrdu; ++kind) {
        ScopedMessageLanguage language(kind);
        EXPECT_EQ(GetEncodingDisplayName(65001), "Unicode {UTF-8} (65001)") << kind;
    }
}

// Every named page has a name in every column that carries its number once
// and fits the code page the column was made for.
TEST(EncodingDisplayNames, EveryNamedPageInEveryColumn) {
    // A page that gains a name must be added here to be covered; the list is not taken from the
    // table.
    const int32_t pages[] = {2,    437,  850,  851,   866,   932,   936,   949,
                             950,  1200, 1201, 1250,  1251,  1252,  1253,  1254,
                             1255, 1256, 1257, 10000, 10001, 50220, 65000, 65001};
    // One kind for each of the eight columns; other kinds would only read the English column
    // again.
    const MessageLanguage kinds[] = {kMessageLanguageEnglish,    kMessageLanguageChinese,
                                     kMessageLanguageDutch,      kMessageLanguageFrench,
                                     kMessageLanguageGerman,     kMessageLanguageItalian,
                                     kMessageLanguagePortuguese, kMessageLanguageSpanish};
    for (const MessageLanguage kind : kinds) {
        ScopedMessageLanguage language(kind);
        for (const int32_t page : pages) {
            const std::string name = GetEncodingDisplayName(page);
            const std::string number = std::to_string(page);
            const size_t at = name.find(number);
            // For page 2, "MAC (2)" passes: the number is found at index 5 and not again. The bare
            // "2" fails the first condition, and a "%" would be a format mark left unfilled.
            EXPECT_TRUE(name != number && at != std::string::npos &&
                        name.find(number, at + 1) == std::string::npos &&
                        name.find('%') == std::string::npos)
                << kind << ": " << name;
            EXPECT_TRUE(
                testing_support::FitsCodePage(name, kind == kMessageLanguageChinese ? 936 : 1252))
                << kind << ": " << name;
        }
    }
}

}  // namespace
}  // namespace comserver
