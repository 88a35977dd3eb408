/*
 * Reads a browse request into the query's fields, writes it back, and decides whether dictionary
 * entries match it. Matching goes through Matcher, which turns the option strings into enum values
 * once; the Matches methods each build a temporary matcher for a single call. IsComplete is a
 * separate check that matching does not consult, so callers have to ask for it themselves.
 */
#include "comserver/catalogues/browsing/browse_query.h"

#include "comserver/catalogues/browsing/browsing_elements.h"
#include "comserver/catalogues/browsing/xml_items.h"
#include "comserver/catalogues/field_vocabulary.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

// Starting capacities in UTF-16 units, not limits: longer contents make the strings grow.
constexpr size_t kDocumentReserve = 500;
constexpr size_t kDictionariesReserve = 500;
constexpr size_t kShortestItem = 8;  // "<D>x</D>"

}  // namespace

// The four strings are replaced but the dictionary list is added to, so parsing twice into one
// query repeats the names.
void BrowseQuery::ParseXml(std::u16string_view text) {
    SearchWhere = XmlGetElement(text, kMeta_SearchWhere);
    SearchType = XmlGetElement(text, kMeta_SearchType);
    Pos = XmlGetElement(text, kMeta_POS);
    Text = XmlGetElement(text, kSearch_Text);
    // A view into the caller's text, valid for the loop below without a copy. For the single item
    // System with its line feed the list is 14 characters long, and 14 / 8 reserves room for one
    // name.
    const std::u16string_view list = XmlGetElementView(text, kSearch_Dictionary);
    // No more items fit in the list than its length over the shortest one's,
    // and their names are shorter than the list.
    Dictionaries.reserve(list.size() / kShortestItem, list.size());
    ForEachXmlItem(list, kSearch_D,
                   [this](std::u16string_view name) { Dictionaries.push_back(XmlUnescape(name)); });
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
    // Names are escaped one by one before they are wrapped; escaping the finished list would also
    // destroy the tags of its items.
    for (const std::u16string_view name : Dictionaries)
        dictionaries += XmlWriteElement(kSearch_D, XmlEscapeName(name));
    content += XmlWriteElement(kSearch_Dictionary, dictionaries);
    return XmlWriteElement(kSearch_SearchParams, content);
}

bool BrowseQuery::MatchesPos(std::u16string_view pos) const {
    return Matcher().MatchesPos(pos);
}

bool BrowseQuery::MatchesText(std::u16string_view text) const {
    return Matcher().MatchesText(text);
}

// Builds a matcher for each call; a loop over many entries should take one from Matcher and keep
// it.
bool BrowseQuery::MatchesEntry(std::u16string_view source, std::u16string_view translation,
                               std::u16string_view pos) const {
    return Matcher().MatchesEntry(source, translation, pos);
}

BrowseEntryMatcher BrowseQuery::Matcher() const {
    using Side = BrowseEntryMatcher::Side;
    using TextTest = BrowseEntryMatcher::TextTest;
    // Unknown options keep kNone, so a misspelt side or type matches no entry instead of every
    // entry.
    Side side = Side::kNone;
    if (SearchWhere == kSearch_S) {
        side = Side::kSource;
    } else if (SearchWhere == kSearch_T) {
        side = Side::kTranslation;
    } else if (SearchWhere == kSearch_B) {
        side = Side::kBoth;
    }
    TextTest test = TextTest::kNone;
    if (SearchType == kSearch_All) {
        test = TextTest::kAll;
    } else if (SearchType == kSearch_Start) {
        test = TextTest::kStart;
    } else if (SearchType == kSearch_End) {
        test = TextTest::kEnd;
    } else if (SearchType == kSearch_Exact || SearchType == kSearch_Rough) {
        test = TextTest::kWhole;
    }
    return BrowseEntryMatcher(side, test, Text, Pos, Pos == kPOS_Any);
}

// Checks presence, not validity: the type "exact" with a text passes here although MatchesText
// rejects everything for it.
bool BrowseQuery::IsComplete(size_t minimumTextLength) const {
    if (SearchType.empty() || SearchWhere.empty() || Pos.empty() || Dictionaries.empty()) {
        return false;
    }
    return TextLengthSuffices(Text.size(), SearchType, minimumTextLength);
}

bool BrowseQuery::TextLengthSuffices(size_t textLength, std::u16string_view searchType,
                                     size_t minimumTextLength) {
    // Comes first so that a listing of all entries is accepted with an empty text, whatever the
    // minimum.
    if (searchType == kSearch_All) return true;
    if (searchType == kSearch_Start || searchType == kSearch_End) {
        return textLength >= minimumTextLength;
    }
    return textLength > 0;
}

}  // namespace comserver
