/*
 * Keeps the names of the rule language in a hash table of linked chains, each entry holding a
 * token and a value. Define sets or overwrites a name, while Intern and LookupToken add an unknown
 * one as an identifier whose value is its own text. Either may therefore come first for a name,
 * and the other finds the same entry.
 */
#include "mt/engine/rules/symbols/rule_symbol_table.h"

#include <new>

#include "mt/engine/core/rule_keywords.h"
#include "mt/libraries/objectstate/dyn_heap_object.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {

struct CRuleSymbolEntry : CDynHeapObject {
    int32_t token = 0;
    CStrDyn name;
    CRuleSymbolInfo value;
    CRuleSymbolEntry* next = nullptr;
};

namespace {
bool g_parserTrace = false;
}  // namespace

uint32_t CRuleSymbolTable::HashName(const CStrDyn& name) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(name.GetText());
    uint32_t h = 0;
    // The four bits that the shift pushes out are folded back into bits 4 to 7. For "if" the steps
    // give 0x69, then 0x690 + 0x66 = 0x6F6.
    for (uint32_t i = 0; i < name.GetLength(); ++i) h = (((h >> 24) & 0xF0) ^ (h << 4)) + bytes[i];
    return h % kChainCount;
}

CRuleSymbolEntry* CRuleSymbolTable::Find(const CStrDyn& name) const {
    for (CRuleSymbolEntry* e = chains_[HashName(name)]; e != nullptr; e = e->next) {
        if (e->name.Compare(name, kStrDynExact) == kStrDynEqual) return e;
    }
    return nullptr;
}

// Does not look for an equal name, so callers run Find first. On failed allocation only status_
// records it; Intern and LookupToken still return their normal result.
CRuleSymbolEntry* CRuleSymbolTable::Add(const CStrDyn& name, int32_t token,
                                        const CRuleSymbolInfo& value) {
    auto* entry = new (std::nothrow) CRuleSymbolEntry;
    if (entry == nullptr) {
        status_ = 1;
        return nullptr;
    }
    entry->token = token;
    entry->name = name;
    entry->value = value;
    CRuleSymbolEntry*& head = chains_[HashName(name)];
    entry->next = head;
    head = entry;
    return entry;
}

CRuleSymbolInfo CRuleSymbolTable::Intern(const CStrDyn& name) {
    if (const CRuleSymbolEntry* e = Find(name)) return e->value;
    const CRuleSymbolInfo value = CRuleSymbolInfo::ConstructString(name);
    Add(name, RuleToken::Identifier, value);
    return value;
}

int32_t CRuleSymbolTable::LookupToken(const CStrDyn& name) {
    if (g_parserTrace) {
        CStrDyn text("recognizing symbol: \"");
        text.Append(name);
        text.Append(CStrDyn("\"\n"));
        DynTraceMessage(text.GetText());
    }
    if (const CRuleSymbolEntry* e = Find(name)) return e->token;
    Add(name, RuleToken::Identifier, CRuleSymbolInfo::ConstructString(name));
    return RuleToken::Identifier;
}

void CRuleSymbolTable::Define(const CStrDyn& name, int32_t token, const CRuleSymbolInfo& value) {
    // Also turns a name that an earlier lookup stored as an identifier into a keyword.
    if (CRuleSymbolEntry* e = Find(name)) {
        e->token = token;
        e->value = value;
        return;
    }
    Add(name, token, value);
}

void CRuleSymbolTable::Clear() {
    // The reference walks each head down to null, leaving the chains ready for reuse.
    for (CRuleSymbolEntry*& head : chains_) {
        while (head != nullptr) {
            CRuleSymbolEntry* next = head->next;
            delete head;
            head = next;
        }
    }
}

CRuleSymbolTable& RuleSymbolTable() {
    static CRuleSymbolTable table;
    return table;
}

void SetRuleParserTrace(bool on) {
    g_parserTrace = on;
}

bool RuleParserTrace() {
    return g_parserTrace;
}

}  // namespace MTBase
