#include "mt/engine/dictionary/attributes/german_prefixes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MTBase {
namespace {

// Every prefix of the word, in list order, by feeding each result back.
std::vector<std::string> AllPrefixes(const char* word) {
    std::vector<std::string> found;
    CStrDyn previous;
    for (;;) {
        CStrDyn prefix = FindGermanSeparablePrefix(CStrDyn(word), previous);
        if (prefix.GetLength() == 0) return found;
        found.emplace_back(prefix.GetText());
        previous = prefix;
    }
}

using Prefixes = std::vector<std::string>;

TEST(GermanPrefixesTest, PrefixesInListOrder) {
    const struct {
        const char* word;
        Prefixes prefixes;
    } cases[] = {
        {"aufstehen", {"auf"}},
        {"aufeinanderfolgen", {"aufeinander", "auf"}},
        {"ausgehen", {"aus"}},
        {"\xFC"
         "berlegen",
         {"\xFC"
          "ber"}},
        {"\xFC"
         "bereinstimmen",
         {"\xFC"
          "berein",
          "\xFC"
          "ber"}},
        {"umhergehen", {"umher", "um"}},
        {"Dahinterkommen", {}},  // the comparison is exact: "D" is not "d"
        {"dahinterkommen", {"dahinter", "dahin", "da"}},
        {"darunter", {"dar", "da"}},
        {"mi\xDF"
         "trauen",
         {"mi\xDF"}},
        {"zur\xFC"
         "ckgehen",
         {"zur\xFC"
          "ck",
          "zu"}},
        {"kommen", {}},
        {"jagen", {}},  // no list for j
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(AllPrefixes(c.word), c.prefixes);
    }
}

TEST(GermanPrefixesTest, PreviousSteersTheSearch) {
    // After "auf" the list goes on with "auseinander" and "aus".
    EXPECT_STREQ(FindGermanSeparablePrefix(CStrDyn("aufstehen"), CStrDyn("auf")).GetText(), "");
    // A previous prefix that is not in the list ends the search.
    EXPECT_STREQ(FindGermanSeparablePrefix(CStrDyn("aufstehen"), CStrDyn("xyz")).GetText(), "");
    // A previous prefix earlier in the list starts the search after it.
    EXPECT_STREQ(FindGermanSeparablePrefix(CStrDyn("aufstehen"), CStrDyn("ab")).GetText(), "auf");
    // An upper-case umlaut reaches the list of u, whose prefixes are lower case.
    EXPECT_STREQ(FindGermanSeparablePrefix(CStrDyn("\xDC"
                                                   "ber"),
                                           CStrDyn())
                     .GetText(),
                 "");
}

}  // namespace
}  // namespace MTBase
