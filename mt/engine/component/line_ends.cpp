#include "mt/engine/component/line_ends.h"

#include <string>

#include "mt/engine/pipeline/generate/markup_tag.h"
#include "platform/blank_units.h"

namespace Vantrel {

namespace {

using platform::IsBlankUnit;

bool IsLineEnd(std::u16string_view text, size_t at) {
    const char16_t c = text[at];
    if (c == u'\r') return at + 1 == text.size() || text[at + 1] != u'\n';
    return c == u'\n' || c == u'\f' || c == u'\u2028' || c == u'\u2029';
}

// A page or paragraph separator ends its paragraph by itself.
bool EndsParagraph(char16_t c) {
    return c == u'\f' || c == u'\u2029';
}

// The last character of a line that goes on on the next line.
bool RunsOn(char16_t c) {
    return std::u16string_view(u",;-(/[{&+=.\u2010\u2013\u2014").find(c) !=
           std::u16string_view::npos;
}

bool IsCapital(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7');
}

// Opening quotes and brackets, and the Spanish opening marks.
bool OpensBeforeAWord(char16_t c) {
    return std::u16string_view(u"\"'([{\u00AB\u201C\u201E\u2018\u00BF\u00A1").find(c) !=
           std::u16string_view::npos;
}

bool IsBullet(char16_t c) {
    return std::u16string_view(u"-*+\u2022\u00B7\u2013\u2014\u25AA\u25CF").find(c) !=
           std::u16string_view::npos;
}

// The length of the markup tag that `text` begins with; 0 for none.
size_t TagLength(std::u16string_view text) {
    const size_t close = text.find(u'>');
    if (close == std::u16string_view::npos) return 0;
    std::string tag;
    for (size_t i = 0; i <= close; ++i) tag.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : 'x');
    return IsMarkupTag(tag) ? close + 1 : 0;
}

// Whether a line that begins with `line` (no blank at its start) begins
// with a list mark.
bool BeginsListItem(std::u16string_view line) {
    const auto blankAt = [&](size_t at) { return at == line.size() || IsBlankUnit(line[at]); };
    if (IsBullet(line[0]) && blankAt(1)) return true;
    size_t digits = 0;
    while (digits < line.size() && digits < 4 && line[digits] >= u'0' && line[digits] <= u'9') {
        ++digits;
    }
    return digits > 0 && digits < line.size() && (line[digits] == u'.' || line[digits] == u')') &&
           blankAt(digits + 1);
}

// Whether a line that begins with `line` (no blank at its start) begins
// with a capital letter, opening quotes, brackets and tags aside.
bool BeginsSentence(std::u16string_view line) {
    size_t at = 0;
    while (at < line.size()) {
        if (OpensBeforeAWord(line[at])) {
            ++at;
        } else if (const size_t tag = line[at] == u'<' ? TagLength(line.substr(at)) : 0; tag > 0) {
            at += tag;
        } else {
            break;
        }
    }
    return at < line.size() && IsCapital(line[at]);
}

}  // namespace

std::vector<size_t> SentenceCutsAtLineEnds(std::u16string_view text) {
    std::vector<size_t> cuts;
    size_t lineStart = 0;
    for (size_t at = 0; at < text.size(); ++at) {
        if (!IsLineEnd(text, at)) continue;
        const size_t start = lineStart;
        lineStart = at + 1;
        size_t lineEnd = at;
        while (lineEnd > start && IsBlankUnit(text[lineEnd - 1])) --lineEnd;
        if (lineEnd == start) continue;  // a blank line
        bool paragraph = EndsParagraph(text[at]);
        size_t next = at + 1;
        while (next < text.size() && IsBlankUnit(text[next])) {
            if (IsLineEnd(text, next)) paragraph = true;
            ++next;
        }
        if (next == text.size()) break;
        const std::u16string_view nextLine = text.substr(next);
        if (paragraph || BeginsListItem(nextLine) ||
            (!RunsOn(text[lineEnd - 1]) && BeginsSentence(nextLine))) {
            cuts.push_back(lineEnd);
        }
    }
    return cuts;
}

}  // namespace Vantrel
