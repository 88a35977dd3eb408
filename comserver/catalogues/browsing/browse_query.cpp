#include "comserver/catalogues/browsing/browse_query.h"

#include <utility>

#include "comserver/catalogues/browsing/browsing_elements.h"
#include "comserver/catalogues/browsing/xml_items.h"
#include "comserver/catalogues/field_vocabulary.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

constexpr size_t kDocumentReserve = 500;
constexpr size_t kDictionariesReserve = 500;

}  // namespace

void BrowseQuery::ParseXml(std::u16string_view text) {
    SearchWhere = XmlGetElement(text, kMeta_SearchWhere);
    SearchType = XmlGetElement(text, kMeta_SearchType);
    Pos = XmlGetElement(text, kMeta_POS);
    Text = XmlGetElement(text, kSearch_Text);
    const std::u16string list = XmlGetElement(text, kSearch_Dictionary);
    ForEachXmlItem(list, kSearch_D,
                   [this](std::u16string&& name) { Dictionaries.push_back(std::move(name)); });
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
    return Pos == kPOS_Any || Pos == pos;
}

bool BrowseQuery::MatchesText(std::u16string_view text) const {
    if (SearchType == kSearch_All) return true;
    if (SearchType == kSearch_Start) {
        return text.size() >= Text.size() && WideEqualsNoCase(text.substr(0, Text.size()), Text);
    }
    if (SearchType == kSearch_End) return text.ends_with(Text);
    if (SearchType == kSearch_Exact || SearchType == kSearch_Rough) {
        return WideEqualsNoCase(text, Text);
    }
    return false;
}

bool BrowseQuery::MatchesEntry(std::u16string_view source, std::u16string_view translation,
                               std::u16string_view pos) const {
    if (!MatchesPos(pos)) return false;
    if (SearchWhere == kSearch_S) return MatchesText(source);
    if (SearchWhere == kSearch_T) return MatchesText(translation);
    if (SearchWhere == kSearch_B) return MatchesText(source) || MatchesText(translation);
    return false;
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
