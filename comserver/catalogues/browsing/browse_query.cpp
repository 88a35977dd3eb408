#include "comserver/catalogues/browsing/browse_query.h"

#include "comserver/catalogues/browsing/browsing_elements.h"
#include "comserver/catalogues/browsing/xml_items.h"
#include "comserver/catalogues/field_vocabulary.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

constexpr size_t kDocumentReserve = 500;
constexpr size_t kDictionariesReserve = 500;
constexpr size_t kShortestItem = 8;  // "<D>x</D>"

bool PosPasses(std::u16string_view filter, std::u16string_view pos) {
    return filter == kPOS_Any || filter == pos;
}

// How a search type compares a text with the search text.
enum class TextTest {
    kNone,   // matches nothing
    kAll,    // matches every text
    kStart,  // the text begins with the search text, case ignored
    kEnd,    // the text ends with the search text, case counting
    kWhole,  // the texts are equal, case ignored
};

TextTest TextTestOf(std::u16string_view searchType) {
    if (searchType == kSearch_All) return TextTest::kAll;
    if (searchType == kSearch_Start) return TextTest::kStart;
    if (searchType == kSearch_End) return TextTest::kEnd;
    if (searchType == kSearch_Exact || searchType == kSearch_Rough) return TextTest::kWhole;
    return TextTest::kNone;
}

bool Passes(TextTest test, std::u16string_view text, std::u16string_view searchText) {
    switch (test) {
        case TextTest::kAll:
            return true;
        case TextTest::kStart:
            return text.size() >= searchText.size() &&
                   WideEqualsNoCase(text.substr(0, searchText.size()), searchText);
        case TextTest::kEnd:
            return text.ends_with(searchText);
        case TextTest::kWhole:
            return WideEqualsNoCase(text, searchText);
        case TextTest::kNone:
            break;
    }
    return false;
}

}  // namespace

void BrowseQuery::ParseXml(std::u16string_view text) {
    SearchWhere = XmlGetElement(text, kMeta_SearchWhere);
    SearchType = XmlGetElement(text, kMeta_SearchType);
    Pos = XmlGetElement(text, kMeta_POS);
    Text = XmlGetElement(text, kSearch_Text);
    const std::u16string_view list = XmlGetElementView(text, kSearch_Dictionary);
    // No more items fit in the list than its length over the shortest one's.
    Dictionaries.reserve(Dictionaries.size() + list.size() / kShortestItem);
    ForEachXmlItem(list, kSearch_D,
                   [this](std::u16string_view name) { Dictionaries.emplace_back(name); });
}

std::u16string BrowseQuery::ToXml() const {
    std::u16string content;
    content.reserve(kDocumentReserve);
    content += XmlWriteElement(kMeta_SearchWhere, SearchWhere);
    content += XmlWriteElement(kMeta_SearchType, SearchType);
    content += XmlWriteElement(kMeta_POS, Pos);
    content += XmlWriteElement(kSearch_Text, Text);
    std::u16string dictionaries;
    dictionaries.reserve(kDictionariesReserve);
    for (const std::u16string& name : Dictionaries)
        dictionaries += XmlWriteElement(kSearch_D, name);
    content += XmlWriteElement(kSearch_Dictionary, dictionaries);
    return XmlWriteElement(kSearch_SearchParams, content);
}

bool BrowseQuery::MatchesPos(std::u16string_view pos) const {
    return PosPasses(Pos, pos);
}

bool BrowseQuery::MatchesText(std::u16string_view text) const {
    return Passes(TextTestOf(SearchType), text, Text);
}

bool BrowseQuery::MatchesEntry(std::u16string_view source, std::u16string_view translation,
                               std::u16string_view pos) const {
    // The part of speech is tested last: most entries fail on their text
    // alone, and the result is the same.
    const TextTest test = TextTestOf(SearchType);
    bool text = false;
    if (SearchWhere == kSearch_S) {
        text = Passes(test, source, Text);
    } else if (SearchWhere == kSearch_T) {
        text = Passes(test, translation, Text);
    } else if (SearchWhere == kSearch_B) {
        text = Passes(test, source, Text) || Passes(test, translation, Text);
    }
    return text && PosPasses(Pos, pos);
}

bool BrowseQuery::IsComplete(size_t minimumTextLength) const {
    if (SearchType.empty() || SearchWhere.empty() || Pos.empty() || Dictionaries.empty()) {
        return false;
    }
    return TextLengthSuffices(Text.size(), SearchType, minimumTextLength);
}

bool BrowseQuery::TextLengthSuffices(size_t textLength, std::u16string_view searchType,
                                     size_t minimumTextLength) {
    if (searchType == kSearch_All) return true;
    if (searchType == kSearch_Start || searchType == kSearch_End) {
        return textLength >= minimumTextLength;
    }
    return textLength > 0;
}

}  // namespace comserver
