/*
 * Facade that lets client code drive a translation engine through a reference-counted body. A call
 * goes to the body method of the same name, in a few cases by way of the facade's own "3" method,
 * and the body's result comes back unchanged. Only m_body is checked here; arguments, null
 * pointers included, pass through as given, so checks on them belong in the body. Without a body a
 * call returns 0, an empty value or one of two no-body codes, and leaves the caller's output
 * arguments untouched. Release3 puts the facade in that state for good.
 */
#include "mt/engine/component/vantrel_component.h"

#include <utility>

#include "platform/engine_api/result_codes.h"

namespace Vantrel {

// The cast gives null when the component has no body or one that is not a CVantrelRep; the facade
// is then still usable, but every call takes its no-body path.
CVantrelComponent::CVantrelComponent(const MTBase::CComponent& component)
    : m_body(dynamic_cast<CVantrelRep*>(component.GetRep())) {
    // The facade holds a reference of its own, so a body with a count of 1 goes to 2 here. The
    // increment is atomic because the count belongs to the body, which other handles may share.
    if (m_body != nullptr) MTBase::MTAtomicIncrement(&m_body->m_refCount);
}

// Counterpart of the constructor's increment. After Release3 m_body is already null, so the body
// that was released there is not touched a second time.
CVantrelComponent::~CVantrelComponent() {
    // DestroyGenericElement takes the address of a CBodyBase pointer, hence the local copy in the
    // base type; m_body is cleared before the call.
    MTBase::CBodyBase* body = std::exchange(m_body, nullptr);
    MTBase::DestroyGenericElement(&body);
}

// The 0 for a missing body looks the same as a body that reports no languages. GetLanguageCount
// keeps the two apart, since it returns a result code and writes the count through a pointer.
int CVantrelComponent::GetLanguageCount3() {
    if (m_body == nullptr) return 0;
    return m_body->GetLanguageCount3();
}

int CVantrelComponent::GetLanguagePairCount3() {
    if (m_body == nullptr) return 0;
    return m_body->GetLanguagePairCount3();
}

int CVantrelComponent::GetOptionCount3() {
    if (m_body == nullptr) return 0;
    return m_body->GetOptionCount3();
}

// An option the body does not know is not caught here; the 0 below stands only for the missing
// body.
int CVantrelComponent::GetOptionValueCount3(int option) {
    if (m_body == nullptr) return 0;
    return m_body->GetOptionValueCount3(option);
}

int CVantrelComponent::GetVarOptionCount3() {
    if (m_body == nullptr) return 0;
    return m_body->GetVarOptionCount3();
}

int CVantrelComponent::GetPartOfSpeechCount3() {
    if (m_body == nullptr) return 0;
    return m_body->GetPartOfSpeechCount3();
}

// `reserved` is not interpreted here but handed on, so its meaning, if it has one, lies in the
// body.
int CVantrelComponent::GetDictionaryCount3(int reserved) {
    if (m_body == nullptr) return 0;
    return m_body->GetDictionaryCount3(reserved);
}

// `pair` keeps its old content when there is no body, so look at the result before reading it.
int CVantrelComponent::GetActiveLanguagePair3(LanguagePair& pair) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->GetActiveLanguagePair3(pair);
}

// Without a body `ids` is neither cleared nor filled: a vector that held 3 ids on entry still
// holds those 3 on return.
int CVantrelComponent::GetLanguages3(std::vector<uint32_t>& ids) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->GetLanguages3(ids);
}

int CVantrelComponent::GetLanguagePairs3(std::vector<LanguagePair>& pairs) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->GetLanguagePairs3(pairs);
}

int CVantrelComponent::GetOptionIds3(std::vector<int>& ids) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->GetOptionIds3(ids);
}

// The answer travels in `values` and the return is a result code, whereas GetOptionValueCount3
// returns its number directly and has no room for an error.
int CVantrelComponent::GetOptionValues3(int option, std::vector<int>& values) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->GetOptionValues3(option, values);
}

