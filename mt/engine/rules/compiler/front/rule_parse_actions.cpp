/*
 * Carries out the actions of the rule grammar: it tracks positions in the pattern, builds
 * condition and action values, checks that a production agrees with its pattern, and turns
 * finished rules into a byte-code image. The bookkeeping lives in one static ParserBook, while
 * errors, the procedure and the image live in the compile state. StartRule must come before a
 * rule's pattern, and the pattern before its production, because the production is checked against
 * the nodes and markers the pattern recorded. CompleteRule adds the rule to the procedure, and
 * CompleteProcedure builds the image and puts a fresh procedure in place. A false result means
 * that an error or an abort status has been stored.
 */
#include "mt/engine/rules/compiler/front/rule_parse_actions.h"

#include <algorithm>
#include <new>
#include <string>

#include "mt/engine/rules/compiler/emit/ir_procedure.h"
#include "mt/engine/rules/compiler/emit/procedure_image_builder.h"
#include "mt/engine/rules/compiler/front/parse_error_text.h"
#include "mt/engine/rules/compiler/front/rule_parse.h"
#include "mt/engine/rules/compiler/node_rack.h"
#include "mt/engine/rules/compiler/rule_compile_state.h"
#include "mt/engine/rules/symbols/rule_symbol_table.h"
#include "mt/libraries/objectstate/dyn_trace.h"

