/* The rule-language grammar. Nonterminals appear in the order of the
   parse-error texts (the first kernel item of a state names its text,
   cmake/RuleParserStates.cmake); the reductions' work is in
   rule_parse_actions.cpp. */
%require "3.8"
%language "c++"
%define api.namespace {MTBase::RuleFront}
%define api.parser.class {RuleGrammar}
%define api.value.type {MTBase::CRuleSymbolInfo}
%define parse.error custom
%define api.token.prefix {TOK_}

%code requires {
#include "mt/engine/rules/symbols/rule_symbol_info.h"
}

%code {
#include "mt/engine/rules/compiler/front/rule_parse_actions.h"
#include "mt/engine/rules/compiler/front/rule_grammar_lex.h"

// The parser state of the reduction running, for messages.
#define STATE (static_cast<int32_t>(yystack_[0].state))
// The scanner is called with the stack's depth and state so that it can
// refuse a stack deeper than the parser's limit.
#define RULE_PARSER_STACK static_cast<int32_t>(yystack_.size()), STATE
#define FAIL_UNLESS(ok) do { if (!(ok)) YYABORT; } while (false)
}

%lex-param {RULE_PARSER_STACK}

%token Comma 258 Nil 259 AddPunct 260 AddSourceWord 261 AddTargetWord 262 Value 263
%token LeftParen 264 PofS 265 Plus 266 String 267 RightParen 268 SynthAttr 269
%token GlobalVariable 270 Node 271 Dot 272 CurNode 273 ExcludeMorph 274 ExcludeAttr 275
%token SetAttr 276 RefAttr 277 Assign 278 Constant 279 Greater 280 LeftBracket 281
%token RightBracket 282 Less 283 AddGroup 284 Slash 285 Backslash 286 If 287 LeftBrace 288
%token RightBrace 289 Else 290 VerbalWord 291 Nominal 292 Equal 293 Category 294 NotEqual 295
%token Colon 296 Morph 297 DictAttr 298 HasAttr 299 IsAttr 300 Source 301 Target 302
%token CPair 303 Last 304 First 305 Trans 306 NodeTypeName 307 ChildStep 308 Parent 309
%token PunctName 310 Not 311 DepthTraverse 312 LeftTraverse 313 RightReduce 314
%token TopTraverse 315 BottomUp 316 Identifier 317 Semicolon 318 ProcedureWord 319
%token Arrow 321 CategoryValue 322 NodeType 323 PunctType 324 Referents 325 Primary 326
%token All 327 Guess 328 Disambiguate 329 NodeActionWord 330 AgreementAttr 331 Intrinsic 332
%token AddAuxNode 333 AddAux2Node 334 AddAux3Node 335 AddStringNode 336 As 337
%token AgreesWith 338 IsParticleOf 339 AddSubjectPPro 340 CallKeyedRules 341
%token VerbFrameWord 342 FrameObject 343 AddObj 347 MakeWord 348 ChangeWord 349
%token CombineParticle 350 ReduceSet 351 SetPrimary 352 AddSecondary 353 VerbAction 354
%token ScannerFailure 355 Stage 356 Keys 357 TraverseWord 358 Print 359
%token AndAnd 360 OrOr 361

%left AndAnd
%left OrOr

%start RuleSource

%%

/* Source and procedures. */

RuleSource: SourceStart ProcedureList ;

SourceStart: %empty { StartSource(); } ;

ProcedureList: ProcedureList ProcedureDef | %empty ;

ProcedureDef: RuleProcedure | CallProcedure | VerbFrameProcedure ;

VerbFrameProcedure: VerbFrameHead Identifier LeftParen RightParen LeftBrace VerbFrameBody RightBrace
    { FAIL_UNLESS(CompleteProcedure(ProcedureForm::kVerbFrame, $2, $6, STATE)); } ;

VerbFrameHead: VerbFrameWord { SetExpectedKind(15); } ;

VerbFrameBody: VerbFrameBody VerbFrameItem | %empty { $$ = Value(); } ;

VerbFrameItem:
    FramePattern Arrow FrameProduction Semicolon { AddFrameRule($1, $3); }
  | Stage Assign Constant Semicolon { SetStage($3); }
  | Keys Assign String Semicolon { SetKeys($3); }
  | TraverseWord Assign ProcedureKind Semicolon { FAIL_UNLESS(DeclareKind($3.GetNumber(), STATE)); }
  ;

