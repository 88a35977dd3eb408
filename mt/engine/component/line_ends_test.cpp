#include "mt/engine/component/line_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace Vantrel {
namespace {

// The cuts that `marked` shows with "|" (taken out before the text is
// read), in English unless `language` says otherwise.
struct Case {
    std::u16string marked;
    int32_t language = 9;
};

void ExpectCuts(const Case& c) {
    std::u16string text;
    std::vector<size_t> expected;
    for (const char16_t unit : c.marked) {
        if (unit == u'|') {
            expected.push_back(text.size());
        } else {
            text.push_back(unit);
        }
    }
    EXPECT_EQ(expected, SentenceCutsAtLineEnds(text, c.language))
        << std::string(text.begin(), text.end());
}

// Prose wrapped at 72 columns whose lines break before names, "I" and a
// title: each line fills the paragraph's width.
constexpr std::u16string_view kWrappedProse =
    u"After the long winter the children of the village went down to see old\n"
    u"Peter, who had lived by the river with his dog since the war ended. Then\n"
    u"I walked home with them and their quiet friend Carlos, and at the gate\n"
    u"Dr. Smith waited for us with the letter that the mayor had sent to his\n"
    u"Maria before the snow came.";

TEST(SentenceCutsAtLineEnds, HeadingsItemsAndParagraphsEndSentences) {
    const Case cases[] = {
        // A heading, in capitals or not, before a sentence or a paragraph.
        {u"GOOD NEWS|\nThe cat eats.\n"},
        {u"Good news|\nThe cat eats."},
        {u"Shopping list|\r\nThe cat eats.\r\n"},
        {u"  Title|  \n  \u00C9l come."},
        {u"Chapter one|\nIt rains."},
        {u"Introduction|\n" + std::u16string(kWrappedProse)},
        {u"THE GOOD NEWS OF THE DAY FROM THE TOWN HALL OF THE VILLAGE|\nThe cat eats."},
        // A heading before a quotation, a bracket, a tag or a Spanish mark.
        {u"News|\n\"The cat eats.\""},
        {u"News|\n<b>The</b> cat eats."},
        {u"Noticias|\n\u00BFCome el gato?", 10},
        // Paragraphs of one line without an end mark.
        {u"The meeting starts at nine|\nEveryone brings a notebook|\nLunch is at noon"},
        // A blank line or a page break ends a paragraph whatever follows.
        {u"the cat,|\n\nand the dog"},
        {u"the cat|\r\n \r\nand the dog"},
        {u"the cat|\fand the dog"},
        // List items, with a tab after the mark too.
        {u"Buy|\n- milk|\n*\teggs|\n\u2022 bread"},
        {u"Steps|\n1. Open it.|\n12) Close it.|\n- End,|\n- at last"},
        {u"- milk|\nEggs are cheap."},
    };
    for (const Case& c : cases) ExpectCuts(c);
}

TEST(SentenceCutsAtLineEnds, WrappedSentencesStayWhole) {
    const Case cases[] = {
        {std::u16string(kWrappedProse)},
        {u"\t" + std::u16string(kWrappedProse)},
        {u"We saw the big dog with\nJohn in the city."},
        {u"Vimos al perro grande con\nJuan en la ciudad.", 10},
        {u"Wir sahen den Hund mit\nPeter im Park.", 7},
        {u"Nous avons vu le chien avec\nMarie.", 12},
        {u"Abbiamo visto il cane con\nMaria.", 16},
        {u"Vimos o c\u00E3o com\nMaria.", 22},
        // A line that begins with a small letter goes on with the sentence
        // of the line before.
        {u"The cat eats the fish,\nthe dog sleeps\nPeter reads."},
        // Lines in capitals one after the other are one text in capitals.
        {u"THE CAT EATS\nTHE FISH."},
        {u"The cat\neats the fish."},
        {u"The cat eats the\n12 fish."},
        {u"We saw cats,\nDogs and birds."},
        {u"He met Dr.\nSmith."},
        {u"It costs 3 -\n4 euros."},
        {u"-5\nis less"},
        // Nothing to cut at the ends of the text or at blank lines alone.
        {u"\n\nThe cat eats.\n\n"},
        {u"The cat eats.\n"},
    };
    for (const Case& c : cases) ExpectCuts(c);
}

}  // namespace
}  // namespace Vantrel
