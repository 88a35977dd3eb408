// Grouping of a marked token list into sentences and their spans.
#include <algorithm>

#include "comserver/common/scanner/syntax_lists.h"

namespace comserver {

namespace {

// True when at least one of `marks` is set; it does not ask for all of them.
bool Has(const ScanToken& token, uint32_t marks) {
    return (token.Flags & marks) != 0;
}

}  // namespace

// Walks the tokens once, with at most one sentence open, and appends each sentence as a pair of
// token indexes, both included. The first and last tokens are also marked in the list, which
// FindOpener later relies on.
void SyntaxLists::GroupSentences(std::vector<SentenceRange>* ranges, ScanTokens* tokens) const {
    ScanTokens& t = *tokens;
    const std::size_t n = t.size();
    bool open = false;
    std::size_t start = 0;
    // The nearest token so far with kTokenWord or kTokenJoined (neither
    // changes here), for the look-back at a hard break.
    int64_t lastWordOrJoined = -1;
    for (std::size_t i = 0; i < n; ++i) {
        // Looks one token ahead so that an open sentence closes on the token before a forced
        // beginning. The begin mark is then cleared, so below only the very first token of the
        // text can still carry it.
        if (i + 1 < n && Has(t[i + 1], kTokenSentenceBegin)) {
            if (open) {
                t[i].Flags |= kTokenSentenceEnd;
            } else {
                t[i + 1].Flags |= kTokenSentenceEnd;
            }
            t[i + 1].Flags &= ~kTokenSentenceBegin;
        }
        // Taken before token i is counted, so that a break closes the sentence at an earlier token
        // and never at itself.
        const int64_t before = lastWordOrJoined;
        if (Has(t[i], kTokenWord | kTokenJoined)) lastWordOrJoined = static_cast<int64_t>(i);
        if (!open) {
            if (Has(t[i], kTokenWord | kTokenSentenceBegin)) {
                t[i].Flags |= kTokenSentenceFirst;
                open = true;
                start = i;
            }
            // The token that opens a sentence cannot also close it, even if it has an end mark.
            continue;
        }
        // A joined token belongs to an abbreviation or number, so its end mark does not count: the
        // full stop in "Dr. Smith" leaves the sentence open.
        if (Has(t[i], kTokenSentenceEnd) && !Has(t[i], kTokenJoined)) {
            t[i].Flags |= kTokenSentenceLast;
            ranges->emplace_back(static_cast<uint32_t>(start), static_cast<uint32_t>(i));
            open = false;
        } else if (Has(t[i], kTokenHardBreak) && before >= static_cast<int64_t>(start)) {
            // A hard break closes the sentence at its last word or joined token and stays outside:
            // in "First line\nSecond" the first sentence ends after "line". If nothing but an
            // opening bracket came before the break, the sentence stays open.
            t[static_cast<std::size_t>(before)].Flags |= kTokenSentenceLast;
            ranges->emplace_back(static_cast<uint32_t>(start), static_cast<uint32_t>(before));
            open = false;
        }
    }
    if (open) {
        // The text ended inside a sentence. Going back to the last word, closing bracket or joined
        // token leaves trailing blanks and other punctuation out; if there is none, no range is
        // added.
        for (std::size_t k = n; k-- > start;) {
            if (Has(t[k], kTokenWord | kTokenRightBracket | kTokenJoined)) {
                t[k].Flags |= kTokenSentenceLast;
                ranges->emplace_back(static_cast<uint32_t>(start), static_cast<uint32_t>(k));
                break;
            }
        }
    }
}

// Looks back from the token before `first` and stops at the end of the previous sentence, so a
// bracket further back is not taken.
int64_t SyntaxLists::FindOpener(std::size_t first, const ScanTokens& tokens) {
    for (std::size_t k = first; k-- > 0;) {
        if (Has(tokens[k], kTokenLeftBracket | kTokenQuote)) return static_cast<int64_t>(k);
        if (Has(tokens[k], kTokenSentenceLast)) return -1;
    }
    return -1;
}

// Searches from `from`, itself included, towards `limit`, which is excluded, in whichever
// direction that lies. The closer test must come first: brackets and quotes also carry the
// punctuation mark, which would otherwise end the search.
int64_t SyntaxLists::FindCloser(std::size_t from, int64_t limit, const ScanTokens& tokens) {
    const int64_t step = static_cast<int64_t>(from) < limit ? 1 : -1;
    for (int64_t k = static_cast<int64_t>(from); k != limit; k += step) {
        if (k < 0 || k >= static_cast<int64_t>(tokens.size())) break;
        const ScanToken& token = tokens[static_cast<std::size_t>(k)];
        if (Has(token, kTokenRightBracket | kTokenQuote)) return k;
        if (Has(token, kTokenWord | kTokenPunctuation)) return -1;
    }
    return -1;
}

void SyntaxLists::TakeClosingQuote(SentenceRange* range, ScanTokens* tokens) {
    ScanTokens& t = *tokens;
    const std::size_t next = range->second + 1;
    if (next >= t.size() || !Has(t[next], kTokenQuote)) return;
    std::size_t inside = 0;
    for (std::size_t k = range->first; k <= range->second; ++k) {
        if (t[k].Flags == t[next].Flags) ++inside;
    }
    // An odd count means one quote with the same marks is still open in the sentence, so the next
    // one closes it. After an even count it is left for the text that follows.
    if (inside % 2 == 0) return;
    t[range->second].Flags &= ~kTokenSentenceLast;
    t[next].Flags |= kTokenSentenceLast;
    range->second = static_cast<uint32_t>(next);
}

void SyntaxLists::WidenToEnclosure(std::vector<SentenceRange>* ranges, ScanTokens* tokens) const {
    ScanTokens& t = *tokens;
    for (SentenceRange& range : *ranges) {
        const int64_t opener = FindOpener(range.first, t);
        if (opener < 0) {
            TakeClosingQuote(&range, tokens);
            continue;
        }
        bool widen = true;
        int64_t closer = FindCloser(range.second, static_cast<int64_t>(t.size()), t);
        if (closer < 0) {
            widen = false;
            // No closer follows the sentence, so look for one inside it. In that case only the
            // start moves out to the opener and the end stays.
            closer = FindCloser(range.second, static_cast<int64_t>(range.first), t);
        }
        if (closer < 0) continue;
        ScanToken& open = t[static_cast<std::size_t>(opener)];
        ScanToken& close = t[static_cast<std::size_t>(closer)];
        // The pair must match: two tokens with equal marks, such as two quotes, or a left and a
        // right bracket.
        if (open.Flags != close.Flags &&
            !(Has(open, kTokenLeftBracket) && Has(close, kTokenRightBracket))) {
            continue;
        }
        t[range.first].Flags &= ~kTokenSentenceFirst;
        open.Flags |= kTokenSentenceFirst;
        range.first = static_cast<uint32_t>(opener);
        if (widen) {
            // The last mark moves along with the range because the search for the next sentence's
            // opener stops at it.
            t[range.second].Flags &= ~kTokenSentenceLast;
            close.Flags |= kTokenSentenceLast;
            range.second = static_cast<uint32_t>(closer);
        }
    }
}

void SyntaxLists::BuildSentenceSpans(std::u16string_view text,
                                     std::vector<SentenceSpan>* spans) const {
    spans->clear();
    ScanTokens tokens;
    tokens.reserve(text.size() / 5);
    Scan(text, &tokens);
    std::vector<SentenceRange> ranges;
    ranges.reserve(tokens.size() / 4);
    GroupSentences(&ranges, &tokens);
    WidenToEnclosure(&ranges, &tokens);

    // Offsets are 32-bit, so the text must be shorter than 2^31 units.
    const auto length = static_cast<int32_t>(text.size());
    for (const SentenceRange& range : ranges) {
        bool hasWord = false;
        for (uint32_t k = range.first; k <= range.second && !hasWord; ++k) {
            const ScanToken& token = tokens[k];
            hasWord = Has(token, kTokenWord) &&
                      !IsAllDigits(text.substr(static_cast<std::size_t>(token.Offset),
                                               static_cast<std::size_t>(token.Length)));
        }
        // A range with only numbers gives no span. Its text falls into the gap before the next
        // span, or into the final gap.
        if (!hasWord) continue;
        SentenceSpan span;
        span.Start = tokens[range.first].Offset;
        span.Length = tokens[range.second].Offset + tokens[range.second].Length - span.Start;
        if (spans->empty()) {
            span.OrigStartWS = span.Start;
        } else {
            const SentenceSpan& previous = spans->back();
            const int32_t previousEnd = previous.Start + previous.Length;
            if (span.Start < previousEnd) {
                // A widened sentence may reach into the next one; the later
                // span gives way, down to nothing.
                const int32_t end = std::max(span.Start + span.Length, previousEnd);
                // If the previous span ends at 12, a span over 10 to 15 becomes 12 to 15, and one
                // over 10 to 11 becomes empty at 12.
                span.Start = previousEnd;
                span.Length = end - previousEnd;
            }
            span.OrigStartWS = span.Start - previousEnd;
        }
        // A gap between two sentences is stored once, as the later one's OrigStartWS, so that gaps
        // and lengths add up to the text size. Only the last span gets a gap after it.
        span.OrigEndWS = 0;
        spans->push_back(span);
    }
    if (spans->empty()) {
        // Without any sentence the whole text becomes the gap before one empty span: three blanks
        // give {3, 3, 0, 0}.
        spans->push_back({length, length, 0, 0});
    } else {
        SentenceSpan& last = spans->back();
        last.OrigEndWS = std::max(0, length - (last.Start + last.Length));
    }
}

}  // namespace comserver
