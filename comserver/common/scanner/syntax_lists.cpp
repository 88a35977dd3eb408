/*
 * Cuts UTF-16 text into runs of blanks, words and single punctuation marks, then decides which
 * marks may end a sentence. Scan drives this: Tokenize turns what ReadToken finds into flagged
 * tokens, JoinNumbersAndAbbreviations rewrites the flags around numbers, abbreviations and
 * addresses, and DropFalseSentenceEnds clears the ends that no word leads up to. The token vector
 * is the shared state; after Tokenize the passes change only its flags, so offsets and lengths
 * stay valid. The character tests read a table that IndexSets builds, so the sets must be filled
 * and indexed before any text is read.
 */
#include "comserver/common/scanner/syntax_lists.h"

#include <algorithm>
#include <vector>

#include "comserver/common/codepage/unicode_chars.h"
#include "comserver/common/scanner/syntax_registry.h"
#include "platform/blank_units.h"

namespace comserver {

namespace {

// Letters up to U+024F are Latin; a word does not mix the two classes.
bool IsLatin(char16_t c) {
    // Digits and other low units count as Latin too, so "ул5" is read as two words, "ул" and "5".
    return c <= 0x024F;
}

// One mark out of `marks` is enough, so a mask of several marks asks "is it one of these", not
// "has it all of these".
bool Has(const ScanToken& token, uint32_t marks) {
    return (token.Flags & marks) != 0;
}

// The result is a view into `text` and lives no longer than that buffer. The token must come from
// the same text, or the offset no longer fits.
std::u16string_view TokenText(std::u16string_view text, const ScanToken& token) {
    return text.substr(static_cast<std::size_t>(token.Offset),
                       static_cast<std::size_t>(token.Length));
}

// Capital letters of Latin-1, Latin Extended-A (whose capitals take the
// even code points), Greek and Cyrillic.
bool IsCapital(char16_t c) {
    // 0xD7 is the multiplication sign, which sits in the middle of the Latin-1 capitals.
    return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
           (c >= 0x100 && c <= 0x17F && c % 2 == 0) || (c >= 0x391 && c <= 0x3A9) ||
           (c >= 0x400 && c <= 0x42F);
}

// Whether a stretch of text without blanks reads as an address, a file
// name or a version number (see JoinAddresses).
bool IsAddress(std::u16string_view stretch) {
    if (stretch.find(u"://") != std::u16string_view::npos) return true;
    const std::size_t at = stretch.find(u'@');
    if (at != std::u16string_view::npos && at > 0 &&
        stretch.find(u'.', at) != std::u16string_view::npos) {
        return true;
    }
    // The letter and the inner full stop may be in different places: "v2.3.1" has both. "3.14" has
    // no letter, so it is no address and is left to the number rule.
    bool letter = false;
    bool innerStop = false;
    for (std::size_t i = 0; i < stretch.size(); ++i) {
        letter = letter || IsUnicodeLetter(stretch[i]);
        innerStop = innerStop || (stretch[i] == u'.' && i > 0 && i + 1 < stretch.size() &&
                                  IsUnicodeLetterOrDigit(stretch[i - 1]) &&
                                  IsUnicodeLetterOrDigit(stretch[i + 1]));
    }
    return letter && innerStop;
}

// Whether token i begins a line: the first token of the text, or one after
// a hard break, or after blanks that begin the text.
bool StartsLine(const ScanTokens& t, std::size_t i) {
    // The order of the tests matters: t[i - 1] is read only once i == 0 has been ruled out.
    return i == 0 || Has(t[i - 1], kTokenHardBreak) || (i == 1 && Has(t[0], kTokenBlank));
}

// Whether a word with a capital letter first comes after blanks at token i.
bool CapitalisedWordAt(std::u16string_view text, const ScanTokens& t, std::size_t i) {
    // `i` may lie past the end, as callers pass the index of a token that need not exist; the
    // bounds test comes first and the answer is then false.
    return i + 1 < t.size() && Has(t[i], kTokenBlank) && Has(t[i + 1], kTokenWord) &&
           IsCapital(text[static_cast<std::size_t>(t[i + 1].Offset)]);
}

bool IsOrdinalSign(char16_t c) {
    return c == u'\u00AA' || c == u'\u00BA';
}

// Binds the token to the next one. A bound token cannot end a sentence, so that mark goes at the
// same time.
void Join(ScanToken& token) {
    token.Flags = (token.Flags | kTokenJoined) & ~kTokenSentenceEnd;
}

}  // namespace

bool IsAllDigits(std::u16string_view text) {
    if (text.empty()) return false;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return false;
    }
    return true;
}

