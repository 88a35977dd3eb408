// Inflection-pattern catalogues: per part of speech and source language, the
// display text of each pattern code, a model word that inflects by the
// pattern ("Sheep") or an annotation ("(Plural Only)").
//
// Six parts of speech have a catalogue: "Noun", "Verb", "Adjective",
// "Adverb", "Article" and "Special". Their sections are the program
// resources of type "PTRN" named "KPATTERNS_NOUN" ... "KPATTERNS_SPECIAL",
// built from comserver/resources/catalogues/*.txt (format in
// pattern_source.h) and read once per process, on first use; they stay
// read-only until the process ends, so the texts a catalogue holds live that
// long. The code 0 is the standard pattern of every part of speech; its text
// is kPattern_Standard and no catalogue stores it.
//
// Comparisons are exact: case, accents and trailing blanks count, and the
// source language must equal a section's code ("EN", "en-US" select none).
// No lookup fails: a part of speech, code or text without an entry comes
// back unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace comserver {

// One catalogue: pattern codes with their display texts, in code order.
class PatternCatalogue {
  public:
    struct Entry {
        uint32_t code;
        std::u16string_view text;
    };

    // Adds the entry unless the code is present already (the first text for
    // a code stays). `text` must outlive the catalogue.
    void Insert(uint32_t code, std::u16string_view text);

    // The display text of a code text, or null when the catalogue lacks it
    // or it is not a code text ("0x0000001A").
    const std::u16string_view* Find(std::u16string_view code) const;

    bool Empty() const { return m_entries.empty(); }
    std::span<const Entry> Entries() const { return m_entries; }

  private:
    std::vector<Entry> m_entries;  // ascending by code
};

// The code text of the first entry, in code order, whose display text is
// `text`; `text` itself when there is none.
std::u16string FindPatternCodeByText(const PatternCatalogue& catalogue, std::u16string_view text);

// Fills an empty `catalogue` with the section of `language` in the catalogue
// of the part-of-speech name `pos`; leaves it as it is when it holds entries,
// when `pos` has no catalogue or when there is no such section (so that the
// next call tries again, with the same result).
void BuildPatternCatalogue(std::u16string_view pos, std::u16string_view language,
                           PatternCatalogue& catalogue);

// The six catalogues of one request's source language, each built by the
// first lookup that needs it. Not thread-safe: one session uses it.
class PatternCatalogueSet {
  public:
    // The catalogues' order: noun, verb, adjective, adverb, article, special.
    static constexpr std::size_t kCount = 6;

    explicit PatternCatalogueSet(std::u16string sourceLanguage);

    // "Standard" for "0x00000000" and any part of speech; else the display
    // text of the code in the part of speech's catalogue, or the code.
    std::u16string InflectionPatternCodeToName(std::u16string_view pos, std::u16string_view code);
    // "0x00000000" for "Standard" and any part of speech; else the lowest
    // code with the text in the part of speech's catalogue, or the text.
    std::u16string InflectionPatternNameToCode(std::u16string_view pos, std::u16string_view text);

    // Build one catalogue unless it holds entries already.
    void BuildNounCatalogue() { Build(0); }
    void BuildVerbCatalogue() { Build(1); }
    void BuildAdjectiveCatalogue() { Build(2); }
    void BuildAdverbCatalogue() { Build(3); }
    void BuildArticleCatalogue() { Build(4); }
    void BuildSpecialCatalogue() { Build(5); }

    const std::u16string& SourceLanguage() const { return m_sourceLanguage; }
    const PatternCatalogue& Catalogue(std::size_t index) const { return m_catalogues[index]; }

  private:
    // Builds the catalogue at `index` of the order above.
    void Build(std::size_t index);
    // The catalogue of `pos` after building it, or null when `pos` has none.
    PatternCatalogue* Select(std::u16string_view pos);

    std::u16string m_sourceLanguage;
    std::array<PatternCatalogue, kCount> m_catalogues;
};

}  // namespace comserver
