// The engine component's two interfaces.
//
// ZArazizuzido2 (C form) takes NUL-terminated UTF-16 texts and caller
// buffers and answers an int result code (result_codes.h); ZUvavezeravo3
// takes and returns strings and vectors. One component object implements
// both; every operation leaves its result code as the calling thread's last
// result, read with GetLastResult on the same thread. Slots are declared in
// their fixed order: a caller built against this header and an engine built
// against it share the table layout, so neither may reorder or insert.
//
// Buffer conventions of the C form:
// - text out (char16_t* out, uint32_t* length): *length is the capacity in
//   UTF-16 units, the NUL included; on success the text and a NUL are
//   written and *length is the text length + 1; when it does not fit,
//   out[0] = 0 (capacity >= 1), *length the capacity needed, result 109;
// - array out (element pointer, uint32_t* count): *count the capacity in
//   elements on entry, the number written on return; too small: *count the
//   number needed, items[0] = 0 (capacity >= 1), 109. Range arrays count
//   ints, two per range;
// - list out (char16_t* out, uint32_t* length): each item followed by two
//   NULs; the capacity needed is the sum of (item length + 2); an empty list
//   needs 0 and writes nothing; too small: out[0] = 0 (capacity >= 1),
//   *length the sum, 109;
// - list in: texts one after another, each NUL-terminated, ended by an
//   empty text;
// - count out (int* value): the value, and the operation's own result.
// A NULL pointer argument answers 116 (18 in GetLanguages and the option
// lists) and a negative count 116.
//
// Neither interface is deleted through its own pointer: a component ends by
// DeleteTranslator or Release (exports.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine_api/value_types.h"

namespace MTApi2 {

// Base of the C-form chain, holding slots 0 to 28. MTdictionary2 and ZArazizuzido2 continue the
// same table, so a method inserted here shifts every later slot of all three.
class MTapi {
  public:
    // 0
    virtual int Release() = 0;
    // The return value is the result code, and the number itself goes through the pointer.
    virtual int GetLanguageCount(int* count) = 0;
    virtual int GetLanguagePairCount(int* count) = 0;
    virtual int GetPartOfSpeechCount(int* count) = 0;
    virtual int GetDictionaryCount(int reserved, int* count) = 0;
    // 5
    virtual int GetOptionCount(int* count) = 0;
    virtual int GetOptionValueCount(int option, int* count) = 0;
    virtual int GetVarOptionCount(int* count) = 0;
    // A NULL ids answers 18 even when the caller only wants the size, so a size query needs a real
    // pointer. With 12 languages and *count at 10, ids[0] becomes 0, *count becomes 12 and the
    // answer is 109.
    virtual int GetLanguages(uint32_t* ids, uint32_t* count) = 0;
    virtual int GetLanguagePairs(int* pairs, uint32_t* count) = 0;
    // 10
    virtual int GetPartsOfSpeech(uint32_t* codes, uint32_t* count) = 0;
    // A list of "ab" and "c" needs (2 + 2) + (1 + 2) = 7 units. An empty list leaves the buffer
    // untouched, so its old content must not be read as a result.
    virtual int GetDictionaryNames(int reserved, char16_t* out, uint32_t* length) = 0;
    virtual int GetDictionaryIds(int reserved, uint32_t* ids, uint32_t* count) = 0;
    virtual int GetOptionIds(int* ids, uint32_t* count) = 0;
    virtual int GetOptionValues(int option, int* values, uint32_t* count) = 0;
    // 15
    virtual int GetOptionNames(char16_t* out, uint32_t* length) = 0;
    // A name of 6 units needs a capacity of 7, and *length is 7 after success. With a capacity of
    // 4, *length is also 7, so only the result code tells the two cases apart.
    virtual int GetLanguageName(int reserved, int language, char16_t* out, uint32_t* length) = 0;
    virtual int GetPartOfSpeechName(int uiLanguage, uint32_t code, char16_t* out,
                                    uint32_t* length) = 0;
    virtual int GetDictionaryName(int uiLanguage, int index, char16_t* out, uint32_t* length) = 0;
    virtual int GetOptionName(int uiLanguage, int option, char16_t* out, uint32_t* length) = 0;
    // 20
    virtual int GetOptionValueName(int uiLanguage, int option, int value, char16_t* out,
                                   uint32_t* length) = 0;
    virtual int GetActiveLanguagePair(int* source, int* target) = 0;
    virtual int SetActiveLanguagePair(int source, int target) = 0;
    virtual int LoadAllResources(const char16_t* folder) = 0;
    // The id is passed by address and stands before the domain text; UnloadDomainDictionary takes
    // an id by value.
    virtual int LoadDomainDictionary(int source, int target, const char16_t* folder,
                                     uint32_t* domainId, const char16_t* domain) = 0;
    // 25
    virtual int LoadLanguagePair(int source, int target, const char16_t* folder) = 0;
    virtual int UnloadAllLanguagePairs() = 0;
    virtual int UnloadDomainDictionary(int source, int target, uint32_t domainId) = 0;
    virtual int UnloadLanguagePair(int source, int target) = 0;

