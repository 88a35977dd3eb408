// The engine component's body: the translation server with one open
// session, the per-thread last result, the part-of-speech map, the confidence-model host and the
// in-process surface parser and sentence scanner.
//
// Construction, in order: the server (BodySetup::createServer; none is no
// error), the engine's start-up over the setup's folder and, when both
// succeeded, one session; the surface-parser body, published as the
// process-wide parser component; the sentence-scanner body (reads
// "tarn.cfg" at root 0); the model host's parameter, this body's
// ZUvavezeravo3 address. A missing parser or scanner throws
// CMTSubcomponentException 15601, and the session and server made so far are
// released first.
//
// Construction, destruction and every operation hold the engine lock
// (engine_lock.h) for their whole run, except Reserved55, Reserved56 and
// the confidence-model slots; every one that ends with a result code stores it as
// the calling thread's last result (GetLastResult3 and Release3 store
// nothing). Exceptions never leave an operation: they become 102.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "mt/engine/component/api_buffers.h"
#include "mt/engine/component/confidence/confidence_model_host.h"
#include "mt/engine/component/engine_lock.h"
#include "mt/engine/component/entries/dict_entry_group.h"
#include "mt/engine/component/last_result.h"
#include "mt/engine/component/line_breaks.h"
#include "mt/engine/component/scanner/tarn_component_rep.h"
#include "mt/engine/component/vantrel_rep.h"
#include "mt/engine/dictionary/entries/dict_entry_record.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/engine/server/parser/parser_component.h"
#include "platform/engine_api/result_codes.h"
#include "platform/engine_api/value_types.h"

class CLevel2Base;
class CVantrelServer;

namespace Vantrel {

struct BodySetup {
    // Makes the server; null for none. Empty: CreateVantrelServer.
    std::function<CVantrelServer*()> createServer;
    // Root 0 of the engine's start-up; empty: the folder of the library
    // holding the engine's code.
    std::u16string engineFolder;
};

// Whether `language` is one of the six interface languages: 9, 12, 7, 16,
// 22 and 10 (English, French, German, Italian, Portuguese, Spanish).
bool IsSupportedLanguage(int language);

class CVantrelComponentRep : public CVantrelRep {
  public:
    explicit CVantrelComponentRep(const BodySetup& setup = {});
    ~CVantrelComponentRep() override;
    CVantrelComponentRep(const CVantrelComponentRep&) = delete;
    CVantrelComponentRep& operator=(const CVantrelComponentRep&) = delete;

