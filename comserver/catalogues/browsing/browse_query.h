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
// The enclosing element is not looked at when reading. Nothing is decoded:
// "&amp;" in the text stays five characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace comserver {

// One request's query, used on its thread only. The browse operation may
// rewrite SearchType and set findUndefinedWords after parsing.
struct BrowseQuery {
    std::u16string SearchWhere;
    std::u16string SearchType;
    std::u16string Pos;
    std::u16string Text;
    std::vector<std::u16string> Dictionaries;  // in request order, duplicates kept
    bool findUndefinedWords = false;           // neither read nor written

    bool operator==(const BrowseQuery&) const = default;

    // Sets SearchWhere, SearchType, Pos and Text to the contents of the
    // first elements of their names in `text` (empty when missing) and
    // appends the non-empty "D" items of the first "Dictionary" element.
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

    // SearchType, SearchWhere, Pos and Dictionaries are not empty, and the
    // length of Text suffices for SearchType.
    bool IsComplete(size_t minimumTextLength) const;

    // "All" needs no text; "Start" and "End" at least `minimumTextLength`
    // characters; every other type at least one.
    static bool TextLengthSuffices(size_t textLength, std::u16string_view searchType,
                                   size_t minimumTextLength);
};

}  // namespace comserver
