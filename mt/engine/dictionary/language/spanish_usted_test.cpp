/*
 * Runs the rewriting over one table of language, input and expected text, including near misses
 * such as "udes" and two other languages.
 */
#include "mt/engine/dictionary/language/spanish_usted.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {
namespace {

TEST(SpanishUstedTest, RewritesTheFormsOfUstedInSpanishOnly) {
    const struct {
        int32_t language;
        const char* word;
        const char* result;
    } cases[] = {
        {1001, "Vd", "usted"},    {1001, "UD", "usted"},    {1001, "usted", "usted"},
        {1001, "UDS", "ustedes"}, {1001, "vds", "ustedes"}, {1001, "Ustedes", "ustedes"},
        {1001, "di", "d\xED"},    {1001, "ud.", "ud."},     {1001, "udes", "udes"},
        {1001, "", ""},           {1000, "Vd", "Vd"},       {1003, "di", "di"},
    };
    for (const auto& c : cases) {
        CStrDyn word(c.word);
        NormaliseSpanishUsted(c.language, word);
        // Pointer and length take in the whole word, and the streamed language and input name the
        // row that failed.
        EXPECT_EQ(std::string(word.GetText(), word.GetLength()), c.result)
            << c.language << " " << c.word;
    }
}

}  // namespace
}  // namespace MTBase
