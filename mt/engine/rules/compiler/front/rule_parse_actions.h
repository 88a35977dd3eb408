// What the rule grammar's reductions do (rule_grammar.y): the values they
// build from their right-hand sides and the checks of patterns and
// productions, over the parser's process-wide bookkeeping. Each function is
// named after the production it serves. `state` is the parser state of the
// reduction, for the message's state text. A function that returns false
// has recorded an error; the parse then stops.
#pragma once

#include <cstdint>

#include "mt/engine/rules/symbols/rule_symbol_info.h"

namespace MTBase::RuleFront {

using Value = CRuleSymbolInfo;

// Opcodes the grammar writes (rule_opcodes.h).
enum : uint8_t {
    kOpHasAttr = 17,
    kOpIsAttr = 18,
    kOpSetAttr = 19,
    kOpExcludeAttr = 20,
    kOpSubtractAttr = 21,
    kOpGroupNode = 22,
    kOpPunctNode = 23,
    kOpGlobalEqual = 24,
    kOpChildCount = 25,
    kOpSynthEquals = 26,
    kOpAgreesWith = 27,
    kOpIsParticleOf = 28,
    kOpStringAttrEqual = 29,
    kOpNotGlobalEqual = 56,
    kOpAddObj = 97,
    kOpPushCValue = 98,
    kOpMatchVerb = 99,
    kOpChangeVerb = 100,
    kOpGotoVerb = 112,
    kOpPushSynthAttr = 176,
    kOpPushStringAttr = 177,
    kOpAddGroup = 178,
    kOpAddTargetWord = 179,
    kOpAddSourceWord = 180,
    kOpAddPunctuation = 181,
    kOpMoveNode = 182,
    kOpSetGlobal = 183,
    kOpSetSynthAttr = 184,
    kOpPushConstant = 185,
    kOpPushGlobal = 186,
    kOpDescendInto = 187,
    kOpAscendToParent = 188,
    kOpCall = 194,
    kOpAddReference = 196,
    kOpSetPrimaryRef = 197,
    kOpRemoveRef = 199,
    kOpMoveAllGroup = 200,
    kOpRemoveAllRef = 201,
    kOpGuessAttr = 204,
    kOpDisambiguate = 205,
    kOpDelete = 206,
    kOpEndOfOptional = 207,
    kOpPushProdSynth = 208,
    kOpSetNodeRefAttr = 209,
    kOpCallIntrinsic = 210,
    kOpAddStringNode = 212,
    kOpAddAuxNode = 213,
    kOpCallKeyedRules = 214,
    kOpChangeWord = 215,
    kOpCombineParticle = 216,
    kOpCombineParticleAs = 219,
    kOpIsParticleOfAs = 220,
    kOpPrint = 223,
};

// Errors. ReportError writes text + ": " + ParseErrorText(state) when the
// error text is empty; ReplaceError writes the text as it stands.
void ReportError(const CStrDyn& text, int32_t state);
void ReplaceError(const CStrDyn& text);
// The status RuleParse returns after an abort that is not an error (a
// procedure status, 3000); 1 otherwise.
int32_t& AbortStatus();

// Values.
// A new tuple; `test` tuples take the pattern position as node reference.
Value Tuple(uint8_t opcode, int32_t attrClass = 0, bool test = false);
// The tuple of `v` with its constant interned from a literal value.
Value WithConstant(const Value& v, const Value& literal);
// A copy of `v`'s tuple with another opcode (and class).
Value WithOpcode(const Value& v, uint8_t opcode);
Value WithOpcode(const Value& v, uint8_t opcode, int32_t attrClass);
// A copy of `v`'s tuple with the node address of `address`.
Value WithAddress(const Value& v, const Value& address);
// The values conjoined in order (CRuleSymbolInfo::And on an empty value).
Value Cat(const Value& a, const Value& b);
Value Cat(const Value& a, const Value& b, const Value& c);
Value Cat(const Value& a, const Value& b, const Value& c, const Value& d);
// Conditions combined with "&&" (and the nodes of a pattern) and "||"
// into `out`; false, after a compile error naming the rule and the limit,
// when the result would pass 32,000 alternatives or 48,000 tests in one
// alternative, or could not be built.
bool Conjoin(const Value& a, const Value& b, Value& out);
bool Disjoin(const Value& a, const Value& b, Value& out);
// The negation; ok false after a compile error naming the rule and the
// limit.
Value Negate(const Value& v, bool& ok);
// The GuessAttr tuple of `v` with the number as its extra field.
Value GuessExtra(const Value& v, const Value& number);

// Node addresses.
Value PathStep(int32_t kind, int32_t arg, int32_t arg2);
Value AppendSteps(const Value& path, const Value& step);
// One part of an address: part, translation or pair index, side.
Value AddressPart(int32_t part, int32_t translationIndex, int32_t pairIndex, int32_t nameIndex,
                  int32_t side);
Value Address(const Value& path, const Value& a, const Value& b = Value(), const Value& c = Value(),
              const Value& d = Value());

// Tests of a pattern node.
Value AttrParm(int16_t attrClass, int32_t partOfSpeech, const Value& constant);
Value AttrValueTest(const Value& attrValue, const Value& literal);
Value TwoNodeTest(uint8_t opcode, const Value& nodeRef, int32_t attrClass, int32_t partOfSpeech);
Value AttachTest(const Value& address, const Value& attrTest);

// Patterns.
void StartRule();
bool DescendPattern(int32_t state);
void AscendPattern();
bool NextPatternNode(int32_t state);
bool AllMarker(int32_t state);
Value NodeTest(const Value& tests, bool optional);
Value ChildCount(const Value& node);
void FrameTestStart();

// Productions.
bool NodeRefFirst(const Value& number, Value& out, int32_t state);
bool NodeRefNext(const Value& ref, const Value& number, Value& out, int32_t state);
bool ProductionNode(const Value& ref, Value& out, int32_t state);
bool AllRef(const Value& ref, Value& out, int32_t state);
bool CheckOptional(const Value& node, bool optional, int32_t state);
bool DescendProduction(int32_t state);
void AscendProduction();
void SetCreatedNode(bool created);
bool CheckGroup(const Value& nodeAction, const Value& inner);
bool CheckReferencedNode(const Value& ref, int32_t state);
Value PushProdSynth(const Value& ref, const Value& address, const Value& attrValue);

// An if-else element of a production: accepted and compiled to nothing
// (an empty value, so the elements after it stay); the parser trace
// (SetRuleParserTrace) says so.
Value IfElse();

// Rules, settings and procedures.
// Checks the rule's pattern and production (nodes in production, {ALL}
// markers, more than 32 pattern nodes, the limits of conditions and
// action lists) and adds it.
bool CompleteRule(const Value& pattern, const Value& production, int32_t state);
void AddFrameRule(const Value& pattern, const Value& production);
void SetStage(const Value& number);
void SetKeys(const Value& text);
bool DeclareKind(int32_t kind, int32_t state);
void SetExpectedKind(int32_t kind);
enum class ProcedureForm { kRules, kCalls, kVerbFrame };
bool CompleteProcedure(ProcedureForm form, const Value& name, const Value& body, int32_t state);
void StartSource();

}  // namespace MTBase::RuleFront