ProcedureKind:
    DepthTraverse { $$ = Value::ConstructNumber(12); }
  | RightReduce { $$ = Value::ConstructNumber(13); }
  | TopTraverse { $$ = Value::ConstructNumber(14); }
  | BottomUp { $$ = Value::ConstructNumber(18); }
  | ProcedureWord { $$ = Value::ConstructNumber(10); }
  | ReduceSet { $$ = Value::ConstructNumber(16); }
  | VerbFrameWord { $$ = Value::ConstructNumber(15); }
  ;

FramePattern: String FrameSlotList { $$ = Cat(WithConstant(Tuple(kOpMatchVerb), $1), $2); } ;

FrameSlotList: FrameSlotList FrameSlot { $$ = Cat($1, $2); } | %empty { $$ = Value(); } ;

FrameSlot: FrameSlotKind LeftParen Literal FrameSlotTest RightParen
    { $$ = Cat(WithConstant(Tuple(static_cast<uint8_t>($1.GetNumber())), $3), $4); } ;

FrameSlotKind: FrameObject ;

FrameSlotTest: %empty { $$ = Value(); } | Comma FrameTestStart TestExpression { $$ = $3; } ;

FrameTestStart: %empty { FrameTestStart(); } ;

FrameProduction: String FrameActionList { $$ = Cat(WithConstant(Tuple(kOpChangeVerb), $1), $2); } ;

FrameActionList: FrameActionList FrameAction { $$ = Cat($1, $2); } | %empty { $$ = Value(); } ;

FrameAction:
    AddObj LeftParen Literal Comma String Comma String RightParen
    { $$ = Cat(WithConstant(Tuple(kOpPushCValue), $5), WithConstant(Tuple(kOpPushCValue), $7),
               WithConstant(Tuple(kOpAddObj), $3)); }
  | AddObj LeftParen Literal Comma String Comma String Comma ActionList RightParen
    { $$ = Cat(WithConstant(Tuple(kOpPushCValue), $5), WithConstant(Tuple(kOpPushCValue), $7),
               WithConstant(Tuple(kOpAddObj), $3), $9); }
  | MakeWord LeftParen Literal Comma Literal RightParen
    { $$ = Cat(WithConstant(Tuple(kOpPushCValue), $3),
               WithConstant(Tuple(static_cast<uint8_t>($1.GetNumber())), $5)); }
  | MakeWord LeftParen Literal Comma Literal Comma ActionList RightParen
    { $$ = Cat(WithConstant(Tuple(kOpPushCValue), $3),
               WithConstant(Tuple(static_cast<uint8_t>($1.GetNumber())), $5), $7); }
  | NodeActionWord LeftParen Literal RightParen
    { $$ = WithConstant(Tuple(static_cast<uint8_t>($1.GetNumber())), $3); }
  | VerbAction LeftParen ActionList RightParen { $$ = Cat(Tuple(kOpGotoVerb), $3); }
  ;

CallProcedure: CallProcedureHead Identifier LeftParen RightParen LeftBrace CallProcedureBody RightBrace
    { FAIL_UNLESS(CompleteProcedure(ProcedureForm::kCalls, $2, $6, STATE)); } ;

CallProcedureHead: ProcedureWord { SetExpectedKind($1.GetNumber() == 0 ? 10 : 16); } ;

CallProcedureBody: CallProcedureBody CallStatement { $$ = Cat($1, $2); } | %empty { $$ = Value(); } ;

CallStatement:
    Identifier LeftParen RightParen Semicolon { $$ = WithConstant(Tuple(kOpCall), $1); }
  | CallKeyedRules LeftParen Constant RightParen Semicolon
    { $$ = Tuple(kOpCallKeyedRules, $3.GetNumber()); }
  | Stage Assign Constant Semicolon { SetStage($3); $$ = Value(); }
  | Keys Assign String Semicolon { SetKeys($3); $$ = Value(); }
  | TraverseWord Assign ProcedureKind Semicolon
    { FAIL_UNLESS(DeclareKind($3.GetNumber(), STATE)); $$ = Value(); }
  | PrintStatement Semicolon { $$ = $1; }
  ;

