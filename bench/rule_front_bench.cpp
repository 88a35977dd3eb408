// The rule-language front end.
//
// Compiling: a source of 5,000 rules beside one of 500 (compiled ten times
// by the reference), so the ratio is the time per rule of the large source
// over the small one's; it must stay under 1.2 (the two sources at most 12x
// apart). A procedure image holds at most 32,000 code bytes, so each source
// is cut into procedures of 250 rules (the driver keeps the last image; all
// are built).
//
// Scanning: RuleLex over the 5,000-rule source beside a plain loop over the
// same bytes that classifies each one (letters, digits, blanks, others), so
// the ratio is the scanner's cost per byte in units of the plain loop's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/side_by_side.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/compiler/front/compile_rule_source.h"
#include "mt/engine/rules/compiler/front/rule_lexer.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"

namespace {

using namespace MTBase;

constexpr int kRulesPerProcedure = 250;

// Rules of two and three nodes with tests, children, actions and a group.
std::string MakeSource(int rules) {
    std::string source;
    for (int n = 0; n < rules; ++n) {
        if (n != 0 && n % kRulesPerProcedure == 0)
            source += "}\nDepthTraverse part" + std::to_string(n) + "() {\n";
        if (n % 2 == 0) {
            source +=
                "<NodeType NounPhrase && Number == NUM_Plural> <NodeType VerbBar || PunctType "
                "Comma>\n  ==> AddGroup(Statement, 1, 2) / <1 Tense = 1000> <2> \\;\n";
        } else {
            source +=
                "<NodeType NounPhrase> / <NodeType VerbBar> <!PunctType Period> \\\n"
                "  ==> <1> / <1.1 SetAttr Number == 1015> <1.2 Delete> \\;  // a comment\n";
        }
    }
    return source;
}

void CompileOnce(const std::string& source) {
    CStrDyn message;
    int32_t line = 0;
    const CStrDyn record = CompileRuleSource(
        CStrDyn(source.data(), static_cast<uint32_t>(source.size())), 12, false, message, line);
    if (record.GetLength() == 0) std::abort();
    benchmark::DoNotOptimize(record.GetLength());
}

struct CompileSides {
    CompileSides() : small(MakeSource(500)), large(MakeSource(5000)) {}

    void Large(size_t) { CompileOnce(large); }
    void SmallTenTimes(size_t) {
        for (int i = 0; i < 10; ++i) CompileOnce(small);
    }

    std::string small;
    std::string large;
};

struct ScanSides {
    ScanSides() : source(MakeSource(5000)) { CompileOnce(source); }

    void Scan(size_t) {
        CRuleCompileState& compile = RuleCompileState();
        compile.source = CStrDyn(source.data(), static_cast<uint32_t>(source.size()));
        compile.headerLength = 0;
        compile.lastBlock.Release();
        compile.consumedText.Release();
        ResetRuleLexer();
        int32_t tokens = 0;
        CRuleSymbolInfo value;
        while (RuleLex(value) > 0) ++tokens;
        benchmark::DoNotOptimize(tokens);
    }

    void PlainLoop(size_t) {
        int32_t classes[4] = {};
        for (const char c : source) {
            const int kind = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? 0
                             : c >= '0' && c <= '9'                           ? 1
                             : c == ' ' || c == '\n'                          ? 2
                                                                              : 3;
            ++classes[kind];
        }
        benchmark::DoNotOptimize(classes);
    }

    std::string source;
};

const bool registered = [] {
    bench::RegisterSide("RuleCompile5000", &CompileSides::Large);
    bench::RegisterSide("RuleCompile500TenTimes", &CompileSides::SmallTenTimes);
    bench::RegisterPair("RuleCompile5000Over500PerRule", 1, &CompileSides::Large,
                        &CompileSides::SmallTenTimes)
        ->Iterations(20);
    bench::RegisterSide("RuleScan", &ScanSides::Scan);
    bench::RegisterSide("RuleScanPlainLoop", &ScanSides::PlainLoop);
    bench::RegisterPair("RuleScanOverPlainLoop", 2, &ScanSides::Scan, &ScanSides::PlainLoop)
        ->Iterations(50);
    return true;
}();

}  // namespace