namespace MTBase::RuleFront {
namespace {

// An {ALL} of the pattern. `used` is set when the production refers to it, and CompleteRule
// rejects a rule with a marker still unused.
struct Marker {
    CTreePos position;
    bool used = false;
};

// What a "/" in a production saves: the node last placed, and whether the element before the "/"
// made a new node. RemoveAncestors reads both.
struct Target {
    CTreePos position;
    bool createdNode = false;
};

// The parser's bookkeeping of the rule being parsed.
struct ParserBook {
    // Where the parser stands in the pattern, one number per level: 2.3 is the third child of the
    // second node. Tests are stamped with it as they are built, so it must not move on before a
    // node's tests are complete.
    CTreePos patternPosition;
    CNodeRack rack;  // the rule's pattern nodes
    Marker markers[kRuleMaxAllMarkers];
    uint32_t markerCount = 0;
    // Children counted by the latest AscendPattern, waiting for ChildCount.
    int32_t childCount = 0;
    // The pattern node most recently placed by ProductionNode; the next "/" saves it as a target.
    CTreePos productionTarget;
    Target targets[kRuleMaxProductionLevels];
    uint32_t targetDepth = 0;
    bool createdNode = false;
    int32_t stage = -1;
    CStrDyn keys;
    // The status RuleParse returns when the parse fails.
    int32_t abortStatus = 1;
};

// A function-local static, so stage and keys can still be read after the parser object is gone. It
// also means that two parses cannot run side by side.
ParserBook& Book() {
    static ParserBook book;
    return book;
}

// The operand tables of the procedure under construction (a spare set
// when there is none, so that a tuple can always be made).
CProcedureOperands& Operands() {
    // Looked up afresh on each call: once CompleteProcedure has swapped the procedure, new tuples
    // draw on the operand tables of the new one.
    CRuleCompileState& compile = RuleCompileState();
    if (compile.procedure != nullptr) return compile.procedure->GetOperands();
    static CProcedureOperands spare;
    return spare;
}

// Sets flag and line but leaves the text to the caller. The line is the scanner's current one, so
// it can lie after the construct that caused the error.
void RecordError() {
    CRuleCompileState& compile = RuleCompileState();
    compile.errorFlag = true;
    compile.errorLine = compile.currentLine;
}

CStrDyn Text(const std::string& text) {
    return CStrDyn(text.data(), static_cast<uint32_t>(text.size()));
}

CStrDyn Concat(const char* a, const CStrDyn& b, const char* c = "") {
    CStrDyn text(a);
    text.Append(b);
    text.Append(CStrDyn(c));
    return text;
}

Value FromTuple(const CIrNodeRef& tuple) {
    return Value::ConstructTuple(tuple);
}

// The first tuple of a value (a tuple or a list).
CIrNodeRef FirstTuple(const Value& v) {
    // Expects a tuple or a non-empty list; other kinds go through AsList.
    if (v.GetKind() == kSymbolTuple) return v.GetTuple();
    return v.AsList().GetAt(0);
}

// RemoveRef (or RemoveAllRef) for every proper ancestor of `position`,
// parent first, except a target that a "/" saved after an element that
// made no node.
Value RemoveAncestors(const CTreePos& position, uint8_t opcode, int32_t attrClass) {
    // For position 2.3.1 the loop visits 2.3 and then 2, and emits a removal for both unless one
    // is a kept target. A top-level position such as 2 has no ancestors and gives an empty value.
    ParserBook& book = Book();
    Value out;
    CTreePos ancestor = position;
    while (ancestor.GetLevelCount() > 1) {
        ancestor.PopLevel();
        bool kept = false;
        for (uint32_t i = 0; i < book.targetDepth && !kept; ++i)
            kept = !book.targets[i].createdNode && book.targets[i].position.Equals(ancestor);
        if (kept) continue;
        CIrNodeRef remove;
        remove.SetOpcode(opcode);
        remove.SetClass(static_cast<int16_t>(attrClass));
        remove.SetPrimaryPosition(ancestor);
        out.AndTuple(remove);
    }
    return out;
}

// Returns false so that a caller can report and fail in one return statement.
bool LimitError(const char* text, int32_t state) {
    ReportError(CStrDyn(text), state);
    return false;
}

// The number of the rule being parsed in its rule set, from 1.
uint32_t RuleNumber() {
    // The rule in progress is not yet in the procedure, hence the + 1: with two rules added, the
    // next one is number 3. Without a procedure the answer is 1.
    const CIrProcedure* procedure = RuleCompileState().procedure.get();
    return (procedure != nullptr ? procedure->GetRuleCount() : 0) + 1;
}

// "Rule N: " and the text, as the compile error.
bool RuleError(const std::string& text) {
    // Replaces an earlier text, since these messages name the rule and need no parser state.
    ReplaceError(Text("Rule " + std::to_string(RuleNumber()) + ": " + text));
    return false;
}

// The alternatives of a condition and the tests of its longest one.
struct Shape {
    // 64 bits leave room for the product that Conjoin forms before the limit is tested.
    uint64_t alternatives = 0;
    uint64_t longest = 0;
};

// Measures a value without changing it. A tuple is one alternative with one test, a list is one
// alternative with Count() tests, and an empty value has zero of both, which Conjoin treats
// specially.
Shape ShapeOf(const Value& v) {
    switch (v.GetKind()) {
        case kSymbolTuple:
            return {1, 1};
        case kSymbolTupleList:
            return {1, v.AsList().Count()};
        case kSymbolTupleSet: {
            const CIrNodeSetRef set = v.ToSet();
            Shape shape{set.Count(), 0};
            for (uint32_t i = 0; i < set.Count(); ++i)
                shape.longest = std::max<uint64_t>(shape.longest, set.GetAt(i).Count());
            return shape;
        }
        default:
            return {};
    }
}

// False, after the compile error, when a condition of this shape cannot
// be compiled.
bool CheckShape(const Shape& shape) {
    // Exactly the maximum is still accepted. Conjoin and Disjoin call this before they build, so
    // an oversized condition is refused without being expanded first.
    if (shape.alternatives > kIrNodeSetMax)
        return RuleError("the condition has more than " + std::to_string(kIrNodeSetMax) +
                         " alternatives");
    if (shape.longest > kIrNodeListMax)
        return RuleError("an alternative of the condition has more than " +
                         std::to_string(kIrNodeListMax) + " tests");
    return true;
}

// False, after the compile error, when building the value failed;
// `tooMany` says which limit a status 3050 means.
bool CheckBuilt(const Value& built, const std::string& tooMany) {
    // Covers what the shape check cannot foresee, such as running out of memory while the value
    // was built.
    const int32_t status = built.GetStatus();
    if (status == 0) return true;
    if (status == kIrTooMany) return RuleError(tooMany);
    if (status == kObjectStateNoMemory) return RuleError("out of memory");
    return RuleError("cannot be compiled (status " + std::to_string(status) + ")");
}

const std::string& ConditionTooLarge() {
    static const std::string text = "the condition has more than " + std::to_string(kIrNodeSetMax) +
                                    " alternatives or " + std::to_string(kIrNodeListMax) +
                                    " tests in one";
    return text;
}

// Whether the rule of a depth-first traversal puts all the nodes it
// matched, in their order, into a new group and nothing else, while its
// tests look only at those nodes: the traversal then visits the group's
// children and the rule matches them again, without end.
bool RegroupsWithoutEnd(const Value& pattern, const Value& production) {
    // A cautious match: whatever departs from the one looping form returns false and lets the rule
    // through. For two nodes that form is AddGroup, optional reference actions, DescendInto,
    // MoveNode 1, MoveNode 2, AscendToParent.
    ParserBook& book = Book();
    if (RuleCompileState().expectedKind != 12 || book.markerCount != 0) return false;
    const uint32_t nodes = book.rack.GetCount();
    // A pattern node below the top level, or one the production did not place, means the new group
    // differs from what was matched.
    for (uint32_t slot = 0; slot < nodes; ++slot) {
        const CTreePos& at = book.rack.GetAt(slot);
        if (at.GetLevelCount() != 1 || book.rack.GetUsed(slot) == 0) return false;
    }
    const CIrNodeListRef actions = production.AsList();
    uint32_t i = 0;
    const auto opcodeAt = [&](uint32_t k) { return actions.GetAt(k).GetOpcode(); };
    if (actions.Count() == 0 || opcodeAt(i++) != kOpAddGroup) return false;
    // Primary and secondary references do not change which nodes end up in the group, so they are
    // skipped.
    while (i < actions.Count() &&
           (opcodeAt(i) == kOpSetPrimaryRef || opcodeAt(i) == kOpAddReference))
        ++i;
    if (i >= actions.Count() || opcodeAt(i++) != kOpDescendInto) return false;
    // The moves must name 1 to `nodes` in rising order; swapping two of them gives the children a
    // different order from the one matched.
    for (uint32_t n = 1; n <= nodes; ++n, ++i) {
        const CIrNodeRef move = actions.GetAt(i);
        if (move.GetOpcode() != kOpMoveNode || move.GetPrimaryPosition().GetLevelCount() != 1 ||
            move.GetPrimaryPosition().GetLevel(0) != n)
            return false;
    }
    // The count is tested first, so the opcode is read only when exactly one action is left. An
    // action after the ascent would make the rule do something else as well.
    if (i + 1 != actions.Count() || opcodeAt(i) != kOpAscendToParent) return false;
    const CIrNodeSetRef condition = pattern.ToSet();
    // A test with an address looks beyond the matched node, and its outcome may change once the
    // group exists, so such a rule is not rejected.
    for (uint32_t a = 0; a < condition.Count(); ++a) {
        const CIrNodeListRef tests = condition.GetAt(a);
        for (uint32_t t = 0; t < tests.Count(); ++t)
            if (tests.GetAt(t).GetAddress() != 0) return false;
    }
    return true;
}

}  // namespace

// Keeps the first message: a text already present stays, while the flag and line are set again on
// each call. `state` selects the parser-state text added after the colon.
void ReportError(const CStrDyn& text, int32_t state) {
    CRuleCompileState& compile = RuleCompileState();
    if (compile.errorText.GetLength() == 0) {
        CStrDyn message = text;
        message.Append(CStrDyn(": "));
        message.Append(ParseErrorText(static_cast<uint32_t>(state)));
        compile.errorText = message;
    }
    RecordError();
}

// Overwrites an earlier message and adds no parser-state text, for errors whose own wording is
// more useful than a general one.
void ReplaceError(const CStrDyn& text) {
    RuleCompileState().errorText = text;
    RecordError();
}

// Hands out a reference, so RuleParse can preset the status and CompleteProcedure can change it in
// place.
int32_t& AbortStatus() {
    return Book().abortStatus;
}

// With `test` set, the tuple is tied to the current pattern position; production actions leave it
// out because their position comes from a node reference.
Value Tuple(uint8_t opcode, int32_t attrClass, bool test) {
    CIrNodeRef tuple;
    tuple.SetOpcode(opcode);
    tuple.SetClass(static_cast<int16_t>(attrClass));
    if (test) tuple.SetPrimaryPosition(Book().patternPosition);
    return FromTuple(tuple);
}

Value WithConstant(const Value& v, const Value& literal) {
    CIrNodeRef tuple = v.GetTuple();
    tuple.SetConstant(Operands(), literal.GetValue());
    return FromTuple(tuple);
}

// When `v` is a list, the result holds its first tuple alone. Position and other fields carry
// over, which is how AllRef makes a group move from a plain node reference.
Value WithOpcode(const Value& v, uint8_t opcode) {
    CIrNodeRef tuple = FirstTuple(v);
    tuple.SetOpcode(opcode);
    return FromTuple(tuple);
}

Value WithOpcode(const Value& v, uint8_t opcode, int32_t attrClass) {
    CIrNodeRef tuple = FirstTuple(v);
    tuple.SetOpcode(opcode);
    tuple.SetClass(static_cast<int16_t>(attrClass));
    return FromTuple(tuple);
}

Value WithAddress(const Value& v, const Value& address) {
    CIrNodeRef tuple = v.GetTuple();
    tuple.SetAddress(Operands(), address.GetOperand());
    return FromTuple(tuple);
}

Value GuessExtra(const Value& v, const Value& number) {
    CIrNodeRef tuple = v.GetTuple();
    tuple.SetExtra(static_cast<int16_t>(number.GetNumber()));
    return FromTuple(tuple);
}

// Order counts: in a production the actions of `a` run before those of `b`. Starting from an empty
// value lets either side be empty.
Value Cat(const Value& a, const Value& b) {
    Value out;
    out.And(a);
    out.And(b);
    return out;
}

Value Cat(const Value& a, const Value& b, const Value& c) {
    return Cat(Cat(a, b), c);
}

Value Cat(const Value& a, const Value& b, const Value& c, const Value& d) {
    return Cat(Cat(a, b), Cat(c, d));
}

// Joining two conditions pairs each alternative on the left with each on the right. With 3
// alternatives of up to 2 tests and 4 of up to 5, the result has 12 alternatives of up to 7 tests.
bool Conjoin(const Value& a, const Value& b, Value& out) {
    const Shape left = ShapeOf(a);
    const Shape right = ShapeOf(b);
    Shape shape{left.alternatives * right.alternatives, left.longest + right.longest};
    // An empty side adds no choice, so the other side's count stands: 0 and 5 give 5, where the
    // product would give 0.
    if (left.alternatives == 0 || right.alternatives == 0)
        shape.alternatives = std::max(left.alternatives, right.alternatives);
    if (!CheckShape(shape)) return false;
    out = Cat(a, b);
    return CheckBuilt(out, ConditionTooLarge());
}

// Alternatives add up and the longest one stays the longest: 3 alternatives of up to 2 tests and 4
// of up to 5 give 7 of up to 5. `out` is left untouched when the shape is refused.
bool Disjoin(const Value& a, const Value& b, Value& out) {
    const Shape left = ShapeOf(a);
    const Shape right = ShapeOf(b);
    const Shape shape{left.alternatives + right.alternatives,
                      std::max(left.longest, right.longest)};
    if (!CheckShape(shape)) return false;
    out = a;
    out.Or(b);
    return CheckBuilt(out, ConditionTooLarge());
}

// Here the size is known only from the status after negating. A value is returned even on failure,
// so the caller must look at `ok` before using it.
Value Negate(const Value& v, bool& ok) {
    CIrNodeSetRef set = v.ToSet();
    set.Negate();
    ok = set.GetStatus() == 0;
    if (!ok)
        RuleError(set.GetStatus() == kObjectStateNoMemory
                      ? "out of memory"
                      : "the negation of a test has more than " +
                            std::to_string(kIrNegateMaxCombinations) + " choices or " +
                            std::to_string(kIrNodeSetMax) + " alternatives");
    return Value::ConstructSet(set);
}

// Makes an address of a single path step; AppendSteps chains such steps in source order. The
// arguments are cut to 8 bits.
Value PathStep(int32_t kind, int32_t arg, int32_t arg2) {
    CNodeAddress address;
    address.path.AppendStep(kind, static_cast<uint8_t>(arg), static_cast<uint8_t>(arg2));
    return Value::ConstructNodeAddress(address);
}

Value AppendSteps(const Value& path, const Value& step) {
    Value out = path;
    out.MergeOperand(step);
    return out;
}

// Fills everything but the path. Address later merges these parts into the path value, in the
// order a, b, c, d.
Value AddressPart(int32_t part, int32_t translationIndex, int32_t pairIndex, int32_t nameIndex,
                  int32_t side) {
    CNodeAddress address;
    address.part = part;
    address.translationIndex = translationIndex;
    address.pairIndex = pairIndex;
    address.nameIndex = static_cast<uint8_t>(nameIndex);
    address.side = side;
    return Value::ConstructNodeAddress(address);
}

Value Address(const Value& path, const Value& a, const Value& b, const Value& c, const Value& d) {
    Value out = path;
    for (const Value* part : {&a, &b, &c, &d}) out.MergeOperand(*part);
    return out;
}

// Builds an attribute operand with opcode 0, a placeholder that later steps such as AttrValueTest
// or PushProdSynth replace. An empty `constant` means that none was written, and the tuple then
// gets none.
Value AttrParm(int16_t attrClass, int32_t partOfSpeech, const Value& constant) {
    CIrNodeRef tuple = Tuple(0, attrClass, true).GetTuple();
    tuple.SetPartOfSpeech(static_cast<int16_t>(partOfSpeech));
    if (constant.GetKind() != kSymbolEmpty) tuple.SetConstant(Operands(), constant.GetValue());
    return FromTuple(tuple);
}

Value AttrValueTest(const Value& attrValue, const Value& literal) {
    CIrNodeRef tuple = attrValue.GetTuple();
    if (tuple.GetOpcode() == kOpPushStringAttr) {
        // The tuple's constant index must be saved before SetConstant below stores the literal in
        // its place. With index 7, the part-of-speech field becomes 7 and the constant field is
        // free for the literal.
        tuple.SetPartOfSpeech(static_cast<int16_t>(tuple.GetConstantIndex()));
        tuple.SetOpcode(kOpStringAttrEqual);
    } else {
        tuple.SetOpcode(kOpSynthEquals);
    }
    tuple.SetConstant(Operands(), literal.GetValue());
    return FromTuple(tuple);
}

// The primary position is the node being tested, and the second is taken from the node reference
// it is compared with.
Value TwoNodeTest(uint8_t opcode, const Value& nodeRef, int32_t attrClass, int32_t partOfSpeech) {
    CIrNodeRef tuple = Tuple(opcode, attrClass, true).GetTuple();
    tuple.SetSecondPosition(nodeRef.GetTuple().GetPrimaryPosition());
    tuple.SetPartOfSpeech(static_cast<int16_t>(partOfSpeech));
    return FromTuple(tuple);
}

Value AttachTest(const Value& address, const Value& attrTest) {
    CIrNodeRef tuple = attrTest.GetTuple();
    // Replaces the position the attribute test was built with, so the address is applied from the
    // node the parser stands at now.
    tuple.SetPrimaryPosition(Book().patternPosition);
    tuple.SetAddress(Operands(), address.GetOperand());
    return FromTuple(tuple);
}

// Resets what belongs to a single rule. Stage, keys and abort status are left alone, as they apply
// to the whole source.
void StartRule() {
    ParserBook& book = Book();
    RuleCompileState().optionalCount = 0;
    book.patternPosition.SetSingle(1);
    book.rack.Clear();
    book.markerCount = 0;
    book.targetDepth = 0;
    book.createdNode = false;
}

// Opens a child level: from 2 the position becomes 2.1. AscendPattern must close it again.
bool DescendPattern(int32_t state) {
    CTreePos& position = Book().patternPosition;
    if (position.GetLevelCount() >= CTreePos::kMaxLevels)
        return LimitError("Pattern deeper than 48 levels", state);
    position.PushLevel(1);
    return true;
}

// Expects the last number to stand one past the last child, and reads it before the level is
// popped. At 2.4 it records 3 children and returns to 2.
void AscendPattern() {
    ParserBook& book = Book();
    const CTreePos& position = book.patternPosition;
    book.childCount = position.GetLevel(static_cast<uint8_t>(position.GetLevelCount() - 1)) - 1;
    book.patternPosition.PopLevel();
}

bool NextPatternNode(int32_t state) {
    CTreePos& position = Book().patternPosition;
    // Tested before the step, since a level number does not go beyond 255: 254 may advance to 255,
    // but 255 may not advance.
    if (position.GetLevel(static_cast<uint8_t>(position.GetLevelCount() - 1)) == 255)
        return LimitError("More than 254 pattern nodes on one level", state);
    position.IncrementLast();
    return true;
}

bool AllMarker(int32_t state) {
    ParserBook& book = Book();
    // Guards the fixed array: the 64th marker fills its last slot, and a 65th is refused.
    if (book.markerCount == kRuleMaxAllMarkers)
        return LimitError("More than 64 {ALL} markers in a rule", state);
    book.markers[book.markerCount++] = Marker{book.patternPosition, false};
    return true;
}

// Records the node in the rack, required or not, because ProductionNode accepts just the positions
// found there and CompleteRule demands that they be placed. Must run while the position still
// points at this node.
Value NodeTest(const Value& tests, bool optional) {
    ParserBook& book = Book();
    book.rack.AddUnique(book.patternPosition, optional ? 1 : 0);
    if (!optional) return tests;
    Value marked = tests;
    marked.MarkOptional(book.patternPosition, 1);
    ++RuleCompileState().optionalCount;
    return marked;
}

// Uses the count left by the latest AscendPattern, so it has to run before another child level is
// closed. By then the position is the parent's again, which is the node the test applies to.
Value ChildCount(const Value&) {
    return Tuple(kOpChildCount, Book().childCount, true);
}

void FrameTestStart() {
    Book().patternPosition.SetSingle(1);
}

// Starts a reference such as 2.3 with its first number. The opcode is already MoveNode, so the
// reference can serve directly as a production action.
bool NodeRefFirst(const Value& number, Value& out, int32_t state) {
    const int32_t n = number.GetNumber();
    if (n < 0 || n > 255) return LimitError("Node reference level above 255", state);
    CIrNodeRef tuple;
    tuple.SetOpcode(kOpMoveNode);
    CTreePos position;
    position.SetSingle(static_cast<uint8_t>(n));
    tuple.SetPrimaryPosition(position);
    out = FromTuple(tuple);
    return true;
}

// Appends one level: reference 2 followed by 3 gives 2.3. The opcode set by NodeRefFirst is kept.
bool NodeRefNext(const Value& ref, const Value& number, Value& out, int32_t state) {
    const int32_t n = number.GetNumber();
    if (n < 0 || n > 255) return LimitError("Node reference level above 255", state);
    CIrNodeRef tuple = ref.GetTuple();
    CTreePos position = tuple.GetPrimaryPosition();
    if (position.GetLevelCount() >= CTreePos::kMaxLevels)
        return LimitError("Node reference deeper than 48 levels", state);
    position.PushLevel(static_cast<uint8_t>(n));
    tuple.SetPrimaryPosition(position);
    out = FromTuple(tuple);
    return true;
}

// Places a pattern node in the production, at most once per rule. For 2.1 the result is MoveNode
// 2.1 followed by RemoveRef 2, unless 2 is a target that RemoveAncestors keeps. The move comes
// first, and CheckOptional relies on that.
bool ProductionNode(const Value& ref, Value& out, int32_t state) {
    ParserBook& book = Book();
    const CIrNodeRef tuple = ref.GetTuple();
    const CTreePos position = tuple.GetPrimaryPosition();
    if (!book.rack.Contains(position)) {
        ReplaceError(Concat("Node does not appear in pattern: ", position.Format()));
        return false;
    }
    const uint32_t slot = book.rack.IndexOf(position);
    if (book.rack.GetUsed(slot) != 0) {
        ReportError(Concat("Node appears twice in production: ", position.Format()), state);
        return false;
    }
    book.rack.SetUsed(slot, 1);
    book.productionTarget = position;
    out = Cat(ref, RemoveAncestors(position, kOpRemoveRef, 0));
    return true;
}

// The {ALL} counterpart of ProductionNode, checked against the markers instead of the rack. It
// does not change productionTarget, so a following "/" still saves the last single node.
bool AllRef(const Value& ref, Value& out, int32_t state) {
    ParserBook& book = Book();
    const CTreePos position = ref.GetTuple().GetPrimaryPosition();
    Marker* marker = nullptr;
    for (uint32_t i = 0; i < book.markerCount && marker == nullptr; ++i) {
        if (book.markers[i].position.Equals(position)) marker = &book.markers[i];
    }
    if (marker == nullptr) {
        ReplaceError(Concat("{ALL} does not exist in that position: ", position.Format()));
        return false;
    }
    if (marker->used) {
        ReportError(Concat("{", position.Format(), "} appears twice in production"), state);
        return false;
    }
    marker->used = true;
    // The number of open "/" levels goes into the class field of the removal tuples;
    // ProductionNode passes 0 there.
    const auto depth = static_cast<int32_t>(book.targetDepth);
    out = Cat(WithOpcode(ref, kOpMoveAllGroup), RemoveAncestors(position, kOpRemoveAllRef, depth));
    return true;
}

// Optional marking must agree both ways: an optional pattern node written as required in the
// production is an error, and so is the reverse.
bool CheckOptional(const Value& node, bool optional, int32_t state) {
    const CTreePos& position = FirstTuple(node).GetPrimaryPosition();
    if ((Book().rack.FindOptional(position) != 0) == optional) return true;
    ReportError(CStrDyn("Optional node mismatch"), state);
    return false;
}

// Saves the last placed node and the created-node flag as they stand at the "/". Both must be up
// to date by then, since the saved copy decides which ancestors RemoveAncestors spares.
bool DescendProduction(int32_t state) {
    ParserBook& book = Book();
    if (book.targetDepth == kRuleMaxProductionLevels)
        return LimitError("More than 64 levels of / in a production", state);
    book.targets[book.targetDepth++] = Target{book.productionTarget, book.createdNode};
    return true;
}

void AscendProduction() {
    ParserBook& book = Book();
    // Just the depth goes down; entries above it are ignored and overwritten by the next "/".
    if (book.targetDepth > 0) --book.targetDepth;
}

void SetCreatedNode(bool created) {
    Book().createdNode = created;
}

// Primary and secondary references of a group must point to nodes moved into it. Matching needs a
// MoveNode with an equal position, so a node covered merely by an {ALL} move does not count.
bool CheckGroup(const Value& nodeAction, const Value& inner) {
    const CIrNodeListRef refs = nodeAction.AsList();
    const CIrNodeListRef placed = inner.AsList();
    for (uint32_t i = 0; i < refs.Count(); ++i) {
        const CIrNodeRef ref = refs.GetAt(i);
        if (ref.GetOpcode() != kOpSetPrimaryRef && ref.GetOpcode() != kOpAddReference) continue;
        bool found = false;
        for (uint32_t k = 0; k < placed.Count() && !found; ++k) {
            const CIrNodeRef move = placed.GetAt(k);
            found = move.GetOpcode() == kOpMoveNode &&
                    move.GetPrimaryPosition().Equals(ref.GetPrimaryPosition());
        }
        if (found) continue;
        // The message lists the levels with spaces between them, so position 2.1 appears as "2 1".
        CStrDyn levels;
        const CTreePos& position = ref.GetPrimaryPosition();
        for (uint8_t level = 0; level < position.GetLevelCount(); ++level) {
            if (level != 0) levels.AppendChar(' ');
            levels.Append(CStrDyn::ConstructFromULong(position.GetLevel(level)));
        }
        ReplaceError(
            Concat("AddGroup/SetPrimary/AddSecondary references a node that is not a child node: ",
                   levels));
        return false;
    }
    return true;
}

// Tests existence alone and does not mark the node as used, so the production still has to place
// it.
bool CheckReferencedNode(const Value& ref, int32_t state) {
    if (Book().rack.Contains(ref.GetTuple().GetPrimaryPosition())) return true;
    ReportError(CStrDyn("Node reference points to a node that does not exist in the pattern"),
                state);
    return false;
}

// Takes the position from `ref`, replacing the pattern position that AttrParm stamped on the
// attribute: a production reads from a node it names.
Value PushProdSynth(const Value& ref, const Value& address, const Value& attrValue) {
    CIrNodeRef tuple = attrValue.GetTuple();
    tuple.SetOpcode(kOpPushProdSynth);
    tuple.SetPrimaryPosition(ref.GetTuple().GetPrimaryPosition());
    tuple.SetAddress(Operands(), address.GetOperand());
    return FromTuple(tuple);
}

Value IfElse() {
    if (RuleParserTrace()) DynTraceMessage("if ... else in a production compiles to nothing\n");
    return Value();
}

// Size limits come first, then completeness, then the endless-regrouping test. A rule that fails
// one of them never reaches the procedure.
bool CompleteRule(const Value& pattern, const Value& production, int32_t state) {
    ParserBook& book = Book();
    if (book.rack.GetCount() > kBuilderMaxRack)
        return RuleError(std::to_string(book.rack.GetCount()) + " pattern nodes, more than the " +
                         std::to_string(kBuilderMaxRack) + " a rule may have");
    if (!CheckShape(ShapeOf(pattern)) || !CheckBuilt(pattern, ConditionTooLarge()) ||
        !CheckBuilt(production,
                    "the production has more than " + std::to_string(kIrNodeListMax) + " actions"))
        return false;
    for (uint32_t slot = 0; slot < book.rack.GetCount(); ++slot) {
        // The rack is sorted before the slot is read, so slot numbers follow the sorted order, and
        // the first unplaced node in that order is the one named.
        book.rack.Sort();
        if (book.rack.GetUsed(slot) != 0) continue;
        ReportError(Concat("Node missing in production: ", book.rack.GetAt(slot).Format()), state);
        return false;
    }
    for (uint32_t i = 0; i < book.markerCount; ++i) {
        if (book.markers[i].used) continue;
        ReportError(Concat("{", book.markers[i].position.Format(), "} missing in production"),
                    state);
        return false;
    }
    if (RegroupsWithoutEnd(pattern, production))
        return RuleError(
            "it puts every node it matched into a new group, and a depth-first traversal "
            "visits the group's children next: the rule would match them again without end");
    AddFrameRule(pattern, production);
    return true;
}

// ToSet gives the rule one uniform form even when the pattern is a single tuple or list. The
// number is taken before AddRule raises the count, so the first rule gets 1.
void AddFrameRule(const Value& pattern, const Value& production) {
    CRuleCompileState& compile = RuleCompileState();
    if (compile.procedure == nullptr) return;
    CIrPatternItem rule;
    rule.condition = pattern.ToSet();
    rule.actions = production.AsList();
    rule.number = RuleNumber();
    compile.procedure->AddRule(rule);
}

void SetStage(const Value& number) {
    Book().stage = number.GetNumber();
}

void SetKeys(const Value& text) {
    Book().keys = text.GetString();
}

bool DeclareKind(int32_t kind, int32_t state) {
    CRuleCompileState& compile = RuleCompileState();
    // Recorded before the comparison, so the declared kind is known to the caller even when it
    // does not match.
    compile.declaredKind = kind;
    if (kind == compile.expectedKind) return true;
    ReportError(CStrDyn("Type change"), state);
    return false;
}

// Besides DeclareKind, CompleteProcedure uses this value as the procedure's kind, and
// RegroupsWithoutEnd applies to kind 12 alone.
void SetExpectedKind(int32_t kind) {
    RuleCompileState().expectedKind = kind;
}

// Finishes a definition in one of three forms: a plain call list, a rule set or a verb frame.
// Errors in the source leave the abort status at 1 and keep the procedure; other bad procedure
// states replace the status.
bool CompleteProcedure(ProcedureForm form, const Value& name, const Value& body, int32_t state) {
    CRuleCompileState& compile = RuleCompileState();
    CIrProcedure* procedure = compile.procedure.get();
    if (procedure == nullptr) {
        AbortStatus() = kObjectStateNoMemory;
        return false;
    }
    procedure->SetName(name.GetString());
    procedure->SetKind(
        static_cast<uint8_t>(form == ProcedureForm::kVerbFrame ? 15 : compile.expectedKind));
    // Too many rules is the source's fault, so it becomes a readable message and not a bare
    // status.
    if (procedure->state == kIrTooMany) {
        ReplaceError(
            Text("The rule set has more than " + std::to_string(kIrProcedureMaxRules) + " rules"));
        return false;
    }
    if (procedure->state != 0) {
        // The status must be copied before the reset, which destroys the object that `procedure`
        // points to.
        AbortStatus() = procedure->state;
        compile.procedure.reset();
        return false;
    }
    std::unique_ptr<CProcedureImageBuilder> builder;
    if (form == ProcedureForm::kCalls) {
        builder = procedure->MakeBuilder();
        if (builder == nullptr) {
            ReportError(CStrDyn("Out of memory"), state);
            return false;
        }
        // A call list has no patterns to match, so its actions are emitted straight into the
        // builder, closed by a return.
        builder->EmitActionsAndReturn(body.AsList());
        if (builder->state != 0) {
            ReportError(CStrDyn("Error creating compiled code"), state);
            return false;
        }
    } else {
        builder =
            form == ProcedureForm::kRules ? procedure->BuildImage() : procedure->BuildFrameImage();
        // The builder's own failure is looked at first because it can describe itself. What
        // remains is a missing builder or a bad procedure state, which the next test words.
        if (builder != nullptr && builder->state != 0) {
            ReplaceError(builder->DescribeFailure());
            return false;
        }
        if (builder == nullptr || procedure->state != 0) {
            // Optional nodes are expanded into further rules during the build, so a set within the
            // limit before can exceed it here.
            ReplaceError(Text(procedure->state == kIrTooMany
                                  ? "The rule set has more than " +
                                        std::to_string(kIrProcedureMaxRules) +
                                        " rules once its optional nodes are expanded"
                                  : "Out of memory"));
            return false;
        }
    }
    // The new image replaces that of an earlier definition. The fresh procedure gives the next
    // definition empty operand tables and rule numbers from 1 again.
    compile.image = std::move(builder);
    compile.procedure.reset(new (std::nothrow) CIrProcedure());
    if (compile.procedure == nullptr) {
        AbortStatus() = kObjectStateNoMemory;
        return false;
    }
    return true;
}

// Must run before a source's first statement: ReportError writes just into an empty text, so a
// leftover message would hide the new one. The procedure and a finished image are not touched.
void StartSource() {
    CRuleCompileState& compile = RuleCompileState();
    ParserBook& book = Book();
    compile.errorFlag = false;
    compile.errorLine = 0;
    compile.errorText.Release();
    book.keys.Release();
    book.stage = -1;
    compile.declaredKind = -1;
}

}  // namespace MTBase::RuleFront

namespace MTBase {

// Holds the value until StartSource resets it to -1 for the next source.
int32_t RuleParseStage() {
    return RuleFront::Book().stage;
}

CStrDyn RuleParseKeys() {
    return RuleFront::Book().keys;
}

}  // namespace MTBase