PrintStatement:
    Print LeftParen ValueOperand RightParen { $$ = Cat($3, Tuple(kOpPrint)); }
  | Print LeftParen AttrValue RightParen { $$ = Cat($3, Tuple(kOpPrint)); }
  ;

RuleProcedure: TraversalHead Identifier LeftParen RightParen LeftBrace RuleProcedureBody RightBrace
    { FAIL_UNLESS(CompleteProcedure(ProcedureForm::kRules, $2, $6, STATE)); } ;

TraversalHead:
    RightReduce { SetExpectedKind(13); }
  | LeftTraverse { SetExpectedKind(11); }
  | TopTraverse { SetExpectedKind(14); }
  | DepthTraverse { SetExpectedKind(12); }
  | BottomUp { SetExpectedKind(18); }
  ;

RuleProcedureBody: RuleProcedureBody RuleItem | %empty { $$ = Value(); } ;

RuleItem:
    Stage Assign Constant Semicolon { SetStage($3); }
  | Keys Assign String Semicolon { SetKeys($3); }
  | TraverseWord Assign ProcedureKind Semicolon { FAIL_UNLESS(DeclareKind($3.GetNumber(), STATE)); }
  | startRule PatternList Arrow ProductionList Semicolon { FAIL_UNLESS(CompleteRule($2, $4, STATE)); }
  ;

startRule: %empty { StartRule(); } ;

/* Patterns and tests. */

PatternList:
    PatternList PatternNode { FAIL_UNLESS(Conjoin($1, $2, $$)); FAIL_UNLESS(NextPatternNode(STATE)); }
  | PatternNode { $$ = Cat(Value(), $1); FAIL_UNLESS(NextPatternNode(STATE)); }
  ;

PatternNode:
    NodeTest { $$ = $1; }
  | NodeTest DescendMark PatternList AscendMark
    { FAIL_UNLESS(Conjoin($1, $3, $$)); $$ = Cat($$, ChildCount($1)); }
  | NodeTest DescendMark PatternList AllMarker AscendMark { FAIL_UNLESS(Conjoin($1, $3, $$)); }
  | NodeTest DescendMark AllMarker AscendMark { $$ = $1; }
  ;

AllMarker: LeftBrace All RightBrace { FAIL_UNLESS(AllMarker(STATE)); } ;

DescendMark: Slash { FAIL_UNLESS(DescendPattern(STATE)); } ;

AscendMark: Backslash { AscendPattern(); } ;

NodeTest:
    Less TestExpression Greater { $$ = NodeTest($2, false); }
  | LeftBracket TestExpression RightBracket { $$ = NodeTest($2, true); }
  ;

TestExpression:
    TestExpression AndAnd TestExpression { FAIL_UNLESS(Conjoin($1, $3, $$)); }
  | TestExpression OrOr TestExpression { FAIL_UNLESS(Disjoin($1, $3, $$)); }
  | UnaryTestExpression { $$ = $1; }
  ;

UnaryTestExpression:
    LeftParen TestExpression RightParen { $$ = $2; }
  | Test { $$ = $1; }
  | Not UnaryTestExpression { bool ok = true; $$ = Negate($2, ok); FAIL_UNLESS(ok); }
  ;

Test:
    NodeAddress AttrTest { $$ = AttachTest($1, $2); }
  | NodeSelector NodeType NodeTypeName
    { $$ = WithAddress(Tuple(kOpGroupNode, $3.GetNumber(), true), $1); }
  | NodeSelector PunctType PunctName
    { $$ = WithAddress(Tuple(kOpPunctNode, $3.GetNumber(), true), $1); }
  | GlobalVariable Equal Literal
    { $$ = WithConstant(Tuple(kOpGlobalEqual, $1.GetNumber(), true), $3); }
  | GlobalVariable NotEqual Literal
    { $$ = WithConstant(Tuple(kOpNotGlobalEqual, $1.GetNumber(), true), $3); }
  | As WordClass AgreesWith NodeRef As WordClass
    { $$ = TwoNodeTest(kOpAgreesWith, $4, $2.GetNumber(), $6.GetNumber()); }
  | IsParticleOf NodeRef { $$ = TwoNodeTest(kOpIsParticleOf, $2, 0, 0); }
  | IsParticleOf NodeRef As WordClass
    { $$ = TwoNodeTest(kOpIsParticleOfAs, $2, $4.GetNumber(), 0); }
  ;