  protected:
    // Being protected, it makes a delete through this type a compile error; being non-virtual, it
    // takes no slot, which keeps Release at 0.
    ~MTapi() = default;
};

// Continues the table with slots 29 to 42.
class MTdictionary2 : public MTapi {
  public:
    // A refusal by the server answers 104, while a server answer of 37 has its own code, 107.
    virtual int AttachUserDictionary(const char16_t* file, const char16_t* name) = 0;
    // 30
    virtual int CreateTranslation(const char16_t* entry) = 0;
    // Besides the general codes this can answer 300 to 312, the results of the import job, and 4
    // for a facade without a body.
    virtual int ImportTextDictionary(const char16_t* textFile, const char16_t* folder,
                                     const char16_t* extra) = 0;
    // 106 covers both an entry that was not stored and one that was not deleted, so the code alone
    // does not tell which happened.
    virtual int DeleteTranslation(const char16_t* entry) = 0;
    virtual int GetAvailableMorphologies(const char16_t* entry, char16_t* out,
                                         uint32_t* length) = 0;
    virtual int AccessSessionSetting(int* value) = 0;
    // 35
    virtual int Reserved35(int, int, int) = 0;
    // Reserved slots hold their place: without this one, FindTranslations would move from 37 to 36
    // and callers built earlier would reach the wrong method.
    virtual int Reserved36(int, int) = 0;
    // The parameters look the same as those of GetEntryDetails, but the string side returns a
    // vector here and a single string there. The two layouts size differently: a list needs length
    // + 2 for each item, a text length + 1.
    virtual int FindTranslations(const char16_t* entry, char16_t* out, uint32_t* length) = 0;
    virtual int GetEntryDetails(const char16_t* entry, char16_t* out, uint32_t* length) = 0;
    virtual int BrowseDictionary(const char16_t* entry, char16_t* out, uint32_t* length) = 0;
    // 40
    virtual int InflectWord(const char16_t* entry, char16_t* out, uint32_t* length) = 0;
    virtual int GetEntryForms(const char16_t* entry, char16_t* out, uint32_t* length) = 0;
    // The entries "a" and "b" are passed as the units a, 0, b, 0, 0. An empty text ends the list,
    // so an empty entry cannot be passed in the middle. A list that was not stored answers 122.
    virtual int ReplaceTranslations(const char16_t* key, const char16_t* entries) = 0;

