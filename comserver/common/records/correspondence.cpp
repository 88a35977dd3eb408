/*
 * Writes word correspondences and requests for alternatives as XML, reads them back, and cuts the
 * chosen words out of the two texts. AlternativesInfo handles its own fields and passes the rest
 * to Correspondence, which uses one pair of helpers for the source and the target word lists. The
 * lists are tied together by entry numbers, which are positions in sharedEntries, so order and
 * count of the entries must survive a round trip.
 */
#include "comserver/common/records/correspondence.h"

#include <algorithm>

#include "comserver/common/options/option_text_constants.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

// Used for writing alone: the reader looks for the inner lists by name and does not ask for this
// element around them.
constexpr std::u16string_view kCorrespondance = u"Correspondance";
constexpr std::u16string_view kShared = u"Shared";
constexpr std::u16string_view kEntry = u"E";
constexpr std::u16string_view kDText = u"D";
constexpr std::u16string_view kPText = u"P";
constexpr std::u16string_view kSource = u"Source";
constexpr std::u16string_view kTrans = u"Trans";
constexpr std::u16string_view kWord = u"W";
constexpr std::u16string_view kSourceText = u"t:sourceText";
constexpr std::u16string_view kIndex = u"index";
constexpr std::u16string_view kIntermediateTranslation = u"IntermediateTranslation";

std::u16string SpansToXml(std::u16string_view tag, const std::vector<WordSpan>& spans) {
    std::u16string content;
    for (const WordSpan& span : spans) {
        std::u16string numbers = IntToWide(span.start);
        // This order is the format: SpansFromXml fills the fields in the same sequence. A span
        // with start 0, length 5 and entry 2 becomes "0 5 2 0".
        for (const int32_t field : {span.length, span.entry, span.reserved}) {
            numbers.append(u" ").append(IntToWide(field));
        }
        content += XmlWriteElement(kWord, numbers);
    }
    return XmlWriteElement(tag, content);
}

// Every "W" element of the first `tag` element, empty ones included.
std::vector<WordSpan> SpansFromXml(std::u16string_view text, std::u16string_view tag) {
    std::vector<WordSpan> spans;
    // Narrowing to one list first keeps the "W" elements of the other list out of the result.
    const std::u16string_view list = XmlGetElementView(text, tag);
    const XmlElementReader words(kWord);
    int32_t position = 0;
    std::u16string_view numbers;
    while (words.Read(list, position, &numbers) != XmlElementRead::kNone) {
        // A new span for each element keeps numbers of the previous one from showing through. "3
        // 4" gives start 3 and length 4, with entry and reserved left at 0.
        WordSpan span;
        size_t at = 0;
        for (int32_t* field : {&span.start, &span.length, &span.entry, &span.reserved}) {
            if (!ReadDecimalInt(numbers, at, *field)) break;
        }
        spans.push_back(span);
    }
    return spans;
}

// The stretch of `text` that the first span of `entry` covers, cut to the
// text.
std::u16string CutWord(const std::vector<WordSpan>& spans, int32_t entry,
                       std::u16string_view text) {
    const auto span = std::find_if(spans.begin(), spans.end(),
                                   [entry](const WordSpan& s) { return s.entry == entry; });
    // The sign is tested before the casts, as a negative number would become a huge size_t. A
    // start beyond the end would make substr throw, and a negative length would take the whole
    // rest of the text.
    if (span == spans.end() || span->start < 0 || static_cast<size_t>(span->start) >= text.size() ||
        span->length <= 0) {
        return std::u16string();
    }
    // substr shortens a length that runs past the end: start 3 and length 10 in a text of 5 units
    // give the last 2.
    return std::u16string(
        text.substr(static_cast<size_t>(span->start), static_cast<size_t>(span->length)));
}

}  // namespace

std::u16string Correspondence::ToXml() const {
    // Without entries the word lists are not written either, even when they hold spans.
    if (sharedEntries.empty()) return std::u16string();
    std::u16string entries;
    for (const SharedEntry& entry : sharedEntries) {
        std::u16string texts;
        // An empty text needs no element, because a missing one reads back as empty.
        if (!entry.dText.empty()) texts += XmlWriteElement(kDText, entry.dText);
        if (!entry.pText.empty()) texts += XmlWriteElement(kPText, entry.pText);
        entries += XmlWriteElement(kEntry, texts);
    }
    return XmlWriteElement(kCorrespondance, XmlWriteElement(kShared, entries) +
                                                SpansToXml(kSource, sourceWords) +
                                                SpansToXml(kTrans, targetWords));
}

void Correspondence::FromXml(std::u16string_view text) {
    sharedEntries.clear();
    const std::u16string_view shared = XmlGetElementView(text, kShared);
    const XmlElementReader entries(kEntry);
    int32_t position = 0;
    std::u16string_view entry;
    while (entries.Read(shared, position, &entry) != XmlElementRead::kNone) {
        // An entry with neither text is still added; skipping it would shift the positions that
        // the spans' entry numbers refer to.
        sharedEntries.push_back({XmlGetElement(entry, kDText), XmlGetElement(entry, kPText)});
    }
    sourceWords = SpansFromXml(text, kSource);
    targetWords = SpansFromXml(text, kTrans);
}

std::u16string AlternativesInfo::ToXml() const {
    // These two texts are escaped, so markup inside them cannot be mistaken for elements when the
    // document is searched by name.
    std::u16string content = XmlWriteElement(kSourceText, XmlEscape(sourceText));
    content += XmlWriteElement(kElement_Translation, XmlEscape(translation));
    content += correspondence.ToXml();
    content += XmlWriteElement(kIndex, IntToWide(index));
    if (!intermediateTranslation.empty()) {
        content += XmlWriteElement(kIntermediateTranslation, intermediateTranslation);
    }
    return XmlWriteElement(kElement_AlternativesInfo, content);
}

void AlternativesInfo::FromXml(std::u16string_view document) {
    // The element is cut out first and decoded after that; decoding first could turn an escaped
    // "<" into markup that ends the text too early.
    sourceText = XmlUnescape(XmlGetElement(document, kSourceText));
    translation = XmlUnescape(XmlGetElement(document, kElement_Translation));
    index = WideToInt(XmlGetElement(document, kIndex));
    // Gets the whole document, since the lists are found by name at whatever depth they stand.
    correspondence.FromXml(document);
    intermediateTranslation = XmlGetElement(document, kIntermediateTranslation);
}

ChosenWords AlternativesInfo::GetChosenWords() const {
    // The index is compared with each span's entry number, not with its place in the list. With
    // index 2, a source span of start 4, length 3 and entry 2 cuts "cat" out of "the cat". If an
    // entry has several spans on one side, the first one in the list decides.
    return {CutWord(correspondence.sourceWords, index, sourceText),
            CutWord(correspondence.targetWords, index, translation)};
}

}  // namespace comserver
