// Per-language scanning lists and the scanner that works on them.
//
// A SyntaxLists holds one language's character sets (blanks, punctuation,
// brackets, quotes, sentence begins and ends, abbreviation and contraction
// signs) and its abbreviations. Its operations cut a UTF-16 text into
// tokens, mark them, join numbers and known abbreviations, drop sentence
// ends that cannot end a sentence, and group the tokens into sentences.
//
// All positions and lengths are in UTF-16 code units. The lists are filled
// once by the syntax registry and only read afterwards; any number of
// threads may scan with one SyntaxLists at a time.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "comserver/common/records/sentence_span.h"

namespace comserver {

// Marks of a ScanToken.
inline constexpr uint32_t kTokenWord = 0x0001;
inline constexpr uint32_t kTokenPunctuation = 0x0002;
inline constexpr uint32_t kTokenSentenceBegin = 0x0004;
inline constexpr uint32_t kTokenSentenceEnd = 0x0008;
inline constexpr uint32_t kTokenAbbreviationSign = 0x0010;
inline constexpr uint32_t kTokenBlank = 0x0020;
inline constexpr uint32_t kTokenHardBreak = 0x0040;  // a blank run with LF, TAB or FF
inline constexpr uint32_t kTokenLeftBracket = 0x0080;
inline constexpr uint32_t kTokenRightBracket = 0x0100;
inline constexpr uint32_t kTokenQuote = 0x0200;
inline constexpr uint32_t kTokenJoined = 0x0400;  // bound to the next token
inline constexpr uint32_t kTokenSentenceFirst = 0x0800;
inline constexpr uint32_t kTokenSentenceLast = 0x1000;
inline constexpr uint32_t kTokenNumberSeparator = 0x2000;  // '.', '/' or ':'
inline constexpr uint32_t kTokenDigits = 0x4000;           // a word of 0-9 only

struct ScanToken {
    int32_t Offset;
    int32_t Length;
    uint32_t Flags;
};

using ScanTokens = std::vector<ScanToken>;

// A word's position: offset and length.
using WordRange = std::pair<int32_t, int32_t>;

// First and last token of a sentence, both inclusive.
using SentenceRange = std::pair<uint32_t, uint32_t>;

// True when `text` is not empty and holds only the digits 0-9.
bool IsAllDigits(std::u16string_view text);
// True when `code` is exactly "he".
bool IsHebrew(std::string_view code);

// Lower-cases A-Z only, code unit by code unit.
std::u16string LowerAsciiLetters(std::u16string_view text);

// One language's abbreviations, lower-cased (A-Z only) and ordered by code
// unit.
class AbbreviationList {
  public:
    void Add(std::u16string_view entry);
    bool Contains(std::u16string_view lowered) const {
        return m_entries.count(std::u16string(lowered)) != 0;
    }
    bool Empty() const { return m_entries.empty(); }
    std::size_t Size() const { return m_entries.size(); }

    // The abbreviation or web address that the abbreviation sign at token
    // `index` belongs to: on success, the token range [*first, *end).
    bool Match(std::u16string_view text, std::size_t index, const ScanTokens& tokens,
               std::size_t* first, std::size_t* end) const;

    // A known abbreviation starting at word token `first`. A list that is
    // empty asks the English list (when that is loaded and is another).
    bool IsKnown(std::u16string_view text, std::size_t first, const ScanTokens& tokens,
                 std::size_t* end) const;
    // The longest entry with inner blanks ("z. B.", "i t.d.") that covers
    // the abbreviation sign at token `index`: it starts at the word token
    // `word` before the sign or at a word up to as many blanks earlier as an
    // entry holds, each blank of the text (a run without a line feed or tab)
    // standing for one space. On success the token range [*first, *end).
    bool MatchSpaced(std::u16string_view text, std::size_t index, std::size_t word,
                     const ScanTokens& tokens, std::size_t* first, std::size_t* end) const;
    // "www" followed by words and full stops; the final full stop stays out.
    static bool IsWebAddress(std::u16string_view text, std::size_t first, const ScanTokens& tokens,
                             std::size_t* end);
    // The candidate text of the tokens from `first`: words of one letter
    // class and the abbreviation signs between and after them, without a
    // last character that follows a full stop; lower-cased.
    static std::u16string BuildCandidate(std::u16string_view text, std::size_t first,
                                         const ScanTokens& tokens, std::size_t* end);

  private:
    std::set<std::u16string> m_entries;
    std::size_t m_maxBlanks = 0;  // the most spaces an entry holds
    std::size_t m_maxLength = 0;  // the longest entry's units
};

class SyntaxLists {
  public:
    using CharacterSet = std::set<char16_t>;

    explicit SyntaxLists(std::string code) : m_code(std::move(code)) {}

    const std::string& Code() const { return m_code; }

    // Membership tests; they read the index that IndexSets builds.
    bool IsWhitespace(char16_t c) const { return Is(c, kBlankClass); }
    bool IsPunctuation(char16_t c) const { return Is(c, kPunctuationClass); }
    bool IsLeftBracket(char16_t c) const { return Is(c, kLeftBracketClass); }
    bool IsRightBracket(char16_t c) const { return Is(c, kRightBracketClass); }
    bool IsQuote(char16_t c) const { return Is(c, kQuoteClass); }
    bool IsSentenceBegin(char16_t c) const { return Is(c, kSentenceBeginClass); }
    bool IsSentenceEnd(char16_t c) const { return Is(c, kSentenceEndClass); }
    bool IsAbbreviationSign(char16_t c) const { return Is(c, kAbbreviationSignClass); }