int CVantrelComponent::GetOptionNames3(std::vector<std::u16string>& names) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->GetOptionNames3(names);
}

int CVantrelComponent::GetPartsOfSpeech3(std::vector<uint32_t>& codes) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->GetPartsOfSpeech3(codes);
}

// Fills a vector with one string per element; GetDictionaryNames, the pointer form, has a single
// character buffer and a length for the same list.
int CVantrelComponent::GetDictionaryNames3(int reserved, std::vector<std::u16string>& names) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->GetDictionaryNames3(reserved, names);
}

// An empty string is the only sign of a missing body here. To tell it from a name that is really
// empty, call GetLastResult3, which answers with the no-body code in that state.
std::u16string CVantrelComponent::GetLanguageName3(int uiLanguage, int language) {
    if (m_body == nullptr) return {};
    return m_body->GetLanguageName3(uiLanguage, language);
}

std::u16string CVantrelComponent::GetOptionName3(int uiLanguage, int option) {
    if (m_body == nullptr) return {};
    return m_body->GetOptionName3(uiLanguage, option);
}

// The arguments are three plain ints, so the compiler will not notice a swap: the order is
// interface language, option, value, here and in the body.
std::u16string CVantrelComponent::GetOptionValueName3(int uiLanguage, int option, int value) {
    if (m_body == nullptr) return {};
    return m_body->GetOptionValueName3(uiLanguage, option, value);
}

std::u16string CVantrelComponent::GetPartOfSpeechName3(int uiLanguage, uint32_t code) {
    if (m_body == nullptr) return {};
    return m_body->GetPartOfSpeechName3(uiLanguage, code);
}

// Takes an index, while the calls that unload or rank dictionaries take uint32_t ids; the two are
// not interchangeable.
std::u16string CVantrelComponent::GetDictionaryName3(int uiLanguage, int index) {
    if (m_body == nullptr) return {};
    return m_body->GetDictionaryName3(uiLanguage, index);
}

// Source comes first. ScratchBody in the tests makes the same call on its component body with 9
// and 10 for English to Spanish, and expects 0 for success.
int CVantrelComponent::SetActiveLanguagePair3(int source, int target) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->SetActiveLanguagePair3(source, target);
}

int CVantrelComponent::LoadAllResources3(const std::u16string& folder) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->LoadAllResources3(folder);
}

// domainId is a pointer and sits between the two strings, so folder and domain are easily mistaken
// for each other. UnloadDomainDictionary3 takes the id by value. With no body *domainId is not
// written, so it must not be passed on to an unload.
int CVantrelComponent::LoadDomainDictionary3(const LanguagePair& pair, const std::u16string& folder,
                                             uint32_t* domainId, const std::u16string& domain) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->LoadDomainDictionary3(pair, folder, domainId, domain);
}

int CVantrelComponent::LoadLanguagePair3(const LanguagePair& pair, const std::u16string& folder) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->LoadLanguagePair3(pair, folder);
}

// Ends the facade's use of the body. std::exchange empties m_body before the body's Release3 runs,
// so neither a second call nor the destructor can reach the deleted body. A second call returns
// kResultNoBody, one of the two "3" methods that use this code instead of
// kResultNoBodyUvavezeravo.
int CVantrelComponent::Release3() {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    // The body deletes itself; this facade keeps no pointer to it.
    return std::exchange(m_body, nullptr)->Release3();
}

int CVantrelComponent::UnloadAllLanguagePairs3() {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->UnloadAllLanguagePairs3();
}

// The id alone is not enough: the language pair has to be given as well, as it was for the load.
int CVantrelComponent::UnloadDomainDictionary3(const LanguagePair& pair, uint32_t domainId) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->UnloadDomainDictionary3(pair, domainId);
}

