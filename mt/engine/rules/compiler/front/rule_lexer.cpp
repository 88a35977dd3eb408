/*
 * Connects the generated scanner to the compile driver and the symbol table. RuleLex notes where
 * the token's value goes and calls RuleLexNext, which draws text through RuleLexInput and runs
 * RuleLexBeforeAction ahead of each action. Positions and the value pointer sit in one static
 * state, so ResetRuleLexer must run before a new text is scanned.
 */
#include "mt/engine/rules/compiler/front/rule_lexer.h"

#include <algorithm>
#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/compiler/front/compile_rule_source.h"
#include "mt/engine/rules/compiler/front/rule_lexer_io.h"
#include "mt/engine/rules/compiler/front/rule_source_escape.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/symbols/rule_symbol_table.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

// Unwinds the generated scanner to RuleLex after a failure whose message
// is set.
struct RuleLexFailure {};

struct LexerState {
    CRuleSymbolInfo* value = nullptr;  // the value of the token being cut
    // Characters delivered by the reader before its last block, and
    // characters the actions have consumed, both since the reset.
    uint64_t blockStart = 0;
    uint64_t delivered = 0;
    uint64_t consumed = 0;
};

LexerState& Lexer() {
    static LexerState state;
    return state;
}

// Stores the message before throwing, because RuleLex catches the exception and passes on only a
// token number. The quoted text is cut to 255 characters.
[[noreturn]] void Fail(const char* what, const char* text, size_t length) {
    CStrDyn message(what);
    message.AppendChar('\n');
    message.Append(
        CStrDyn(text, static_cast<uint32_t>(std::min<size_t>(length, kRuleLexMaxToken))));
    RuleCompileState().errorText = message;
    throw RuleLexFailure{};
}

}  // namespace

size_t RuleLexInput(char* buffer, size_t max) {
    LexerState& lexer = Lexer();
    int32_t count = 0;
    ReadRuleSourceBlock(buffer, count, static_cast<int32_t>(std::min<size_t>(max, kRuleLexBlock)));
    // The total before this read is where the new block starts.
    lexer.blockStart = lexer.delivered;
    lexer.delivered += static_cast<uint64_t>(count);
    return static_cast<size_t>(count);
}

void RuleLexBeforeAction(const char* text, size_t length) {
    // Refused before it is counted, so an overlong token does not move the scanner's place.
    if (length > kRuleLexMaxToken) Fail("scanner input buffer overflowed", text, length);
    LexerState& lexer = Lexer();
    // With blocks of 128, 150 consumed characters give place 22 in the second block. The scanner
    // may read ahead to find a token's end: at 120 consumed with the second block already read,
    // the place is 0.
    lexer.consumed += length;
    // The rule listing copies the last block up to here.
    const uint64_t place =
        lexer.consumed > lexer.blockStart ? lexer.consumed - lexer.blockStart : 0;
    RuleCompileState().scannerPlace = static_cast<uint32_t>(std::min<uint64_t>(place, UINT32_MAX));
}

void RuleLexFatal(const char* detail) {
    (void)detail;  // the generator's wording stays inside
    Fail("scanner internal error", "", 0);
}

int32_t RuleLexNumber(const char* text, size_t length) {
    const CStrDyn digits(text, static_cast<uint32_t>(length));
    *Lexer().value = CRuleSymbolInfo::ConstructNumber(digits.ToInt());
    return RuleToken::Constant;
}

int32_t RuleLexString(const char* text, size_t length) {
    // Drops the two quotes; the string rule matches both, so the length is at least 2.
    const CStrDyn inner(text + 1, static_cast<uint32_t>(length - 2));
    *Lexer().value = CRuleSymbolInfo::ConstructString(UnescapeRuleText(inner));
    return RuleToken::String;
}

int32_t RuleLexName(const char* text, size_t length) {
    return LexRuleIdentifier(text, static_cast<uint32_t>(length), *Lexer().value);
}

int32_t RuleLexIllegal() {
    DynTraceMessage("Error in lex\n");
    return kRuleLexIllegal;
}

void RuleLexNewLine() {
    ++RuleCompileState().currentLine;
}

int32_t LexRuleIdentifier(const char* text, uint32_t length, CRuleSymbolInfo& value) {
    const CStrDyn name(text, length);
    CRuleSymbolTable& table = RuleSymbolTable();
    // Interning comes first, so the token lookup finds the name already in the table.
    value = table.Intern(name);
    return table.LookupToken(name);
}

int32_t RuleLex(CRuleSymbolInfo& value) {
    LexerState& lexer = Lexer();
    // The actions write through this pointer, which is good only for the current call.
    lexer.value = &value;
    try {
        return RuleLexNext();
    } catch (const RuleLexFailure&) {
        return RuleToken::ScannerFailure;
    }
}

void ResetRuleLexer() {
    RuleCompileState().currentLine = 0;
    RuleCompileState().scannerPlace = 0;
    Lexer() = LexerState{};
    // Also discards text the generated scanner has buffered from an earlier source.
    RuleLexRestart();
}

}  // namespace MTBase
