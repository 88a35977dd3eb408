/*
 * Implements a tagged value: kind_ says which field is current, and fields left over from an
 * earlier kind stay in the object unread by most accessors. The Construct functions set one field
 * and its kind. Conditions grow from tuple to list to set as And and Or combine them, with AsList
 * and ToSet lifting a smaller form to the one needed. Because those two read kind_, each operation
 * calls them before it changes the kind.
 */
#include "mt/engine/rules/symbols/rule_symbol_info.h"

namespace MTBase {

CRuleSymbolInfo CRuleSymbolInfo::ConstructNumber(int32_t n) {
    CRuleSymbolInfo info;
    info.number_ = n;
    info.kind_ = kSymbolNumber;
    return info;
}

// Reuses ConstructNumber and changes only the kind, which is enough to make GetNumber return 0 and
// ToText return an empty text while GetValue still yields n.
CRuleSymbolInfo CRuleSymbolInfo::ConstructSecondNumber(int32_t n) {
    CRuleSymbolInfo info = ConstructNumber(n);
    info.kind_ = kSymbolSecondNumber;
    return info;
}

CRuleSymbolInfo CRuleSymbolInfo::ConstructString(const CStrDyn& text) {
    CRuleSymbolInfo info;
    info.string_ = text;
    info.kind_ = kSymbolString;
    return info;
}

CRuleSymbolInfo CRuleSymbolInfo::ConstructNodeAddress(const CNodeAddress& address) {
    CRuleSymbolInfo info;
    info.address_ = address;
    info.kind_ = kSymbolNodeAddress;
    return info;
}

CStrDyn CRuleSymbolInfo::ToText() const {
    if (kind_ == kSymbolNumber) return CStrDyn::ConstructFromLong(number_);
    if (kind_ == kSymbolString) return string_;
    return CStrDyn();
}

int32_t CRuleSymbolInfo::GetNumber() const {
    switch (kind_) {
        case kSymbolEmpty:
        case kSymbolNumber:
        // The number field survives a change of kind: ConstructNumber(7) followed by MergeOperand
        // is a node address whose GetNumber still returns 7.
        case kSymbolNodeAddress:
            return number_;
        case kSymbolString:
            return string_.ToInt();
        default:
            return 0;
    }
}

CVarDyn CRuleSymbolInfo::GetValue() const {
    if (kind_ == kSymbolNumber || kind_ == kSymbolSecondNumber)
        return CVarDyn::ConstructInt(number_);
    if (kind_ == kSymbolString) return CVarDyn::ConstructStr(string_);
    return CVarDyn();
}

CRuleSymbolInfo CRuleSymbolInfo::ConstructTuple(const CIrNodeRef& tuple) {
    CRuleSymbolInfo info;
    info.tuple_ = tuple;
    info.kind_ = kSymbolTuple;
    return info;
}

CRuleSymbolInfo CRuleSymbolInfo::ConstructList(const CIrNodeListRef& list) {
    CRuleSymbolInfo info;
    info.list_ = list;
    info.kind_ = kSymbolTupleList;
    return info;
}

CRuleSymbolInfo CRuleSymbolInfo::ConstructSet(const CIrNodeSetRef& set) {
    CRuleSymbolInfo info;
    info.set_ = set;
    info.kind_ = kSymbolTupleSet;
    return info;
}

CNodeAddress CRuleSymbolInfo::GetOperand() const {
    return kind_ == kSymbolNodeAddress ? address_ : CNodeAddress();
}

void CRuleSymbolInfo::MergeOperand(const CRuleSymbolInfo& other) {
    const CNodeAddress theirs = other.address_;  // `other` may be this value
    if (kind_ != kSymbolNodeAddress) {
        address_ = CNodeAddress();
        kind_ = kSymbolNodeAddress;
    }
    // By now this value is already a node address, even if the other one contributes nothing.
    if (other.kind_ != kSymbolNodeAddress) return;
    address_.path.AppendPath(theirs.path);
    // Zero means not given, so a merge can replace a field but not clear it: part 1, side 2 merged
    // with part 3, side 0 gives part 3, side 2.
    if (theirs.part != 0) address_.part = theirs.part;
    if (theirs.side != 0) address_.side = theirs.side;
    if (theirs.pairIndex != 0) address_.pairIndex = theirs.pairIndex;
    if (theirs.translationIndex != 0) address_.translationIndex = theirs.translationIndex;
    if (theirs.nameIndex != 0) address_.nameIndex = theirs.nameIndex;
}

int32_t CRuleSymbolInfo::GetStatus() const {
    if (kind_ == kSymbolTupleList) return list_.GetStatus();
    if (kind_ == kSymbolTupleSet) return set_.GetStatus();
    return 0;
}

CIrNodeRef CRuleSymbolInfo::GetTuple() const {
    return kind_ == kSymbolTuple ? tuple_ : CIrNodeRef();
}

void CRuleSymbolInfo::AndTuple(const CIrNodeRef& tuple) {
    switch (kind_) {
        case kSymbolEmpty:
        case kSymbolTuple:
            // AsList gives an empty list for kind 0 and [t0] for kind 5, so one append serves both
            // cases.
            list_ = AsList();
            list_.Append(tuple);
            kind_ = kSymbolTupleList;
            break;
        case kSymbolTupleList:
            list_.Append(tuple);
            break;
        case kSymbolTupleSet:
            set_.AddTupleToAll(tuple);
            break;
        default:
            break;
    }
}

void CRuleSymbolInfo::AndList(const CIrNodeListRef& list) {
    if (kind_ == kSymbolTupleSet) {
        // Wrapping the list as a set with a single alternative lets the set product add it to each
        // alternative held here.
        CIrNodeSetRef single;
        single.Append(list);
        set_.ProductWith(single);
        return;
    }
    // The result is built in a local handle and stored last, since `list` may be this value's own
    // list_ when a value is combined with itself.
    CIrNodeListRef joined = AsList();
    joined.AppendAll(list);
    list_ = joined;
    kind_ = kSymbolTupleList;
}

void CRuleSymbolInfo::AndSet(const CIrNodeSetRef& set) {
    CIrNodeSetRef joined = ToSet();
    // For the other kinds ToSet returned a set without lists, which gives a product nothing to
    // combine with, so the incoming set is taken as it is.
    if (kind_ == kSymbolTuple || kind_ == kSymbolTupleList || kind_ == kSymbolTupleSet)
        joined.ProductWith(set);
    else
        joined = set;
    set_ = joined;
    kind_ = kSymbolTupleSet;
}

void CRuleSymbolInfo::And(const CRuleSymbolInfo& other) {
    switch (other.kind_) {
        case kSymbolTuple:
            AndTuple(other.tuple_);
            break;
        case kSymbolTupleList:
            AndList(other.list_);
            break;
        case kSymbolTupleSet:
            AndSet(other.set_);
            break;
        default:
            break;
    }
}

void CRuleSymbolInfo::Or(const CRuleSymbolInfo& other) {
    // Taken before this value changes, because `other` may be this same object. The next two lines
    // also depend on their order: with the kind set first, ToSet would return the old set_ and
    // lose a tuple or list.
    const CIrNodeSetRef theirs = other.ToSet();
    set_ = ToSet();
    kind_ = kSymbolTupleSet;
    set_.Union(theirs);
}

CIrNodeSetRef CRuleSymbolInfo::ToSet() const {
    if (kind_ == kSymbolTupleSet) return set_;
    CIrNodeSetRef set;
    if (kind_ == kSymbolTuple || kind_ == kSymbolTupleList) set.Append(AsList());
    return set;
}

CIrNodeListRef CRuleSymbolInfo::AsList() const {
    if (kind_ == kSymbolTupleList) return list_;
    CIrNodeListRef list;
    if (kind_ == kSymbolTuple) list.Append(tuple_);
    return list;
}

void CRuleSymbolInfo::MarkOptional(const CTreePos& position, uint8_t mark) {
    // A single tuple is turned into a list first, and the following test then sees the new kind
    // and marks it.
    if (kind_ == kSymbolTuple) {
        list_ = AsList();
        kind_ = kSymbolTupleList;
    }
    if (kind_ == kSymbolTupleList) list_.SetMark(position, mark);
    if (kind_ == kSymbolTupleSet) set_.SetMark(position, mark);
}

}  // namespace MTBase