int CVantrelComponent::UnloadLanguagePair3(const LanguagePair& pair) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->UnloadLanguagePair3(pair);
}

// Both strings have the same type: the file comes first and the name second.
int CVantrelComponent::AttachUserDictionary3(const std::u16string& file,
                                             const std::u16string& name) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->AttachUserDictionary3(file, name);
}

int CVantrelComponent::CreateTranslation3(const std::u16string& entry) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->CreateTranslation3(entry);
}

// Answers kResultNoBody without a body, unlike the dictionary calls around it, so a caller that
// tests for kResultNoBodyUvavezeravo alone would miss this case.
int CVantrelComponent::ImportTextDictionary3(const std::u16string& textFile,
                                             const std::u16string& folder,
                                             const std::u16string& extra) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->ImportTextDictionary3(textFile, folder, extra);
}

int CVantrelComponent::DeleteTranslation3(const std::u16string& entry) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->DeleteTranslation3(entry);
}

// Returns the list itself and has no result code; an empty vector stands for the missing body as
// well as for an empty answer. FindTranslations3, InflectWord3 and GetEntryForms3 follow the same
// pattern.
std::vector<std::u16string> CVantrelComponent::GetAvailableMorphologies3(
    const std::u16string& entry) {
    if (m_body == nullptr) return {};
    return m_body->GetAvailableMorphologies3(entry);
}

// The return is a string, so the missing body shows as an empty one; Reserved343 and Reserved353
// return int and use a code for it.
std::u16string CVantrelComponent::Reserved333(int a0) {
    if (m_body == nullptr) return {};
    return m_body->Reserved333(a0);
}

int CVantrelComponent::Reserved343() {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->Reserved343();
}

int CVantrelComponent::Reserved353(int a0) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->Reserved353(a0);
}

std::vector<std::u16string> CVantrelComponent::FindTranslations3(const std::u16string& entry) {
    if (m_body == nullptr) return {};
    return m_body->FindTranslations3(entry);
}

// One string for the whole answer, where FindTranslations3 gives a vector; splitting it up, if
// needed, is left to the caller.
std::u16string CVantrelComponent::GetEntryDetails3(const std::u16string& entry) {
    if (m_body == nullptr) return {};
    return m_body->GetEntryDetails3(entry);
}

std::u16string CVantrelComponent::BrowseDictionary3(const std::u16string& entry) {
    if (m_body == nullptr) return {};
    return m_body->BrowseDictionary3(entry);
}

std::vector<std::u16string> CVantrelComponent::InflectWord3(const std::u16string& entry) {
    if (m_body == nullptr) return {};
    return m_body->InflectWord3(entry);
}

std::vector<std::u16string> CVantrelComponent::GetEntryForms3(const std::u16string& entry) {
    if (m_body == nullptr) return {};
    return m_body->GetEntryForms3(entry);
}

// The replacements come as a vector with one string per entry, and an empty vector is passed on as
// it is. The pointer form has a single `entries` string in its place.
int CVantrelComponent::ReplaceTranslations3(const std::u16string& key,
                                            const std::vector<std::u16string>& entries) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->ReplaceTranslations3(key, entries);
}

std::u16string CVantrelComponent::GetCopyright3(int language) {
    if (m_body == nullptr) return {};
    return m_body->GetCopyright3(language);
}

// The order of `ids` carries meaning. In the tests' sample the body lists two ids, the main
// dictionary first and the user dictionary second, so ids[1] is the user dictionary.
int CVantrelComponent::GetDomainPriority3(std::vector<uint32_t>& ids) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->GetDomainPriority3(ids);
}

std::u16string CVantrelComponent::GetEngineName3(int language) {
    if (m_body == nullptr) return {};
    return m_body->GetEngineName3(language);
}

// Hands on what the body remembers. The facade's own no-body returns are not stored anywhere, so
// this call reports the missing body by itself testing m_body.
int CVantrelComponent::GetLastResult3() {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->GetLastResult3();
}

