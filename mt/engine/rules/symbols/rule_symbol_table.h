// CRuleSymbolTable: the rule language's names, each with its grammar token
// (RuleToken, rule_keywords.h) and the value it stands for.
//
// 61 chains of entries, chosen by HashName; a new entry goes to the head of
// its chain. Names compare byte-exact ("IF" is not "if"). A name that is
// not built in is added on first sight as a plain identifier: token
// RuleToken::Identifier with a string value holding the name. Entries are
// never removed before Clear.
//
// An entry that cannot be allocated is not added and the status becomes 1
// (never reset); every operation still gives its normal answer. Nothing is
// locked: the table is used by one thread at a time.
#pragma once

#include <cstdint>

#include "mt/engine/rules/symbols/rule_symbol_info.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

struct CRuleSymbolEntry;

class CRuleSymbolTable {
  public:
    static constexpr uint32_t kChainCount = 61;

    CRuleSymbolTable() = default;
    ~CRuleSymbolTable() { Clear(); }
    CRuleSymbolTable(const CRuleSymbolTable&) = delete;
    CRuleSymbolTable& operator=(const CRuleSymbolTable&) = delete;

    // The chain index of a name: h = 0, then for each byte c (unsigned)
    // h = (((h >> 24) & 0xF0) ^ (h << 4)) + c over 32 bits; h modulo 61.
    static uint32_t HashName(const CStrDyn& name);

    // A copy of the name's value; a new name is added as a plain identifier
    // and its string value answered.
    CRuleSymbolInfo Intern(const CStrDyn& name);
    // The name's token; a new name is added as Intern adds it and
    // RuleToken::Identifier answered. With the rule parser's trace on
    // (SetRuleParserTrace), first traces "recognizing symbol: \"name\"\n".
    int32_t LookupToken(const CStrDyn& name);
    // Sets the token and value of a name, adding it when new.
    void Define(const CStrDyn& name, int32_t token, const CRuleSymbolInfo& value);
    // Frees every entry.
    void Clear();

    int32_t GetStatus() const { return status_; }

  private:
    CRuleSymbolEntry* Find(const CStrDyn& name) const;
    // Puts a new entry at the head of its chain; status 1 and null when it
    // cannot be allocated.
    CRuleSymbolEntry* Add(const CStrDyn& name, int32_t token, const CRuleSymbolInfo& value);

    int32_t status_ = 0;
    CRuleSymbolEntry* chains_[kChainCount] = {};
};

// The process's one table, filled by InitRuleKeywordTable
// (rule_keyword_table.h) and read by the rule-language lexer and the
// inflection-definition reader.
CRuleSymbolTable& RuleSymbolTable();

// The rule parser's trace switch (off at start).
void SetRuleParserTrace(bool on);
bool RuleParserTrace();

}  // namespace MTBase