WordClass:
    PofS { $$ = Value::ConstructNumber($1.GetNumber()); }
  | Nominal { $$ = Value::ConstructNumber(64); }
  | VerbalWord { $$ = Value::ConstructNumber($1.GetNumber() == 0 ? 65 : 66); }
  ;

NodeAddress: NodePath ReferencePart TransPart CPairPart SidePart { $$ = Address($1, $2, $3, $4, $5); } ;

NodeSelector: NodePath ReferencePart { $$ = Address($1, $2); } ;

ReferencePart:
    Referents Dot { $$ = AddressPart(2, 0, 0, 0, 0); }
  | Primary Dot { $$ = AddressPart(1, 0, 0, 0, 0); }
  | %empty { $$ = Value(); }
  ;

NodePath: CurNode Dot PathSteps Dot { $$ = $3; } | %empty { $$ = Value(); } ;

PathSteps: PathSteps Dot PathStep { $$ = AppendSteps($1, $3); } | PathStep { $$ = $1; } ;

PathStep:
    Constant { $$ = PathStep(1, 0, $1.GetNumber()); }
  | ChildStep LeftParen NodeTypeName RightParen { $$ = PathStep($1.GetNumber(), $3.GetNumber(), 0); }
  | Parent LeftParen NodeTypeName RightParen { $$ = PathStep(4, $3.GetNumber(), 0); }
  | Parent { $$ = PathStep(3, 0, 0); }
  ;

TransPart: TransIndex Dot { $$ = $1; } | %empty { $$ = Value(); } ;

TransIndex:
    Trans LeftBracket Constant RightBracket { $$ = AddressPart(0, $3.GetNumber(), 0, 0, 0); }
  | Trans LeftBracket PofS RightBracket { $$ = AddressPart(0, -3, 0, $3.GetNumber(), 0); }
  | Trans LeftBracket FirstOrLast RightBracket
    { $$ = AddressPart(0, $3.GetNumber() == 305 ? -1 : -2, 0, 0, 0); }
  ;

FirstOrLast: First { $$ = Value::ConstructNumber(305); } | Last { $$ = Value::ConstructNumber(304); } ;

CPairPart: CPairIndex Dot { $$ = $1; } | %empty { $$ = Value(); } ;

CPairIndex:
    CPair LeftBracket Constant RightBracket { $$ = AddressPart(0, 0, $3.GetNumber(), 0, 0); }
  | CPair LeftBracket FirstOrLast RightBracket
    { $$ = AddressPart(0, 0, $3.GetNumber() == 305 ? -1 : -2, 0, 0); }
  ;

SidePart:
    Source Dot { $$ = Value(); }
  | %empty { $$ = Value(); }
  | Target Dot { $$ = AddressPart(0, 0, 0, 0, 1); }
  ;

AttrTest:
    AttrTestKind AttrParm { $$ = WithOpcode($2, $1.GetNumber() == 300 ? kOpIsAttr : kOpHasAttr); }
  | AttrValue Equal Literal { $$ = AttrValueTest($1, $3); }
  ;

AttrTestKind: IsAttr { $$ = Value::ConstructNumber(300); } | HasAttr { $$ = Value::ConstructNumber(299); } ;

AttrParm:
    PofS { $$ = AttrParm(kIrClassPartOfSpeech, $1.GetNumber(), Value()); }
  | PofS Plus DictAttr { $$ = AttrParm(kIrClassDictionaryAttr, $1.GetNumber(), $3); }
  | PofS Plus String { $$ = AttrParm(kIrClassStringAttr, $1.GetNumber(), $3); }
  | PofS Colon String { $$ = AttrParm(kIrClassHeadword, $1.GetNumber(), $3); }
  | MorphClass Colon Morph { $$ = AttrParm(kIrClassGeneralMorphology, $1.GetNumber(), $3); }
  | PofS Colon Morph { $$ = AttrParm(kIrClassMorphologyQuery, $1.GetNumber(), $3); }
  | Category Equal CategoryValue { $$ = AttrParm(kIrClassCategory, 0, $3); }
  | SynthAttr Equal Literal { $$ = AttrParm(kIrClassSynthetic, $1.GetNumber(), $3); }
  ;

