#include "comserver/common/scanner/sentence_splitter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "comserver/common/scanner/syntax_registry.h"

namespace comserver {
namespace {

// A token as "text:marks", blanks shown as _ (\n, \t, \r spelled out) and
// marks as W word, D digits, B blank, H hard break, P punctuation,
// E sentence end, J joined, A abbreviation sign, N number separator,
// Q quote, L/R bracket, S sentence begin.
std::string Render(std::u16string_view text, const ScanTokens& tokens) {
    static const std::pair<uint32_t, char> kMarks[] = {
        {kTokenWord, 'W'},         {kTokenDigits, 'D'},           {kTokenBlank, 'B'},
        {kTokenHardBreak, 'H'},    {kTokenPunctuation, 'P'},      {kTokenSentenceEnd, 'E'},
        {kTokenJoined, 'J'},       {kTokenAbbreviationSign, 'A'}, {kTokenNumberSeparator, 'N'},
        {kTokenQuote, 'Q'},        {kTokenLeftBracket, 'L'},      {kTokenRightBracket, 'R'},
        {kTokenSentenceBegin, 'S'}};
    std::string out;
    for (const ScanToken& token : tokens) {
        if (!out.empty()) out += ' ';
        for (char16_t c : text.substr(token.Offset, token.Length)) {
            if (c == u' ')
                out += '_';
            else if (c == u'\n')
                out += "\\n";
            else if (c == u'\t')
                out += "\\t";
            else if (c == u'\r')
                out += "\\r";
            else if (c < 0x80)
                out += static_cast<char>(c);
            else if (c < 0x800)
                out += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
            else
                out += {static_cast<char>(0xE0 | (c >> 12)),
                        static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (c & 0x3F))};
        }
        out += ':';
        for (const auto& [mark, letter] : kMarks) {
            if (token.Flags & mark) out += letter;
        }
    }
    return out;
}

std::string Scanned(const char* code, std::u16string_view text) {
    ScanTokens tokens;
    SyntaxRegistry::Instance().GetSyntax(code).Scan(text, &tokens);
    return Render(text, tokens);
}

TEST(SentenceScanner, TokensAndMarksAfterAllPasses) {
    struct Case {
        const char* code;
        const char16_t* text;
        const char* tokens;
    };
    const Case cases[] = {
        // A quote followed by a non-blank joins the word.
        {"en", u"don't l'homme 'quoted' x", "don't:W _:B l'homme:W _:B ':PQ quoted:W ':PQ _:B x:W"},
        // Only Hebrew keeps an abbreviation sign inside a word.
        {"he", u"a.b", "a.b:W"},
        {"en", u"a.b", "a:WJ .:PJN b:W"},  // a name of dotted parts
        // From the second letter on, a word keeps to one letter class.
        {"en", u"abcабв", "abc:W абв:W"},
        {"en", u"aбв", "aбв:W"},
        {"en", u"бaв", "бa:W в:W"},
        {"en", u"3.14", "3:WDJ .:PJ 14:WD"},
        {"en", u"Dr. Smith", "Dr:WJ .:PEJN _:B Smith:W"},
        {"en", u"see www.example.com. Next",
         "see:W _:B www:WJ .:PJN example:WJ .:PJN com:WJ .:PEN _:B Next:W"},
        // A list number begins a line: the sentence ends at the break
        // before "2". Inside a line a number's full stop ends the sentence
        // only before a capital.
        {"en", u"see\n2. below", "see:W \\n:BHE 2:WD .:PN _:B below:W"},
        {"en", u"see 2. below", "see:W _:B 2:WD .:PJN _:B below:W"},
        {"en", u"see 2. Below", "see:W _:B 2:WD .:PEN _:B Below:W"},
        {"en", u"see 1) below", "see:W _:B 1:WD ):PR _:B below:W"},
        {"en", u"...", ".:PN .:PN .:PN"},
        {"en", u"Hello!!!", "Hello:W !:PE !:PE !:PE"},
        {"en", u"a\rb", "a:W \\r:B b:W"},
        {"en", u"a\tb", "a:W \\t:BH b:W"},
        {"en", u"end.\n. x", "end:W .:PEN \\n:BH .:PN _:B x:W"},
        // The full stop after a Cyrillic word belongs to its candidate.
        {"ru", u"ул. Мира", "ул:WJ .:PEJN _:B Мира:W"},
        {"ru", u"т.е. так", "т:WJ .:PJN е:WJ .:PEJN _:B так:W"},
        {"uk", u"і т.д. Далі", "і:WJ _:BJ т:WJ .:PJN д:WJ .:PEJN _:B Далі:W"},
        // Entries with inner blanks.
        {"de", u"(z. B. Ei)", "(:PL z:WJ .:PJN _:BJ B:WJ .:PEJN _:B Ei:W ):PR"},
        {"fr", u"p.  ex. x", "p:WJ .:PJN __:BJ ex:WJ .:PEJN _:B x:W"},
        {"de", u"z.\nB. x", "z:W .:PEN \\n:BH B:W .:PEN _:B x:W"},  // not across a line
        // A number's full stop ends nothing, nor does it make a list number.
        {"en", u"is 3.14 now", "is:W _:B 3:WDJ .:PJ 14:WD _:B now:W"},
        {"en", u"is 3.14.", "is:W _:B 3:WDJ .:PJ 14:WD .:PEN"},
        // Japanese brackets are punctuation.
        {"ja", u"【注意】", "【:PLS 注意:W 】:PER"},
        // An empty list (Hebrew) asks the English one.
        {"he", u"Dr. X", "Dr:WJ .:PEJN _:B X:W"},
    };
    SyntaxRegistry::Instance().GetSyntax("en");
    for (const Case& c : cases) {
        EXPECT_EQ(Scanned(c.code, c.text), c.tokens) << c.code;
    }
}

TEST(SentenceSplitter, FindWordsGivesTheWordRanges) {
    SentenceSplitter splitter(u"en", false);
    std::vector<WordRange> words = {{7, 7}};
    splitter.FindWords(u"", &words);
    EXPECT_EQ(words, (std::vector<WordRange>{{7, 7}}));
    splitter.FindWords(u"Dr. Smith, 3.14!", &words);
    EXPECT_EQ(words, (std::vector<WordRange>{{0, 2}, {4, 5}, {11, 1}, {13, 2}}));
    splitter.FindWords(u" \t\n", &words);
    EXPECT_TRUE(words.empty());
    splitter.FindWords(u"x", nullptr);
}

TEST(SentenceSplitter, ChineseCodesScanAsChinese) {
    EXPECT_EQ(SentenceSplitter(u"zh_t", false).Language(), "zh");
    EXPECT_EQ(SentenceSplitter(u"zh_s", false).Language(), "zh");
    EXPECT_EQ(SentenceSplitter(u"pt", false).Language(), "pt");
}

std::vector<SentenceSpan> Sentences(const char16_t* code, std::u16string_view text) {
    std::vector<SentenceSpan> spans;
    SentenceSplitter(code, false).FindSentences(text, &spans);
    return spans;
}

MATCHER_P4(Span, startWS, start, length, endWS, "") {
    return arg.OrigStartWS == startWS && arg.Start == start && arg.Length == length &&
           arg.OrigEndWS == endWS;
}

TEST(SentenceSplitter, FindSentences) {
    using ::testing::ElementsAre;
    std::vector<SentenceSpan> untouched(2);
    SentenceSplitter(u"en", false).FindSentences(u"", &untouched);
    EXPECT_EQ(untouched.size(), 2u);

    EXPECT_THAT(Sentences(u"en", u"   "), ElementsAre(Span(3, 3, 0, 0)));
    EXPECT_THAT(Sentences(u"en", u"12 34. 5!"), ElementsAre(Span(9, 9, 0, 0)));
    EXPECT_THAT(Sentences(u"en", u"One two. Three four.  "),
                ElementsAre(Span(0, 0, 8, 0), Span(1, 9, 11, 2)));
    // A middle dot ends the sentence before it and stays in the gap.
    EXPECT_THAT(Sentences(u"en", u"Alpha beta\u00B7 Gamma delta"),
                ElementsAre(Span(0, 0, 10, 0), Span(2, 12, 11, 0)));
    // A heading in brackets is a sentence of its own, widened to them.
    EXPECT_THAT(Sentences(u"ja", u"これは文です。【見出し】次の文。"),
                ElementsAre(Span(0, 0, 7, 0), Span(0, 7, 5, 0), Span(0, 12, 4, 0)));
    // Numbers and abbreviations with inner blanks stay inside their sentence.
    EXPECT_THAT(Sentences(u"en", u"Pi is 3.14 today. Next."),
                ElementsAre(Span(0, 0, 17, 0), Span(1, 18, 5, 0)));
    EXPECT_THAT(Sentences(u"de", u"Obst (z. B. \u00C4pfel) ist gesund. Ja."),
                ElementsAre(Span(0, 0, 30, 0), Span(1, 31, 3, 0)));
    // A line feed ends a sentence at its last word.
    EXPECT_THAT(Sentences(u"en", u"First line\nSecond (line)"),
                ElementsAre(Span(0, 0, 10, 0), Span(1, 11, 13, 0)));
}

TEST(SentenceSplitter, RandomTextsSpansAndGapsCoverTheTextAndWordsAreTheScannedWords) {
    const std::u16string alphabet =
        u"ab Ab.!?,;:()[]\"'12 \n\t\r\u00A0\u00B7\u3010\u3011\u3002\u3008\u3009"
        u"абв\u2026www";
    std::mt19937 random(29);
    for (const char16_t* code : {u"en", u"de", u"ja", u"ko", u"zh_s", u"he", u"ru"}) {
        SentenceSplitter splitter(code, false);
        for (int round = 0; round < 300; ++round) {
            std::u16string text(random() % 60 + 1, u' ');
            for (char16_t& c : text) c = alphabet[random() % alphabet.size()];
            std::vector<SentenceSpan> spans;
            splitter.FindSentences(text, &spans);
            ASSERT_FALSE(spans.empty());
            int32_t covered = 0;
            for (std::size_t k = 0; k < spans.size(); ++k) {
                const SentenceSpan& span = spans[k];
                ASSERT_GE(span.Length, 0);
                ASSERT_EQ(span.Start, covered + span.OrigStartWS);
                covered = span.Start + span.Length;
                if (k + 1 < spans.size()) {
                    ASSERT_EQ(span.OrigEndWS, 0);
                }
            }
            ASSERT_EQ(covered + spans.back().OrigEndWS, static_cast<int32_t>(text.size()));

            // The word ranges are the word tokens of a full scan.
            std::vector<WordRange> words, scanned;
            splitter.FindWords(text, &words);
            ScanTokens tokens;
            SyntaxRegistry::Instance().GetSyntax(splitter.Language()).Scan(text, &tokens);
            for (const ScanToken& token : tokens) {
                if (token.Flags & kTokenWord) scanned.emplace_back(token.Offset, token.Length);
            }
            ASSERT_EQ(words, scanned);
        }
    }
}

TEST(SentenceSplitter, TrimAndSplitAtBreaks) {
    SentenceSplitter splitter(u"en", false);
    EXPECT_TRUE(splitter.IsBlank(u""));
    EXPECT_TRUE(splitter.IsBlank(u" \u2022\t\u00A0"));
    EXPECT_FALSE(splitter.IsBlank(u" x "));

    const std::u16string text = u"  One\n  two\tthree  ";
    SentenceSpan whole{0, 0, static_cast<int32_t>(text.size()), 0};
    SentenceSpan trimmed = whole;
    splitter.TrimSpan(text, &trimmed);
    EXPECT_THAT(trimmed, Span(2, 2, 15, 2));

    SentenceSpan first{0, 0, static_cast<int32_t>(text.size()) - 2, 2};
    std::vector<SentenceSpan> pieces;
    EXPECT_TRUE(splitter.SplitSpanAtBreaks(text, &first, &pieces));
    EXPECT_THAT(first, Span(2, 2, 3, 3));  // "One", then "\n  "
    EXPECT_THAT(pieces, ::testing::ElementsAre(Span(0, 8, 3, 1), Span(0, 12, 5, 2)));

    SentenceSpan single{0, 0, 5, 0};
    pieces.clear();
    EXPECT_FALSE(splitter.SplitSpanAtBreaks(u" abc ", &single, &pieces));
    EXPECT_THAT(single, Span(1, 1, 3, 1));
}

}  // namespace
}  // namespace comserver
