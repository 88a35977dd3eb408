/*
 * Checks the XML form of word correspondences between a source text and its translation, and of
 * the alternatives record that holds one. Written XML is compared as exact text, reading is fed
 * both written XML and damaged text, and round trips tie the two together. Some objects hold stale
 * values before a read, because FromXml must replace the whole object. The last test follows an
 * index through the word spans to the words that GetChosenWords cuts from each text.
 */
#include "comserver/common/records/correspondence.h"

#include <gtest/gtest.h>

namespace comserver {
namespace {

TEST(CorrespondenceTest, XmlForm) {
    Correspondence c;
    c.sourceWords = {{0, 5, 0, 0}, {6, 2, 1, 0}};
    c.targetWords = c.sourceWords;
    EXPECT_EQ(c.ToXml(), u"");  // no shared entry, nothing written

    // The two entries show both short forms: an entry with nothing in it still gets an "E"
    // element, since its position counts, while an empty second string leaves out its "P" element.
    c.sharedEntries = {{}, {u"x", u""}};
    c.targetWords = {{0, 5, 0, 0}};
    EXPECT_EQ(c.ToXml(),
              u"<Correspondance><Shared><E></E>\n<E><D>x</D>\n</E>\n</Shared>\n"
              u"<Source><W>0 5 0 0</W>\n<W>6 2 1 0</W>\n</Source>\n"
              u"<Trans><W>0 5 0 0</W>\n</Trans>\n</Correspondance>\n");
}

TEST(CorrespondenceTest, RoundTrip) {
    Correspondence c;
    c.sharedEntries = {{u"d1", u"p1"}, {}, {u"", u"p <only> & more"}, {u"\u00E9", u""}};
    c.sourceWords = {{0, 3, 0, 0}, {-4, 2147483647, 3, 9}};
    // The smallest 32-bit value is written as a subtraction because 2147483648 itself does not fit
    // an int literal.
    c.targetWords = {{7, 1, 2, -2147483647 - 1}};
    Correspondence read;
    // A leftover span that must be gone after the read; if FromXml appended, the comparison would
    // fail.
    read.sourceWords = {{1, 1, 1, 1}};
    read.FromXml(c.ToXml());
    EXPECT_EQ(read, c);

    // An object without shared entries writes an empty string, so this also shows that reading
    // empty text clears all three lists.
    read.FromXml(Correspondence{}.ToXml());
    EXPECT_EQ(read, Correspondence{});
}

TEST(CorrespondenceTest, ReadsWhatItCanOfDamagedText) {
    struct Case {
        std::u16string_view text;
        Correspondence expected;
    };
    // Numbers fill a span from the left and the rest stay 0: "3 4" gives {3, 4, 0, 0}, "x 1" stops
    // at once and gives zeros, and a fifth number is dropped. Values beyond 32 bits are held at
    // the nearest limit. An unclosed "E" or "W" gives one empty item and ends its list, but an
    // unclosed "Source" gives no list at all.
    const Case cases[] = {
        {u"<Source><W>3 4</W><W></W><W>x 1</W><W>1 2 3 4 5</W></Source>",
         {{}, {{3, 4, 0, 0}, {}, {}, {1, 2, 3, 4}}, {}}},
        // Found anywhere: no "Correspondance" element is needed.
        {u"text <Trans><W> 1\t2\n3 -4</W></Trans> more", {{}, {}, {{1, 2, 3, -4}}}},
        {u"<Shared><E><P>p</P><D>d</D></E><E><D>open</Shared>",
         {{{u"d", u"p"}, {u"", u""}}, {}, {}}},
        {u"<Shared><E><E></E></Shared>", {{{}}, {}, {}}},  // the inner "E" is text
        {u"<Source><W>1</W><W>2<W>3</W><W>4</W><W>5 6</Source>",
         {{}, {{1, 0, 0, 0}, {2, 0, 0, 0}, {4, 0, 0, 0}, {}}, {}}},
        {u"<Source><W>99999999999 -99999999999</W>", {{}, {}, {}}},
        {u"<Source><W>99999999999 -99999999999</W></Source>",
         {{}, {{2147483647, -2147483647 - 1, 0, 0}}, {}}},
        {u"<Correspondance></Correspondance>", {}},
        {u"", {}},
    };
    for (const Case& c : cases) {
        Correspondence read;
        read.sharedEntries = {{u"stale", u""}};
        read.FromXml(c.text);
        // The failure message narrows unit by unit, which loses nothing because the texts in the
        // table are ASCII.
        EXPECT_EQ(read, c.expected) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(CorrespondenceTest, ManyUnclosedWordsEndTheList) {
    // Each unclosed "W" once searched the rest of the text for its closing
    // tag; now the first one ends the list.
    std::u16string text = u"<Source><W>1 2 3 4</W>";
    // The text grows to about 3.2 million units, so a search to the end for each "W" would make
    // the test visibly slow.
    for (int i = 0; i < 400000; ++i) text += u"<W>5 6 7";
    text += u"</Source>";
    Correspondence read;
    read.FromXml(text);
    // The closed word is kept, the first unclosed one leaves an empty span, and the other 399999
    // leave nothing.
    EXPECT_EQ(read.sourceWords, (std::vector<WordSpan>{{1, 2, 3, 4}, {}}));
}

TEST(AlternativesInfoTest, ReadsTheClientsDocument) {
    AlternativesInfo info;
    info.FromXml(
        u"<AlternativesInfo><t:sourceText>Tom &amp; Jerry</t:sourceText>\n"
        u"<Translation>Tom &amp; Jerry &#233;</Translation>\n"
        u"<Correspondance><Shared><E></E><E></E></Shared><Source><W>0 3 0 0</W><W>6 5 1 0</W>"
        u"</Source><Trans><W>6 5 1 0</W></Trans></Correspondance>\n"
        u"<index>1</index><IntermediateTranslation>a &amp; b</IntermediateTranslation>"
        u"</AlternativesInfo>");
    EXPECT_EQ(info.sourceText, u"Tom & Jerry");
    EXPECT_EQ(info.translation, u"Tom & Jerry \u00E9");
    EXPECT_EQ(info.index, 1);
    // Unlike the two texts above, the intermediate translation is read as raw text, with its
    // character references left in place.
    EXPECT_EQ(info.intermediateTranslation, u"a &amp; b");
    EXPECT_EQ(info.correspondence.sharedEntries.size(), 2u);
    // Index 1 selects the spans whose third number is 1. On both sides that is {6, 5, 1, 0}, and
    // five units from offset 6 of "Tom & Jerry" are "Jerry".
    const ChosenWords words = info.GetChosenWords();
    EXPECT_EQ(words.source, u"Jerry");
    EXPECT_EQ(words.target, u"Jerry");

    // A non-numeric index reads as 0, and the fields without an element go back to their defaults.
    info.FromXml(u"<index>x</index>");
    EXPECT_EQ(info, AlternativesInfo{});
}

TEST(AlternativesInfoTest, RoundTrip) {
    AlternativesInfo info;
    info.sourceText = u"a < b & \"c\"\ttab";
    // This text already looks escaped, so it survives only if writing escapes its ampersand again
    // and reading undoes exactly one level.
    info.translation = u"x &amp; y";
    info.correspondence.sharedEntries = {{}};
    info.correspondence.sourceWords = {{0, 1, 0, 0}};
    info.correspondence.targetWords = {{0, 1, 0, 0}};
    info.index = -3;
    info.intermediateTranslation = u"between";
    const std::u16string xml = info.ToXml();
    // With a start position of 0, rfind can match only at the front, which makes this a prefix
    // test.
    EXPECT_EQ(xml.rfind(u"<AlternativesInfo><t:sourceText>", 0), 0u);
    AlternativesInfo read;
    read.FromXml(xml);
    EXPECT_EQ(read, info);

    info.intermediateTranslation.clear();
    EXPECT_EQ(info.ToXml().find(u"IntermediateTranslation"), std::u16string::npos);
}

TEST(AlternativesInfoTest, ChosenWordsAreCutToTheirTexts) {
    struct Case {
        WordSpan span;
        std::u16string_view word;
    };
    // The third number matches index 2 except in the sixth case, which therefore finds no word.
    // {6, 99} is cut at the end of the text, while a negative start or length gives nothing
    // instead of a shortened word. In the last case, start plus length does not fit 32 bits.
    const Case cases[] = {
        {{0, 5, 2, 0}, u"hello"},
        {{6, 99, 2, 0}, u"world"},
        {{11, 1, 2, 0}, u""},
        {{-1, 3, 2, 0}, u""},
        {{2, -1, 2, 0}, u""},
        {{2, 2, 1, 0}, u""},
        {{2147483647, 2147483647, 2, 0}, u""},
    };
    for (const Case& c : cases) {
        AlternativesInfo info;
        info.sourceText = u"hello world";
        info.translation = u"hello world";
        info.index = 2;
        info.correspondence.sourceWords = {c.span};
        info.correspondence.targetWords = {c.span};
        const ChosenWords words = info.GetChosenWords();
        EXPECT_EQ(words.source, c.word) << c.span.start << " " << c.span.length;
        EXPECT_EQ(words.target, c.word) << c.span.start << " " << c.span.length;
    }
    AlternativesInfo info;
    info.sourceText = u"hello world";
    info.index = 2;
    // The span for entry 1 is passed over, and of the two for entry 2 the earlier in the list
    // wins, although the other starts earlier in the text.
    info.correspondence.sourceWords = {{0, 1, 1, 0}, {6, 5, 2, 0}, {0, 5, 2, 0}};
    EXPECT_EQ(info.GetChosenWords().source, u"world");  // the first span of the entry
    EXPECT_EQ(info.GetChosenWords().target, u"");
}

}  // namespace
}  // namespace comserver
