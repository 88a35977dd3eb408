/*
 * Pins the contents and the order of the fixed word tables, since callers depend on positions as
 * well as on texts. The pronoun cases run FindPronounEntry with different persons, genders and
 * registers and compare the forms of the row it picks. The other tests check table sizes and
 * chosen entries, and the contraction test rebuilds the whole expected list by first word and
 * walks it in step with the real table. A row added, dropped or moved in a table therefore usually
 * needs a matching change here.
 */
#include "mt/engine/morphology/lexicon/word_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace MTBase {
namespace {

// Copies by pointer and length, so a comparison covers the whole counted string, and a failure
// prints readable text.
std::string Text(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// One lookup with its expected forms. The span can be stored by value because the tables behind it
// are statics that outlive the test.
struct PronounCase {
    const char* name;
    std::span<const CInflPatternEntry> table;
    uint8_t personNumber, gender, registerKind;
    bool checkRegister;
    const char* subject;
    const char* directObject;
    const char* indirectObject;
    const char* reflexive;
    const char* prepositional;
};

TEST(WordTablesTest, PronounLookupsTakeTheFirstFittingRow) {
    // The sizes are pinned first, so that a lost or added row shows up even where no lookup below
    // would reach it.
    EXPECT_EQ(PortuguesePronounTable().size(), 17u);
    EXPECT_EQ(ItalianPronounTable().size(), 18u);
    EXPECT_EQ(FrenchPronounTable().size(), 18u);
    EXPECT_EQ(SpanishPronounTable().size(), 18u);
    // The last number of each key matters only where checkRegister is true. "pt 2" asks for the
    // polite register 1 and still expects the familiar "tu", whereas the two "it 2" cases get
    // different rows from that same field. "fr 6 unset" shows that gender 0 falls to the masculine
    // form.
    const PronounCase cases[] = {
        // Row 2 wins; the polite row 3 is never reached by person and gender.
        {"pt 2", PortuguesePronounTable(), 2, 0, 1, false, "tu", "te", "te", "te", "ti"},
        {"pt 3 fem", PortuguesePronounTable(), 3, 2, 1, false, "ela", "a", "lhe", "se", "ela"},
        {"it 2 familiar", ItalianPronounTable(), 2, 0, 2, true, "tu", "ti", "ti", "ti", "te"},
        {"it 2 polite", ItalianPronounTable(), 2, 0, 1, true, "Lei", "La", "Le", "si", "Lei"},
        {"it 5 polite", ItalianPronounTable(), 5, 0, 1, true, "Loro", "Le", "Loro", "si", "Loro"},
        {"fr 6 masc", FrenchPronounTable(), 6, 1, 3, false, "ils", "les", "leur", "se", "eux"},
        {"fr 6 unset", FrenchPronounTable(), 6, 0, 3, false, "ils", "les", "leur", "se", "eux"},
        {"fr 6 fem", FrenchPronounTable(), 6, 2, 3, false, "elles", "les", "leur", "se", "elles"},
        {"es 1", SpanishPronounTable(), 1, 0, 3, false, "yo", "me", "me", "me", "m\xED"},
        {"es 3 fem", SpanishPronounTable(), 3, 2, 3, false, "ella", "la", "le", "se", "ella"},
    };
    for (const PronounCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CInflPatternEntry* row =
            FindPronounEntry(c.table, c.personNumber, c.gender, c.registerKind, c.checkRegister);
        // An assertion rather than an expectation: the lines below dereference the row, so a
        // failed lookup has to end the test here.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(Text(row->subject), c.subject);
        EXPECT_EQ(Text(row->directObject), c.directObject);
        EXPECT_EQ(Text(row->indirectObject), c.indirectObject);
        EXPECT_EQ(Text(row->reflexive), c.reflexive);
        EXPECT_EQ(Text(row->prepositional), c.prepositional);
    }
    // No row has person 7, so the walk runs off the end of the table and gives null.
    EXPECT_EQ(FindPronounEntry(SpanishPronounTable(), 7, 0, 3, false), nullptr);
    // The "it" rows keep an empty subject form, not the dash of the listing.
    EXPECT_EQ(SpanishPronounTable()[6].subject.GetLength(), 0u);
    // The "it" rows are read by index because a lookup of person 3 stops earlier, at the "her" or
    // "him" row.
    EXPECT_EQ(SpanishPronounTable()[7].subject.GetLength(), 0u);
    EXPECT_EQ(Text(SpanishPronounTable()[7].directObject), "lo");
}

TEST(WordTablesTest, ElisionPairsBeFormsAndLetterSets) {
    const auto pairs = FrenchElisionPairs();
    // Asserted before indexing, since entries up to 19 are read below and a span does not check
    // its bounds.
    ASSERT_EQ(pairs.size(), 38u);
    EXPECT_EQ(pairs[0].GetLength(), 0u);
    EXPECT_EQ(Text(pairs[1]), "le a");
    // An entry from the middle of the list, which would move if a pair before it were added or
    // removed.
    EXPECT_EQ(Text(pairs[19]), "e o");

    const auto be = EnglishBeForms();
    ASSERT_EQ(be.size(), 7u);
    EXPECT_EQ(Text(be[1]), "am");
    EXPECT_EQ(Text(be[3]), "is");
    // The remaining persons share one form; the streamed number tells which of them failed.
    for (int pn : {2, 4, 5, 6}) EXPECT_EQ(Text(be[pn]), "are") << pn;

    EXPECT_EQ(Text(VowelLetterSet()), "aeiou\xE4\xFC\xF6");
    // 26 letters less the five plain vowels make 21, so y is among the consonants.
    EXPECT_EQ(ConsonantLetterSet().GetLength(), 21u);
}

TEST(WordTablesTest, WordShapesEndAtTheTenthRowAndOnlyCvkFitsThreeLetterEnglish) {
    const auto rows = WordShapeRows();
    ASSERT_EQ(rows.size(), 10u);
    // The tenth row must be the empty one, because that is how a walk over the rows finds its end.
    EXPECT_EQ(rows[9].pattern.GetLength(), 0u);
    std::vector<std::string> englishOfThree;
    for (const CWordShapeRow& r : rows) {
        // Selects by flag and pattern length together. The other English patterns have four
        // characters or more, and the closing row, though flagged 1, has length 0, so "CVK" alone
        // should remain.
        if (r.flag == 1 && r.pattern.GetLength() == 3) englishOfThree.push_back(Text(r.pattern));
    }
    EXPECT_EQ(englishOfThree, std::vector<std::string>{"CVK"});
    EXPECT_EQ(Text(rows[0].pattern), "CVCVC");
    EXPECT_EQ(rows[0].flag, 0);
}

// The Portuguese contraction list as the contraction accessors describe it:
// per first word, its second words and their contracted forms.
struct ContractionGroup {
    // seconds and forms run in parallel: forms[k] is the contraction of first with seconds[k].
    const char* first;
    std::vector<const char*> seconds;
    std::vector<const char*> forms;
};

TEST(WordTablesTest, PortugueseContractionsMatchTheAccessorsList) {
    const std::vector<ContractionGroup> groups = {
        {"a",
         {"o", "os", "a", "as", "onde", "aquele", "aqueles", "aquela", "aquelas", "aquilo"},
         {"ao", "aos", "\xE0", "\xE0s", "aonde", "\xE0quele", "\xE0queles", "\xE0quela",
          "\xE0quelas", "\xE0quilo"}},
        {"com",
         {"mim", "n\xF3s", "v\xF3s", "ti", "si"},
         {"comigo", "connosco", "convosco", "contigo", "consigo"}},
        {"de",
         {"ali",  "a\xED", "aqui", "aquele", "aqueles", "aquela", "aquelas", "aquilo", "ele",
          "eles", "ela",   "elas", "esse",   "esses",   "essa",   "essas",   "este",   "estes",
          "esta", "estas", "isso", "isto",   "o",       "os",     "a",       "as",     "onde"},
         {"dali",    "da\xED", "daqui", "daquele", "daqueles", "daquela", "daquelas",
          "daquilo", "dele",   "deles", "dela",    "delas",    "desse",   "desses",
          "dessa",   "dessas", "deste", "destes",  "desta",    "destas",  "disso",
          "disto",   "do",     "dos",   "da",      "das",      "donde"}},
        {"em",
         {"aquele", "aqueles", "aquela", "aquelas", "aquilo", "ele",  "eles",  "ela",
          "elas",   "esse",    "esses",  "essa",    "essas",  "este", "estes", "esta",
          "estas",  "isto",    "isso",   "o",       "os",     "a",    "as",
          "um",     "uma",     "uns",    "umas"},
         {"naquele", "naqueles", "naquela", "naquelas", "naquilo", "nele",  "neles",  "nela",
          "nelas",   "nesse",    "nesses",  "nessa",    "nessas",  "neste", "nestes", "nesta",
          "nestas",  "nisto",    "nisso",   "no",       "nos",     "na",    "nas",
          "num",     "numa",     "nuns",    "numas"}},
        {"por", {"o", "os", "a", "as"}, {"pelo", "pelos", "pela", "pelas"}},
        {"mais",
         {"bom", "boa", "bons", "boas", "mau", "m\xE1", "maus", "m\xE1s", "grande", "grandes"},
         {"melhor", "melhor", "melhores", "melhores", "pior", "pior", "piores", "piores", "maior",
          "maiores"}},
    };
    const auto table = PortugueseContractionTable();
    // The stored count and the real table size are separate values, so each is checked against the
    // literal number.
    ASSERT_EQ(PortugueseContractionCount(), 83);
    ASSERT_EQ(table.size(), 83u);
    // Runs on across the groups and is never reset. The order of the groups and of the words
    // within them must therefore equal the table order: "a" takes rows 0 to 9, "com" starts at 10
    // and "de" at 15.
    size_t row = 0;
    for (const ContractionGroup& g : groups) {
        // Guards the indexing of forms[k] below against an expected list with a word missing.
        ASSERT_EQ(g.seconds.size(), g.forms.size());
        const std::string first = g.first;
        // The rows of "com" and "mais" leave the class of the first word open; the other first
        // words must be prepositions, class 6.
        const uint8_t firstClass = first == "com" || first == "mais" ? 0 : 6;
        for (size_t k = 0; k < g.seconds.size(); ++k, ++row) {
            SCOPED_TRACE(row);
            ASSERT_LT(row, table.size());
            const CContractionRule& r = table[row];
            const std::string second = g.seconds[k];
            uint8_t secondClass = 0;
            // Only "em" names a class for its second word. "de" with the same "ele" expects 0, so
            // the first word has to be part of the condition.
            if (first == "em" &&
                (second == "ele" || second == "eles" || second == "ela" || second == "elas")) {
                secondClass = 14;
            }
            if (first == "em" &&
                (second == "o" || second == "os" || second == "a" || second == "as" ||
                 second == "um" || second == "uma" || second == "uns" || second == "umas")) {
                secondClass = 9;
            }
            // Plain numbers are used instead of the named constants, so a changed constant fails
            // the test too.
            EXPECT_EQ(r.language, 1005);
            EXPECT_EQ(r.kind, 21);
            EXPECT_EQ(Text(r.first), first);
            EXPECT_EQ(r.firstClass, firstClass);
            EXPECT_EQ(Text(r.second), second);
            EXPECT_EQ(r.secondClass, secondClass);
            EXPECT_EQ(Text(r.replacement), g.forms[k]);
            EXPECT_EQ(r.secondReplacement.GetLength(), 0u);
        }
    }
    // Shows that the groups covered the table to its last row and did not stop short.
    EXPECT_EQ(row, 83u);
    // Two fixed positions checked apart from the walk: "em" starts at row 42, "estes" is its 15th
    // word and "estas" its 17th, hence rows 56 and 58.
    EXPECT_EQ(Text(table[58].replacement), "nestas");
    EXPECT_EQ(Text(table[56].replacement), "nestes");
}

}  // namespace
}  // namespace MTBase