    int GetLanguageCount3() override;
    int GetLanguagePairCount3() override;
    int GetOptionCount3() override;
    int GetOptionValueCount3(int option) override;
    int GetVarOptionCount3() override;
    int GetPartOfSpeechCount3() override;
    int GetDictionaryCount3(int reserved) override;
    int GetActiveLanguagePair3(LanguagePair& pair) override;
    int GetLanguages3(std::vector<uint32_t>& ids) override;
    int GetLanguagePairs3(std::vector<LanguagePair>& pairs) override;
    int GetOptionIds3(std::vector<int>& ids) override;
    int GetOptionValues3(int option, std::vector<int>& values) override;
    int GetOptionNames3(std::vector<std::u16string>& names) override;
    int GetPartsOfSpeech3(std::vector<uint32_t>& codes) override;
    int GetDictionaryNames3(int reserved, std::vector<std::u16string>& names) override;
    std::u16string GetLanguageName3(int uiLanguage, int language) override;
    std::u16string GetOptionName3(int uiLanguage, int option) override;
    std::u16string GetOptionValueName3(int uiLanguage, int option, int value) override;
    std::u16string GetPartOfSpeechName3(int uiLanguage, uint32_t code) override;
    std::u16string GetDictionaryName3(int uiLanguage, int index) override;
    int SetActiveLanguagePair3(int source, int target) override;
    int LoadAllResources3(const std::u16string& folder) override;
    int LoadDomainDictionary3(const LanguagePair& pair, const std::u16string& folder,
                              uint32_t* domainId, const std::u16string& domain) override;
    int LoadLanguagePair3(const LanguagePair& pair, const std::u16string& folder) override;
    int Release3() override;
    int UnloadAllLanguagePairs3() override;
    int UnloadDomainDictionary3(const LanguagePair& pair, uint32_t domainId) override;
    int UnloadLanguagePair3(const LanguagePair& pair) override;
    int AttachUserDictionary3(const std::u16string& file, const std::u16string& name) override;
    int CreateTranslation3(const std::u16string& entry) override;
    int ImportTextDictionary3(const std::u16string& textFile, const std::u16string& folder,
                              const std::u16string& extra) override;
    int DeleteTranslation3(const std::u16string& entry) override;
    std::vector<std::u16string> GetAvailableMorphologies3(const std::u16string& entry) override;
    std::u16string Reserved333(int) override;
    int Reserved343() override;
    int Reserved353(int) override;
    std::vector<std::u16string> FindTranslations3(const std::u16string& entry) override;
    std::u16string GetEntryDetails3(const std::u16string& entry) override;
    std::u16string BrowseDictionary3(const std::u16string& entry) override;
    std::vector<std::u16string> InflectWord3(const std::u16string& entry) override;
    std::vector<std::u16string> GetEntryForms3(const std::u16string& entry) override;
    int ReplaceTranslations3(const std::u16string& key,
                             const std::vector<std::u16string>& entries) override;
    std::u16string GetCopyright3(int language) override;
    int GetDomainPriority3(std::vector<uint32_t>& ids) override;
    std::u16string GetEngineName3(int language) override;
    int GetLastResult3() override;
    int GetOptionValue3(int option) override;
    std::u16string GetOptionValueByName3(const std::u16string& name) override;
    int QueryStringValue3(const std::u16string& text) override;
    int IsOperationSupported3(int operation) override;
    int GetTextTokens3(const std::u16string& text, std::vector<std::u16string>& tokens) override;
    int SetDomainPriority3(const std::vector<uint32_t>& ids) override;
    int SetOptionValue3(int option, int value) override;
    int SetOptionValueByName3(const std::u16string& name, const std::u16string& value) override;
    int SegmentText3(const std::u16string& text, std::vector<TextRange>& ranges) override;
    int GetTokenRanges3(const std::u16string& text, std::vector<TextRange>& ranges) override;
    int TranslateWithAlignment3(const std::u16string& text, std::u16string& out,
                                std::vector<WordAlignment>& alignment) override;
    int Translate3(const std::u16string& text, std::u16string& out) override;
    int TranslateSegmentWithAlignment3(const std::u16string& segment, std::u16string& out,
                                       std::vector<WordAlignment>& alignment) override;
    int TranslateSegment3(const std::u16string& segment, std::u16string& out) override;
    int TranslateWord3(const std::u16string& entry, std::vector<std::u16string>& entries) override;
    std::u16string GetEngineVersion3() override;
    int Release() override;
    int GetLanguageCount(int* count) override;
    int GetLanguagePairCount(int* count) override;
    int GetPartOfSpeechCount(int* count) override;
    int GetDictionaryCount(int reserved, int* count) override;
    int GetOptionCount(int* count) override;
    int GetOptionValueCount(int option, int* count) override;
    int GetVarOptionCount(int* count) override;
    int GetLanguages(uint32_t* ids, uint32_t* count) override;
    int GetLanguagePairs(int* pairs, uint32_t* count) override;
    int GetPartsOfSpeech(uint32_t* codes, uint32_t* count) override;
    int GetDictionaryNames(int reserved, char16_t* out, uint32_t* length) override;
    int GetDictionaryIds(int reserved, uint32_t* ids, uint32_t* count) override;
    int GetOptionIds(int* ids, uint32_t* count) override;
    int GetOptionValues(int option, int* values, uint32_t* count) override;
    int GetOptionNames(char16_t* out, uint32_t* length) override;
    int GetLanguageName(int reserved, int language, char16_t* out, uint32_t* length) override;
    int GetPartOfSpeechName(int uiLanguage, uint32_t code, char16_t* out,
                            uint32_t* length) override;
    int GetDictionaryName(int uiLanguage, int index, char16_t* out, uint32_t* length) override;
    int GetOptionName(int uiLanguage, int option, char16_t* out, uint32_t* length) override;
    int GetOptionValueName(int uiLanguage, int option, int value, char16_t* out,
                           uint32_t* length) override;
    int GetActiveLanguagePair(int* source, int* target) override;
    int SetActiveLanguagePair(int source, int target) override;
    int LoadAllResources(const char16_t* folder) override;
    int LoadDomainDictionary(int source, int target, const char16_t* folder, uint32_t* domainId,
                             const char16_t* domain) override;
    int LoadLanguagePair(int source, int target, const char16_t* folder) override;
    int UnloadAllLanguagePairs() override;
    int UnloadDomainDictionary(int source, int target, uint32_t domainId) override;
    int UnloadLanguagePair(int source, int target) override;
    int AttachUserDictionary(const char16_t* file, const char16_t* name) override;
    int CreateTranslation(const char16_t* entry) override;
    int ImportTextDictionary(const char16_t* textFile, const char16_t* folder,
                             const char16_t* extra) override;
    int DeleteTranslation(const char16_t* entry) override;
    int GetAvailableMorphologies(const char16_t* entry, char16_t* out, uint32_t* length) override;
    int AccessSessionSetting(int* value) override;
    int Reserved35(int, int, int) override;
    int Reserved36(int, int) override;
    int FindTranslations(const char16_t* entry, char16_t* out, uint32_t* length) override;
    int GetEntryDetails(const char16_t* entry, char16_t* out, uint32_t* length) override;
    int BrowseDictionary(const char16_t* entry, char16_t* out, uint32_t* length) override;
    int InflectWord(const char16_t* entry, char16_t* out, uint32_t* length) override;
    int GetEntryForms(const char16_t* entry, char16_t* out, uint32_t* length) override;
    int ReplaceTranslations(const char16_t* key, const char16_t* entries) override;
    int GetTokenRanges(const char16_t* text, TextRange* ranges, uint32_t* count) override;
    int SegmentText(const char16_t* text, TextRange* ranges, uint32_t* count) override;
    int TranslateWithAlignment(const char16_t* text, char16_t* out, uint32_t* length,
                               int* sourceRanges, uint32_t* sourceCount, int* targetRanges,
                               uint32_t* targetCount, int* links, uint32_t* linkCount) override;
    int Translate(const char16_t* text, char16_t* out, uint32_t* length) override;
    int TranslateWord(const char16_t* entry, char16_t* out, uint32_t* length) override;
    int LookupWordTranslations(const char16_t* entry, char16_t* out, uint32_t* length) override;
    int GetOptionValue(int option, int* value) override;
    int GetOptionValueByName(const char16_t* name, char16_t* out, uint32_t* length) override;
    int SetOptionValue(int option, int value) override;
    int SetOptionValueByName(const char16_t* name, const char16_t* value) override;
    int GetDomainPriority(uint32_t* ids, uint32_t* count) override;
    int SetDomainPriority(const uint32_t* ids, int count) override;
    int Reserved55(int) override;
    int Reserved56() override;
    int CheckActivePairA(int, int) override;
    int CheckActivePairB(int) override;
    int Reserved59() override;
    int QueryStringValue(const char16_t* text, int* value) override;
    int GetEngineVersion(char16_t* out, uint32_t* length) override;
    int TranslateWithAlignmentEx(const char16_t* text, char16_t* out, uint32_t* length,
                                 int* sourceRanges, uint32_t* sourceCount, int* targetRanges,
                                 uint32_t* targetCount, int* links, uint32_t* linkCount) override;
    int GetLastResult() override;
    int TranslateSegmentWithAlignment(const char16_t* text, char16_t* out, uint32_t* length,
                                      int* sourceRanges, uint32_t* sourceCount, int* targetRanges,
                                      uint32_t* targetCount, int* links,
                                      uint32_t* linkCount) override;
    int TranslateSegment(const char16_t* text, char16_t* out, uint32_t* length) override;
    int GetCopyright(int language, char16_t* out, uint32_t* length) override;
    int GetEngineName(int language, char16_t* out, uint32_t* length) override;
    int IsOperationSupported(int operation) override;
    int GetTextTokens(const char16_t* text, char16_t* out, uint32_t* length) override;
    int BuildAlignmentRecords(const char16_t* text, char16_t* out, uint32_t* length) override;
    int LoadConfidenceModels(char16_t* names, uint32_t* length) override;
    int SelectConfidenceModel(const char16_t* name) override;
    int ConfidenceModelQueryA() override;
    int ConfidenceModelQueryB() override;
    int ConfidenceModelListA(char16_t* out, uint32_t* length) override;
    int ConfidenceModelListB(const char16_t* text, char16_t* out, uint32_t* length) override;
    int ConfidenceModelCallC(const char16_t* text, int value) override;
    int ConfidenceModelConvert(const char16_t* text, char16_t* out, uint32_t* length) override;
    int ConfidenceModelCallD(const char16_t* text1, const char16_t* text2) override;
    int ConfidenceModelCallE(int value1, int value2) override;
    int ConfidenceModelCallF(const char16_t* text1, const char16_t* text2, int value) override;

