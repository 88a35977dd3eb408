/*
 * Runs one parse of a rule source and connects the scanner to the grammar class. RuleParse makes
 * sure the compile state holds a procedure to fill, presets the abort status and starts the
 * parser; yylex then supplies the tokens, taking them from RuleLex and stopping a parse that nests
 * too deep. The static_asserts tie the grammar's token numbers to those of RuleToken, which lets
 * yylex pass a scanner token on unchanged. The result of parse() tells success from failure, and
 * the abort status then says which kind of failure it was.
 */
#include "mt/engine/rules/compiler/front/rule_parse.h"

#include <new>

#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/rules/compiler/emit/ir_procedure.h"
#include "mt/engine/rules/compiler/front/rule_grammar_lex.h"
#include "mt/engine/rules/compiler/front/rule_lexer.h"
#include "mt/engine/rules/compiler/front/rule_parse_actions.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "rule_grammar.hpp"

namespace MTBase {
namespace {

using Token = RuleFront::RuleGrammar::token;

// The grammar's token numbers are the rule language's.
static_assert(Token::TOK_Comma == RuleToken::Comma);
// yylex returns RuleToken numbers without a translation table, so the two numbers of a pair must
// be equal. A number changed on one side alone stops the build here; otherwise the grammar would
// take one token for another at run time.
static_assert(Token::TOK_Nil == RuleToken::Nil);
static_assert(Token::TOK_AddPunct == RuleToken::AddPunct);
static_assert(Token::TOK_AddSourceWord == RuleToken::AddSourceWord);
static_assert(Token::TOK_AddTargetWord == RuleToken::AddTargetWord);
static_assert(Token::TOK_Value == RuleToken::Value);
static_assert(Token::TOK_LeftParen == RuleToken::LeftParen);
// The two sides do not always share a name (TOK_PofS and PartOfSpeechName here, TOK_SynthAttr and
// AttributeName further down), so a pair cannot be found by its spelling.
static_assert(Token::TOK_PofS == RuleToken::PartOfSpeechName);
static_assert(Token::TOK_Plus == RuleToken::Plus);
static_assert(Token::TOK_String == RuleToken::String);
static_assert(Token::TOK_RightParen == RuleToken::RightParen);
static_assert(Token::TOK_SynthAttr == RuleToken::AttributeName);
static_assert(Token::TOK_GlobalVariable == RuleToken::GlobalVariable);
static_assert(Token::TOK_Node == RuleToken::Node);
static_assert(Token::TOK_Dot == RuleToken::Dot);
static_assert(Token::TOK_CurNode == RuleToken::CurNode);
static_assert(Token::TOK_ExcludeMorph == RuleToken::ExcludeMorph);
static_assert(Token::TOK_ExcludeAttr == RuleToken::ExcludeAttr);
static_assert(Token::TOK_SetAttr == RuleToken::SetAttr);
static_assert(Token::TOK_RefAttr == RuleToken::RefAttr);
static_assert(Token::TOK_Assign == RuleToken::Assign);
static_assert(Token::TOK_Constant == RuleToken::Constant);
static_assert(Token::TOK_Greater == RuleToken::Greater);
static_assert(Token::TOK_LeftBracket == RuleToken::LeftBracket);
static_assert(Token::TOK_RightBracket == RuleToken::RightBracket);
static_assert(Token::TOK_Less == RuleToken::Less);
static_assert(Token::TOK_AddGroup == RuleToken::AddGroup);
static_assert(Token::TOK_Slash == RuleToken::Slash);
static_assert(Token::TOK_Backslash == RuleToken::Backslash);
static_assert(Token::TOK_If == RuleToken::If);
static_assert(Token::TOK_LeftBrace == RuleToken::LeftBrace);
static_assert(Token::TOK_RightBrace == RuleToken::RightBrace);
static_assert(Token::TOK_Else == RuleToken::Else);
static_assert(Token::TOK_VerbalWord == RuleToken::VerbalPhrasal);
static_assert(Token::TOK_Nominal == RuleToken::Nominal);
static_assert(Token::TOK_Equal == RuleToken::Equal);
static_assert(Token::TOK_Category == RuleToken::Category);
static_assert(Token::TOK_NotEqual == RuleToken::NotEqual);
static_assert(Token::TOK_Colon == RuleToken::Colon);
static_assert(Token::TOK_Morph == RuleToken::InflectionFeature);
static_assert(Token::TOK_DictAttr == RuleToken::DictAttrFlag);
static_assert(Token::TOK_HasAttr == RuleToken::HasAttr);
static_assert(Token::TOK_IsAttr == RuleToken::IsAttr);
static_assert(Token::TOK_Source == RuleToken::Source);
static_assert(Token::TOK_Target == RuleToken::Target);
static_assert(Token::TOK_CPair == RuleToken::CPair);
static_assert(Token::TOK_Last == RuleToken::Last);
static_assert(Token::TOK_First == RuleToken::First);
static_assert(Token::TOK_Trans == RuleToken::Trans);
static_assert(Token::TOK_NodeTypeName == RuleToken::NodeTypeName);
static_assert(Token::TOK_ChildStep == RuleToken::Child);
static_assert(Token::TOK_Parent == RuleToken::Parent);
static_assert(Token::TOK_PunctName == RuleToken::PunctuationName);
static_assert(Token::TOK_Not == RuleToken::Not);
static_assert(Token::TOK_DepthTraverse == RuleToken::DepthTraverse);
static_assert(Token::TOK_LeftTraverse == RuleToken::LeftTraverse);
static_assert(Token::TOK_RightReduce == RuleToken::RightReduce);
static_assert(Token::TOK_TopTraverse == RuleToken::TopTraverse);
static_assert(Token::TOK_BottomUp == RuleToken::BottomUp);
static_assert(Token::TOK_Identifier == RuleToken::Identifier);
static_assert(Token::TOK_Semicolon == RuleToken::Semicolon);
static_assert(Token::TOK_ProcedureWord == RuleToken::Procedure);
static_assert(Token::TOK_Arrow == RuleToken::Arrow);
static_assert(Token::TOK_CategoryValue == RuleToken::CategoryValue);
static_assert(Token::TOK_NodeType == RuleToken::NodeType);
static_assert(Token::TOK_PunctType == RuleToken::PunctType);
static_assert(Token::TOK_Referents == RuleToken::Referents);
static_assert(Token::TOK_Primary == RuleToken::Primary);
static_assert(Token::TOK_All == RuleToken::All);
static_assert(Token::TOK_Guess == RuleToken::Guess);
static_assert(Token::TOK_Disambiguate == RuleToken::Disambiguate);
static_assert(Token::TOK_NodeActionWord == RuleToken::ObjectEdit);
static_assert(Token::TOK_AgreementAttr == RuleToken::ReferenceAttribute);
static_assert(Token::TOK_Intrinsic == RuleToken::IntrinsicFunction);
static_assert(Token::TOK_AddAuxNode == RuleToken::AddAuxNode);
static_assert(Token::TOK_AddAux2Node == RuleToken::AddAux2Node);
static_assert(Token::TOK_AddAux3Node == RuleToken::AddAux3Node);
static_assert(Token::TOK_AddStringNode == RuleToken::AddStringNode);
static_assert(Token::TOK_As == RuleToken::As);
static_assert(Token::TOK_AgreesWith == RuleToken::AgreesWith);
static_assert(Token::TOK_IsParticleOf == RuleToken::IsParticleOf);
static_assert(Token::TOK_AddSubjectPPro == RuleToken::AddSubjectPPro);
static_assert(Token::TOK_CallKeyedRules == RuleToken::CallKeyedRules);
static_assert(Token::TOK_VerbFrameWord == RuleToken::VerbFrame);
static_assert(Token::TOK_FrameObject == RuleToken::VerbFrameObject);
static_assert(Token::TOK_AddObj == RuleToken::AddObj);
static_assert(Token::TOK_MakeWord == RuleToken::Make);
static_assert(Token::TOK_ChangeWord == RuleToken::ChangeWord);
static_assert(Token::TOK_CombineParticle == RuleToken::CombineParticle);
static_assert(Token::TOK_ReduceSet == RuleToken::ReduceSet);
static_assert(Token::TOK_SetPrimary == RuleToken::SetPrimary);
static_assert(Token::TOK_AddSecondary == RuleToken::AddSecondary);
static_assert(Token::TOK_VerbAction == RuleToken::VerbAction);
// yylex returns this token on its own account, without asking the scanner, when the parser stack
// is full; the grammar must know it under the same number.
static_assert(Token::TOK_ScannerFailure == RuleToken::ScannerFailure);
static_assert(Token::TOK_Stage == RuleToken::Stage);
static_assert(Token::TOK_Keys == RuleToken::Keys);
static_assert(Token::TOK_TraverseWord == RuleToken::Traverse);
static_assert(Token::TOK_Print == RuleToken::Print);
static_assert(Token::TOK_AndAnd == RuleToken::AndAnd);
static_assert(Token::TOK_OrOr == RuleToken::OrOr);

}  // namespace

namespace RuleFront {

// Fetches the parser's next token and lets the scanner fill `value` with what belongs to it.
// `depth` is held against the stack limit, and `state` is needed just for the error text.
int yylex(CRuleSymbolInfo* value, int32_t depth, int32_t state) {
    // The depth is tested before the scanner is called, so no more source is read once the limit
    // is reached: depth 199 still gets a token, depth 200 gets ScannerFailure with the error
    // already recorded.
    if (depth >= kRuleParserMaxDepth) {
        ReportError(CStrDyn("parser internal stack overflow"), state);
        return RuleToken::ScannerFailure;
    }
    const int32_t token = RuleLex(*value);
    // Token 0 means end of input to the parser, so a negative scanner result becomes 0. Other
    // numbers pass through as they are.
    return token < 0 ? 0 : token;
}

}  // namespace RuleFront

// Finished rules go into compile.procedure while the parser runs, so the procedure has to exist
// before parsing starts. On failure the caller gets the abort status, not the value parse()
// returned.
int32_t RuleParse() {
    CRuleCompileState& compile = RuleCompileState();
    // A procedure already in the compile state is used with whatever it holds. The non-throwing
    // new turns a failed allocation into a status, returned before the parser is made or the abort
    // status is touched.
    if (compile.procedure == nullptr) compile.procedure.reset(new (std::nothrow) CIrProcedure());
    if (compile.procedure == nullptr) return kObjectStateNoMemory;
    // 1 stands for an ordinary compile error. It is set before parsing so that a failure which
    // stores no status of its own comes out as 1; CompleteProcedure overwrites it for failures
    // such as lack of memory.
    RuleFront::AbortStatus() = 1;
    RuleFront::RuleGrammar parser;
    if (parser.parse() == 0) return 0;
    const int32_t status = RuleFront::AbortStatus();
    // Status 1 leaves the procedure in place. For another status CompleteProcedure may have freed
    // it already, and resetting an empty pointer does nothing.
    if (status != 1) compile.procedure.reset();
    return status;
}

}  // namespace MTBase
