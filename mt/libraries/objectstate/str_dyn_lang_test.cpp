/*
 * Checks folding by language and that the language code stays with the text through joining and
 * cutting. The expected texts are written as single-byte characters, so one accented letter is one
 * escape such as \xF6. Other tests check that folding or copying one string leaves another
 * string's text alone.
 */
#include "mt/libraries/objectstate/str_dyn_lang.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {
namespace {

std::string S(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

TEST(StrDynLang, Fold) {
    // The same word appears under 1002 and 1000 to show the split: German gives "Groesse", while
    // English strips the marks and gives "Grose".
    const struct {
        int32_t language;
        const char* text;
        const char* folded;
    } cases[] = {
        {1002,
         "Gr\xF6\xDF"
         "e",
         "Groesse"},
        {1002,
         "\xC4rger \xFC"
         "ber \xDC"
         "bel \xD6l",
         "AErger ueber UEbel OEl"},
        {1002, "\x8C\x9C\xC6\xE6\xE4", "OEoeAEaeae"},
        {1002, "caf\xE9 \xF1", "cafe n"},
        {1003, "\xC9t\xE9", "Ete"},
        {1001, "a\xF1o \xBFqu\xE9?", "ano \xBFque?"},
        {1000,
         "Gr\xF6\xDF"
         "e",
         "Grose"},
        {1004, "citt\xE0", "citta"},
        {1005, "a\xE7\xE3o", "acao"},
    };
    for (const auto& c : cases) {
        CStrDynLang word(c.language, c.text);
        word.Fold();
        EXPECT_EQ(S(word), c.folded) << c.text;
        EXPECT_EQ(word.GetLanguage(), c.language);
    }
}

// The word starts as a copy of the original, so folding must replace its text without writing into
// the original's.
TEST(StrDynLang, FoldThroughTheBaseClassAndSharedCopies) {
    CStrDyn original("Gr\xFC\xDF");
    CStrDynLang word(1002, original);
    CStrDynLang* asBase = &word;
    asBase->Fold();
    EXPECT_EQ(S(word), "Gruess");
    EXPECT_EQ(S(original), "Gr\xFC\xDF");
}

TEST(StrDynLang, LanguageTravelsWithTheText) {
    CStrDynLang a(1003, "porte");
    CStrDynLang joined = CStrDynLang::ConstructConcat(a, "-avion");
    EXPECT_EQ(S(joined), "porte-avion");
    EXPECT_EQ(joined.GetLanguage(), 1003);
    // Position 6 is the first character after "porte-".
    CStrDynLang part = joined.Mid(6, 5);
    EXPECT_EQ(S(part), "avion");
    EXPECT_EQ(part.GetLanguage(), 1003);

    CStrDyn copy = a.CopyText();
    EXPECT_NE(copy.GetText(), a.GetText());
    EXPECT_EQ(S(copy), "porte");
    // Setting a string to its own text must not lose that text.
    a.SetText(a);
    EXPECT_EQ(S(a), "porte");
    a.ReleaseText();
    EXPECT_EQ(a.GetLength(), 0u);
}

}  // namespace
}  // namespace MTBase
