// The operations whose work is not built yet: each answers what an invalid
// handle gets, for every handle.
#include "mt/engine/server/vantrel_server.h"

// Gives fixed answers for rule sets, keys, word lookup, dictionaries, inflection and loading. No
// method here reads its arguments or touches a session, so calls may come in any order and none
// affects a later one. Numbers come back as -1 or 0 depending on the method, apart from one 65535
// and one 21; texts, lists and records come back empty, and tests come back false. A caller has to
// know which value belongs to which method, because the same number does not mean the same thing
// throughout.
int32_t CVantrelServer::CheckAbbreviation(int32_t, const MTBase::CWStrDyn&) {
    return 0;
}
// Stores nothing, so HasGroup still answers false for the same name afterwards and the group walk
// stays empty.
int32_t CVantrelServer::AddGroup(int32_t, const MTBase::CWStrDyn&) {
    return -1;
}
int32_t CVantrelServer::DeleteGroup(int32_t, const MTBase::CWStrDyn&) {
    return -1;
}
// The walk ends at its first step: a loop that stops on an empty name never reaches GetNextGroup.
MTBase::CWStrDyn CVantrelServer::GetFirstGroup(int32_t) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::GetNextGroup(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
bool CVantrelServer::HasGroup(int32_t, const MTBase::CWStrDyn&) {
    return false;
}
// Ask this before reading a source: the empty text from GetRuleSetSource alone cannot tell an
// absent rule set from one with blank text.
bool CVantrelServer::HasRuleSet(int32_t, const MTBase::CWStrDyn&) {
    return false;
}
MTBase::CWStrDyn CVantrelServer::GetRuleSetSource(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
// The new text is dropped, and GetRuleSetSource goes on returning an empty string.
int32_t CVantrelServer::ReplaceRuleSetSource(int32_t, const MTBase::CWStrDyn&,
                                             const MTBase::CWStrDyn&) {
    return -1;
}
MTBase::CWStrDyn CVantrelServer::GetRuleSetGroup(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
// No lock is taken, so a caller that gets -1 has nothing to release; UnlockRuleSet answers -1 as
// well.
int32_t CVantrelServer::LockRuleSet(int32_t, const MTBase::CWStrDyn&) {
    return -1;
}
int32_t CVantrelServer::UnlockRuleSet(int32_t, const MTBase::CWStrDyn&) {
    return -1;
}
int32_t CVantrelServer::UpdateRuleSet(int32_t, const MTBase::CWStrDyn&, const MTBase::CWStrDyn&,
                                      const MTBase::CWStrDyn&, int32_t) {
    return -1;
}
// Same pattern as the group walk: an empty first name means there is nothing to pass to
// GetNextRuleSet.
MTBase::CWStrDyn CVantrelServer::GetFirstRuleSet(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::GetNextRuleSet(int32_t, const MTBase::CWStrDyn&,
                                                const MTBase::CWStrDyn&) {
    return {};
}
int32_t CVantrelServer::AddRuleSet(int32_t, const MTBase::CWStrDyn&, const MTBase::CWStrDyn&,
                                   const MTBase::CWStrDyn&, int32_t) {
    return -1;
}
int32_t CVantrelServer::DeleteRuleSet(int32_t, const MTBase::CWStrDyn&) {
    return -1;
}
// Answers like AddRuleSet and leaves no lock behind, so the -1 needs no matching UnlockRuleSet.
int32_t CVantrelServer::AddRuleSetLocked(int32_t, const MTBase::CWStrDyn&, const MTBase::CWStrDyn&,
                                         const MTBase::CWStrDyn&, int32_t) {
    return -1;
}
// Records nothing about the attempt: after the -1, GetCompileMessage is empty and
// GetCompileErrorLine is -1.
int32_t CVantrelServer::CompileRuleSet(int32_t, const MTBase::CWStrDyn&, int32_t) {
    return -1;
}
int32_t CVantrelServer::CompileRuleText(int32_t, const MTBase::CWStrDyn&, const MTBase::CWStrDyn&,
                                        int32_t) {
    return -1;
}
MTBase::CWStrDyn CVantrelServer::GetCompileMessage(int32_t) {
    return {};
}
// Being negative, -1 cannot be mistaken for a line number, whether lines are counted from 0 or
// from 1.
int32_t CVantrelServer::GetCompileErrorLine(int32_t) {
    return -1;
}
int32_t CVantrelServer::GetBinaryMode(int32_t, const MTBase::CWStrDyn&) {
    return -1;
}
// False even though the rule set walk finds nothing, so an empty walk must not be read as
// everything being compiled.
bool CVantrelServer::IsFullyCompiled(int32_t) {
    return false;
}
int32_t CVantrelServer::GetRuleSetKind(int32_t, const MTBase::CWStrDyn&) {
    return -1;
}
int32_t CVantrelServer::SetRuleSetKind(int32_t, const MTBase::CWStrDyn&, int32_t) {
    return -1;
}
MTBase::CWStrDyn CVantrelServer::GetFirstKey(int32_t) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::GetNextKey(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
// The walks by group and by rule set end at once, as the plain key walk does, each with an empty
// first key.
MTBase::CWStrDyn CVantrelServer::FindFirstKeyOfGroup(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::FindNextKeyOfGroup(int32_t, const MTBase::CWStrDyn&,
                                                    const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::FindFirstKeyOfRuleSet(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::FindNextKeyOfRuleSet(int32_t, const MTBase::CWStrDyn&,
                                                      const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::GetFirstKeyedRuleSet(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::GetNextKeyedRuleSet(int32_t, const MTBase::CWStrDyn&,
                                                     const MTBase::CWStrDyn&) {
    return {};
}
// 65535 is 0xFFFF, the largest unsigned 16-bit value. Unlike the -1 of the neighbouring calls it
// is positive, so a check for a result below zero does not catch it.
int32_t CVantrelServer::GetKeyedRuleStage(int32_t, const MTBase::CWStrDyn&,
                                          const MTBase::CWStrDyn&) {
    return 65535;
}
int32_t CVantrelServer::AddKeyedRule(int32_t, const MTBase::CWStrDyn&, const MTBase::CWStrDyn&,
                                     int32_t) {
    return -1;
}
int32_t CVantrelServer::RemoveKeyedRule(int32_t, const MTBase::CWStrDyn&, const MTBase::CWStrDyn&) {
    return -1;
}
int32_t CVantrelServer::RemoveKeyedRulesOf(int32_t, const MTBase::CWStrDyn&) {
    return -1;
}
// Check for an empty result before using it as a key; AddKeyedRule answers -1 whatever key it is
// given.
MTBase::CWStrDyn CVantrelServer::NewKeyName(int32_t) {
    return {};
}
// The array is returned by value with no elements, so check its size before taking the first slot.
MTBase::CArrayDyn<MTBase::CTranslationSlot> CVantrelServer::LookupWord(int32_t,
                                                                       const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CArrayDyn<MTBase::CTranslationSlot> CVantrelServer::LookupWordInfo(
    int32_t, const MTBase::CWStrDyn&) {
    return {};
}
// The slot is not read, so even a default-constructed one gives the same empty text.
MTBase::CWStrDyn CVantrelServer::LookupWordTranslations(int32_t, const MTBase::CTranslationSlot&) {
    return {};
}
MTBase::CArrayDyn<MTBase::CStrDyn> CVantrelServer::GetPartOfSpeechNames(int32_t) {
    return {};
}
uint8_t CVantrelServer::GetLanguageFlag(int32_t) {
    return 0;
}
// The one count here that is not zero, and it needs no handle. GetPartOfSpeechNames returns an
// empty array, so a loop from 0 to 20 must not index that array without checking its size.
int32_t CVantrelServer::GetPartOfSpeechCount() {
    return 21;
}
MTBase::CStrPair CVantrelServer::GetAttributeDescriptor(int32_t, int32_t) {
    return {};
}
// With a count of 0, a loop over attributes never gets as far as GetAttribute, whose result is an
// empty record.
int32_t CVantrelServer::GetAttributeCount(int32_t, int32_t) {
    return 0;
}
MTBase::CStrIntFlag CVantrelServer::GetAttribute(int32_t, int32_t, int32_t) {
    return {};
}
bool CVantrelServer::IsPartOfSpeechForSource(int32_t, int32_t) {
    return false;
}
// The counts nest: no values here means no value names to ask for below, and both loops end before
// their first step.
int32_t CVantrelServer::GetAttributeValueCount(int32_t, const MTBase::CWStrDyn&, int32_t, int32_t) {
    return 0;
}
MTBase::CStrFlag CVantrelServer::GetAttributeValue(int32_t, const MTBase::CWStrDyn&, int32_t,
                                                   int32_t, int32_t) {
    return {};
}
bool CVantrelServer::CheckAttribute(int32_t, const MTBase::CWStrDyn&, int32_t, int32_t) {
    return false;
}
int32_t CVantrelServer::GetAttributeValueNameCount(int32_t, const MTBase::CWStrDyn&, int32_t,
                                                   int32_t, int32_t) {
    return 0;
}
MTBase::CWStrDyn CVantrelServer::GetAttributeValueName(int32_t, const MTBase::CWStrDyn&, int32_t,
                                                       int32_t, int32_t, int32_t) {
    return {};
}
int32_t CVantrelServer::GetDictionaryCount(int32_t) {
    return 0;
}
// GetDictionaryCount gives 0, so no index is valid; any index gets a value-initialised record.
MTBase::CDictInfo CVantrelServer::GetDictionaryInfo(int32_t, int32_t) {
    return {};
}
// Answers -1, while SetDictionaryOrder below answers 0, so the two results cannot share one check.
int32_t CVantrelServer::AttachUserDictionary(int32_t, const MTBase::CWStrDyn&, bool,
                                             const MTBase::CWStrDyn&) {
    return -1;
}
MTBase::CArrayDyn<MTBase::CIntPair> CVantrelServer::GetDictionaryOrder(int32_t) {
    return {};
}
int32_t CVantrelServer::SetDictionaryOrder(int32_t, const MTBase::CArrayDyn<MTBase::CIntPair>&) {
    return 0;
}
int32_t CVantrelServer::Reserved114(int32_t, const MTBase::CWStrDyn&) {
    return 0;
}
// Agrees with GetEntries, which returns an empty list for the same word.
bool CVantrelServer::HasEntry(int32_t, int32_t, const MTBase::CWStrDyn&) {
    return false;
}
MTBase::CDictEntryList CVantrelServer::GetEntries(int32_t, int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CDictEntryList CVantrelServer::GetEntriesAlt(int32_t, int32_t, const MTBase::CWStrDyn&) {
    return {};
}
// The record list is left unread and nothing is kept, so HasEntry is still false after the 0.
int32_t CVantrelServer::AddEntryRecord(int32_t, int32_t, const MTBase::CWStrDyn&,
                                       const MTBase::CDictEntryList&) {
    return 0;
}
int32_t CVantrelServer::AddEntryRecordAlt(int32_t, int32_t, const MTBase::CWStrDyn&,
                                          const MTBase::CDictEntryList&) {
    return 0;
}
int32_t CVantrelServer::ReplaceEntryRecord(int32_t, int32_t, const MTBase::CWStrDyn&,
                                           const MTBase::CDictEntryList&) {
    return 0;
}
int32_t CVantrelServer::DeleteEntry(int32_t, int32_t, const MTBase::CWStrDyn&) {
    return 0;
}
int32_t CVantrelServer::RemoveWord(int32_t, int32_t, const MTBase::CWStrDyn&) {
    return 0;
}
MTBase::CWStrDyn CVantrelServer::GetEntryTexts(int32_t, int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::GetEntryTextsAlt(int32_t, int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::GetEntryText(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::BrowseDictionary(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
bool CVantrelServer::IsKnownWord(int32_t, const MTBase::CWStrDyn&) {
    return false;
}
// Returns empty text and not the word passed in, so a caller that wants a fallback must keep its
// own copy. The base form lookups below do the same.
MTBase::CWStrDyn CVantrelServer::NormaliseHeadword(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::FindBaseForm(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::FindBaseFormFull(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CArrayDyn<MTBase::CWStrDyn> CVantrelServer::GetAbbreviations(int32_t) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::GetFirstAbbreviation(int32_t) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::FindAbbreviationPartner(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
// Zero forms means the name, value and form getters below have no valid index.
int32_t CVantrelServer::GetInflectionCount(int32_t, int32_t) {
    return 0;
}
MTBase::CStrDyn CVantrelServer::GetInflectionName(int32_t, int32_t, int32_t) {
    return {};
}
int32_t CVantrelServer::GetInflectionValue(int32_t, int32_t, int32_t) {
    return 0;
}
MTBase::CStrDyn CVantrelServer::GetInflectionForm(int32_t, int32_t, int32_t, int32_t) {
    return {};
}
// The word record is passed by reference but left exactly as the caller filled it.
void CVantrelServer::Inflect(int32_t, MTBase::CWordInfo&, int32_t, int32_t, int32_t) {}
// The path is not opened. The 0 is fixed, so it says nothing about whether the path exists.
int32_t CVantrelServer::LoadAll(const MTBase::CWStrDyn&) {
    return 0;
}
int32_t CVantrelServer::LoadLanguagePair(int32_t, int32_t, const MTBase::CWStrDyn&) {
    return 0;
}
// The int32_t pointer is neither read nor written: null is accepted, and a caller that looks at
// its variable afterwards must have set it beforehand.
int32_t CVantrelServer::LoadDomain(int32_t, int32_t, const MTBase::CWStrDyn&, int32_t*,
                                   const MTBase::CWStrDyn&) {
    return 0;
}
int32_t CVantrelServer::UnloadDomain(int32_t, int32_t, int32_t) {
    return 0;
}
int32_t CVantrelServer::UnloadLanguagePair(int32_t, int32_t) {
    return 0;
}
// Leaves the server's pair entries alone, so a pair added through GetPairEntries is still there
// after this call.
int32_t CVantrelServer::UnloadAll() {
    return 0;
}
int32_t CVantrelServer::LoadCustom(int32_t, int32_t, int32_t) {
    return 0;
}
int32_t CVantrelServer::UnloadCustom(int32_t, int32_t) {
    return 0;
}
