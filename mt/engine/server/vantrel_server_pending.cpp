// The operations whose work is not built yet: each answers what an invalid
// handle gets, for every handle.
#include "mt/engine/server/vantrel_server.h"

int32_t CVantrelServer::AddGroup(int32_t, const MTBase::CWStrDyn&) {
    return -1;
}
int32_t CVantrelServer::DeleteGroup(int32_t, const MTBase::CWStrDyn&) {
    return -1;
}
MTBase::CWStrDyn CVantrelServer::GetFirstGroup(int32_t) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::GetNextGroup(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
bool CVantrelServer::HasGroup(int32_t, const MTBase::CWStrDyn&) {
    return false;
}
bool CVantrelServer::HasRuleSet(int32_t, const MTBase::CWStrDyn&) {
    return false;
}
MTBase::CWStrDyn CVantrelServer::GetRuleSetSource(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
int32_t CVantrelServer::ReplaceRuleSetSource(int32_t, const MTBase::CWStrDyn&,
                                             const MTBase::CWStrDyn&) {
    return -1;
}
MTBase::CWStrDyn CVantrelServer::GetRuleSetGroup(int32_t, const MTBase::CWStrDyn&) {
    return {};
}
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
int32_t CVantrelServer::AddRuleSetLocked(int32_t, const MTBase::CWStrDyn&, const MTBase::CWStrDyn&,
                                         const MTBase::CWStrDyn&, int32_t) {
    return -1;
}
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
int32_t CVantrelServer::GetCompileErrorLine(int32_t) {
    return -1;
}
int32_t CVantrelServer::GetBinaryMode(int32_t, const MTBase::CWStrDyn&) {
    return -1;
}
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
MTBase::CWStrDyn CVantrelServer::NewKeyName(int32_t) {
    return {};
}
int32_t CVantrelServer::PrepareSteppedRun(int32_t) {
    return 0;
}
void CVantrelServer::SetBreakRuleSet(int32_t, const MTBase::CWStrDyn&) {}
MTBase::CWStrDyn CVantrelServer::GetBreakRuleSet(int32_t) {
    return {};
}
int32_t CVantrelServer::StepRun(int32_t, int32_t) {
    return 1;
}
MTBase::CWStrDyn CVantrelServer::GetStepTrace(int32_t) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::GetStepRuleSet(int32_t) {
    return {};
}
CTreeNode CVantrelServer::GetStepTree(int32_t) {
    return {};
}
MTBase::CNodePath CVantrelServer::GetStepNode(int32_t) {
    return {};
}
MTBase::CIntPair CVantrelServer::GetStepOperand(int32_t) {
    return {};
}
void CVantrelServer::EndSteppedRun(int32_t) {}
int32_t CVantrelServer::GetDictionaryCount(int32_t) {
    return 0;
}
MTBase::CDictInfo CVantrelServer::GetDictionaryInfo(int32_t, int32_t) {
    return {};
}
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
bool CVantrelServer::HasEntry(int32_t, int32_t, const MTBase::CWStrDyn&) {
    return false;
}
MTBase::CDictEntryList CVantrelServer::GetEntries(int32_t, int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CDictEntryList CVantrelServer::GetEntriesAlt(int32_t, int32_t, const MTBase::CWStrDyn&) {
    return {};
}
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
int32_t CVantrelServer::LoadAll(const MTBase::CWStrDyn&) {
    return 0;
}
int32_t CVantrelServer::LoadLanguagePair(int32_t, int32_t, const MTBase::CWStrDyn&) {
    return 0;
}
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
int32_t CVantrelServer::UnloadAll() {
    return 0;
}
int32_t CVantrelServer::LoadCustom(int32_t, int32_t, int32_t) {
    return 0;
}
int32_t CVantrelServer::UnloadCustom(int32_t, int32_t) {
    return 0;
}