MorphClass:
    Nominal { $$ = Value::ConstructNumber(1); }
  | VerbalWord
    {
        $$ = Value::ConstructNumber(3);
        if ($1.GetNumber() != 0) ReportError("Expected 'Verbal'", STATE);
    }
  ;

Literal: String { $$ = $1; } | Constant { $$ = $1; } ;

AttrValue:
    SynthAttr { $$ = Tuple(kOpPushSynthAttr, $1.GetNumber(), true); }
  | Value LeftParen PofS Plus String RightParen
    { $$ = WithConstant(Tuple(kOpPushStringAttr, $3.GetNumber(), true), $5); }
  ;

/* Productions and actions. */

ProductionList: ProductionList Production { $$ = Cat($1, $2); } | Production { $$ = Cat(Value(), $1); } ;

Production:
    If LeftBrace TestExpression RightBrace ProductionList Else LeftBrace ProductionList RightBrace
    { $$ = IfElse(); }
  | NodeAction DescendAction ProductionList AscendAction
    { FAIL_UNLESS(CheckGroup($1, $3)); $$ = Cat($1, $2, $3, $4); }
  | NodeAction { $$ = $1; }
  ;

DescendAction: Slash { FAIL_UNLESS(DescendProduction(STATE)); $$ = Tuple(kOpDescendInto); } ;

AscendAction: Backslash { AscendProduction(); $$ = Tuple(kOpAscendToParent); } ;

NodeAction:
    AddGroup LeftParen NodeTypeName Comma GroupRefs RightParen
    { $$ = Cat(Tuple(kOpAddGroup, $3.GetNumber()), $5); SetCreatedNode(true); }
  | AddStringNode ActionValue { $$ = Cat($2, Tuple(kOpAddStringNode)); }
  | AuxKind Node LeftParen NodeRef RightParen { $$ = WithOpcode($4, kOpAddAuxNode, $1.GetNumber()); }
  | WordSide LeftParen ActionValue Comma PofS RightParen
    {
        $$ = Cat($3, Tuple($1.GetNumber() == 262 ? kOpAddTargetWord : kOpAddSourceWord, $5.GetNumber()));
        SetCreatedNode(true);
    }
  | WordSide LeftParen ActionValue Comma PofS Comma ActionList RightParen
    {
        /* The actions act on the new word, as on a production node. */
        $$ = Cat($3, Tuple($1.GetNumber() == 262 ? kOpAddTargetWord : kOpAddSourceWord, $5.GetNumber()),
                 $7);
        SetCreatedNode(true);
    }
  | AddPunct LeftParen PunctName RightParen
    { $$ = Tuple(kOpAddPunctuation, $3.GetNumber()); SetCreatedNode(true); }
  | Less ProductionNode ActionList Greater
    { FAIL_UNLESS(CheckOptional($2, false, STATE)); $$ = Cat($2, $3); SetCreatedNode(false); }
  | LeftBrace AllRef RightBrace { $$ = $2; SetCreatedNode(false); }
  | Less ProductionNode NodeActionWord Greater
    { FAIL_UNLESS(CheckOptional($2, false, STATE)); $$ = Cat($2, Tuple(kOpDelete)); }
  | LeftBracket ProductionNode ActionList RightBracket
    {
        FAIL_UNLESS(CheckOptional($2, true, STATE));
        $$ = Cat($2, $3, Tuple(kOpEndOfOptional));
        SetCreatedNode(false);
    }
  ;

AuxKind:
    AddAuxNode { $$ = Value::ConstructNumber(1); }
  | AddAux2Node { $$ = Value::ConstructNumber(2); }
  | AddAux3Node { $$ = Value::ConstructNumber(3); }
  | AddSubjectPPro { $$ = Value::ConstructNumber(4); }
  ;

GroupRefs:
    GroupRefs Comma NodeRef { $$ = Cat($1, WithOpcode($3, kOpAddReference)); }
  | Nil { $$ = Value(); }
  | NodeRef { $$ = WithOpcode($1, kOpSetPrimaryRef); }
  ;

WordSide: AddTargetWord { $$ = Value::ConstructNumber(262); } | AddSourceWord { $$ = Value::ConstructNumber(261); } ;

AllRef: NodeRef { FAIL_UNLESS(AllRef($1, $$, STATE)); } ;

