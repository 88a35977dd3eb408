#include "mt/engine/component/line_ends.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantrel {
namespace {

// Each text with "|" where a line end cuts its sentences (the bars are
// taken out before the text is read).
TEST(SentenceCutsAtLineEnds, WhereLineEndsEndSentences) {
    const std::u16string cases[] = {
        // A heading, in capitals or not, before a sentence.
        u"GOOD NEWS|\nThe cat eats.\n",
        u"Good news|\nThe cat eats.",
        u"Shopping list|\r\nThe cat eats.\r\n",
        u"  Title|  \n  \u00C9l come.",
        // A heading before a quotation, a bracket, a tag or a Spanish mark.
        u"News|\n\"The cat eats.\"",
        u"News|\n<b>The</b> cat eats.",
        u"Noticias|\n\u00BFCome el gato?",
        // A blank line or a page break ends a paragraph whatever follows.
        u"the cat,|\n\nand the dog",
        u"the cat|\r\n \r\nand the dog",
        u"the cat|\fand the dog",
        // List items.
        u"Buy|\n- milk|\n* eggs|\n\u2022 bread",
        u"Steps|\n1. Open it.|\n12) Close it.|\n- End,|\n- at last",
        // Wrapped sentences stay whole.
        u"The cat\neats the fish.",
        u"The cat eats the\n12 fish.",
        u"We saw cats,\nDogs and birds.",
        u"He met Dr.\nSmith.",
        u"It costs 3 -\n4 euros.",
        u"-5\nis less",
        // Nothing to cut at the ends of the text or at blank lines alone.
        u"\n\nThe cat eats.\n\n",
        u"The cat eats.\n",
    };
    for (const std::u16string& marked : cases) {
        std::u16string text;
        std::vector<size_t> expected;
        for (const char16_t c : marked) {
            if (c == u'|') {
                expected.push_back(text.size());
            } else {
                text.push_back(c);
            }
        }
        EXPECT_EQ(expected, SentenceCutsAtLineEnds(text)) << std::string(text.begin(), text.end());
    }
}

}  // namespace
}  // namespace Vantrel
