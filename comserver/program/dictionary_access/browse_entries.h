// What a browse reads from the engine's entry texts and sends to the
// client's sink.
//
// A browse entry is one "F" element whose content is an inner document
// escaped as a whole (characters above 127 stay as they are). The inner
// document is a run of elements with their values as they stand:
//   dictionary entry: Source, Translation, POS, Inflection_Pattern, Gender,
//     Headword, TranslationHeadword, SemanticFeatures, Dictionary,
//     Source_Inflections, each present even when empty;
//   patch phrase: Source, Translation, POS "Special" written twice,
//     Dictionary;
//   undefined-words answer: Source alone.
#pragma once

#include <string>
#include <string_view>

namespace comserver {

// The fields of one entry text (EngineSession::ParseBrowseEntry).
struct ParsedBrowseEntry {
    std::u16string source;       // "phrase=", else "headword="
    std::u16string translation;  // "translation="
    std::u16string posCode;
    std::u16string posName;
    std::u16string patternCode;  // not read for the undefined-words search
    std::u16string pattern;      // the code's display text
    std::u16string gender;       // empty for an English source
    std::u16string semanticFeatures;
    std::u16string dictionary;  // the domain's display name, when asked for
};

// The state of one search text's walk that outlives a batch of entries.
struct BrowseWalk {
    std::u16string searched;
    // The undefined-words answer for `searched` has been sent.
    bool answered = false;
};

// The browse entry of a dictionary entry; the head words are those that
// StripHeadMarker took from the source and the translation.
std::u16string DictionaryBrowseEntry(const ParsedBrowseEntry& entry, std::u16string_view source,
                                     std::u16string_view sourceHead,
                                     std::u16string_view translation,
                                     std::u16string_view translationHead,
                                     std::u16string_view sourceInflections);
// The browse entry of a patch phrase of the dictionary `dictionary`.
std::u16string PatchPhraseBrowseEntry(std::u16string_view phrase, std::u16string_view translation,
                                      std::u16string_view dictionary);
// The undefined-words answer for a searched word.
std::u16string UndefinedWordBrowseEntry(std::u16string_view word);

}  // namespace comserver
