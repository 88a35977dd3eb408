// The engine component's facade: the object clients hold. It forwards every
// slot of both interfaces to its body (vantrel_rep.h), the C-form slots
// Release, SetActiveLanguagePair, UnloadAllLanguagePairs, SetOptionValue,
// GetLastResult and IsOperationSupported through its own string-side slots.
//
// Without a body (no factory for the class, or after Release) it answers
// itself and stores nothing: every C-form slot 4 (the six above as their
// string-side slots); on the string side 0 for the counts and
// GetOptionValue3, 4 for Release3 and ImportTextDictionary3, empty strings
// and vectors, and 120 for every other slot.
//
// Release3 ends the body (whatever its count) and leaves the facade without
// one; the facade itself is freed by DeleteTranslator only.
#pragma once

#include "mt/engine/component/vantrel_rep.h"
#include "mt/libraries/mtbase/component/component.h"
#include "platform/engine_api/translator.h"

namespace Vantrel {

// Deriving from both interfaces gives each object two base parts at different addresses, so a
// pointer to one interface must be turned into the other by a C++ conversion, not by
// reinterpreting the address. The slots are marked override, so a changed signature in either
// interface stops this class from compiling until its declaration follows. The string-side slots
// end in 3, which keeps pairs with equal parameters, such as Release and Release3, as two separate
// overrides.
class CVantrelComponent : public MTApi3::ZUvavezeravo3, public MTApi2::ZArazizuzido2 {
  public:
    // Shares the handle's body when it is a CVantrelRep; otherwise none.
    explicit CVantrelComponent(const MTBase::CComponent& component);
    // Drops the body's reference.
    virtual ~CVantrelComponent();
    // A copied pointer would carry no reference of its own, yet both destructors would drop one.
    // Another facade on the same body is made from a component handle instead.
    CVantrelComponent(const CVantrelComponent&) = delete;
    // Assignment would also overwrite the pointer already held without dropping its reference.
    CVantrelComponent& operator=(const CVantrelComponent&) = delete;

    // The body; null when there is none.
    CVantrelRep* GetBody() const { return m_body; }

