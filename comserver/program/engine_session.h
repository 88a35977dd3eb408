// One request's view of the engine, made by EngineLock under the engine
// lock: it sets the engine up for the request's options when they differ
// from the set-up loaded, and translates pieces of text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/common/records/correspondence.h"
#include "comserver/common/text/text_utilities.h"
#include "comserver/program/patch_phrases.h"

namespace comserver {

class EngineHolder;
class PatternCatalogueSet;
class BrowseSinkRef;
struct BrowseQuery;
struct BrowseWalk;
struct ParsedBrowseEntry;

// The output buffer of an engine call that returns text: `capacity`
// characters, all 0.
class WideBuffer {
  public:
    explicit WideBuffer(uint32_t capacity);
    char16_t* Data() { return m_units.get(); }
    uint32_t Capacity() const { return m_capacity; }
    // A new array of `capacity` characters, all 0.
    void Resize(uint32_t capacity);
    // The text up to its first NUL, at most Capacity() characters.
    std::u16string Text() const;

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
    // "ReloadPatchPhrases" rebuilds the pair's patch-phrase table and
    // answers the number of phrases. With the machine setting
    // "RecordBadSentences", the piece is kept in the input log while it is
    // translated. With the word-correspondence flag, the reply is
    // TranslateAligned's.
    std::u16string TranslateText(const std::u16string& piece);

    // The reply of one piece with its word correspondence: the
    // "Translation" element followed by the "Correspondance" record (none
    // when the engine links no words). With the option "BilingualText", a
    // piece identified as already in the target language comes back as it
    // is, each sentence corresponding to itself.
    std::u16string TranslateAligned(const std::u16string& piece);

    // The pair's patch-phrase table, rebuilt when missing or when a list of
    // the holder changed; lists not read yet are read.
    const PatchPhraseTable& GetPatchPhrases();
    // ProtectPatchPhrases and RestorePatchPhrases (patch_phrases.h) with the
    // pair's table.
    bool ProtectPatchPhrases(std::u16string& text);
    void RestorePatchPhrases(std::u16string& text);
    // Source code + target code of the options ("enfr").
    std::u16string PairKey() const;

    // The alternates reply for the chosen word of `current`: one "A"
    // element per alternate, the word as the translation has it first, then
    // each distinct "translation=" the engine offers for the source word.
    // Empty when the chosen words' spans lie outside their texts. Throws
    // MTErrorException "TranslateWord" when the engine fails, and
    // StringException when the source word holds TAB, CR, LF or NUL.
    std::u16string GetAlternateWords(const AlternativesInfo& current);

    // Appends to *entries the engine's entries for `headword` whose
    // "headword=" is not empty and whose dictionary is in `domainFilter`
    // (any when empty). `buffer` grows to the size the engine asks for. An
    // engine failure appends nothing; a headword holding TAB, CR, LF or NUL
    // throws StringException before the engine is called.
    void FindEntriesForHeadword(std::u16string_view headword, std::vector<std::u16string>* entries,
                                const std::vector<int32_t>& domainFilter, WideBuffer& buffer);
    // HexCodeToInt of the entry's "domain="; 0 without one.
    static int32_t GetEntryDomainId(std::u16string_view entry);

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
    // The engine's translation of `text`; a reply that does not fit is
    // asked again once with the room the engine reports. Throws
    // MTErrorException "Translate".
    std::u16string CallTranslate(const std::u16string& text);
    // The reply of `work`, or the error reply for what it throws.
    std::u16string Guarded(const std::u16string& piece,
                           const std::function<std::u16string()>& work);
    // The identifier's answer when the piece is already in the target
    // language; empty otherwise.
    std::u16string BilingualReply(const std::u16string& piece);

    EngineHolder& m_holder;
    TranslationOptions m_options;
    bool m_correspondence;
    MessageLanguage m_messageLanguage;
    std::unique_ptr<PatternCatalogueSet> m_patterns;
};

// 16 characters per character of the text; 2 for an empty text.
uint32_t GetTranslationBufferSize(size_t length);

// The piece as the engine may see it: cut to EngineSession::kMaxPieceLength
// characters (one fewer when the cut would split a surrogate pair), control
// characters other than TAB, LF, CR and form feed and the ideographic space
// made spaces, typographic quotes made plain, form feed and euro sign
// replaced through `placeholders`. True in *replaced when a placeholder
// was used.
std::u16string NormalizeSourceText(const std::u16string& piece, CharPlaceholders* placeholders,
                                   bool* replaced);

// One word span of an alignment array: the pair (start, length) at `index`
// when it lies wholly inside the array and within `textLength`; false for
// index -1 and anything else.
bool ReadAlignmentSpan(int32_t index, const std::vector<int32_t>& spans, size_t textLength,
                       WordSpan* span);

// The correspondence of an aligned translation as XML: one shared entry
// per distinct source span that a link names; target spans linked to the
// same source span merged into one. Empty when no link holds.
std::u16string BuildCorrespondence(const std::vector<int32_t>& sourceSpans,
                                   const std::vector<int32_t>& targetSpans,
                                   const std::vector<int32_t>& links, size_t sourceLength,
                                   size_t translationLength);

}  // namespace comserver