// Returns 0 for a missing body and not a no-body code, although 0 may also be a real option value.
// GetOptionValue separates the two by writing the value through a pointer.
int CVantrelComponent::GetOptionValue3(int option) {
    if (m_body == nullptr) return 0;
    return m_body->GetOptionValue3(option);
}

// The value comes back as text, so a missing body and an empty value look alike;
// SetOptionValueByName3 does return a code.
std::u16string CVantrelComponent::GetOptionValueByName3(const std::u16string& name) {
    if (m_body == nullptr) return {};
    return m_body->GetOptionValueByName3(name);
}

// The one int carries both the body's answer and the no-body code. QueryStringValue has a separate
// output for the value.
int CVantrelComponent::QueryStringValue3(const std::u16string& text) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->QueryStringValue3(text);
}

// Without a body the answer is a result code, not a plain no, so a caller must not take it for a
// statement about the operation.
int CVantrelComponent::IsOperationSupported3(int operation) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->IsOperationSupported3(operation);
}

int CVantrelComponent::GetTextTokens3(const std::u16string& text,
                                      std::vector<std::u16string>& tokens) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->GetTextTokens3(text, tokens);
}

// The vector is passed as given: neither its order nor duplicate ids are looked at here, and an
// empty vector reaches the body too.
int CVantrelComponent::SetDomainPriority3(const std::vector<uint32_t>& ids) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->SetDomainPriority3(ids);
}

int CVantrelComponent::SetOptionValue3(int option, int value) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->SetOptionValue3(option, value);
}

int CVantrelComponent::SetOptionValueByName3(const std::u16string& name,
                                             const std::u16string& value) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->SetOptionValueByName3(name, value);
}

// Takes its output as TextRange values, as GetTokenRanges3 does; the two have identical
// signatures, so a mix-up would compile without a word.
int CVantrelComponent::SegmentText3(const std::u16string& text, std::vector<TextRange>& ranges) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->SegmentText3(text, ranges);
}

int CVantrelComponent::GetTokenRanges3(const std::u16string& text, std::vector<TextRange>& ranges) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->GetTokenRanges3(text, ranges);
}

// There are two outputs, the translated text and its alignment. Neither is cleared when there is
// no body, so text left from an earlier call would still be in `out`.
int CVantrelComponent::TranslateWithAlignment3(const std::u16string& text, std::u16string& out,
                                               std::vector<WordAlignment>& alignment) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->TranslateWithAlignment3(text, out, alignment);
}

int CVantrelComponent::Translate3(const std::u16string& text, std::u16string& out) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->Translate3(text, out);
}

// Differs from TranslateWithAlignment3 only in the body method it reaches; the facade does not
// test that `segment` really is a single segment.
int CVantrelComponent::TranslateSegmentWithAlignment3(const std::u16string& segment,
                                                      std::u16string& out,
                                                      std::vector<WordAlignment>& alignment) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->TranslateSegmentWithAlignment3(segment, out, alignment);
}

int CVantrelComponent::TranslateSegment3(const std::u16string& segment, std::u16string& out) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->TranslateSegment3(segment, out);
}

// Reports failure through its result and the translations through `entries`, while
// FindTranslations3 returns its list and cannot report a code.
int CVantrelComponent::TranslateWord3(const std::u16string& entry,
                                      std::vector<std::u16string>& entries) {
    if (m_body == nullptr) return MTApi2::kResultNoBodyUvavezeravo;
    return m_body->TranslateWord3(entry, entries);
}

std::u16string CVantrelComponent::GetEngineVersion3() {
    if (m_body == nullptr) return {};
    return m_body->GetEngineVersion3();
}

// Going through Release3 matters: it is what empties m_body. A direct call to the body would leave
// this facade with a pointer to a deleted object.
int CVantrelComponent::Release() {
    return Release3();
}

