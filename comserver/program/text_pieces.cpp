#include "comserver/program/text_pieces.h"

namespace comserver {

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v' ||
           c == u'\u00A0' || c == u'\u3000' || (c >= u'\u2000' && c <= u'\u200A') ||
           c == u'\u2028' || c == u'\u2029';
}

bool EndsSentence(char16_t c) {
    return c == u'.' || c == u'!' || c == u'?' || c == u'\u2026' || c == u'\u3002' ||
           c == u'\uFF01' || c == u'\uFF1F';
}

// Quotes and brackets that may close a sentence after its full stop.
bool ClosesSentence(char16_t c) {
    return c == u'"' || c == u'\'' || c == u')' || c == u']' || c == u'}' || c == u'\u00BB' ||
           c == u'\u201D' || c == u'\u2019';
}

// Whether a sentence ends just before `at`, blanks, closing quotes and
// brackets aside.
bool SentenceEndsBefore(std::u16string_view text, size_t at) {
    while (at > 0 && IsBlank(text[at - 1])) --at;
    while (at > 0 && ClosesSentence(text[at - 1])) --at;
    return at > 0 && EndsSentence(text[at - 1]);
}

// The first line end of `text` within `limit` units that ends a piece: one
// after a sentence end, or one that a blank line follows; npos when none
// is known yet.
size_t LineBreak(std::u16string_view text, size_t limit) {
    for (size_t newline = text.find(u'\n'); newline <= limit;
         newline = text.find(u'\n', newline + 1)) {
        if (SentenceEndsBefore(text, newline)) return newline;
        size_t next = newline + 1;
        while (next < text.size() && text[next] != u'\n' && IsBlank(text[next])) ++next;
        if (next < text.size() && text[next] == u'\n') return newline;
    }
    return std::u16string_view::npos;
}

// Where a piece of at most `limit` units of `text` (more than `limit`
// long, no blank at its start) ends: after the last sentence end that is
// followed by a blank, else at the last blank, else at the limit.
size_t CutPoint(std::u16string_view text, size_t limit) {
    size_t blank = 0;
    for (size_t at = limit; at > 0; --at) {
        if (!IsBlank(text[at])) continue;
        if (blank == 0) blank = at;
        if (SentenceEndsBefore(text, at)) return at;
    }
    if (blank > 0) return blank;
    const bool splitsPair = text[limit - 1] >= 0xD800 && text[limit - 1] <= 0xDBFF;
    return splitsPair ? limit - 1 : limit;
}

}  // namespace

void TextPieces::Add(std::u16string_view text) {
    if (m_start > 0) {
        m_text.erase(0, m_start);
        m_start = 0;
    }
    m_text.append(text);
}

TextPieces::Piece TextPieces::Take(size_t textEnd) {
    Piece piece;
    size_t end = textEnd;
    while (end > m_start && IsBlank(m_text[end - 1])) --end;
    piece.text = m_text.substr(m_start, end - m_start);
    size_t next = end;
    while (next < m_text.size() && IsBlank(m_text[next])) ++next;
    piece.after = m_text.substr(end, next - end);
    m_start = next;
    return piece;
}

bool TextPieces::Next(Piece* piece) {
    const std::u16string_view rest = std::u16string_view(m_text).substr(m_start);
    if (rest.empty()) return false;
    if (IsBlank(rest[0])) {
        *piece = Take(m_start);
        return true;
    }
    const size_t lineBreak = LineBreak(rest, kMaxPieceLength);
    if (lineBreak != std::u16string_view::npos) {
        *piece = Take(m_start + lineBreak);
        return true;
    }
    if (rest.size() > kMaxPieceLength) {
        *piece = Take(m_start + CutPoint(rest, kMaxPieceLength));
        return true;
    }
    if (!m_finished) return false;
    *piece = Take(m_text.size());
    return true;
}

}  // namespace comserver
