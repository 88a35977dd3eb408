// A translator whose every operation answers "not implemented" (127): the
// base of the test engines, which override what their tests need.
#pragma once

#include "platform/engine_api/result_codes.h"
#include "platform/engine_api/translator.h"

namespace fake_engine {

// Gives every engine operation a body that ignores its arguments and returns what Unimplemented
// returns. A test engine derives from it and overrides just the calls its test makes; FakeEngine
// does so. Since the parameters are not touched, output buffers, counts and ids keep the caller's
// values, and the result is the only thing to go by. The operations do not call one another, so
// overriding one leaves its relatives unimplemented. `override` on each operation makes the
// compiler reject a signature that no longer matches the interface.
class StubTranslator : public MTApi2::ZArazizuzido2 {
  public:
    // Virtual, so that deleting through a StubTranslator pointer also destroys the derived
    // engine's members.
    virtual ~StubTranslator() = default;

    // Frees nothing. An engine made with `new` has to override this and delete itself, as
    // FakeEngine does, or it leaks when its user releases it.
    int Release() override { return Unimplemented(); }
    int GetLanguageCount(int*) override { return Unimplemented(); }
    int GetLanguagePairCount(int*) override { return Unimplemented(); }
    int GetPartOfSpeechCount(int*) override { return Unimplemented(); }
    // The count is not set to 0: a caller that ignores the result reads whatever its variable held
    // before.
    int GetDictionaryCount(int, int*) override { return Unimplemented(); }
    int GetOptionCount(int*) override { return Unimplemented(); }
    int GetOptionValueCount(int, int*) override { return Unimplemented(); }
    int GetVarOptionCount(int*) override { return Unimplemented(); }
    int GetLanguages(uint32_t*, uint32_t*) override { return Unimplemented(); }
    int GetLanguagePairs(int*, uint32_t*) override { return Unimplemented(); }
    int GetPartsOfSpeech(uint32_t*, uint32_t*) override { return Unimplemented(); }
    int GetDictionaryNames(int, char16_t*, uint32_t*) override { return Unimplemented(); }
    int GetDictionaryIds(int, uint32_t*, uint32_t*) override { return Unimplemented(); }
    int GetOptionIds(int*, uint32_t*) override { return Unimplemented(); }
    int GetOptionValues(int, int*, uint32_t*) override { return Unimplemented(); }
    int GetOptionNames(char16_t*, uint32_t*) override { return Unimplemented(); }
    int GetLanguageName(int, int, char16_t*, uint32_t*) override { return Unimplemented(); }
    int GetPartOfSpeechName(int, uint32_t, char16_t*, uint32_t*) override {
        return Unimplemented();
    }
    int GetDictionaryName(int, int, char16_t*, uint32_t*) override { return Unimplemented(); }
    int GetOptionName(int, int, char16_t*, uint32_t*) override { return Unimplemented(); }
    int GetOptionValueName(int, int, int, char16_t*, uint32_t*) override { return Unimplemented(); }
    // FakeEngine overrides the setter below but not this, so a pair set there cannot be read back;
    // a test finds it in the control block's `calls` instead.
    int GetActiveLanguagePair(int*, int*) override { return Unimplemented(); }
    int SetActiveLanguagePair(int, int) override { return Unimplemented(); }
    int LoadAllResources(const char16_t*) override { return Unimplemented(); }
    int LoadDomainDictionary(int, int, const char16_t*, uint32_t*, const char16_t*) override {
        return Unimplemented();
    }
    int LoadLanguagePair(int, int, const char16_t*) override { return Unimplemented(); }
    int UnloadAllLanguagePairs() override { return Unimplemented(); }
    // This and UnloadLanguagePair stay unimplemented in FakeEngine, where only
    // UnloadAllLanguagePairs succeeds.
    int UnloadDomainDictionary(int, int, uint32_t) override { return Unimplemented(); }
    int UnloadLanguagePair(int, int) override { return Unimplemented(); }
    int AttachUserDictionary(const char16_t*, const char16_t*) override { return Unimplemented(); }
    int CreateTranslation(const char16_t*) override { return Unimplemented(); }
    int ImportTextDictionary(const char16_t*, const char16_t*, const char16_t*) override {
        return Unimplemented();
    }
    int DeleteTranslation(const char16_t*) override { return Unimplemented(); }
    int GetAvailableMorphologies(const char16_t*, char16_t*, uint32_t*) override {
        return Unimplemented();
    }
    int AccessSessionSetting(int*) override { return Unimplemented(); }
    int Reserved35(int, int, int) override { return Unimplemented(); }
    int Reserved36(int, int) override { return Unimplemented(); }
    int FindTranslations(const char16_t*, char16_t*, uint32_t*) override { return Unimplemented(); }
    int GetEntryDetails(const char16_t*, char16_t*, uint32_t*) override { return Unimplemented(); }
    int BrowseDictionary(const char16_t*, char16_t*, uint32_t*) override { return Unimplemented(); }
    int InflectWord(const char16_t*, char16_t*, uint32_t*) override { return Unimplemented(); }
    int GetEntryForms(const char16_t*, char16_t*, uint32_t*) override { return Unimplemented(); }
    // Does not fall back on DeleteTranslation and CreateTranslation, even in an engine that
    // overrides both.
    int ReplaceTranslations(const char16_t*, const char16_t*) override { return Unimplemented(); }
    int GetTokenRanges(const char16_t*, MTApi2::TextRange*, uint32_t*) override {
        return Unimplemented();
    }
    int SegmentText(const char16_t*, MTApi2::TextRange*, uint32_t*) override {
        return Unimplemented();
    }
    int TranslateWithAlignment(const char16_t*, char16_t*, uint32_t*, int*, uint32_t*, int*,
                               uint32_t*, int*, uint32_t*) override {
        return Unimplemented();
    }
    int Translate(const char16_t*, char16_t*, uint32_t*) override { return Unimplemented(); }
    int TranslateWord(const char16_t*, char16_t*, uint32_t*) override { return Unimplemented(); }
    int LookupWordTranslations(const char16_t*, char16_t*, uint32_t*) override {
        return Unimplemented();
    }
    int GetOptionValue(int, int*) override { return Unimplemented(); }
    int GetOptionValueByName(const char16_t*, char16_t*, uint32_t*) override {
        return Unimplemented();
    }
    int SetOptionValue(int, int) override { return Unimplemented(); }
    // Separate from SetOptionValue: in FakeEngine, setting an option by number works while setting
    // it by name still ends here.
    int SetOptionValueByName(const char16_t*, const char16_t*) override { return Unimplemented(); }
    // In FakeEngine the order given to SetDomainPriority cannot be read back through this call.
    int GetDomainPriority(uint32_t*, uint32_t*) override { return Unimplemented(); }
    int SetDomainPriority(const uint32_t*, int) override { return Unimplemented(); }
    int Reserved55(int) override { return Unimplemented(); }
    int Reserved56() override { return Unimplemented(); }
    int CheckActivePairA(int, int) override { return Unimplemented(); }
    int CheckActivePairB(int) override { return Unimplemented(); }
    int Reserved59() override { return Unimplemented(); }
    int QueryStringValue(const char16_t*, int*) override { return Unimplemented(); }
    int GetEngineVersion(char16_t*, uint32_t*) override { return Unimplemented(); }
    // Has the same parameters as TranslateWithAlignment but does not forward to it. An engine that
    // is to serve both has to override both.
    int TranslateWithAlignmentEx(const char16_t*, char16_t*, uint32_t*, int*, uint32_t*, int*,
                                 uint32_t*, int*, uint32_t*) override {
        return Unimplemented();
    }
    // Reports "not implemented" as the last result, whatever was called before. An engine whose
    // callers ask for the last result must keep it itself, as FakeEngine does with m_last.
    int GetLastResult() override { return Unimplemented(); }
    int TranslateSegmentWithAlignment(const char16_t*, char16_t*, uint32_t*, int*, uint32_t*, int*,
                                      uint32_t*, int*, uint32_t*) override {
        return Unimplemented();
    }
    // Does not lead to Translate either, so FakeEngine's "ES:" reply is not to be had this way.
    int TranslateSegment(const char16_t*, char16_t*, uint32_t*) override { return Unimplemented(); }
    int GetCopyright(int, char16_t*, uint32_t*) override { return Unimplemented(); }
    int GetEngineName(int, char16_t*, uint32_t*) override { return Unimplemented(); }
    // Gives the same answer for every operation number, including operations that a derived engine
    // does override.
    int IsOperationSupported(int) override { return Unimplemented(); }
    int GetTextTokens(const char16_t*, char16_t*, uint32_t*) override { return Unimplemented(); }
    int BuildAlignmentRecords(const char16_t*, char16_t*, uint32_t*) override {
        return Unimplemented();
    }
    int LoadConfidenceModels(char16_t*, uint32_t*) override { return Unimplemented(); }
    int SelectConfidenceModel(const char16_t*) override { return Unimplemented(); }
    int ConfidenceModelQueryA() override { return Unimplemented(); }
    int ConfidenceModelQueryB() override { return Unimplemented(); }
    int ConfidenceModelListA(char16_t*, uint32_t*) override { return Unimplemented(); }
    int ConfidenceModelListB(const char16_t*, char16_t*, uint32_t*) override {
        return Unimplemented();
    }
    int ConfidenceModelCallC(const char16_t*, int) override { return Unimplemented(); }
    int ConfidenceModelConvert(const char16_t*, char16_t*, uint32_t*) override {
        return Unimplemented();
    }
    int ConfidenceModelCallD(const char16_t*, const char16_t*) override { return Unimplemented(); }
    int ConfidenceModelCallE(int, int) override { return Unimplemented(); }
    int ConfidenceModelCallF(const char16_t*, const char16_t*, int) override {
        return Unimplemented();
    }

  protected:
    // The single source of all the answers above. Being virtual, it lets a derived engine change
    // the reply of everything it has not overridden in one place, for example to count unexpected
    // calls. It gets no hint of which operation was called.
    virtual int Unimplemented() { return MTApi2::kResultNotImplemented; }
};

}  // namespace fake_engine