// First of the pointer forms. These answer kResultNoBody when there is no body, apart from those
// that call a "3" method and take over its code. *count is not set to 0 in that case, so the
// caller should not read it.
int CVantrelComponent::GetLanguageCount(int* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetLanguageCount(count);
}

int CVantrelComponent::GetLanguagePairCount(int* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetLanguagePairCount(count);
}

int CVantrelComponent::GetPartOfSpeechCount(int* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetPartOfSpeechCount(count);
}

int CVantrelComponent::GetDictionaryCount(int reserved, int* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetDictionaryCount(reserved, count);
}

int CVantrelComponent::GetOptionCount(int* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetOptionCount(count);
}

// `option` is an input and `count` the output; a missing body is told apart from an option without
// values by the result code.
int CVantrelComponent::GetOptionValueCount(int option, int* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetOptionValueCount(option, count);
}

int CVantrelComponent::GetVarOptionCount(int* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetVarOptionCount(count);
}

// `count` is a pointer next to the array, and both go to the body untouched; how the capacity is
// given and what is written back are settled there.
int CVantrelComponent::GetLanguages(uint32_t* ids, uint32_t* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetLanguages(ids, count);
}

// Pairs travel as plain ints here, not as LanguagePair values as in GetLanguagePairs3, so the
// caller's array must follow the layout the body writes.
int CVantrelComponent::GetLanguagePairs(int* pairs, uint32_t* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetLanguagePairs(pairs, count);
}

int CVantrelComponent::GetPartsOfSpeech(uint32_t* codes, uint32_t* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetPartsOfSpeech(codes, count);
}

// A single buffer receives the whole list of names; the facade adds no separator or terminator of
// its own.
int CVantrelComponent::GetDictionaryNames(int reserved, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetDictionaryNames(reserved, out, length);
}

// Has no "3" counterpart in this class. Its uint32_t ids are the same type that the domain
// priority calls take.
int CVantrelComponent::GetDictionaryIds(int reserved, uint32_t* ids, uint32_t* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetDictionaryIds(reserved, ids, count);
}

int CVantrelComponent::GetOptionIds(int* ids, uint32_t* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetOptionIds(ids, count);
}

int CVantrelComponent::GetOptionValues(int option, int* values, uint32_t* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetOptionValues(option, values, count);
}

// `length` is passed by pointer, so the body can both read it and change it; the facade does
// neither.
int CVantrelComponent::GetOptionNames(char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetOptionNames(out, length);
}

// The first argument is called `reserved` here and uiLanguage in GetLanguageName3. It is passed on
// in either case, so do not drop it.
int CVantrelComponent::GetLanguageName(int reserved, int language, char16_t* out,
                                       uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetLanguageName(reserved, language, out, length);
}

int CVantrelComponent::GetPartOfSpeechName(int uiLanguage, uint32_t code, char16_t* out,
                                           uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetPartOfSpeechName(uiLanguage, code, out, length);
}

int CVantrelComponent::GetDictionaryName(int uiLanguage, int index, char16_t* out,
                                         uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetDictionaryName(uiLanguage, index, out, length);
}

int CVantrelComponent::GetOptionName(int uiLanguage, int option, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetOptionName(uiLanguage, option, out, length);
}

// Three ints come before the buffer; keep them in the same order as GetOptionValueName3.
int CVantrelComponent::GetOptionValueName(int uiLanguage, int option, int value, char16_t* out,
                                          uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetOptionValueName(uiLanguage, option, value, out, length);
}

// The pair comes back in two separate ints, and neither is written when there is no body.
int CVantrelComponent::GetActiveLanguagePair(int* source, int* target) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetActiveLanguagePair(source, target);
}

// Shares the "3" method because both forms have the same arguments. The effect shows without a
// body: this returns kResultNoBodyUvavezeravo, while GetActiveLanguagePair returns kResultNoBody.
int CVantrelComponent::SetActiveLanguagePair(int source, int target) {
    return SetActiveLanguagePair3(source, target);
}

