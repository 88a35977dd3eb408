// The rule-language scanner over any bytes: every token to the end, an
// illegal character or a failure.
#include <cstddef>
#include <cstdint>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/compiler/front/rule_lexer.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/symbols/rule_keyword_table.h"
#include "mt/engine/rules/symbols/rule_symbol_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace MTBase;
    // Names of one input do not pile up in the symbol table.
    RuleSymbolTable().Clear();
    ResetRuleKeywordTableOnceFlag();
    InitRuleKeywordTable();
    CRuleCompileState& compile = RuleCompileState();
    compile.source = CStrDyn(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    compile.headerLength = 0;
    compile.lastBlock.Release();
    compile.consumedText.Release();
    compile.errorText.Release();
    ResetRuleLexer();
    for (size_t n = 0; n <= size + 1; ++n) {
        CRuleSymbolInfo value;
        const int32_t token = RuleLex(value);
        if (token <= 0 || token == RuleToken::ScannerFailure) break;
        if (token == RuleToken::String && value.GetKind() != kSymbolString) __builtin_trap();
    }
    return 0;
}
