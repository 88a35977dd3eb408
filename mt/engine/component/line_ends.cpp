#include "mt/engine/component/line_ends.h"

#include <algorithm>
#include <string>

#include "mt/engine/component/run_on_words.h"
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

bool IsSmall(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'\u00DF' && c != u'\u00F7' && c <= u'\u00FF');
}

bool IsLetter(char16_t c) {
    return IsCapital(c) || IsSmall(c);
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
    for (size_t i = 0; i <= close; ++i)
        tag.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : 'x');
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

// Where the first word of a line that begins with `line` (no blank at its
// start) begins: after opening quotes, brackets and tags.
size_t FirstWordAt(std::u16string_view line) {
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
    return at;
}

// A line of the text up to `end` (its line end and the blanks before it
// left out), `text` from its first unit that is no blank.
struct Line {
    size_t text = 0;
    size_t end = 0;
    size_t columns = 0;
    bool endsParagraph = false;  // by its line end: a page or paragraph separator
    size_t paragraphColumns = 0;

    bool Blank() const { return text == end; }
};

constexpr size_t kTabColumns = 8;
constexpr size_t kNarrowestProse = 40;

size_t Columns(std::u16string_view line) {
    size_t columns = 0;
    for (const char16_t c : line) {
        if (c == u'\t') {
            columns += kTabColumns - columns % kTabColumns;
        } else if (c < 0xDC00 || c > 0xDFFF) {  // a surrogate pair is one column
            ++columns;
        }
    }
    return columns;
}

// The lines of `text`, each with the width of its paragraph.
std::vector<Line> Lines(std::u16string_view text) {
    std::vector<Line> lines;
    size_t start = 0;
    for (size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !IsLineEnd(text, at)) continue;
        Line line;
        line.end = at;
        while (line.end > start && IsBlankUnit(text[line.end - 1])) --line.end;
        line.text = start;
        while (line.text < line.end && IsBlankUnit(text[line.text])) ++line.text;
        line.columns = Columns(text.substr(start, line.end - start));
        line.endsParagraph = at < text.size() && EndsParagraph(text[at]);
        lines.push_back(line);
        start = at + 1;
    }
    for (size_t first = 0; first < lines.size();) {
        size_t last = first;
        size_t columns = lines[first].columns;
        while (!lines[last].Blank() && !lines[last].endsParagraph && last + 1 < lines.size() &&
               !lines[last + 1].Blank()) {
            columns = std::max(columns, lines[++last].columns);
        }
        for (size_t i = first; i <= last; ++i) lines[i].paragraphColumns = columns;
        first = last + 1;
    }
    return lines;
}

// Whether the letters of `line` are capitals, two of them at least.
bool InCapitals(std::u16string_view line) {
    size_t capitals = 0;
    for (const char16_t c : line) {
        if (IsSmall(c)) return false;
        if (IsCapital(c)) ++capitals;
    }
    return capitals >= 2;
}

// The word that `line` ends with; empty when it ends with no letter.
std::u16string_view LastWord(std::u16string_view line) {
    size_t start = line.size();
    while (start > 0 && IsLetter(line[start - 1])) --start;
    return line.substr(start);
}

// Whether `line`, which has no end mark, stands apart from the line `next`
// that follows it in its paragraph and begins with a capital.
bool StandsApart(std::u16string_view text, const Line& line, const Line& next, int32_t language) {
    const std::u16string_view own = text.substr(line.text, line.end - line.text);
    const std::u16string_view after = text.substr(next.text, next.end - next.text);
    if (InCapitals(own)) return !InCapitals(after);
    if (IsRunOnWord(LastWord(own), language)) return false;
    if (const size_t first = FirstWordAt(own); first < own.size() && IsSmall(own[first])) {
        return false;
    }
    const size_t width = std::max(line.paragraphColumns, kNarrowestProse);
    const size_t word =
        Columns(after.substr(0, std::min(after.size(), after.find_first_of(u" \t"))));
    return 3 * line.columns <= 2 * width && line.columns + 1 + word <= width;
}

}  // namespace

std::vector<size_t> SentenceCutsAtLineEnds(std::u16string_view text, int32_t language) {
    std::vector<size_t> cuts;
    const std::vector<Line> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (line.Blank()) continue;
        size_t next = i + 1;
        while (next < lines.size() && lines[next].Blank()) ++next;
        if (next == lines.size()) break;
        const std::u16string_view nextLine =
            text.substr(lines[next].text, lines[next].end - lines[next].text);
        const size_t first = FirstWordAt(nextLine);
        const bool capital = first < nextLine.size() && IsCapital(nextLine[first]);
        if (line.endsParagraph || next > i + 1 || BeginsListItem(nextLine) ||
            (!RunsOn(text[line.end - 1]) && capital &&
             StandsApart(text, line, lines[next], language))) {
            cuts.push_back(line.end);
        }
    }
    return cuts;
}

}  // namespace Vantrel