    int LoadCustomDictionary(const LanguagePair& languages, const std::u16string& folder) override;
    int UnloadCustomDictionary(const LanguagePair& languages) override;
    CVantrelRep* Clone() const override;

    // Stores `code` as the calling thread's last result.
    void SetLastResult(int code);
    // The API code of an engine part-of-speech number; 0 when it has none.
    uint32_t EngineToApiPartOfSpeech(int32_t engineNumber) const;
    // The engine number of an API part-of-speech code; 0 when it has none.
    int32_t ApiToEnginePartOfSpeech(uint32_t apiCode) const;

    // Entry services of the dictionary operations (entries/entry_services.cpp).
    // The caller holds the engine lock and has checked the active pair;
    // server calls go to the component's session.
    //
    // The entry a completed record describes: headword, part of speech
    // (the API code read and mapped), morphology (low byte), attributes,
    // translation, comment, phrase, inclusion mark (first character, 0 when
    // empty) and user. With `withGender` the gender 1-4 adds "+Masculine",
    // "+Feminine", "+Neuter" or "+BothGenders" to the attributes. "word",
    // "date" and "domain" are not stored. An entry without body (state
    // 3000) when the heap failed.
    MTBase::CDictEntry EntryFromRecord(const MTBase::CDictEntryRecord& record,
                                       bool withGender) const;
    // The session dictionary that entries for dictionary `domain` go to:
    // the first dictionary bearing the name of `domain`, which must be
    // enabled. False when it is not enabled or has no name to go by.
    bool FindTargetDictionary(int32_t domain, int32_t& target);
    // The server's translation slots of a word (none for an unknown word).
    MTBase::CArrayDyn<MTBase::CTranslationSlot> LookupWord(const MTBase::CWStrDyn& word);
    // Replaces `groups` by the entries of the slot's headwords, per
    // headword and enabled dictionary in order; for a slot without a
    // headword, one group of dictionary 0 holding one entry with an empty
    // headword and part of speech 1. Always true.
    bool CollectEntryGroups(const MTBase::CTranslationSlot& slot, CDictEntryGroupList& groups);
    // Appends the entry text of every entry of the groups, in order: the
    // entry's texts, "partofspeech" (API code), "morphology" and "domain"
    // (the group's dictionary) as FormatEntryNumber, "attribute" when there
    // are any; never "word", "inclusion", "date" or "gender".
    void EntryGroupsToTexts(const CDictEntryGroupList& groups,
                            std::vector<MTBase::CStrDyn>& texts) const;
    // The dictionary numbers of the session's order whose enabled flag is
    // set, in order.
    std::vector<int32_t> EnabledDictionaries();

