#include "mt/engine/component/line_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Vantrel {
namespace {

TEST(LineBreaks, TranslationTakesTheSourcesLineEnds) {
    struct Case {
        std::u16string source;
        std::u16string translation;
        std::u16string kept;
    };
    const Case cases[] = {
        // The blank nearest to the same share of the sentence.
        {u"The dog sees the big house with\nJohn and Mary.",
         u"El perro ve la casa grande con John y Mary.",
         u"El perro ve la casa grande con\nJohn y Mary."},
        {u"We saw\nthe big black dog in the garden of the house.",
         u"Vimos al gran perro negro en el jard\u00EDn de la casa.",
         u"Vimos\nal gran perro negro en el jard\u00EDn de la casa."},
        // CR LF, the blanks around the line end and the next line's
        // indentation come back as they were.
        {u"The cat eats \r\n   the fish.", u"Le chat mange le poisson.",
         u"Le chat mange \r\n   le poisson."},
        // Line ends in order, one for each line end of the source.
        {u"The cat\neats the fish\nand the dog\nsleeps.",
         u"Die Katze frisst den Fisch und der Hund schl\u00E4ft.",
         u"Die Katze\nfrisst den Fisch\nund der Hund\nschl\u00E4ft."},
        // A translation with too few blanks keeps the first line ends.
        {u"The cat\nis\nvery\nbig.", u"Gato grande.", u"Gato\ngrande."},
        {u"It\nrains.", u"Llueve.", u"Llueve."},
        // Nothing moves in a sentence on one line.
        {u"The cat eats.", u"El gato come.", u"El gato come."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source.begin(), c.source.end()));
        const std::u16string kept =
            WithLineBreaks(c.translation, PlaceLineBreaks(c.source, c.translation));
        EXPECT_EQ(std::string(kept.begin(), kept.end()), std::string(c.kept.begin(), c.kept.end()));
    }
}

// Positions of the translation follow the runs that grew or shrank.
TEST(LineBreaks, PositionsMoveWithTheRuns) {
    const std::u16string translation = u"Le chat mange le poisson.";
    const std::vector<KeptLineBreak> breaks =
        PlaceLineBreaks(u"The cat\r\n eats the\nfish.", translation);
    const std::u16string kept = WithLineBreaks(translation, breaks);
    ASSERT_TRUE(kept == u"Le chat\r\n mange le\npoisson.");
    for (const std::u16string_view word : {u"Le", u"mange", u"poisson"}) {
        const size_t at = translation.find(word);
        EXPECT_EQ(kept.substr(ShiftedByLineBreaks(at, breaks), word.size()), word);
    }
}

}  // namespace
}  // namespace Vantrel