// `folder` goes on as a raw pointer; no string is built from it here, so a null pointer reaches
// the body as null.
int CVantrelComponent::LoadAllResources(const char16_t* folder) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->LoadAllResources(folder);
}

// The pair is split into two ints in front of the folder. As in the "3" form, domainId stands
// between folder and domain.
int CVantrelComponent::LoadDomainDictionary(int source, int target, const char16_t* folder,
                                            uint32_t* domainId, const char16_t* domain) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->LoadDomainDictionary(source, target, folder, domainId, domain);
}

int CVantrelComponent::LoadLanguagePair(int source, int target, const char16_t* folder) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->LoadLanguagePair(source, target, folder);
}

// Takes over the code of the "3" method, so without a body it differs from UnloadLanguagePair,
// which tests m_body itself.
int CVantrelComponent::UnloadAllLanguagePairs() {
    return UnloadAllLanguagePairs3();
}

int CVantrelComponent::UnloadDomainDictionary(int source, int target, uint32_t domainId) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->UnloadDomainDictionary(source, target, domainId);
}

int CVantrelComponent::UnloadLanguagePair(int source, int target) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->UnloadLanguagePair(source, target);
}

int CVantrelComponent::AttachUserDictionary(const char16_t* file, const char16_t* name) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->AttachUserDictionary(file, name);
}

int CVantrelComponent::CreateTranslation(const char16_t* entry) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->CreateTranslation(entry);
}

// All three arguments are strings of one type, so their order is the only thing that tells them
// apart: text file, folder, extra. Both forms of the import use kResultNoBody.
int CVantrelComponent::ImportTextDictionary(const char16_t* textFile, const char16_t* folder,
                                            const char16_t* extra) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->ImportTextDictionary(textFile, folder, extra);
}

int CVantrelComponent::DeleteTranslation(const char16_t* entry) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->DeleteTranslation(entry);
}

// The list that the "3" form returns as a vector goes into one character buffer here, and the
// return value is free for a result code.
int CVantrelComponent::GetAvailableMorphologies(const char16_t* entry, char16_t* out,
                                                uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetAvailableMorphologies(entry, out, length);
}

// Takes a non-const pointer, so the body may read the int, write it or do both; initialise it
// before the call.
int CVantrelComponent::AccessSessionSetting(int* value) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->AccessSessionSetting(value);
}

// The three values are forwarded in order and not interpreted, and the same holds for the two of
// Reserved36.
int CVantrelComponent::Reserved35(int a0, int a1, int a2) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->Reserved35(a0, a1, a2);
}

int CVantrelComponent::Reserved36(int a0, int a1) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->Reserved36(a0, a1);
}

// Here a missing body can be told from a word without translations, which the "3" form cannot do:
// that one returns an empty vector for both.
int CVantrelComponent::FindTranslations(const char16_t* entry, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->FindTranslations(entry, out, length);
}

int CVantrelComponent::GetEntryDetails(const char16_t* entry, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetEntryDetails(entry, out, length);
}

int CVantrelComponent::BrowseDictionary(const char16_t* entry, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->BrowseDictionary(entry, out, length);
}

int CVantrelComponent::InflectWord(const char16_t* entry, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->InflectWord(entry, out, length);
}

int CVantrelComponent::GetEntryForms(const char16_t* entry, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetEntryForms(entry, out, length);
}

// Both arguments are input strings; no length is passed, so the body has to find the end of
// `entries` from its content.
int CVantrelComponent::ReplaceTranslations(const char16_t* key, const char16_t* entries) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->ReplaceTranslations(key, entries);
}

// The array holds TextRange elements, not loose ints as in the alignment calls below, so the
// caller needs no layout of its own.
int CVantrelComponent::GetTokenRanges(const char16_t* text, TextRange* ranges, uint32_t* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetTokenRanges(text, ranges, count);
}

