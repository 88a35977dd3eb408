/*
 * Finds words and sentences in a text by the rules of one language, and trims or cuts the
 * resulting spans. The object keeps only a language code; the lists are fetched from the shared
 * registry on each call and do the scanning. Trimming and cutting first limit a span to the text,
 * then move units between its length and its gaps.
 */
#include "comserver/common/scanner/sentence_splitter.h"

#include <algorithm>

#include "comserver/common/codepage/unicode_chars.h"
#include "comserver/common/scanner/syntax_registry.h"

namespace comserver {

namespace {

// The units of `span` that lie inside `text`.
std::u16string_view SpanText(std::u16string_view text, const SentenceSpan& span) {
    const auto size = static_cast<int64_t>(text.size());
    const int64_t start = std::clamp<int64_t>(span.Start, 0, size);
    // The sum is made in 64 bits so that a large start and length cannot overflow, and the lower
    // bound `start` turns a negative length into an empty view.
    const int64_t end =
        std::clamp<int64_t>(static_cast<int64_t>(span.Start) + span.Length, start, size);
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace

SentenceSplitter::SentenceSplitter(std::u16string_view language, bool loadAll) {
    // Language codes are ASCII; anything else cannot name a list.
    for (char16_t c : language) m_language.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    // Both Chinese codes share one set of lists, so Language() returns "zh" for either.
    if (m_language == "zh_t" || m_language == "zh_s") m_language = "zh";
    if (loadAll) SyntaxRegistry::Instance().LoadAll();
}

const SyntaxLists& SentenceSplitter::Lists() const {
    return SyntaxRegistry::Instance().GetSyntax(m_language);
}

void SentenceSplitter::FindWords(std::u16string_view text, std::vector<WordRange>* words) const {
    if (text.empty() || words == nullptr) return;
    Lists().CollectWords(text, words);
}

void SentenceSplitter::FindSentences(std::u16string_view text,
                                     std::vector<SentenceSpan>* spans) const {
    if (text.empty() || spans == nullptr) return;
    Lists().BuildSentenceSpans(text, spans);
}

bool SentenceSplitter::IsBlank(std::u16string_view text) const {
    return CountLeadingBlanks(text, Lists()) == text.size();
}

void SentenceSplitter::TrimSpan(std::u16string_view text, SentenceSpan* span) const {
    const SyntaxLists& lists = Lists();
    const std::u16string_view body = SpanText(text, *span);
    const auto leading = static_cast<int32_t>(CountLeadingBlanks(body, lists));
    span->OrigStartWS += leading;
    span->Start += leading;
    // If the span is all blanks, they have all gone to the gap before it and the length is 0, so
    // the trailing count is skipped and no blank is counted twice.
    span->Length = static_cast<int32_t>(body.size()) - leading;
    if (span->Length > 0) {
        const auto trailing = static_cast<int32_t>(
            CountTrailingBlanks(body.substr(static_cast<std::size_t>(leading)), lists));
        span->OrigEndWS += trailing;
        span->Length -= trailing;
    }
}

bool SentenceSplitter::SplitSpanAtBreaks(std::u16string_view text, SentenceSpan* span,
                                         std::vector<SentenceSpan>* pieces) const {
    const std::u16string_view body = SpanText(text, *span);
    const int32_t start = span->Start < 0 ? 0 : span->Start;
    const int32_t spanEnd = start + static_cast<int32_t>(body.size());
    // Kept aside because the span may become the first of several pieces, while this gap belongs
    // after the last one.
    const int32_t gapAfter = span->OrigEndWS;
    bool broke = false;
    bool appended = false;
    int32_t pieceEnd = 0;  // where the last piece's gap after it ends
    SentenceSpan* last = span;
    std::size_t k = 0;
    while (k < body.size()) {
        const char16_t c = body[k++];
        // Only these two characters cut. The spaces that follow stay with the piece before the
        // cut, and trimming then moves them into its gap: "  One\n  two" gives a first piece with
        // Start 2, Length 3 and a gap of 3 after it.
        if (c != u'\n' && c != u'\t') continue;
        while (k < body.size() && IsUnicodeSpace(body[k])) ++k;
        const int32_t reached = start + static_cast<int32_t>(k);
        if (!broke) {
            broke = true;
            span->Length = reached - start;
            span->OrigEndWS = 0;
            TrimSpan(text, span);
        } else {
            SentenceSpan piece{0, pieceEnd, reached - pieceEnd, 0};
            TrimSpan(text, &piece);
            pieces->push_back(piece);
            appended = true;
            // Taken anew after each push_back, which may move the elements.
            last = &pieces->back();
        }
        // The next piece starts where this gap ends, so its own gap before it is 0 unless trimming
        // finds blanks there.
        pieceEnd = last->Start + last->Length + last->OrigEndWS;
    }
    if (broke && pieceEnd < static_cast<int32_t>(text.size())) {
        SentenceSpan piece{0, pieceEnd, std::max(0, spanEnd - pieceEnd), 0};
        if (piece.Length > 0) TrimSpan(text, &piece);
        pieces->push_back(piece);
        appended = true;
        last = &pieces->back();
    }
    if (!broke) {
        TrimSpan(text, span);
    } else {
        last->OrigEndWS += gapAfter;
    }
    // False does not mean the span is unchanged: it may have been trimmed, or cut at a break that
    // ends the text, with no piece after it.
    return appended;
}

}  // namespace comserver
