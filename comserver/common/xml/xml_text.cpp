/*
 * Writes, finds, escapes and unescapes small XML fragments by plain string search, without
 * building a tree. The element readers share FindElementBounds, which turns a start position into
 * the content's start and a remembered closing tag, and ContentOf, which cuts out the view between
 * the two. What they return is still escaped. XmlEscape and XmlUnescape both copy untouched runs
 * in one piece and replace what lies between them, taking names from the entity tables.
 */
#include "comserver/common/xml/xml_text.h"

#include <algorithm>
#include <limits>
#include <string>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/xml/char_entity.h"

namespace comserver {
namespace {

std::u16string OpeningTag(std::u16string_view tag) {
    std::u16string open;
    open.reserve(tag.size() + 2);
    open.append(u"<").append(tag).append(u">");
    return open;
}

std::u16string ClosingTag(std::u16string_view tag) {
    std::u16string close;
    close.reserve(tag.size() + 3);
    close.append(u"</").append(tag).append(u">");
    return close;
}

// What a search for a closing tag found: the first closing tag at or after
// `from` starts at `at` (npos: there is none). A later search from a point
// in [from, at] finds the same one, so a run of searches over one text
// reads each part of it once, however the elements nest.
struct ClosingTagSearch {
    // npos in `from` means that nothing has been searched yet. npos in `at` after a search means
    // that no closing tag follows, which then holds for later starts too, so the text is not
    // scanned again.
    size_t from = std::u16string_view::npos;
    size_t at = std::u16string_view::npos;
};

// XmlFindElement with the tags built by the caller, without the copy: sets
// `position` to the content's start (-1: no opening tag) and `closing.at`
// to the closing tag after it (npos: none).
void FindElementBounds(std::u16string_view text, std::u16string_view open,
                       std::u16string_view close, int32_t& position, ClosingTagSearch& closing) {
    // An empty element needs both tags.
    if (text.size() < open.size() + close.size() ||
        (position > 0 && static_cast<size_t>(position) > text.size())) {
        position = -1;
        return;
    }
    const size_t from = position < 0 ? 0 : static_cast<size_t>(position);
    const size_t found = text.find(open, from);
    // The stretch from the search start to the end of the opening tag must hold no NUL, and its
    // end must fit the int32_t position; otherwise the tag counts as absent. A NUL further on,
    // inside the content, changes nothing.
    if (found == std::u16string_view::npos ||
        text.substr(from, found + open.size() - from).find(u'\0') != std::u16string_view::npos ||
        found + open.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        position = -1;
        return;
    }
    const size_t contentStart = found + open.size();
    position = static_cast<int32_t>(contentStart);
    // Searches again only when the remembered result does not cover this start. In
    // '<a><a>x</a></a>' the first content starts at 3 and its closing tag is at 7; the inner
    // content starts at 6, between the two, so 7 is used again and the content is 'x'.
    if (closing.from == std::u16string_view::npos || contentStart < closing.from ||
        contentStart > closing.at) {
        closing.from = contentStart;
        closing.at = text.find(close, contentStart);
    }
}

// The content between the bounds FindElementBounds found; empty when there
// is no whole element.
std::u16string_view ContentOf(std::u16string_view text, int32_t position,
                              const ClosingTagSearch& closing) {
    // Both marks must be caught before the casts: -1 would become a huge offset, and substr throws
    // when the offset lies past the end.
    if (position < 0 || closing.at == std::u16string_view::npos) return {};
    return text.substr(static_cast<size_t>(position), closing.at - static_cast<size_t>(position));
}

bool IsControl(char16_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

// The predefined entity of a markup character: "&", "<", ">" and, with
// `quotes`, '"' and "'"; null for any other character.
const char16_t* PredefinedEntity(char16_t c, bool quotes) {
    switch (c) {
        case u'&':
            return u"&amp;";
        case u'<':
            return u"&lt;";
        case u'>':
            return u"&gt;";
        case u'"':
            return quotes ? u"&quot;" : nullptr;
        case u'\'':
            return quotes ? u"&apos;" : nullptr;
        default:
            return nullptr;
    }
}

bool NeedsEscape(char16_t c, bool escapeNonAscii) {
    if (c == u'&' || c == u'<' || c == u'>') return true;
    // Settles control characters before `escapeNonAscii` is looked at, so U+0080 to U+009F are
    // escaped even when other non-ASCII text stays.
    if (IsControl(c)) return c != u'\t' && c != u'\n' && c != u'\r';
    return escapeNonAscii && c > 0x7F;
}

void AppendDecimalReference(std::u16string& out, char16_t c) {
    out.append(u"&#").append(IntToWide(c)).push_back(u';');
}

void AppendCodePoint(std::u16string& out, uint32_t value) {
    if (value <= 0xFFFF) {
        out.push_back(static_cast<char16_t>(value));
    } else {
        // Splits the value into a surrogate pair. For U+1F600 the rest is 0xF600: its upper bits
        // give 0x3D, so 0xD83D, and its low ten bits 0x200, so 0xDE00.
        value -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
    }
}

int DigitValue(char16_t c, bool hex) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (hex && c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// A numeric reference at the "&#" that starts `rest`; appends its character
// and returns the units it takes after the "&", or returns 0 when it is none.
size_t DecodeNumericReference(std::u16string_view rest, std::u16string& out) {
    const bool hex = rest.size() > 1 && rest[1] == u'x';
    const size_t start = hex ? 2 : 1;
    constexpr size_t kMaxDigits = 5;
    // The scan goes one digit beyond the limit, so that a run of 6 stands for "too long" and a
    // long row of digits is not read to its end.
    size_t end = start;
    while (end < rest.size() && end - start <= kMaxDigits && DigitValue(rest[end], hex) >= 0) ++end;
    const size_t run = end - start;
    if (run == 0 || run > kMaxDigits) return 0;

    uint32_t value = 0;
    for (size_t i = start; i < end; ++i) {
        const int digit = DigitValue(rest[i], hex);
        // Ends the value but not the run: "&#65A;" has the run "65A", gives 65, and the "A" and
        // ";" are taken along with it.
        if (!hex && digit > 9) break;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
    }
    // Zero comes from "&#0;" and also from a decimal run that begins with a letter, as in "&#A;".
    // Nothing has been appended yet, so the caller can keep the text as it was.
    if (value == 0) return 0;
    AppendCodePoint(out, value);
    // The unit after the digits ends the reference, whatever it is.
    return end < rest.size() ? end + 1 : end;
}

// The reference after the "&" that starts `rest`; appends its character and
// returns the units it takes after the "&", or returns 0 when it is none.
size_t DecodeReference(std::u16string_view rest, std::u16string& out) {
    const CharEntity* entity = FindEntity(XmlEntityTable(), rest, true);
    if (entity == nullptr && !rest.empty() && rest[0] == u'#') {
        return DecodeNumericReference(rest, out);
    }
    // The exact pass must come first, because some names differ only in case: "&Prime;" is U+2033,
    // but ignoring case it would stop at the earlier "prime;" row, U+2032.
    if (entity == nullptr) entity = FindEntity(HtmlEntityTable(), rest, false);
    if (entity == nullptr) entity = FindEntity(HtmlEntityTable(), rest, true);
    if (entity == nullptr) return 0;
    out.push_back(entity->code);
    return entity->name.size();
}

}  // namespace

std::u16string XmlWriteElement(std::u16string_view name, std::u16string_view value,
                               std::u16string_view prefix) {
    std::u16string element;
    // The 8 covers "<", two ":", ">", "</" and ">" with the line feed; without a prefix, two of
    // these units stay spare.
    element.reserve(2 * (prefix.size() + name.size()) + value.size() + 8);
    element.push_back(u'<');
    if (!prefix.empty()) element.append(prefix).push_back(u':');
    element.append(name).push_back(u'>');
    element.append(value).append(u"</");
    if (!prefix.empty()) element.append(prefix).push_back(u':');
    element.append(name).append(u">\n");
    return element;
}

std::u16string XmlFindElement(std::u16string_view text, std::u16string_view tag,
                              int32_t& position) {
    ClosingTagSearch closing;
    FindElementBounds(text, OpeningTag(tag), ClosingTag(tag), position, closing);
    return std::u16string(ContentOf(text, position, closing));
}

XmlElementReader::XmlElementReader(std::u16string_view tag)
    : m_open(OpeningTag(tag)), m_close(ClosingTag(tag)) {}

XmlElementRead XmlElementReader::Read(std::u16string_view text, int32_t& position,
                                      std::u16string_view* content) const {
    *content = {};
    // Needed because FindElementBounds takes a negative position as 0: without this check a loop
    // that calls once more after the end would start over at the first element.
    if (position < 0) return XmlElementRead::kNone;
    ClosingTagSearch closing;
    FindElementBounds(text, m_open, m_close, position, closing);
    if (position < 0) return XmlElementRead::kNone;
    if (closing.at == std::u16string_view::npos) {
        position = -1;
        return XmlElementRead::kUnclosed;
    }
    *content = ContentOf(text, position, closing);
    // The content's start is known to fit an int32_t, but the end of the closing tag may not.
    // Capping it keeps the position from turning negative, and the next Read finds nothing from
    // there.
    position = static_cast<int32_t>(std::min<size_t>(
        closing.at + m_close.size(), static_cast<size_t>(std::numeric_limits<int32_t>::max())));
    return XmlElementRead::kFound;
}

std::u16string_view XmlGetElementView(std::u16string_view text, std::u16string_view tag) {
    int32_t position = 0;
    ClosingTagSearch closing;
    FindElementBounds(text, OpeningTag(tag), ClosingTag(tag), position, closing);
    // The tags built above are gone after the return, but the view points into `text` alone.
    return ContentOf(text, position, closing);
}

std::u16string XmlGetElement(std::u16string_view text, std::u16string_view tag) {
    return std::u16string(XmlGetElementView(text, tag));
}

std::vector<std::u16string> XmlGetAllElements(std::u16string_view text, std::u16string_view tag) {
    const std::u16string open = OpeningTag(tag);
    const std::u16string close = ClosingTag(tag);
    std::vector<std::u16string> contents;
    ClosingTagSearch closing;
    int32_t position = 0;
    // For '<a><a>x</a></a>', 15 units long, the limit is 60, and the contents '<a>x' and 'x' count
    // 5.
    const size_t limit = kXmlAllElementsGrowth * text.size();
    size_t total = 0;
    while (position != -1) {
        // Leaves the position at the content's start rather than after the closing tag, which is
        // how nested elements get listed. `closing` lives across the rounds so that deep nesting
        // does not repeat the search for the same closing tag.
        FindElementBounds(text, open, close, position, closing);
        const std::u16string_view content = ContentOf(text, position, closing);
        // Passes over empty and unclosed elements. The position already stands behind their
        // opening tag, so the loop moves on; when no opening tag was left it is -1 and the loop
        // ends.
        if (content.empty()) continue;
        // Counted before the copy is made.
        total += content.size();
        if (total > limit) {
            throw StringException("The XML text nests its elements \"" + WideToNarrow(tag, 65001) +
                                  "\" too deeply to list them: their contents pass " +
                                  std::to_string(kXmlAllElementsGrowth) +
                                  " times the text's length.");
        }
        contents.emplace_back(content);
    }
    return contents;
}

std::u16string XmlEscape(std::u16string_view text, bool escapeNonAscii, bool useEntityNames) {
    size_t next = 0;
    while (next < text.size() && !NeedsEscape(text[next], escapeNonAscii)) ++next;
    if (next == text.size()) return std::u16string(text);

    std::u16string out;
    out.reserve(text.size() + text.size() / 8 + 16);
    // Units before `runStart` are already written or replaced; those from `runStart` to `i` wait
    // to be copied. It starts at 0, not at `next`, so that the clean beginning found above is
    // copied too.
    size_t runStart = 0;
    for (size_t i = next; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (!NeedsEscape(c, escapeNonAscii)) continue;
        out.append(text.substr(runStart, i - runStart));
        runStart = i + 1;
        if (const char16_t* entity = PredefinedEntity(c, false)) {
            out.append(entity);
            continue;
        }
        // Only characters above U+009F can take a name here. A control character, or one the table
        // lacks, falls through to the number: U+0152 becomes "&#338;".
        if (c > 0x7F && !IsControl(c) && useEntityNames) {
            const std::u16string_view name = FindEntityName(HtmlEntityTable(), c);
            if (!name.empty()) {
                out.append(u"&").append(name);
                continue;
            }
        }
        AppendDecimalReference(out, c);
    }
    out.append(text.substr(runStart));
    return out;
}

std::u16string XmlEscapeName(std::u16string_view name) {
    std::u16string out;
    out.reserve(name.size());
    for (const char16_t c : name) {
        if (const char16_t* entity = PredefinedEntity(c, true)) {
            out.append(entity);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

bool XmlHasControlCharacter(std::u16string_view text) {
    return std::any_of(text.begin(), text.end(), IsControl);
}

std::u16string XmlUnescape(std::u16string_view text) {
    size_t amp = text.find(u'&');
    if (amp == std::u16string_view::npos) return std::u16string(text);

    std::u16string out;
    // Enough for the whole result: a reference takes at least three units and gives one, and one
    // that gives a surrogate pair takes at least seven.
    out.reserve(text.size());
    size_t runStart = 0;
    while (amp != std::u16string_view::npos) {
        out.append(text.substr(runStart, amp - runStart));
        const size_t taken = DecodeReference(text.substr(amp + 1), out);
        // A result of 0 means that nothing was appended, so the "&" is put back and the search
        // goes on right after it: "&&lt;" gives "&<".
        if (taken == 0) out.push_back(u'&');
        runStart = amp + 1 + taken;
        // Searches the input behind the reference, never the output, so "&amp;lt;" becomes "&lt;"
        // and is not decoded a second time.
        amp = text.find(u'&', runStart);
    }
    out.append(text.substr(runStart));
    return out;
}

}  // namespace comserver
