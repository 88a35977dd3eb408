// CRuleSymbolInfo: the value a rule-language name stands for, as the symbol
// table stores it and the rule-language lexer hands it to the parser.
//
// Kinds: 0 empty, 1 number, 2 string, 3 number in a second form (read only
// by GetValue), 4 node address, and the rule compiler's conditions: 5 one
// tuple, 6 a tuple list (a conjunction, or actions in order), 7 a tuple
// set (a disjunction of lists). Copies share the string, the address's
// path, the tuple, the list and the set; the condition operations copy a
// shared list or set before they change it.
#pragma once

#include <cstdint>

#include "mt/engine/core/node_address.h"
#include "mt/engine/rules/compiler/ir_node_set.h"
#include "mt/libraries/objectstate/str_dyn.h"
#include "mt/libraries/objectstate/var_dyn.h"

namespace MTBase {

inline constexpr int32_t kSymbolEmpty = 0;
inline constexpr int32_t kSymbolNumber = 1;
inline constexpr int32_t kSymbolString = 2;
inline constexpr int32_t kSymbolSecondNumber = 3;
inline constexpr int32_t kSymbolNodeAddress = 4;
inline constexpr int32_t kSymbolTuple = 5;
inline constexpr int32_t kSymbolTupleList = 6;
inline constexpr int32_t kSymbolTupleSet = 7;

class CRuleSymbolInfo {
  public:
    // Construct: kind 0, every field empty.
    CRuleSymbolInfo() = default;
    static CRuleSymbolInfo ConstructNumber(int32_t n);
    // Kind 3: a number that only GetValue reads.
    static CRuleSymbolInfo ConstructSecondNumber(int32_t n);
    // Kind 2; the string is shared.
    static CRuleSymbolInfo ConstructString(const CStrDyn& text);
    // Kind 4; a copy of the address, its path shared.
    static CRuleSymbolInfo ConstructNodeAddress(const CNodeAddress& address);

    static CRuleSymbolInfo ConstructTuple(const CIrNodeRef& tuple);
    static CRuleSymbolInfo ConstructList(const CIrNodeListRef& list);
    static CRuleSymbolInfo ConstructSet(const CIrNodeSetRef& set);

    int32_t GetKind() const { return kind_; }
    // A condition's status: 3050 once a tuple list or set passed its limit
    // (it is then cut short), 3000 when memory ran out; 0 for other kinds.
    int32_t GetStatus() const;
    const CStrDyn& GetString() const { return string_; }
    const CNodeAddress& GetNodeAddress() const { return address_; }

    // Kind 1 the number in decimal, kind 2 the string, other kinds empty.
    CStrDyn ToText() const;
    // Kinds 0, 1 and 4 the number field; kind 2 the string read as a
    // decimal integer (0 when it is not one); other kinds 0.
    int32_t GetNumber() const;
    // Kinds 1 and 3 an integer value, kind 2 a string value sharing the
    // string, other kinds the empty value.
    CVarDyn GetValue() const;
    // The address of a kind-4 value, else the empty address.
    CNodeAddress GetOperand() const;
    // Builds one address from parts met one by one: this value becomes
    // kind 4 (the empty address when it was another kind); a kind-4
    // `other` appends its path steps and replaces each of part, side, pair
    // index, translation index and name index that it holds non-zero.
    void MergeOperand(const CRuleSymbolInfo& other);
    // The tuple of a kind-5 value, else the empty tuple.
    CIrNodeRef GetTuple() const;

    // Conditions. With t0, L and S this value's tuple, list and set:
    //   AndTuple(t): kind 0 [t]; 5 [t0, t]; 6 L + [t]; 7 t added to every
    //     list of S; kinds 1, 2, 4 unchanged.
    //   AndList(M): kind 0 and 1, 2, 4 a copy of M; 5 [t0] + M; 6 L + M;
    //     7 S and {M}.
    //   AndSet(T): kinds 0 and 1, 2, 4 T; 5 {[t0]} and T; 6 {L} and T; 7 S
    //     and T.
    // "and" of sets is CIrNodeSet::Product.
    void AndTuple(const CIrNodeRef& tuple);
    void AndList(const CIrNodeListRef& list);
    void AndSet(const CIrNodeSetRef& set);
    // By the other's kind (5, 6, 7); other kinds change nothing.
    void And(const CRuleSymbolInfo& other);
    // This value becomes kind 7 (its ToSet) and takes the lists of the
    // other's ToSet.
    void Or(const CRuleSymbolInfo& other);
    // Kind 5 {[t0]}, 6 {L}, 7 S; otherwise empty.
    CIrNodeSetRef ToSet() const;
    // Kind 5 [t0], 6 L; otherwise empty.
    CIrNodeListRef AsList() const;
    // Marks the tuples at `position` (kind 5 first becomes [t0]).
    void MarkOptional(const CTreePos& position, uint8_t mark);

  private:
    CStrDyn string_;
    int32_t number_ = 0;
    CNodeAddress address_;
    int32_t kind_ = kSymbolEmpty;
    CIrNodeRef tuple_;
    CIrNodeListRef list_;
    CIrNodeSetRef set_;
};

}  // namespace MTBase
