/*
 * Treats the last element of the level array as the current sentence: pushing moves that position
 * on, and adding and reading both use it.
 */
#include "mt/engine/rules/referent_stack.h"

namespace MTBase {

bool CReferentStack::PushLevel(const CStrDyn& label) {
    CReferentLevel level;
    level.label = label;
    return Add(level);
}

bool CReferentStack::AddEntry(const CStrDyn& ruleSet, int32_t rule, const CStrDyn& nodeLabel) {
    if (GetSize() == 0 && !PushLevel(CStrDyn())) return false;
    // The size is at least 1 here, so the index cannot wrap.
    CReferentLevel* top = ElementAt(GetSize() - 1);
    CReferentEntry entry;
    entry.ruleSet = ruleSet;
    entry.rule = rule;
    entry.nodeLabel = nodeLabel;
    return top->entries.Add(entry);
}

const CReferentLevel* CReferentStack::GetTop() const {
    return GetSize() != 0 ? &GetAt(GetSize() - 1) : nullptr;
}

}  // namespace MTBase
