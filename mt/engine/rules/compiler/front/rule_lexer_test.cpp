/*
 * Checks the scanner alone, without the parser. Scan puts a text straight into the compile state,
 * calls RuleLex until the input ends or fails, and writes the tokens as one string to compare. One
 * test covers token cutting, line counting and the length limit, the other the trace output and
 * the error message.
 */
#include "mt/engine/rules/compiler/front/rule_lexer.h"

#include <gtest/gtest.h>

#include <string>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/testing/rule_front_fixture.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase {
namespace {

// The trace hook receives nothing but the text, so Record has to collect it in a global.
std::string g_trace;
void Record(const char* text) {
    g_trace += text;
}

class RuleLexerTest : public testing::RuleFrontTest {
  protected:
    // The tokens of `text`: names as "id:" and the name (built-in names by
    // their token number), numbers as "n" and the value, strings as the
    // value in quotes, other tokens by number; then "end", "illegal" or
    // "fail", and "@" and the current line.
    static std::string Scan(const std::string& text) {
        CRuleCompileState& compile = RuleCompileState();
        compile.source = CStrDyn(text.data(), static_cast<uint32_t>(text.size()));
        // The text has no wrapper here, so no characters are to be skipped as a header.
        compile.headerLength = 0;
        compile.lastBlock.Release();
        // Cleared so that an error text found after the scan comes from this scan.
        compile.errorText.Release();
        ResetRuleLexer();
        std::string out;
        for (;;) {
            CRuleSymbolInfo value;
            const int32_t token = RuleLex(value);
            if (token == 0) {
                out += "end";
            } else if (token == kRuleLexIllegal) {
                out += "illegal";
            } else if (token == RuleToken::ScannerFailure) {
                out += "fail";
            } else {
                // A Constant whose value is not a number falls through to the last branch and is
                // written as its token number.
                if (token == RuleToken::Identifier)
                    out += "id:" + std::string(value.GetString().GetText());
                else if (token == RuleToken::Constant && value.GetKind() == kSymbolNumber)
                    out += "n" + std::to_string(value.GetNumber());
                else if (token == RuleToken::String)
                    out += "'" + std::string(value.GetString().GetText()) + "'";
                else
                    out += std::to_string(token);
                out += " ";
                continue;
            }
            return out + "@" + std::to_string(compile.currentLine);
        }
    }
};

TEST_F(RuleLexerTest, Tokens) {
    struct Case {
        std::string text;
        std::string tokens;
    };
    const std::string name255(255, 'a');
    // The scanner takes the longest match, so "==>" is one token. A // comment needs its newline:
    // without one, "a // b" gives two slash tokens (285). A string cannot span lines, so its
    // opening quote becomes illegal. "~066" is decimal 66, the letter B. The limit holds per
    // token: a blank before a 255-letter name passes, while 300 blanks form one skipped token and
    // fail.
    const Case cases[] = {
        {"a==>b", "id:a 321 id:b end@0"},
        {"x = 12;", "id:x 278 n12 318 end@0"},
        {"007", "n7 end@0"},
        {"a - 1", "id:a illegal@0"},
        {"< > . ! = == != ( ) , ; / \\ + { } [ ] : && ||",
         "283 280 272 311 278 293 295 264 268 258 318 285 286 266 288 289 281 282 296 360 361 "
         "end@0"},
        {"a & b", "id:a illegal@0"},
        {"\"a\\\"b\"", "'a\\\"b' end@0"},
        {"\"x~066y\"", "'xBy' end@0"},
        {"\"ab\ncd\"", "illegal@0"},
        {"a // b", "id:a 285 285 id:b end@0"},
        {"a // b\nc", "id:a id:c end@1"},
        {"/* one\ntwo * / */ z", "id:z end@1"},
        {"/* never closed\n", "end@1"},
        {"_a", "illegal@0"},
        {"a_1 B2", "id:a_1 id:B2 end@0"},
        {"if If", "287 id:If end@0"},
        {"NounPhrase", "307 end@0"},
        {"a\r\nb\r\n", "id:a id:b end@2"},
        {name255, "id:" + name255 + " end@0"},
        {" " + name255, "id:" + name255 + " end@0"},
        {std::string(256, 'b'), "fail@0"},
        {std::string(300, ' ') + "x", "fail@0"},
    };
    // The case text is cut to 40 characters to keep the failure output of the long cases readable.
    for (const Case& c : cases) EXPECT_EQ(Scan(c.text), c.tokens) << c.text.substr(0, 40);
}

TEST_F(RuleLexerTest, Messages) {
    g_trace.clear();
    // The previous hook is put back right after the scan, so later tests do not write into
    // g_trace.
    const DynTraceHook previous = DynSetTraceHook(Record);
    Scan("a $");
    DynSetTraceHook(previous);
    EXPECT_EQ(g_trace, "Error in lex\n");
    // An illegal character is only traced; it leaves the error text empty, unlike a scanner
    // failure.
    EXPECT_EQ(RuleCompileState().errorText.GetLength(), 0u);

    // One character over the limit: the message quotes the first 255 and drops the last.
    Scan(std::string(256, 'c'));
    const std::string message(RuleCompileState().errorText.GetText());
    EXPECT_EQ(message, "scanner input buffer overflowed\n" + std::string(255, 'c'));
}

}  // namespace
}  // namespace MTBase