int CVantrelComponent::SegmentText(const char16_t* text, TextRange* ranges, uint32_t* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->SegmentText(text, ranges, count);
}

// Three int arrays, each followed by its own uint32_t count, come after the text buffer: source
// ranges, target ranges, links. The arrays share one type and so do the counts, so exchanging two
// of them would compile and mix up the results. Keep the order the same here and in the body.
int CVantrelComponent::TranslateWithAlignment(const char16_t* text, char16_t* out, uint32_t* length,
                                              int* sourceRanges, uint32_t* sourceCount,
                                              int* targetRanges, uint32_t* targetCount, int* links,
                                              uint32_t* linkCount) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->TranslateWithAlignment(text, out, length, sourceRanges, sourceCount,
                                          targetRanges, targetCount, links, linkCount);
}

int CVantrelComponent::Translate(const char16_t* text, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->Translate(text, out, length);
}

int CVantrelComponent::TranslateWord(const char16_t* entry, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->TranslateWord(entry, out, length);
}

// Same signature as TranslateWord but a body method of its own; it has no "3" form in this class.
int CVantrelComponent::LookupWordTranslations(const char16_t* entry, char16_t* out,
                                              uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->LookupWordTranslations(entry, out, length);
}

// The value and the result code are separate, so an option whose value is 0 is not confused with a
// missing body.
int CVantrelComponent::GetOptionValue(int option, int* value) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetOptionValue(option, value);
}

int CVantrelComponent::GetOptionValueByName(const char16_t* name, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetOptionValueByName(name, out, length);
}

// Without a body this gives the code of SetOptionValue3, kResultNoBodyUvavezeravo, while
// GetOptionValue just above gives kResultNoBody. Code that handles both calls has to accept both.
int CVantrelComponent::SetOptionValue(int option, int value) {
    return SetOptionValue3(option, value);
}

int CVantrelComponent::SetOptionValueByName(const char16_t* name, const char16_t* value) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->SetOptionValueByName(name, value);
}

// `count` is a pointer here because the body may write it; SetDomainPriority takes a plain int
// that can only be read.
int CVantrelComponent::GetDomainPriority(uint32_t* ids, uint32_t* count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetDomainPriority(ids, count);
}

// The count is signed, and neither a negative number nor 0 is filtered out before the body sees
// it.
int CVantrelComponent::SetDomainPriority(const uint32_t* ids, int count) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->SetDomainPriority(ids, count);
}

int CVantrelComponent::Reserved55(int a0) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->Reserved55(a0);
}

int CVantrelComponent::Reserved56() {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->Reserved56();
}

// Two ints go in and there is no output argument, so the return value is the whole answer, the
// no-body code included. CheckActivePairB works the same way with one int.
int CVantrelComponent::CheckActivePairA(int a0, int a1) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->CheckActivePairA(a0, a1);
}

int CVantrelComponent::CheckActivePairB(int a0) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->CheckActivePairB(a0);
}

int CVantrelComponent::Reserved59() {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->Reserved59();
}

// Splits what the "3" form packs into one int: the result code is returned and the value goes
// through the pointer.
int CVantrelComponent::QueryStringValue(const char16_t* text, int* value) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->QueryStringValue(text, value);
}

int CVantrelComponent::GetEngineVersion(char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetEngineVersion(out, length);
}

// Same arguments in the same order as TranslateWithAlignment, but it ends in a different body
// method, so a change to one does not reach the other.
int CVantrelComponent::TranslateWithAlignmentEx(const char16_t* text, char16_t* out,
                                                uint32_t* length, int* sourceRanges,
                                                uint32_t* sourceCount, int* targetRanges,
                                                uint32_t* targetCount, int* links,
                                                uint32_t* linkCount) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->TranslateWithAlignmentEx(text, out, length, sourceRanges, sourceCount,
                                            targetRanges, targetCount, links, linkCount);
}

