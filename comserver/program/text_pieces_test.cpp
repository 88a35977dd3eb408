/*
 * Feeds texts to TextPieces and checks where they are cut. Cut drives the class in the order it
 * needs: add text, drain the ready pieces, and after the last text call Finish and drain again.
 * Short layouts are compared piece by piece, while long paragraphs, sentences and words are
 * checked for where the cuts fall. The tests also use ExpectSoundCut, which cuts a text whole and
 * in bits and checks the rules that hold for any input.
 */
#include "comserver/program/text_pieces.h"

#include <gtest/gtest.h>

#include <vector>

namespace comserver {
namespace {

using Piece = TextPieces::Piece;

// The pieces of `text` given in bits of `bit` units (0: all at once).
std::vector<Piece> Cut(const std::u16string& text, size_t bit = 0) {
    TextPieces pieces;
    std::vector<Piece> out;
    Piece piece;
    // With `bit` 0 the step is the whole length, so the body runs once; an empty text skips the
    // loop.
    for (size_t at = 0; at < text.size(); at += bit == 0 ? text.size() : bit) {
        pieces.Add(std::u16string_view(text).substr(at, bit == 0 ? text.size() : bit));
        while (pieces.Next(&piece)) out.push_back(piece);
    }
    pieces.Finish();
    while (pieces.Next(&piece)) out.push_back(piece);
    return out;
}

bool IsBlankUnit(char16_t c) {
    return c == u' ' || c == u'\n' || c == u'\r' || c == u'\t';
}

std::vector<std::u16string> Texts(const std::vector<Piece>& pieces) {
    std::vector<std::u16string> texts;
    for (const Piece& piece : pieces) texts.push_back(piece.text);
    return texts;
}

// The pieces' texts without the blank-only ones, and everything joined.
std::pair<std::vector<std::u16string>, std::u16string> Sent(const std::vector<Piece>& pieces) {
    std::vector<std::u16string> texts;
    std::u16string joined;
    for (const Piece& piece : pieces) {
        // Bits can split a run of blanks: "One." with two line ends, fed unit by unit, gives the
        // sentence with the first line end, then a piece without text for the second. Leaving such
        // pieces out makes cuts comparable, while `joined` still counts their blanks.
        if (!piece.text.empty()) texts.push_back(piece.text);
        joined += piece.text + piece.after;
    }
    return {texts, joined};
}

// What holds for every cut: nothing lost or added, no piece over the limit,
// no blank at a piece's ends, and the same pieces however the text arrives.
void ExpectSoundCut(const std::u16string& text) {
    const std::vector<Piece> whole = Cut(text);
    for (const Piece& piece : whole) {
        EXPECT_LE(piece.text.size(), kMaxPieceLength);
        if (piece.text.empty()) continue;
        EXPECT_FALSE(IsBlankUnit(piece.text.front()));
        EXPECT_FALSE(IsBlankUnit(piece.text.back()));
        // A piece that ends on a high surrogate would have split a character in two.
        EXPECT_FALSE(piece.text.back() >= 0xD800 && piece.text.back() <= 0xDBFF);
    }
    EXPECT_EQ(Sent(whole).second, text);
    // 1 puts a boundary between any two units, surrogate halves included; 4096 is more than three
    // piece lengths, so one Add can make several pieces ready.
    for (size_t bit : {1, 7, 1000, 4096}) {
        EXPECT_EQ(Sent(Cut(text, bit)), Sent(whole)) << "in bits of " << bit;
    }
}

TEST(TextPiecesTest, LinesEndingSentencesAndParagraphsEndPiecesAndBlanksStayOutside) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> texts;
        std::vector<std::u16string> afters;
    };
    // In the fourth case the first line end stays inside its piece, as no sentence ends before it
    // and no blank line follows. The second one ends the piece, because the bracket and quote
    // after the full stop are skipped.
    const Case cases[] = {
        {u"The house is big.", {u"The house is big."}, {u""}},
        {u"  The house.  \n", {u"", u"The house."}, {u"  ", u"  \n"}},
        {u"One.\nTwo.\n\nThree.\n", {u"One.", u"Two.", u"Three."}, {u"\n", u"\n\n", u"\n"}},
        {u"A line\nwrapped (\"so.\")\nNext", {u"A line\nwrapped (\"so.\")", u"Next"}, {u"\n", u""}},
        {u"HEADING\n\nText", {u"HEADING", u"Text"}, {u"\n\n", u""}},
        {u"One.\r\n \r\nTwo.", {u"One.", u"Two."}, {u"\r\n \r\n", u""}},
        {u"\n\n\nA\n\n\n\nB\n", {u"", u"A", u"B"}, {u"\n\n\n", u"\n\n\n\n", u"\n"}},
    };
    for (const Case& c : cases) {
        const std::vector<Piece> pieces = Cut(c.text);
        EXPECT_EQ(Texts(pieces), c.texts);
        std::vector<std::u16string> afters;
        for (const Piece& piece : pieces) afters.push_back(piece.after);
        EXPECT_EQ(afters, c.afters);
        ExpectSoundCut(c.text);
    }
}

TEST(TextPiecesTest, ALongParagraphIsCutAtSentenceEnds) {
    std::u16string text;
    for (int i = 0; i < 100; ++i) {
        text += u"Sentence " + std::u16string(1, u'a' + i % 26) + u" says \"it is so.\" ";
        if (i % 7 == 6) text += u"Is it? Yes! ";
    }
    ExpectSoundCut(text);
    const std::vector<Piece> pieces = Cut(text);
    ASSERT_GT(pieces.size(), 2u);
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        const std::u16string& piece = pieces[i].text;
        EXPECT_TRUE(piece.ends_with(u".\"") || piece.ends_with(u"?") || piece.ends_with(u"!"))
            << "piece " << i << " ends inside a sentence";
        // Packed: the next sentence would not have fitted.
        EXPECT_GT(piece.size() + pieces[i].after.size() + 40, kMaxPieceLength) << i;
    }
}

TEST(TextPiecesTest, ASentenceOverTheLimitIsCutBetweenWordsAndAWordAtTheLimit) {
    std::u16string words;
    for (int i = 0; i < 600; ++i) words += u"word ";
    ExpectSoundCut(words);
    // 250 words with the blanks between them take 1249 units, so the first cut falls at the last
    // blank that fits.
    for (const Piece& piece : Cut(words)) EXPECT_TRUE(piece.text.ends_with(u"word"));

    const std::u16string word(3000, u'x');
    EXPECT_EQ(Texts(Cut(word)),
              (std::vector<std::u16string>{std::u16string(1250, u'x'), std::u16string(1250, u'x'),
                                           std::u16string(500, u'x')}));
    // A character outside the basic plane that straddles the limit goes
    // whole into the next piece.
    const std::u16string pairs = std::u16string(1249, u'x') + u"\U0001F600" + u"y";
    // The character's halves are units 1249 and 1250, counted from 0. A cut at 1250 would part
    // them, so the first piece ends at 1249.
    EXPECT_EQ(Texts(Cut(pairs)),
              (std::vector<std::u16string>{std::u16string(1249, u'x'), u"\U0001F600y"}));
    ExpectSoundCut(pairs);
    ExpectSoundCut(std::u16string(20000, u'z'));
}

}  // namespace
}  // namespace comserver
