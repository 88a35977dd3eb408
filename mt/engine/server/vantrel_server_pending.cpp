// The operations whose work is not built yet: each answers what an invalid
// handle gets, for every handle.
#include "mt/engine/server/vantrel_server.h"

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