    // The string-side counts are the return value itself, with no room for an error code. A 0 can
    // mean an empty list or a missing body; GetBody tells the two apart.
    int GetLanguageCount3() override;
    int GetLanguagePairCount3() override;
    int GetOptionCount3() override;
    int GetOptionValueCount3(int option) override;
    int GetVarOptionCount3() override;
    int GetPartOfSpeechCount3() override;
    int GetDictionaryCount3(int reserved) override;
    // Without a body, pair keeps whatever the caller had in it, so test the returned code before
    // reading it.
    int GetActiveLanguagePair3(LanguagePair& pair) override;
    // A vector reused from an earlier call keeps its old elements when there is no body. Check the
    // returned code, not whether the vector is empty.
    int GetLanguages3(std::vector<uint32_t>& ids) override;
    int GetLanguagePairs3(std::vector<LanguagePair>& pairs) override;
    int GetOptionIds3(std::vector<int>& ids) override;
    int GetOptionValues3(int option, std::vector<int>& values) override;
    int GetOptionNames3(std::vector<std::u16string>& names) override;
    int GetPartsOfSpeech3(std::vector<uint32_t>& codes) override;
    int GetDictionaryNames3(int reserved, std::vector<std::u16string>& names) override;
    // The name slots return their text by value, so no code comes with it and an empty string may
    // simply mean that there is no body.
    std::u16string GetLanguageName3(int uiLanguage, int language) override;
    std::u16string GetOptionName3(int uiLanguage, int option) override;
    std::u16string GetOptionValueName3(int uiLanguage, int option, int value) override;
    std::u16string GetPartOfSpeechName3(int uiLanguage, uint32_t code) override;
    std::u16string GetDictionaryName3(int uiLanguage, int index) override;
    // SetActiveLanguagePair runs through this slot, so a change here reaches callers of both
    // interfaces. The body counts a pair as active only when source and target are both non-zero
    // and its server exists.
    int SetActiveLanguagePair3(int source, int target) override;
    int LoadAllResources3(const std::u16string& folder) override;
    // The variable behind domainId stays untouched without a body, so give it a value before the
    // call if it is read afterwards whatever the result.
    int LoadDomainDictionary3(const LanguagePair& pair, const std::u16string& folder,
                              uint32_t* domainId, const std::u16string& domain) override;
    int LoadLanguagePair3(const LanguagePair& pair, const std::u16string& folder) override;
    // The body's Release3 deletes the body before it returns, so after the forwarded call only its
    // result may be used. A first call gives 0 and a second gives 4, since no body is left. Other
    // pointers to the same body, taken from GetBody or held by another facade, must not be used
    // afterwards.
    int Release3() override;
    int UnloadAllLanguagePairs3() override;
    int UnloadDomainDictionary3(const LanguagePair& pair, uint32_t domainId) override;
    int UnloadLanguagePair3(const LanguagePair& pair) override;
    int AttachUserDictionary3(const std::u16string& file, const std::u16string& name) override;
    int CreateTranslation3(const std::u16string& entry) override;
    // Like Release3, this answers 4 and not 120 without a body, so a caller that tests for 120
    // alone misses that case here.
    int ImportTextDictionary3(const std::u16string& textFile, const std::u16string& folder,
                              const std::u16string& extra) override;
    int DeleteTranslation3(const std::u16string& entry) override;
    std::vector<std::u16string> GetAvailableMorphologies3(const std::u16string& entry) override;
    std::u16string Reserved333(int) override;
    // The body returns 0 here but records kResultNotImplemented as the last result, so the return
    // value alone does not show that nothing was done. It runs Reserved353 through this slot, with
    // the same outcome.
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
    // The value itself is returned, so an option set to 0 looks the same as a facade without a
    // body. The C-form GetOptionValue keeps them apart: it returns a code and hands the value over
    // through a pointer.
    int GetOptionValue3(int option) override;
    std::u16string GetOptionValueByName3(const std::u16string& name) override;
    int QueryStringValue3(const std::u16string& text) override;
    // Here 0 means yes, so the result must not be used as a boolean. With a body, 32 gives 0,
    // while 0, 33 and 66 give kResultNotSupported.
    int IsOperationSupported3(int operation) override;
    int GetTextTokens3(const std::u16string& text, std::vector<std::u16string>& tokens) override;
    int SetDomainPriority3(const std::vector<uint32_t>& ids) override;
    int SetOptionValue3(int option, int value) override;
    int SetOptionValueByName3(const std::u16string& name, const std::u16string& value) override;
    int SegmentText3(const std::u16string& text, std::vector<TextRange>& ranges) override;
    int GetTokenRanges3(const std::u16string& text, std::vector<TextRange>& ranges) override;
    // The alignment comes back as one vector of WordAlignment, where the C-form
    // TranslateWithAlignment takes separate arrays for source ranges, target ranges and links,
    // each with its own count.
    int TranslateWithAlignment3(const std::u16string& text, std::u16string& out,
                                std::vector<WordAlignment>& alignment) override;
    int Translate3(const std::u16string& text, std::u16string& out) override;
    int TranslateSegmentWithAlignment3(const std::u16string& segment, std::u16string& out,
                                       std::vector<WordAlignment>& alignment) override;
    int TranslateSegment3(const std::u16string& segment, std::u16string& out) override;
    int TranslateWord3(const std::u16string& entry, std::vector<std::u16string>& entries) override;
    std::u16string GetEngineVersion3() override;
    // Goes through the facade's own Release3 so that the pointer here is cleared too. Calling the
    // body's Release directly would end the body and leave this facade pointing at freed memory.
    int Release() override;
    // In the C form the return value is a code and the count goes out through the pointer. Without
    // a body the count is not written, so a caller that ignores the 4 reads its own old value,
    // where GetLanguageCount3 would give 0.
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
    // This slot has no string-side twin in this class; GetDictionaryNames3 gives names, not ids.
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
    // The six slots that run through the string side have the same parameters and return type as
    // their twins, so no text or buffer has to be converted. They also take over the twin's
    // answer: without a body this one gives 120, while GetActiveLanguagePair gives 4.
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
    // In the body, Reserved35 and Reserved36 both end in Reserved59, which returns
    // kResultNotImplemented as well as recording it, unlike Reserved343 with its 0.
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
    // The count is passed by value here, while GetDomainPriority takes a pointer to it.
    int SetDomainPriority(const uint32_t* ids, int count) override;
    // With a body, Reserved55 and Reserved56 return kResultReservedAnswer and record it as the
    // last result.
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
    // Without a body this gives 120, even right after another C-form slot has answered 4, because
    // the facade keeps no record of its own answers.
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
    // The confidence-model slots from here on exist in the C form only, so no string-side slot
    // offers the same work. The body gives its model store the address of its own string-side
    // interface, not that of this facade.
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

  private:
    // Holds one counted reference, dropped by the destructor. It must be null once Release3 has
    // ended the body, or the destructor would drop a reference on a deleted object.
    CVantrelRep* m_body = nullptr;
};

}  // namespace Vantrel