bool IsHebrew(std::string_view code) {
    return code == "he";
}

std::u16string LowerAsciiLetters(std::u16string_view text) {
    std::u16string lowered(text);
    for (char16_t& c : lowered) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return lowered;
}

// The two maxima limit the search in MatchSpaced. "z. B." gives one blank and five units;
// lower-casing A-Z does not change the length, so the size of the raw entry can be used.
void AbbreviationList::Add(std::u16string_view entry) {
    m_entries.insert(LowerAsciiLetters(entry));
    m_maxBlanks = std::max<std::size_t>(m_maxBlanks, std::count(entry.begin(), entry.end(), u' '));
    m_maxLength = std::max(m_maxLength, entry.size());
}

// Appends tokens from `first` until a blank, another kind of token or a word of the other letter
// class, and keeps *end one past the last token taken. *end is written even when the candidate
// turns out to be unknown. A sign whose kTokenAbbreviationSign has been cleared also stops the
// walk.
std::u16string AbbreviationList::BuildCandidate(std::u16string_view text, std::size_t first,
                                                const ScanTokens& tokens, std::size_t* end) {
    std::u16string candidate;
    *end = first;
    int letterClass = -1;
    for (std::size_t k = first; k < tokens.size(); ++k) {
        const ScanToken& token = tokens[k];
        if (!Has(token, kTokenWord | kTokenAbbreviationSign) || Has(token, kTokenBlank)) break;
        const std::u16string_view piece = TokenText(text, token);
        if (piece.empty()) break;
        // The sign after a Cyrillic word ("ул.") belongs to it.
        if (Has(token, kTokenWord)) {
            const int pieceClass = IsLatin(piece[0]) ? 0 : 1;
            if (letterClass >= 0 && pieceClass != letterClass) break;
            letterClass = pieceClass;
        }
        candidate += piece;
        *end = k + 1;
    }
    // A single unit after a full stop is taken off again: "U.S.A" gives "u.s." and *end steps back
    // before "A". Text and token range have to shrink together.
    if (candidate.size() >= 2 && candidate[candidate.size() - 2] == u'.') {
        candidate.pop_back();
        --*end;
    }
    return LowerAsciiLetters(candidate);
}

bool AbbreviationList::IsKnown(std::u16string_view text, std::size_t first,
                               const ScanTokens& tokens, std::size_t* end) const {
    // The test against `this` keeps an empty English list from asking itself without end. A list
    // with entries of its own does not fall back to English.
    const AbbreviationList* english = EnglishAbbreviations();
    if (english != nullptr && english != this && Empty()) {
        return english->IsKnown(text, first, tokens, end);
    }
    return Contains(BuildCandidate(text, first, tokens, end));
}

bool AbbreviationList::IsWebAddress(std::u16string_view text, std::size_t first,
                                    const ScanTokens& tokens, std::size_t* end) {
    if (TokenText(text, tokens[first]) != u"www") return false;
    const std::u16string candidate = BuildCandidate(text, first, tokens, end);
    if (!candidate.empty() && candidate.back() == u'.') --*end;
    return true;
}