    // The server (null when none could be made) and the session handle
    // (-1 when none is open).
    CVantrelServer* GetServer() const { return m_server; }
    int32_t GetSessionHandle() const { return m_session; }
    CConfidenceModelHost& GetConfidenceModelHost() { return m_models; }

  private:
    void FillPartOfSpeechMap();
    // Releases the session and deletes the server, when there is one.
    void EndServer();
    // Stores `code` and answers it.
    int Answer(int code);
    // Runs `run` under the engine lock; an exception stores 102 and
    // answers `fallback`. `run` stores its own result.
    template <typename T, typename Run>
    T Guarded(T fallback, Run run) {
        const MTBase::CTLockGuard guard(&EngineLock());
        try {
            return run();
        } catch (...) {
            SetLastResult(MTApi2::kResultException);
            return fallback;
        }
    }
    // The C form of a text-valued operation: the text from `text` (which
    // stores its result) written out when that result is 0.
    template <typename Text>
    int TextOut(char16_t* out, uint32_t* length, Text text,
                int nullCode = MTApi2::kResultNullArgument) {
        return Guarded(static_cast<int>(MTApi2::kResultException), [&] {
            if (out == nullptr || length == nullptr) {
                if (length != nullptr) *length = 0;
                return Answer(nullCode);
            }
            const std::u16string written = text();
            const int code = m_lastResults.Get();
            if (code != MTApi2::kResultOk) {
                if (*length > 0) out[0] = 0;
                return Answer(code);
            }
            return Answer(WriteTextOut(written, out, length));
        });
    }
    // The C form of a count: the count from `value` (which stores its
    // result) and that result, or 116 for NULL.
    template <typename Value>
    int CountOut(int* count, Value value) {
        return Guarded(static_cast<int>(MTApi2::kResultException), [&] {
            const int found = value();
            const int code = m_lastResults.Get();
            if (code != MTApi2::kResultOk) {
                if (count != nullptr) *count = found;
                return Answer(code);
            }
            return Answer(WriteCountOut(found, count));
        });
    }
    // The C form of a collection: `fill` (which stores its result) fills
    // the items; when it answers 0 `write` puts them in the caller's buffer.
    template <typename Items, typename Fill, typename Write>
    int CollectOut(Fill fill, Write write) {
        return Guarded(static_cast<int>(MTApi2::kResultException), [&] {
            Items items;
            const int code = fill(items);
            return Answer(code != MTApi2::kResultOk ? code : write(items));
        });
    }
    // The number of codes `fill` (which stores its result) lists.
    template <typename Fill>
    int CountOf(Fill fill) {
        return Guarded(0, [&] {
            std::vector<uint32_t> items;
            fill(items);
            return static_cast<int>(items.size());
        });
    }
    // One of the server's fixed texts (none without a server); result 0.
    template <typename Text>
    std::u16string ServerText(Text text) {
        return Guarded(std::u16string(), [&] {
            std::u16string out;
            if (m_server != nullptr) {
                const auto wide = text(Server());
                out.assign(wide.GetText(), static_cast<size_t>(wide.GetLength()));
            }
            SetLastResult(MTApi2::kResultOk);
            return out;
        });
    }
    // Session handling of the resource commands (rep_resources.cpp).
    bool SessionHasPair(const LanguagePair& pair);
    void CloseSession();
    void ReopenSession();
    // Makes the server's first pair active; 116 when it lists none.
    int ActivateFirstPair();
    // The server for the body's own calls (its operations through the
    // engine's interface).
    CLevel2Base& Server() const;
    // Option access (rep_options.cpp). An option is reached by name alone
    // when its name in the session's interface language begins with "Var".
    bool IsVarOption(int option);
    // Counts the options that are (or are not) reached by name alone.
    int CountOptions(bool byName);
    // 121 without a pair, 102 when the server reports an error counting the
    // options; otherwise sets the session's interface language to English,
    // visits every option index in order and answers 0.
    int VisitOptionsInEnglish(const std::function<void(int)>& visit);
    // Whether the session's option set has that option and value.
    bool IsOptionValue(int option, int value);
    // The first option reached by name alone whose name is exactly `name`;
    // -1 when there is none.
    int FindVarOption(const std::u16string& name);
    bool HasActivePair() const;
    // The C form of a string-side text operation: 116 for NULL text or out,
    // 108 for an empty text, else `run`'s code or the text written out.
    int TextToText(const char16_t* text, char16_t* out, uint32_t* length,
                   int (CVantrelComponentRep::*run)(const std::u16string&, std::u16string&));
    // Text translation (rep_text.cpp). 121 without an active pair, 108 for
    // an empty text, 102 when the text cannot be cut into sentences or when
    // `sentence` answers non-zero for one (it ran on those before); else
    // `sentence` runs on each sentence in order, given its start in the text
    // and its text, and the answer is 0. Stores no result.
    using SentenceRun = std::function<int(int32_t start, const std::u16string& sentence)>;
    int TranslateSentences(const std::u16string& text, const SentenceRun& sentence);
    // One sentence through the server without the blanks around it, which
    // come back around its translation; a sentence of blanks only or longer
    // than the server takes, and the engine's give-up marker, come back
    // unchanged. *leading: the count of leading blanks put back when the
    // server translated the sentence, else -1. The line ends inside the
    // sentence come back into its translation (line_breaks.h); *breaks, when
    // given, says where, counted from the translation's start without the
    // leading blanks. 121 without an active pair, 102 for a server error
    // (out unchanged). Stores no result.
    int TranslateTrimmed(const std::u16string& segment, std::u16string& out, int32_t* leading,
                         std::vector<KeptLineBreak>* breaks = nullptr);
    // The C forms of translation with alignment (rep_alignment.cpp): the
    // caller's text buffer and the three int arrays with their counts.
    struct AlignmentBuffers;
    using AlignmentRun = int (CVantrelComponentRep::*)(const std::u16string&, std::u16string&,
                                                       std::vector<WordAlignment>&);
    int AlignmentToBuffers(const char16_t* text, const AlignmentBuffers& buffers, AlignmentRun run,
                           bool withText);
    // The C form of a text's ranges: 116 for NULL text, array or count, 108
    // for an empty text, else `run`'s code or the ranges `write` puts out.
    int TextToRanges(const char16_t* text, TextRange* ranges, uint32_t* count,
                     int (CVantrelComponentRep::*run)(const std::u16string&,
                                                      std::vector<TextRange>&),
                     int (*write)(const std::vector<TextRange>&, TextRange*, uint32_t*));
    // The C form of a text's list: 116 for NULL text or out; `run`'s code
    // with out[0] = 0 and *length = 0, or the items written as a list.
    int TextToList(const char16_t* text, char16_t* out, uint32_t* length,
                   int (CVantrelComponentRep::*run)(const std::u16string&,
                                                    std::vector<std::u16string>&));