    // Builds the index of the sets; call once they are filled.
    void IndexSets();

    // The sets, in the order the registry fills them, then IndexSets.
    CharacterSet& Blanks() { return m_blanks; }
    CharacterSet& Punctuation() { return m_punctuation; }
    CharacterSet& LeftBrackets() { return m_leftBrackets; }
    CharacterSet& RightBrackets() { return m_rightBrackets; }
    CharacterSet& Quotes() { return m_quotes; }
    CharacterSet& SentenceBegins() { return m_sentenceBegins; }
    CharacterSet& SentenceEnds() { return m_sentenceEnds; }
    CharacterSet& ContractionSigns() { return m_contractionSigns; }
    CharacterSet& AbbreviationSigns() { return m_abbreviationSigns; }
    AbbreviationList& Abbreviations() { return m_abbreviations; }
    const AbbreviationList& Abbreviations() const { return m_abbreviations; }
    const CharacterSet& Blanks() const { return m_blanks; }

    // Token kinds of NextToken.
    enum TokenKind { kNoToken = 0, kBlankRun = 1, kWordToken = 2, kPunctuationToken = 3 };

    // Reads the token at *position (advanced past it) of text[..end); the
    // token's characters go to *token.
    TokenKind NextToken(std::u16string_view text, std::size_t* position,
                        std::u16string* token) const;
    // Fills `tokens` (emptied first); true when a punctuation token is an
    // abbreviation sign or a number separator.
    bool Tokenize(std::u16string_view text, ScanTokens* tokens) const;
    // Joins numbers ("3.14"), known abbreviations and web addresses, and
    // marks list numbers. A number before a full stop, ")" or ":" at the
    // start of a line is a list number: the sentence before it ends there.
    // Inside a line a number and its full stop end the sentence when a
    // capitalised word follows (not in German, which writes ordinals so),
    // and are joined otherwise. A full stop between a word and a number
    // ("No. 5") is joined. Stretches without blanks that read as addresses
    // (JoinAddresses) end no sentence inside.
    void JoinNumbersAndAbbreviations(std::u16string_view text, ScanTokens* tokens) const;
    // A stretch of tokens without blanks, closing punctuation aside, that
    // holds "://", a mail address (a "@" with a full stop after it) or a
    // full stop between two letters or digits with a letter in the stretch
    // (example.com, report.pdf, v2.3.1): its tokens but the last are
    // joined and lose their sentence-end marks.
    static void JoinAddresses(std::u16string_view text, ScanTokens* tokens);
    void DropFalseSentenceEnds(std::u16string_view text, ScanTokens* tokens) const;
    // Tokenize and both marking passes.
    void Scan(std::u16string_view text, ScanTokens* tokens) const;

    // Empties `words` and appends the range of every word token (the words
    // of Scan, whose passes leave kTokenWord alone).
    void CollectWords(std::u16string_view text, std::vector<WordRange>* words) const;

    // Sentences: the spans of the text's sentences (emptied first). The gaps
    // between them (OrigStartWS, and OrigEndWS of the last) and the spans
    // cover the text exactly.
    void BuildSentenceSpans(std::u16string_view text, std::vector<SentenceSpan>* spans) const;
    void GroupSentences(std::vector<SentenceRange>* ranges, ScanTokens* tokens) const;
    void WidenToEnclosure(std::vector<SentenceRange>* ranges, ScanTokens* tokens) const;
    // A quote right after a sentence's last token closes the sentence when
    // the sentence holds an odd number of that quote ("No." in She said
    // "No."): the sentence takes it.
    static void TakeClosingQuote(SentenceRange* range, ScanTokens* tokens);
    // The bracket or quote before token `first` of a sentence, or -1.
    static int64_t FindOpener(std::size_t first, const ScanTokens& tokens);
    // The bracket or quote from `from` towards `limit` (exclusive), over
    // blanks only, or -1.
    static int64_t FindCloser(std::size_t from, int64_t limit, const ScanTokens& tokens);

  private:
    enum : uint8_t {
        kBlankClass = 1,
        kPunctuationClass = 2,
        kLeftBracketClass = 4,
        kRightBracketClass = 8,
        kQuoteClass = 16,
        kSentenceBeginClass = 32,
        kSentenceEndClass = 64,
        kAbbreviationSignClass = 128,
    };
    bool Is(char16_t c, uint8_t set) const {
        return !m_classes.empty() && (m_classes[c] & set) != 0;
    }
    // The kind of the token at *position, which is advanced past it.
    TokenKind ReadToken(std::u16string_view text, std::size_t* position) const;

    // The sets each code unit is in, one bit per set, for all 65536 units.
    std::vector<uint8_t> m_classes;
    CharacterSet m_blanks;
    CharacterSet m_punctuation;
    CharacterSet m_leftBrackets;
    CharacterSet m_rightBrackets;
    CharacterSet m_quotes;
    CharacterSet m_sentenceBegins;
    CharacterSet m_sentenceEnds;
    CharacterSet m_contractionSigns;
    CharacterSet m_abbreviationSigns;
    AbbreviationList m_abbreviations;
    std::string m_code;
};

// Blank code units at the start and at the end of `text`: a unit is blank
// when IsUnicodeSpace holds for it or it is in the lists' blank set.
std::size_t CountLeadingBlanks(std::u16string_view text, const SyntaxLists& lists);
std::size_t CountTrailingBlanks(std::u16string_view text, const SyntaxLists& lists);

}  // namespace comserver