bool AbbreviationList::MatchSpaced(std::u16string_view text, std::size_t index, std::size_t word,
                                   const ScanTokens& tokens, std::size_t* first,
                                   std::size_t* end) const {
    // With no spaced entry in the list there is nothing to gain here; IsKnown handles entries
    // without blanks.
    if (m_maxBlanks == 0) return false;
    auto isPiece = [&](std::size_t k) {
        return Has(tokens[k], kTokenWord | kTokenAbbreviationSign) && !Has(tokens[k], kTokenBlank);
    };
    auto isSoftBlank = [&](std::size_t k) {
        return Has(tokens[k], kTokenBlank) && !Has(tokens[k], kTokenHardBreak);
    };
    // Where a match may start, nearest first.
    std::vector<std::size_t> starts = {word};
    // Each round crosses one soft blank and then runs back to the beginning of the group of words
    // and signs before it. In "i t.d." with the sign at token 3, `word` is 2 and the starts are 2
    // and 0.
    for (std::size_t s = word;
         starts.size() <= m_maxBlanks && s >= 2 && isSoftBlank(s - 1) && isPiece(s - 2);) {
        s -= 2;
        while (s > 0 && isPiece(s - 1)) --s;
        starts.push_back(s);
    }
    bool found = false;
    // Starts are tried from the farthest to the nearest, so the earliest beginning wins. Within
    // one start the loop goes on after a hit, so a longer entry overwrites a shorter one: for "z.
    // B." the walk passes "z." and goes on to the full entry, giving *first 0 and *end 5.
    for (auto start = starts.rbegin(); start != starts.rend() && !found; ++start) {
        std::u16string candidate;
        for (std::size_t k = *start; k < tokens.size() && candidate.size() <= m_maxLength; ++k) {
            // A blank run adds one space whatever its length, because entries are compared with
            // single spaces. A hard break is no piece either, so it ends the walk below.
            if (isSoftBlank(k)) {
                candidate += u' ';
                continue;
            }
            if (!isPiece(k)) break;
            candidate += TokenText(text, tokens[k]);
            // A hit counts only from the queried sign onwards; an entry that ends before it does
            // not cover it.
            if (k >= index && Has(tokens[k], kTokenAbbreviationSign) &&
                Contains(LowerAsciiLetters(candidate))) {
                *first = *start;
                *end = k + 1;
                found = true;
            }
        }
    }
    return found;
}

bool AbbreviationList::Match(std::u16string_view text, std::size_t index, const ScanTokens& tokens,
                             std::size_t* first, std::size_t* end) const {
    // Steps back from the sign to the nearest word token. When the text begins without a word the
    // walk stops at token 0 and there is no match.
    std::size_t word = index;
    while (!Has(tokens[word], kTokenWord) && word > 0) --word;
    if (!Has(tokens[word], kTokenWord)) return false;
    // Spaced entries come first because BuildCandidate stops at a blank and would settle for the
    // first part of such an entry.
    if (MatchSpaced(text, index, word, tokens, first, end)) return true;
    *first = word;
    // IsWebAddress writes *end anew, so the value left by a failed IsKnown does no harm.
    return IsKnown(text, word, tokens, end) || IsWebAddress(text, word, tokens, end);
}

// Starts from a zeroed table, so a second call also forgets units removed from a set. Sets changed
// later have no effect until this runs again. The table has an entry for each char16_t value,
// which lets Is() index it without a range check.
void SyntaxLists::IndexSets() {
    m_classes.assign(0x10000, 0);
    const std::pair<const CharacterSet*, uint8_t> sets[] = {
        {&m_blanks, kBlankClass},
        {&m_punctuation, kPunctuationClass},
        {&m_leftBrackets, kLeftBracketClass},
        {&m_rightBrackets, kRightBracketClass},
        {&m_quotes, kQuoteClass},
        {&m_sentenceBegins, kSentenceBeginClass},
        {&m_sentenceEnds, kSentenceEndClass},
        {&m_abbreviationSigns, kAbbreviationSignClass},
    };
    for (const auto& [set, bit] : sets) {
        for (char16_t c : *set) m_classes[c] |= bit;
    }
    // Every language's text is cut at the blanks of every script.
    for (char16_t c = 0; c <= u'\u3000'; ++c) {
        if (platform::IsBlankUnit(c)) m_classes[c] |= kBlankClass;
    }
}