  protected:
    ~MTdictionary2() = default;
};

// Completes the C form with slots 43 to 81. CreateMTobject returns a component through this side.
class ZArazizuzido2 : public MTdictionary2 {
  public:
    // Although the array is typed as TextRange, *count is in ints: room for three ranges is passed
    // as 6, and three ranges written come back as 6. Passing the number of ranges would claim only
    // half the room.
    virtual int GetTokenRanges(const char16_t* text, TextRange* ranges, uint32_t* count) = 0;
    virtual int SegmentText(const char16_t* text, TextRange* ranges, uint32_t* count) = 0;
    // 45
    virtual int TranslateWithAlignment(const char16_t* text, char16_t* out, uint32_t* length,
                                       int* sourceRanges, uint32_t* sourceCount, int* targetRanges,
                                       uint32_t* targetCount, int* links, uint32_t* linkCount) = 0;
    virtual int Translate(const char16_t* text, char16_t* out, uint32_t* length) = 0;
    virtual int TranslateWord(const char16_t* entry, char16_t* out, uint32_t* length) = 0;
    virtual int LookupWordTranslations(const char16_t* entry, char16_t* out, uint32_t* length) = 0;
    // The value needs its own pointer because the return is taken by the result code;
    // GetOptionValue3 has no such parameter.
    virtual int GetOptionValue(int option, int* value) = 0;
    // 50
    virtual int GetOptionValueByName(const char16_t* name, char16_t* out, uint32_t* length) = 0;
    virtual int SetOptionValue(int option, int value) = 0;
    virtual int SetOptionValueByName(const char16_t* name, const char16_t* value) = 0;
    virtual int GetDomainPriority(uint32_t* ids, uint32_t* count) = 0;
    // The count is signed here, unlike in GetDomainPriority, and a negative one answers 116.
    virtual int SetDomainPriority(const uint32_t* ids, int count) = 0;
    // 55
    virtual int Reserved55(int) = 0;
    // Reserved55 and this slot have a reserved answer of their own, 1, apart from the 127 of slots
    // that are not implemented.
    virtual int Reserved56() = 0;
    virtual int CheckActivePairA(int, int) = 0;
    virtual int CheckActivePairB(int) = 0;
    virtual int Reserved59() = 0;
    // 60
    virtual int QueryStringValue(const char16_t* text, int* value) = 0;
    virtual int GetEngineVersion(char16_t* out, uint32_t* length) = 0;
    // The text and the three int arrays each have their own capacity. All four counts are
    // overwritten by a call, so they must be set again before the next one; reusing them would
    // pass the last sizes as capacities.
    virtual int TranslateWithAlignmentEx(const char16_t* text, char16_t* out, uint32_t* length,
                                         int* sourceRanges, uint32_t* sourceCount,
                                         int* targetRanges, uint32_t* targetCount, int* links,
                                         uint32_t* linkCount) = 0;
    // Each operation replaces the calling thread's code, so read it before making another call on
    // that thread.
    virtual int GetLastResult() = 0;
    virtual int TranslateSegmentWithAlignment(const char16_t* text, char16_t* out, uint32_t* length,
                                              int* sourceRanges, uint32_t* sourceCount,
                                              int* targetRanges, uint32_t* targetCount, int* links,
                                              uint32_t* linkCount) = 0;
    // 65
    virtual int TranslateSegment(const char16_t* text, char16_t* out, uint32_t* length) = 0;
    virtual int GetCopyright(int language, char16_t* out, uint32_t* length) = 0;
    virtual int GetEngineName(int language, char16_t* out, uint32_t* length) = 0;
    // This is a result code and not a truth value: 0 means success and 101 not supported, so
    // testing it as a boolean reads backwards.
    virtual int IsOperationSupported(int operation) = 0;
    virtual int GetTextTokens(const char16_t* text, char16_t* out, uint32_t* length) = 0;
    // 70
    virtual int BuildAlignmentRecords(const char16_t* text, char16_t* out, uint32_t* length) = 0;
    // When the names do not fit, the answer is 14 and not the usual 109, so a retry loop that
    // checks only for 109 would miss it.
    virtual int LoadConfidenceModels(char16_t* names, uint32_t* length) = 0;
    // Model names are compared exactly as UTF-16, so letter case matters.
    virtual int SelectConfidenceModel(const char16_t* name) = 0;
    // The model operations from here on need a selected model; 350 reports that there is none.
    virtual int ConfidenceModelQueryA() = 0;
    virtual int ConfidenceModelQueryB() = 0;
    // 75
    virtual int ConfidenceModelListA(char16_t* out, uint32_t* length) = 0;
    virtual int ConfidenceModelListB(const char16_t* text, char16_t* out, uint32_t* length) = 0;
    // The engine forwards the arguments to the model's CallC in this order and returns the model's
    // own code, so the number may have a meaning private to the plug-in. An exception from the
    // plug-in is caught by the engine.
    virtual int ConfidenceModelCallC(const char16_t* text, int value) = 0;
    // As with the model lists, a text that does not fit answers 14.
    virtual int ConfidenceModelConvert(const char16_t* text, char16_t* out, uint32_t* length) = 0;
    virtual int ConfidenceModelCallD(const char16_t* text1, const char16_t* text2) = 0;
    // 80
    virtual int ConfidenceModelCallE(int value1, int value2) = 0;
    virtual int ConfidenceModelCallF(const char16_t* text1, const char16_t* text2, int value) = 0;