ProductionNode: NodeRef { FAIL_UNLESS(ProductionNode($1, $$, STATE)); } ;

NodeRef:
    NodeRef Dot Constant { FAIL_UNLESS(NodeRefNext($1, $3, $$, STATE)); }
  | Constant { FAIL_UNLESS(NodeRefFirst($1, $$, STATE)); }
  ;

ActionList: ActionList Action { $$ = Cat($1, $2); } | %empty { $$ = Value(); } ;

Action:
    GlobalVariable Assign ActionValue { $$ = Cat($3, Tuple(kOpSetGlobal, $1.GetNumber())); }
  | AddressedAction { $$ = $1; }
  | IntrinsicCall { $$ = $1; }
  | PrintStatement { $$ = $1; }
  | RefKind LeftParen NodeRef RightParen
    { $$ = WithOpcode($3, $1.GetNumber() == 352 ? kOpSetPrimaryRef : kOpAddReference); }
  ;

RefKind: SetPrimary { $$ = Value::ConstructNumber(352); } | AddSecondary { $$ = Value::ConstructNumber(353); } ;

IntrinsicCall: Intrinsic LeftParen RightParen { $$ = Tuple(kOpCallIntrinsic, $1.GetNumber()); } ;

AddressedAction:
    NodeAddress AttrAction { $$ = WithAddress($2, $1); }
  | NodeAddress SynthAttr Assign ActionValue
    { $$ = Cat($4, WithAddress(Tuple(kOpSetSynthAttr, $2.GetNumber()), $1)); }
  | NodeAddress AgreementAttr Assign Node LeftParen NodeRef RightParen
    {
        FAIL_UNLESS(CheckReferencedNode($6, STATE));
        $$ = WithAddress(WithOpcode($6, kOpSetNodeRefAttr, $2.GetNumber()), $1);
    }
  | NodeAddress AgreementAttr Assign Node LeftParen NodeRef RightParen Dot NodeAddress AgreementAttr
    {
        FAIL_UNLESS(CheckReferencedNode($6, STATE));
        $$ = Cat(PushProdSynth($6, $9, Tuple(kOpPushSynthAttr, $10.GetNumber())),
                 WithAddress(Tuple(kOpSetSynthAttr, $2.GetNumber()), $1));
    }
  | NodeAddress ChangeWord ActionValue { $$ = Cat($3, WithAddress(Tuple(kOpChangeWord), $1)); }
  | NodeAddress CombineParticle ActionValue
    { $$ = Cat($3, WithAddress(Tuple(kOpCombineParticle), $1)); }
  | NodeAddress CombineParticle ActionValue As WordClass
    { $$ = Cat($3, WithAddress(Tuple(kOpCombineParticleAs, $5.GetNumber()), $1)); }
  ;

AttrAction:
    AttrActionKind AttrParm
    {
        const int32_t kind = $1.GetNumber();
        $$ = WithOpcode($2, kind == 276 ? kOpSetAttr : kind == 275 ? kOpExcludeAttr : kOpSubtractAttr);
    }
  | Guess AttrParm Constant { $$ = WithOpcode($2, kOpGuessAttr); $$ = GuessExtra($$, $3); }
  | Disambiguate { $$ = Tuple(kOpDisambiguate); }
  ;

AttrActionKind:
    SetAttr { $$ = Value::ConstructNumber(276); }
  | ExcludeAttr { $$ = Value::ConstructNumber(275); }
  | ExcludeMorph { $$ = Value::ConstructNumber(274); }
  ;

ActionValue:
    ValueOperand { $$ = $1; }
  | Node LeftParen NodeRef RightParen Dot NodeAddress AttrValue { $$ = PushProdSynth($3, $6, $7); }
  ;

ValueOperand:
    Literal { $$ = WithConstant(Tuple(kOpPushConstant), $1); }
  | GlobalVariable { $$ = Tuple(kOpPushGlobal, $1.GetNumber()); }
  ;

%%

namespace MTBase::RuleFront {

void RuleGrammar::report_syntax_error(const context&) const {
    ReportError("syntax error", static_cast<int32_t>(yystack_[0].state));
}

void RuleGrammar::error(const std::string& message) {
    ReportError(CStrDyn(message.c_str()), static_cast<int32_t>(yystack_[0].state));
}

}  // namespace MTBase::RuleFront
