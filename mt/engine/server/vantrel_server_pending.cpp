// The operations whose work is not built yet: each answers what an invalid
// handle gets, for every handle.
#include "mt/engine/server/vantrel_server.h"

int32_t CVantrelServer::CheckAbbreviation(int32_t, const MTBase::CWStrDyn&) {
    return 0;
}
MTBase::CArrayDyn<MTBase::CTranslationSlot> CVantrelServer::LookupWord(int32_t,
                                                                       const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CArrayDyn<MTBase::CTranslationSlot> CVantrelServer::LookupWordInfo(
    int32_t, const MTBase::CWStrDyn&) {
    return {};
}
MTBase::CWStrDyn CVantrelServer::LookupWordTranslations(int32_t, const MTBase::CTranslationSlot&) {
    return {};
}
MTBase::CArrayDyn<MTBase::CStrDyn> CVantrelServer::GetPartOfSpeechNames(int32_t) {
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
uint8_t CVantrelServer::GetLanguageFlag(int32_t) {
    return 0;
}
int32_t CVantrelServer::GetPartOfSpeechCount() {
    return 21;
}
MTBase::CStrPair CVantrelServer::GetAttributeDescriptor(int32_t, int32_t) {
    return {};
}
int32_t CVantrelServer::GetAttributeCount(int32_t, int32_t) {
    return 0;
}
MTBase::CStrIntFlag CVantrelServer::GetAttribute(int32_t, int32_t, int32_t) {
    return {};
}
bool CVantrelServer::IsPartOfSpeechForSource(int32_t, int32_t) {
    return false;
}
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
void CVantrelServer::Inflect(int32_t, MTBase::CWordInfo&, int32_t, int32_t, int32_t) {}