  protected:
    // DeleteTranslator takes the ZUvavezeravo3 side, so a caller holding only this pointer ends
    // the component with Release.
    ~ZArazizuzido2() = default;
};

}  // namespace MTApi2

namespace MTApi3 {

// Base of the string-side chain, holding slots 0 to 28 of a separate table. Numbers do not carry
// over from the C form: Release is slot 0 there and Release3 is slot 24 here.
class MTapi3 {
  public:
    // 0
    virtual int GetLanguageCount3() = 0;
    virtual int GetLanguagePairCount3() = 0;
    virtual int GetOptionCount3() = 0;
    // The count is the return value itself, so the result code for a bad option has to be read
    // with GetLastResult3.
    virtual int GetOptionValueCount3(int option) = 0;
    virtual int GetVarOptionCount3() = 0;
    // 5
    virtual int GetPartOfSpeechCount3() = 0;
    virtual int GetDictionaryCount3(int reserved) = 0;
    virtual int GetActiveLanguagePair3(LanguagePair& pair) = 0;
    // The vector carries its own size, so the capacity exchange of the C form is not needed.
    virtual int GetLanguages3(std::vector<uint32_t>& ids) = 0;
    virtual int GetLanguagePairs3(std::vector<LanguagePair>& pairs) = 0;
    // 10
    virtual int GetOptionIds3(std::vector<int>& ids) = 0;
    virtual int GetOptionValues3(int option, std::vector<int>& values) = 0;
    virtual int GetOptionNames3(std::vector<std::u16string>& names) = 0;
    virtual int GetPartsOfSpeech3(std::vector<uint32_t>& codes) = 0;
    virtual int GetDictionaryNames3(int reserved, std::vector<std::u16string>& names) = 0;
    // 15
    virtual std::u16string GetLanguageName3(int uiLanguage, int language) = 0;
    // The returned text carries no result code; ask GetLastResult3 on the same thread before any
    // further call.
    virtual std::u16string GetOptionName3(int uiLanguage, int option) = 0;
    virtual std::u16string GetOptionValueName3(int uiLanguage, int option, int value) = 0;
    virtual std::u16string GetPartOfSpeechName3(int uiLanguage, uint32_t code) = 0;
    virtual std::u16string GetDictionaryName3(int uiLanguage, int index) = 0;
    // 20
    virtual int SetActiveLanguagePair3(int source, int target) = 0;
    virtual int LoadAllResources3(const std::u16string& folder) = 0;
    virtual int LoadDomainDictionary3(const LanguagePair& pair, const std::u16string& folder,
                                      uint32_t* domainId, const std::u16string& domain) = 0;
    virtual int LoadLanguagePair3(const LanguagePair& pair, const std::u16string& folder) = 0;
    // The facade outlives this call: DeleteTranslator may still be given the pointer and then
    // frees only the facade. A facade without a body answers 120 on this side and 4 on the C side.
    virtual int Release3() = 0;
    // 25
    virtual int UnloadAllLanguagePairs3() = 0;
    virtual int UnloadDomainDictionary3(const LanguagePair& pair, uint32_t domainId) = 0;
    virtual int UnloadLanguagePair3(const LanguagePair& pair) = 0;
    virtual int AttachUserDictionary3(const std::u16string& file, const std::u16string& name) = 0;