// Stops at the first unit that does not belong to the token and leaves *position there, so the
// next call starts exactly where this one ended. Punctuation is returned one unit at a time, while
// blanks are gathered into one run.
SyntaxLists::TokenKind SyntaxLists::ReadToken(std::u16string_view text,
                                              std::size_t* position) const {
    // A token's units are consecutive, so the token is read as a range.
    enum { kStart, kBlank, kWord } state = kStart;
    std::size_t& pos = *position;
    if (pos >= text.size()) return kNoToken;
    int letterClass = -1;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos];
        if (state == kStart) {
            if (IsWhitespace(c)) {
                state = kBlank;
            } else if (IsPunctuation(c)) {
                ++pos;
                return kPunctuationToken;
            } else {
                state = kWord;
            }
        } else if (state == kBlank) {
            if (!IsWhitespace(c)) return kBlankRun;
        } else {
            if (IsWhitespace(c)) return kWordToken;
            if (IsPunctuation(c)) {
                // A quote with a non-blank after it stays inside the word, as in "don't", but the
                // one in "dogs' " ends the word and is read next as a token of its own. In Hebrew
                // the same holds for abbreviation signs. The `continue` also skips the letter
                // class test, so U+2019, which lies above U+024F, does not split a Latin word.
                const bool nonBlankFollows = pos + 1 < text.size() && !IsWhitespace(text[pos + 1]);
                if (nonBlankFollows &&
                    (IsQuote(c) || (IsAbbreviationSign(c) && IsHebrew(m_code)))) {
                    continue;
                }
                return kWordToken;
            }
            const int charClass = IsLatin(c) ? 0 : 1;
            if (letterClass >= 0 && charClass != letterClass) return kWordToken;
            letterClass = charClass;
        }
    }
    // The text ended inside a token. The start state cannot arrive here, because the entry check
    // guarantees at least one unit.
    return state == kBlank ? kBlankRun : kWordToken;
}

// At the end of the text *token is emptied and *position stays where it is.
SyntaxLists::TokenKind SyntaxLists::NextToken(std::u16string_view text, std::size_t* position,
                                              std::u16string* token) const {
    const std::size_t start = *position;
    const TokenKind kind = ReadToken(text, position);
    token->clear();
    if (kind != kNoToken) token->assign(text.substr(start, *position - start));
    return kind;
}

// Tokens follow each other without gaps, so together they cover the whole text; later passes rely
// on this when they look at neighbours by index.
bool SyntaxLists::Tokenize(std::u16string_view text, ScanTokens* tokens) const {
    tokens->clear();
    bool marked = false;
    std::size_t position = 0;
    for (;;) {
        const std::size_t offset = position;
        const TokenKind kind = ReadToken(text, &position);
        if (kind == kNoToken) break;
        const std::u16string_view token = text.substr(offset, position - offset);
        uint32_t flags = 0;
        if (kind == kBlankRun) {
            flags = kTokenBlank;
            // One such unit anywhere makes the whole run a hard break. A lone carriage return does
            // not, but CR LF does through its line feed.
            if (token.find_first_of(u"\n\t\f\u2028\u2029") != std::u16string_view::npos) {
                flags |= kTokenHardBreak;
            }
        } else if (kind == kWordToken) {
            flags = kTokenWord;
            if (IsAllDigits(token)) flags |= kTokenDigits;
        } else {
            const char16_t c = token[0];
            flags = kTokenPunctuation;
            if (IsLeftBracket(c)) flags |= kTokenLeftBracket;
            if (IsRightBracket(c)) flags |= kTokenRightBracket;
            if (IsQuote(c)) flags |= kTokenQuote;
            if (IsSentenceBegin(c)) flags |= kTokenSentenceBegin;
            if (IsAbbreviationSign(c)) flags |= kTokenAbbreviationSign;
            if (c == u'.' || c == u'/' || c == u':') flags |= kTokenNumberSeparator;
            if (IsSentenceEnd(c)) flags |= kTokenSentenceEnd;
            if (flags & (kTokenAbbreviationSign | kTokenNumberSeparator)) marked = true;
        }
        // Offsets and lengths are stored in 32 bits, so a text must stay below 2^31 units.
        tokens->push_back(
            {static_cast<int32_t>(offset), static_cast<int32_t>(token.size()), flags});
    }
    return marked;
}

