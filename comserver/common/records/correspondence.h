// Which words of a source text correspond to which words of its
// translation, and the request for alternatives that carries them back.
//
// XML form of a correspondence (every element followed by one line feed,
// contents inserted as they stand):
//
//   <Correspondance>
//     <Shared> one <E> per shared entry: <D>dText</D> when not empty, then
//              <P>pText</P> when not empty </Shared>
//     <Source> one <W>start length entry reserved</W> per source word </Source>
//     <Trans>  the same for the words of the translation </Trans>
//   </Correspondance>
//
// The numbers are decimal, separated by single blanks. A correspondence
// without shared entries is written as nothing at all. Readers look elements
// up by name anywhere in the text, the first occurrence counting, and never
// fail: what is missing or unreadable reads as empty or 0. A list goes on
// after each closing tag (an "E" inside an "E" is part of the outer one's
// text), and an opening tag without a closing tag reads as one empty item
// that ends the list; so reading takes time in proportion to the text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace comserver {

// A stretch of a text, in UTF-16 code units, and the shared entry it
// belongs to.
struct WordSpan {
    int32_t start = 0;
    int32_t length = 0;
    int32_t entry = 0;     // index into Correspondence::sharedEntries
    int32_t reserved = 0;  // written as 0, kept as read

    bool operator==(const WordSpan&) const = default;
};

struct SharedEntry {
    std::u16string dText;
    std::u16string pText;

    bool operator==(const SharedEntry&) const = default;
};

// A source word and a target word correspond when their entries are equal.
struct Correspondence {
    std::vector<SharedEntry> sharedEntries;
    std::vector<WordSpan> sourceWords;
    std::vector<WordSpan> targetWords;

    bool operator==(const Correspondence&) const = default;

    std::u16string ToXml() const;

    // Replaces all three lists by what `text` holds. A "W" element gives up
    // to four numbers; the rest stay 0. Writing and reading back gives the
    // same lists as long as no text of an entry holds "</D>", "</P>" or
    // "</E>".
    void FromXml(std::u16string_view text);
};

// The words chosen in a request for alternatives.
struct ChosenWords {
    std::u16string source;
    std::u16string target;
};

// A client's request for alternative translations of one word.
struct AlternativesInfo {
    std::u16string sourceText;
    std::u16string translation;
    Correspondence correspondence;
    int32_t index = 0;  // the shared entry whose words are asked about
    std::u16string intermediateTranslation;

    bool operator==(const AlternativesInfo&) const = default;

    // An "AlternativesInfo" element holding "t:sourceText" and "Translation"
    // (escaped), the correspondence, "index" in decimal and, when not empty,
    // "IntermediateTranslation" as it stands.
    std::u16string ToXml() const;

    // Fills every member from the client's document: "t:sourceText" and
    // "Translation" with their references decoded, "index" as a decimal
    // number, the correspondence, and "IntermediateTranslation" as it
    // stands.
    void FromXml(std::u16string_view document);

    // The stretches of sourceText and translation that the first source
    // word and the first target word of entry `index` cover; a span is cut
    // to its text, and one that starts outside it gives an empty word.
    ChosenWords GetChosenWords() const;
};

}  // namespace comserver