    // The dictionary operations (rep_entries.cpp, rep_queries.cpp,
    // rep_inflection.cpp). The caller holds the engine lock.
    //
    // An entry text read into a record (each unit its Windows-1252 byte).
    static MTBase::CDictEntryRecord ReadEntryRecord(const std::u16string& entry);
    // An entry text made for a client.
    static std::u16string EntryRecordText(const MTBase::CDictEntryRecord& record);
    // Readies one entry text for editing: "inclusion" defaults to "*",
    // "domain" to "1", an empty "headword" to `keyHeadword`; the entry it
    // describes (the gender joining the attributes with `withGender`) and
    // the dictionary it goes to. 118 when the text lacks "headword",
    // "translation", "partofspeech" or "morphology", names no enabled
    // dictionary or no entry could be made; else 0.
    int PrepareEntry(const std::u16string& text, const MTBase::CStrDyn& keyHeadword,
                     bool withGender, MTBase::CDictEntry& entry, int32_t& dictionary);
    // The start of creation and deletion: 121 without a pair, else
    // PrepareEntry's answer and, on 0, the groups of the entry's headword.
    int PrepareEdit(const std::u16string& text, bool withGender, MTBase::CDictEntry& entry,
                    int32_t& dictionary, CDictEntryGroupList& groups);
    // GetEntryDetails3 and BrowseDictionary3: the headword the server's
    // `neighbour` finds for the entry's "word", as an entry text.
    std::u16string NeighbourHeadword(
        const std::u16string& entry,
        MTBase::CWStrDyn (CLevel2Base::*neighbour)(int32_t, const MTBase::CWStrDyn&));
    // The C form of an entry edit: 116 for NULL, else what `edit` answers.
    template <typename Edit>
    int EditIn(const char16_t* entry, Edit edit) {
        return Guarded(static_cast<int>(MTApi2::kResultException), [&] {
            if (entry == nullptr) return Answer(MTApi2::kResultNullArgument);
            return Answer(edit(std::u16string(entry)));
        });
    }
    // The C form of an entry query: 116 for NULL; the items `query` (which
    // stores its result) answers for the entry written as a list when its
    // result is 0; else the first unit cleared, *length 0 and its result.
    template <typename Query>
    int EntryListOut(const char16_t* entry, char16_t* out, uint32_t* length, Query query) {
        return Guarded(static_cast<int>(MTApi2::kResultException), [&] {
            if (entry == nullptr || out == nullptr || length == nullptr) {
                if (length != nullptr) *length = 0;
                return Answer(MTApi2::kResultNullArgument);
            }
            const std::vector<std::u16string> items = query(std::u16string(entry));
            const int code = m_lastResults.Get();
            if (code != MTApi2::kResultOk) {
                if (*length > 0) out[0] = 0;
                *length = 0;
                return Answer(code);
            }
            return Answer(WriteListOut(items, out, length));
        });
    }

    const BodySetup m_setup;
    CConfidenceModelHost m_models;
    CLastResultTable m_lastResults;
    CVantrelServer* m_server = nullptr;
    LanguagePair m_activePair;
    int32_t m_session = -1;
    std::vector<std::pair<int32_t, uint32_t>> m_partOfSpeechMap;
    CParserComponentHandle m_parser;
    MTTarn::CTarnComponentHandle m_scanner;
};

}  // namespace Vantrel