// One forward walk in which the steps for a token see the flags left by earlier tokens and steps,
// so their order is part of the result.
void SyntaxLists::JoinNumbersAndAbbreviations(std::u16string_view text, ScanTokens* tokens) const {
    ScanTokens& t = *tokens;
    const std::size_t n = t.size();
    for (std::size_t i = 0; i < n; ++i) {
        const bool inner = i > 0 && i + 1 < n;
        // The last number stays unbound: in "12/05/2020" the first four tokens are joined and
        // "2020" is free to be followed by anything.
        if (Has(t[i], kTokenNumberSeparator) && inner && Has(t[i - 1], kTokenDigits) &&
            Has(t[i + 1], kTokenDigits)) {
            t[i - 1].Flags = (t[i - 1].Flags | kTokenJoined) & ~kTokenSentenceEnd;
            t[i].Flags = (t[i].Flags | kTokenJoined) & ~(kTokenSentenceEnd | kTokenNumberSeparator);
        }
        if (Has(t[i], kTokenAbbreviationSign)) {
            std::size_t first = 0, end = 0;
            if (m_abbreviations.Match(text, i, t, &first, &end)) {
                // The signs inside the range lose their abbreviation mark, so they are not looked
                // up again when the walk reaches them. Inner tokens lose the sentence-end mark,
                // while the last one keeps its own for the later pass.
                for (std::size_t k = first; k < end; ++k) {
                    t[k].Flags = (t[k].Flags | kTokenJoined) & ~kTokenAbbreviationSign;
                    if (k + 1 != end) t[k].Flags &= ~kTokenSentenceEnd;
                }
            }
            // Cleared without a match as well. If "a.b." is unknown at its first sign, the second
            // sign is looked up from "b" alone.
            t[i].Flags &= ~kTokenAbbreviationSign;
        }
        // A number's inner or final separator ("3.14", "of 3.14.") ends
        // nothing.
        const bool numberGoesOn =
            i + 2 < n && Has(t[i + 1], kTokenNumberSeparator) && Has(t[i + 2], kTokenDigits);
        if (Has(t[i], kTokenDigits) && i + 1 < n &&
            (i == 0 || !Has(t[i - 1], kTokenDigits | kTokenJoined)) &&
            Has(t[i + 1], kTokenPunctuation) && !numberGoesOn) {
            const char16_t c = text[static_cast<std::size_t>(t[i + 1].Offset)];
            // In "Milk\n2. Eggs" the break before "2" receives the sentence end and the full stop
            // after "2" loses it, so the number goes with "Eggs".
            if ((c == u')' || c == u':' || c == u'.') && StartsLine(t, i)) {
                if (i > 0) t[i - 1].Flags |= kTokenSentenceEnd;
                t[i + 1].Flags &= ~kTokenSentenceEnd;
            } else if (c == u'.' && (m_code == "de" || !CapitalisedWordAt(text, t, i + 2))) {
                Join(t[i + 1]);
            }
        }
        // The ordinal sign after an abbreviation's full stop (n.\u00BA, 1.\u00AA)
        // belongs to it.
        if (Has(t[i], kTokenPunctuation) && text[static_cast<std::size_t>(t[i].Offset)] == u'.' &&
            i + 1 < n && Has(t[i + 1], kTokenWord) &&
            IsOrdinalSign(text[static_cast<std::size_t>(t[i + 1].Offset)])) {
            Join(t[i]);
        }
        // Joins whatever the word is, without asking the abbreviation list. A hard break between
        // the full stop and the number prevents it.
        if (Has(t[i], kTokenWord) && !Has(t[i], kTokenDigits) && i + 3 < n &&
            Has(t[i + 1], kTokenPunctuation) &&
            text[static_cast<std::size_t>(t[i + 1].Offset)] == u'.' && Has(t[i + 2], kTokenBlank) &&
            !Has(t[i + 2], kTokenHardBreak) && Has(t[i + 3], kTokenDigits)) {
            Join(t[i + 1]);
        }
    }
    JoinAddresses(text, tokens);
}