// Not a record of facade errors: if Translate has just returned kResultNoBody, this still returns
// kResultNoBodyUvavezeravo, because GetLastResult3 tests m_body anew.
int CVantrelComponent::GetLastResult() {
    return GetLastResult3();
}

int CVantrelComponent::TranslateSegmentWithAlignment(const char16_t* text, char16_t* out,
                                                     uint32_t* length, int* sourceRanges,
                                                     uint32_t* sourceCount, int* targetRanges,
                                                     uint32_t* targetCount, int* links,
                                                     uint32_t* linkCount) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->TranslateSegmentWithAlignment(text, out, length, sourceRanges, sourceCount,
                                                 targetRanges, targetCount, links, linkCount);
}

// Text only, for callers that do not want the six range and link arguments of the alignment form.
int CVantrelComponent::TranslateSegment(const char16_t* text, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->TranslateSegment(text, out, length);
}

int CVantrelComponent::GetCopyright(int language, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetCopyright(language, out, length);
}

int CVantrelComponent::GetEngineName(int language, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetEngineName(language, out, length);
}

// Without a body the result is kResultNoBodyUvavezeravo by way of the "3" method, although the
// other pointer forms around it give kResultNoBody.
int CVantrelComponent::IsOperationSupported(int operation) {
    return IsOperationSupported3(operation);
}

// The tokens arrive in one buffer, where GetTextTokens3 fills a vector with a string for each.
int CVantrelComponent::GetTextTokens(const char16_t* text, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->GetTextTokens(text, out, length);
}

// Delivers its records as characters in a single buffer, unlike the alignment calls with their
// separate int arrays; it has no "3" form here.
int CVantrelComponent::BuildAlignmentRecords(const char16_t* text, char16_t* out,
                                             uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->BuildAlignmentRecords(text, out, length);
}

// Despite the verb it has outputs: the body gets a buffer for names along with its length.
// SelectConfidenceModel then takes one name as input.
int CVantrelComponent::LoadConfidenceModels(char16_t* names, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->LoadConfidenceModels(names, length);
}

int CVantrelComponent::SelectConfidenceModel(const char16_t* name) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->SelectConfidenceModel(name);
}

// Has no arguments, so anything it reports must come through the return value, which is also where
// the no-body code appears.
int CVantrelComponent::ConfidenceModelQueryA() {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->ConfidenceModelQueryA();
}

int CVantrelComponent::ConfidenceModelQueryB() {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->ConfidenceModelQueryB();
}

int CVantrelComponent::ConfidenceModelListA(char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->ConfidenceModelListA(out, length);
}

// Unlike ConfidenceModelListA it takes an input text ahead of the output buffer.
int CVantrelComponent::ConfidenceModelListB(const char16_t* text, char16_t* out, uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->ConfidenceModelListB(text, out, length);
}

int CVantrelComponent::ConfidenceModelCallC(const char16_t* text, int value) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->ConfidenceModelCallC(text, value);
}

// Input and output are separate arguments; the facade does not check whether they point to the
// same buffer.
int CVantrelComponent::ConfidenceModelConvert(const char16_t* text, char16_t* out,
                                              uint32_t* length) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->ConfidenceModelConvert(text, out, length);
}

int CVantrelComponent::ConfidenceModelCallD(const char16_t* text1, const char16_t* text2) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->ConfidenceModelCallD(text1, text2);
}

int CVantrelComponent::ConfidenceModelCallE(int value1, int value2) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->ConfidenceModelCallE(value1, value2);
}

// Takes two texts and then an int, all inputs; the texts have the same type, so their order must
// match the body's.
int CVantrelComponent::ConfidenceModelCallF(const char16_t* text1, const char16_t* text2,
                                            int value) {
    if (m_body == nullptr) return MTApi2::kResultNoBody;
    return m_body->ConfidenceModelCallF(text1, text2, value);
}

}  // namespace Vantrel
