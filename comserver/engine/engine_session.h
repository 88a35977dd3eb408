// One request's view of the engine, made by EngineLock under the engine
// lock: it sets the engine up for the request's options when they differ
// from the set-up loaded, and translates pieces of text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/options/translation_options.h"

namespace comserver {

class EngineHolder;
class PatternCatalogueSet;
class BrowseSinkRef;
struct BrowseQuery;
struct BrowseWalk;
struct ParsedBrowseEntry;

// The output buffer of an engine call that returns text: `capacity`
// characters, the first two set to 0 when there are more than 2.
class WideBuffer {
  public:
    explicit WideBuffer(uint32_t capacity);
    char16_t* Data() { return m_units.get(); }
    uint32_t Capacity() const { return m_capacity; }

  private:
    std::unique_ptr<char16_t[]> m_units;
    uint32_t m_capacity;
};

class EngineSession {
  public:
    // Copies the options; when the engine has no module or translator, or
    // the options differ from the loaded ones, runs the holder's LoadSetup
    // and ApplyOptionValues. Throws what they throw (a failed set-up leaves
    // the holder's reload flag set).
    EngineSession(EngineHolder& holder, const TranslationOptions& options);
    ~EngineSession();

    // Sets "Gender" and "Formality" (source "en") or "Audience" (any other
    // source) in the engine. Throws MTErrorException "SetOptionValue" when
    // the engine refuses gender or formality.
    void ApplyOptionValues();

    // Translates one piece: the reply is a "Translation" element, or an
    // "Errors" element followed by a "Translation" element holding the
    // piece as received when the engine fails or gives up. A piece longer
    // than kMaxPieceLength is translated as its first kMaxPieceLength
    // characters.
    std::u16string TranslateText(const std::u16string& piece);

    // Inflections and private commands (dictionary_access/inflections.cpp).

    // The word's forms, each once, in the order the engine gives them; empty
    // without a part-of-speech or pattern code, and on any engine failure.
    std::vector<std::u16string> InflectWord(std::u16string_view word, std::u16string_view posCode,
                                            std::u16string_view patternCode);
    // The display texts of the patterns the engine offers, as it lists
    // them; empty without a word or part of speech. Throws MTErrorException
    // "GetAvailableMorphologies" when the engine fails.
    std::vector<std::u16string> GetAvailableMorphologies(std::u16string_view word,
                                                         std::u16string_view posName,
                                                         std::u16string_view genderName);
    // The non-empty forms separated by ", ".
    static std::u16string JoinForms(const std::vector<std::u16string>& forms);
    // The source itself when `headWord` is not empty; else its forms under
    // the part of speech and pattern (names), joined.
    std::u16string SourceInflectionsText(std::u16string_view source, std::u16string_view posName,
                                         std::u16string_view pattern, std::u16string_view headWord);
    // Carries out the "Command" of `command`: "GetInflectionPatterns" (one
    // "Inflection_Pattern" element per pattern) or "Inflect" (the forms as
    // plain text); any other command gives the empty text.
    std::u16string PrivateCommand(std::u16string_view command);
    // The pattern catalogues of the options' source language (built on first
    // use).
    std::u16string InflectionPatternCodeToName(std::u16string_view pos, std::u16string_view code);
    std::u16string InflectionPatternNameToCode(std::u16string_view pos, std::u16string_view text);

    // Browsing (dictionary_access/browse.cpp).

    // Sends the entries that `searchOptions` asks for to `sink`; the
    // engine's dictionary order is restored afterwards, also on failure.
    // Throws MTErrorException (no known dictionary, SetDomainPriority) and
    // HResultException (the sink failed).
    void Browse(std::u16string_view searchOptions, BrowseSinkRef& sink);
    // One search text's headword walk.
    void BrowseText(const BrowseQuery& query, const std::vector<int32_t>& ids,
                    std::u16string_view searchText, BrowseSinkRef& sink);
    // Turns the collected entry texts into browse entries for the sink.
    void SendBrowseEntries(const std::vector<std::u16string>& entries, const BrowseQuery& query,
                           BrowseWalk& walk, BrowseSinkRef& sink);
    // The fields of one entry text; `wantDictionary` looks its dictionary's
    // name up from its domain.
    void ParseBrowseEntry(std::u16string_view entry, bool undefinedWords, bool wantDictionary,
                          ParsedBrowseEntry* parsed);

    // Entry editing (dictionary_access/entry_update.cpp).

    // Removes the entry `oldEntry` describes and adds the one `newEntry`
    // describes; the empty text on success, else the failure's message
    // ("Error" for failures outside the exception family).
    std::u16string UpdateEntry(std::u16string_view oldEntry, std::u16string_view newEntry);
    // The work of UpdateEntry; throws its failures. Entry counts change only
    // with `adjustCounts` and when the source or dictionary changes.
    void ApplyEntryUpdate(std::u16string_view oldEntry, std::u16string_view newEntry,
                          bool adjustCounts);
    // Deletes every entry of `dictionary` filed under `key` whose phrase
    // matches and whose translation equals `translation`, "*" marks aside;
    // the number of entries whose phrase matched but translation did not.
    // Throws E_INVALIDARG (an unknown dictionary, nothing deleted) and
    // MTErrorException "DeleteTranslation".
    int DeleteTranslation(std::u16string_view dictionary, std::u16string_view key,
                          std::u16string_view phrase, std::u16string_view translation);
    // Adds one entry to `dictionary`. Throws E_INVALIDARG (an unknown
    // dictionary), StringException (a value that would split the entry's
    // text) and MTErrorException "CreateTranslation".
    void CreateTranslation(std::u16string_view dictionary, std::u16string_view source,
                           std::u16string_view translation, std::u16string_view pos,
                           std::u16string_view pattern, std::u16string_view gender,
                           std::u16string_view headword, std::u16string_view translationHeadword,
                           std::u16string_view semanticFeatures);

    const TranslationOptions& Options() const { return m_options; }
    bool CorrespondenceFlag() const { return m_correspondence; }
    MessageLanguage Language() const { return m_messageLanguage; }
    EngineHolder& Holder() const { return m_holder; }

    static constexpr size_t kMaxPieceLength = 1250;

  private:
    EngineHolder& m_holder;
    TranslationOptions m_options;
    bool m_correspondence;
    MessageLanguage m_messageLanguage;
    std::unique_ptr<PatternCatalogueSet> m_patterns;
};

// 16 characters per character of the text; 2 for an empty text.
uint32_t GetTranslationBufferSize(size_t length);

}  // namespace comserver
