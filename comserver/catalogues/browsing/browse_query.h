// The search options of a browse request, and the test of one dictionary
// entry against them.
//
// Text form, as a request carries it and ToXml writes it (each element
// followed by one line feed, contents as they stand):
//
//   <SearchParams>
//     <SearchWhere>S</SearchWhere>   S source, T translation, B both
//     <SearchType>Start</SearchType> Exact, Start, End, Rough, All
//     <POS>*</POS>                   a part of speech, "*" any
//     <Text>search text</Text>
//     <Dictionary><D>System</D>...</Dictionary>
//   </SearchParams>
//
// The enclosing element is not looked at when reading. The dictionary names
// are decoded when read and escaped when written (XmlEscapeName); the other
// contents are kept as they stand: "&amp;" in the text stays five
// characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "comserver/catalogues/browsing/name_list.h"
#include "comserver/common/text/text_conversion.h"

namespace comserver {

// BrowseQuery::MatchesEntry with the query's search side and type decided
// once, for the loop over a request's entries. BrowseQuery::Matcher makes it
// after the last change to the query; it reads the query's Text and Pos, and
// lives no longer than the query and no later than its next change.
class BrowseEntryMatcher {
  public:
    // As BrowseQuery::MatchesEntry.
    bool MatchesEntry(std::u16string_view source, std::u16string_view translation,
                      std::u16string_view pos) const {
        bool text = false;
        switch (m_side) {
            case Side::kSource:
                text = MatchesText(source);
                break;
            case Side::kTranslation:
                text = MatchesText(translation);
                break;
            case Side::kBoth:
                text = MatchesText(source) || MatchesText(translation);
                break;
            case Side::kNone:
                break;
        }
        // The part of speech is tested last: most entries fail on their text
        // alone, and the result is the same.
        return text && MatchesPos(pos);
    }

    // As BrowseQuery::MatchesText.
    bool MatchesText(std::u16string_view text) const {
        switch (m_test) {
            case TextTest::kAll:
                return true;
            case TextTest::kStart:
                return text.size() >= m_text.size() &&
                       WideEqualsNoCase(text.substr(0, m_text.size()), m_text);
            case TextTest::kEnd:
                return text.ends_with(m_text);
            case TextTest::kWhole:
                return WideEqualsNoCase(text, m_text);
            case TextTest::kNone:
                break;
        }
        return false;
    }

    // As BrowseQuery::MatchesPos.
    bool MatchesPos(std::u16string_view pos) const { return m_anyPos || m_pos == pos; }

  private:
    friend struct BrowseQuery;

    // Which texts of an entry are compared.
    enum class Side { kNone, kSource, kTranslation, kBoth };

    // How a search type compares a text with the search text.
    enum class TextTest {
        kNone,   // matches nothing
        kAll,    // matches every text
        kStart,  // the text begins with the search text, case ignored
        kEnd,    // the text ends with the search text, case counting
        kWhole,  // the texts are equal, case ignored
    };

    BrowseEntryMatcher(Side side, TextTest test, std::u16string_view text, std::u16string_view pos,
                       bool anyPos)
        : m_side(side), m_test(test), m_anyPos(anyPos), m_text(text), m_pos(pos) {}

    Side m_side;
    TextTest m_test;
    bool m_anyPos;
    std::u16string_view m_text;
    std::u16string_view m_pos;
};

// One request's query, used on its thread only. The browse operation may
// rewrite SearchType and set findUndefinedWords after parsing.
struct BrowseQuery {
    std::u16string SearchWhere;
    std::u16string SearchType;
    std::u16string Pos;
    std::u16string Text;
    NameList Dictionaries;            // in request order, duplicates kept
    bool findUndefinedWords = false;  // neither read nor written

    bool operator==(const BrowseQuery&) const = default;

    // Sets SearchWhere, SearchType, Pos and Text to the contents of the
    // first elements of their names in `text` (empty when missing) and
    // appends the non-empty "D" items of the first "Dictionary" element,
    // their references replaced by their characters.
    void ParseXml(std::u16string_view text);

    // The "SearchParams" document.
    std::u16string ToXml() const;

    // Pos is "*", or equals `pos` exactly.
    bool MatchesPos(std::u16string_view pos) const;

    // Whether `text` matches Text under SearchType (compared exactly):
    // "All" always; "Start" when `text` begins with Text; "End" when it
    // ends with Text, case counting; "Exact" and "Rough" when both are equal.
    // Only A to Z are folded where case is ignored. Any other type, the
    // empty one and "FindUndefinedWords" included, matches nothing.
    bool MatchesText(std::u16string_view text) const;

    // MatchesPos(pos), and MatchesText of the source ("S"), of the
    // translation ("T") or of either ("B"); false for any other SearchWhere.
    bool MatchesEntry(std::u16string_view source, std::u16string_view translation,
                      std::u16string_view pos) const;

    // The tests of MatchesEntry, MatchesText and MatchesPos decided once from
    // the query as it stands.
    BrowseEntryMatcher Matcher() const;

    // SearchType, SearchWhere, Pos and Dictionaries are not empty, and the
    // length of Text suffices for SearchType.
    bool IsComplete(size_t minimumTextLength) const;

    // "All" needs no text; "Start" and "End" at least `minimumTextLength`
    // characters; every other type at least one.
    static bool TextLengthSuffices(size_t textLength, std::u16string_view searchType,
                                   size_t minimumTextLength);
};

}  // namespace comserver