void SyntaxLists::JoinAddresses(std::u16string_view text, ScanTokens* tokens) {
    ScanTokens& t = *tokens;
    // `first` moves past opening punctuation, but the next stretch is found from `end`. Blanks
    // form a single token, so end + 1 is the start of that stretch, or past the tokens when the
    // text is done.
    for (std::size_t first = 0; first < t.size();) {
        std::size_t end = first;
        while (end < t.size() && !Has(t[end], kTokenBlank)) ++end;
        std::size_t last = end;
        while (last > first && Has(t[last - 1], kTokenPunctuation)) --last;
        while (first < last && Has(t[first], kTokenPunctuation)) ++first;
        // For "(example.com)." the brackets and the last full stop are trimmed, leaving three
        // tokens. "example" and the inner stop are joined, and the outer stop can still end the
        // sentence. A single token has nothing to join.
        if (last > first + 1) {
            const auto from = static_cast<std::size_t>(t[first].Offset);
            const auto to = static_cast<std::size_t>(t[last - 1].Offset + t[last - 1].Length);
            if (IsAddress(text.substr(from, to - from))) {
                for (std::size_t k = first; k + 1 < last; ++k) Join(t[k]);
            }
        }
        first = end + 1;
    }
}

void SyntaxLists::DropFalseSentenceEnds(std::u16string_view, ScanTokens* tokens) const {
    // What the look-back from each token finds: the nearest earlier token
    // that is a word or a hard break and has no sentence-end mark. Earlier
    // tokens are final by the time a later one asks, so one forward walk
    // answers every look-back.
    enum { kNothing, kWordBefore, kBreakBefore } before = kNothing;
    for (ScanToken& token : *tokens) {
        // In "Wait..." all three stops keep their mark, since a kept end leaves `before`
        // unchanged. Stops at the start of the text or right after an unmarked break lose theirs.
        if (Has(token, kTokenSentenceEnd) && before != kWordBefore)
            token.Flags &= ~kTokenSentenceEnd;
        // A break whose mark was just cleared passes this test and is recorded below as a break.
        if (Has(token, kTokenSentenceEnd)) continue;
        if (Has(token, kTokenWord)) {
            before = kWordBefore;
        } else if (Has(token, kTokenHardBreak)) {
            before = kBreakBefore;
        }
    }
}

void SyntaxLists::Scan(std::u16string_view text, ScanTokens* tokens) const {
    // Without an abbreviation sign or number separator the joining pass is skipped, address
    // joining included; each pattern that IsAddress accepts holds a "." or a ":".
    if (Tokenize(text, tokens)) JoinNumbersAndAbbreviations(text, tokens);
    // Has to come last, because the list-number rule can mark a break that has no word before it:
    // in "\n1. x" the first break gets a sentence end, which is cleared here.
    DropFalseSentenceEnds(text, tokens);
}

// Runs of digits count as words too. An empty text leaves `words` empty.
void SyntaxLists::CollectWords(std::u16string_view text, std::vector<WordRange>* words) const {
    words->clear();
    // The marking passes neither set nor clear kTokenWord, so the words are
    // those of the tokenizer: one reading of the text gives them.
    std::size_t position = 0;
    for (;;) {
        const std::size_t offset = position;
        const TokenKind kind = ReadToken(text, &position);
        if (kind == kNoToken) break;
        if (kind == kWordToken) {
            words->emplace_back(static_cast<int32_t>(offset),
                                static_cast<int32_t>(position - offset));
        }
    }
}

// A text of blanks only gives its full size.
std::size_t CountLeadingBlanks(std::u16string_view text, const SyntaxLists& lists) {
    std::size_t count = 0;
    while (count < text.size() &&
           (IsUnicodeSpace(text[count]) || lists.IsWhitespace(text[count]))) {
        ++count;
    }
    return count;
}

// A text of three blanks gives 2 here but 3 from CountLeadingBlanks, so the two counts may add up
// to more than the text when it holds no other unit. An empty text gives 0.
std::size_t CountTrailingBlanks(std::u16string_view text, const SyntaxLists& lists) {
    std::size_t count = 0;
    // The first unit is never examined: callers pass a text with a non-blank.
    for (std::size_t i = text.size(); i > 1; --i) {
        const char16_t c = text[i - 1];
        if (!IsUnicodeSpace(c) && !lists.IsWhitespace(c)) break;
        ++count;
    }
    return count;
}

}  // namespace comserver