  protected:
    ~MTapi3() = default;
};

// Continues the string-side table with slots 29 to 41. The numbering is not parallel to
// MTdictionary2: FindTranslations is slot 37 there and 36 here.
class MTdictionary3 : public MTapi3 {
  public:
    virtual int CreateTranslation3(const std::u16string& entry) = 0;
    // 30
    virtual int ImportTextDictionary3(const std::u16string& textFile, const std::u16string& folder,
                                      const std::u16string& extra) = 0;
    virtual int DeleteTranslation3(const std::u16string& entry) = 0;
    virtual std::vector<std::u16string> GetAvailableMorphologies3(const std::u16string& entry) = 0;
    // The signature matters even for a reserved slot, since a string is returned by a different
    // calling convention than the int of the next slot.
    virtual std::u16string Reserved333(int) = 0;
    virtual int Reserved343() = 0;
    // 35
    virtual int Reserved353(int) = 0;
    virtual std::vector<std::u16string> FindTranslations3(const std::u16string& entry) = 0;
    virtual std::u16string GetEntryDetails3(const std::u16string& entry) = 0;
    virtual std::u16string BrowseDictionary3(const std::u16string& entry) = 0;
    virtual std::vector<std::u16string> InflectWord3(const std::u16string& entry) = 0;
    // 40
    virtual std::vector<std::u16string> GetEntryForms3(const std::u16string& entry) = 0;
    // The vector gives the number of entries, so no empty text is needed to end them as in the C
    // form.
    virtual int ReplaceTranslations3(const std::u16string& key,
                                     const std::vector<std::u16string>& entries) = 0;

  protected:
    ~MTdictionary3() = default;
};

// Completes the string side with slots 42 to 61. CreateTranslator returns this side and
// DeleteTranslator expects it. The confidence-model operations have no slots here and exist only
// in ZArazizuzido2.
class ZUvavezeravo3 : public MTdictionary3 {
  public:
    virtual std::u16string GetCopyright3(int language) = 0;
    virtual int GetDomainPriority3(std::vector<uint32_t>& ids) = 0;
    virtual std::u16string GetEngineName3(int language) = 0;
    // 45
    virtual int GetLastResult3() = 0;
    // With no out parameter, the return carries the value, and the result code comes from
    // GetLastResult3.
    virtual int GetOptionValue3(int option) = 0;
    virtual std::u16string GetOptionValueByName3(const std::u16string& name) = 0;
    virtual int QueryStringValue3(const std::u16string& text) = 0;
    virtual int IsOperationSupported3(int operation) = 0;
    // 50
    virtual int GetTextTokens3(const std::u16string& text, std::vector<std::u16string>& tokens) = 0;
    // The size comes from the vector, so the negative count that the C form refuses cannot occur.
    virtual int SetDomainPriority3(const std::vector<uint32_t>& ids) = 0;
    virtual int SetOptionValue3(int option, int value) = 0;
    virtual int SetOptionValueByName3(const std::u16string& name, const std::u16string& value) = 0;
    // Here the vector holds one element for each range: three ranges give a size of 3, where the C
    // form reports 6.
    virtual int SegmentText3(const std::u16string& text, std::vector<TextRange>& ranges) = 0;
    // 55
    virtual int GetTokenRanges3(const std::u16string& text, std::vector<TextRange>& ranges) = 0;
    // One vector of WordAlignment stands where the C form fills separate arrays for source ranges,
    // target ranges and links.
    virtual int TranslateWithAlignment3(const std::u16string& text, std::u16string& out,
                                        std::vector<WordAlignment>& alignment) = 0;
    virtual int Translate3(const std::u16string& text, std::u16string& out) = 0;
    virtual int TranslateSegmentWithAlignment3(const std::u16string& segment, std::u16string& out,
                                               std::vector<WordAlignment>& alignment) = 0;
    virtual int TranslateSegment3(const std::u16string& segment, std::u16string& out) = 0;
    // 60
    virtual int TranslateWord3(const std::u16string& entry,
                               std::vector<std::u16string>& entries) = 0;
    virtual std::u16string GetEngineVersion3() = 0;

  protected:
    ~ZUvavezeravo3() = default;
};

}  // namespace MTApi3
