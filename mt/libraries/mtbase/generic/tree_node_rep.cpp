/*
 * Holds a labelled tree node whose primary and secondary children are stored as indexes into its
 * child list, so inserting or removing a child also has to renumber those indexes. Writing along a
 * path alternates between WalkPath, which interprets a step, and WalkChild, which makes the
 * entered child unique and puts it back. Reading along a path is a plain loop that clones nothing.
 * For text output the indexes are added to the attributes as two extra members, and
 * ApplyChildIndices turns such members back into indexes.
 */
#include "mt/libraries/mtbase/generic/tree_node_rep.h"

#include <atomic>
#include <new>

#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {
namespace {

// Built on the first call, so the symbol is looked up by text once and does not depend on the
// order in which static objects are initialized.
const CSymbol& PrimaryChildName() {
    static const CSymbol name = CSymbol::ConstructFromWide(u"PrimaryChild");
    return name;
}

const CSymbol& SecondaryChildrenName() {
    static const CSymbol name = CSymbol::ConstructFromWide(u"SecondaryChildren");
    return name;
}

bool IsSymbolNamed(const CGeneric& value, const char16_t* name) {
    const auto* symbol = dynamic_cast<const CSymbolRep*>(value.GetRep());
    return symbol != nullptr && symbol->GetName().EqualsText(name);
}

// The number `value` holds, 0 for anything else.
double NumberOf(const CGeneric& value) {
    return value.AsNumber().GetValue();
}

// Tested as a double before the cast to an integer, because casting a value too large for the type
// is undefined. NaN fails the first comparison. Fractions pass and are later cut: with three
// children, 2.7 names child 2.
bool IsIndex(double n, int32_t count) {
    return n >= 0 && n < count;
}

CGenericList TailOf(const CGenericList& list) {
    return CGenericList::ConstructFromGeneric(list.GetTail());
}

// Compares instead of subtracting, since a difference of unsigned sizes would wrap around.
template <class T>
int Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int OrderDirect(const CGeneric& a, const CGeneric& b) {
    if (a.IsLessDirect(b)) return -1;
    return a.IsGreaterDirect(b) ? 1 : 0;
}

}  // namespace

CTreeNodeRep* CTreeNodeRep::MakeUnique(CGeneric& handle) {
    if (handle.IsNull()) {
        auto* node = new (std::nothrow) CTreeNodeRep();
        if (node == nullptr) throw CMemoryError();
        handle.SetRep(node);
        return node;
    }
    CTreeNodeRep* node = AsTreeNode(handle);
    if (node == nullptr) return nullptr;
    // A count above 1 means another handle also holds this body. A caller that keeps a second
    // handle to the node therefore forces a clone.
    if (std::atomic_ref<int32_t>(node->m_refCount).load(std::memory_order_acquire) > 1) {
        CGenericBodyBase* clone = node->Clone();
        if (clone == nullptr) throw CMemoryError();
        handle.SetRep(clone);
        // The caller must edit the clone; the old pointer still names the body that the other
        // holders see.
        node = static_cast<CTreeNodeRep*>(clone);
    }
    return node;
}

CGenericBodyBase* CTreeNodeRep::Clone() const {
    try {
        auto* copy = new CTreeNodeRep();
        // Only handles are copied, so label, bundle and children stay shared with the original.
        // Each of them has to be made unique in turn before it is changed in place.
        copy->m_data = m_data;
        copy->m_attributes = m_attributes;
        copy->m_children = m_children;
        copy->m_primary = m_primary;
        copy->m_secondary = m_secondary;
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CTreeNodeRep::ReadBinary(CXFile&) {
    MTThrowGenericError(u"illegal operation", __LINE__);
}

void CTreeNodeRep::WriteBinary(CXFile&) const {
    MTThrowGenericError(u"illegal operation", __LINE__);
}

CUniStr CTreeNodeRep::ToText() const {
    return ToIndentedText(0);
}

CUniStr CTreeNodeRep::ToIndentedText(uint32_t options) const {
    CUniStr out(u"<");
    // A label that is not a symbol prints as nothing, leaving just "<" and the line break.
    if (const auto* symbol = dynamic_cast<const CSymbolRep*>(m_data.GetRep())) {
        out.Append(symbol->GetName());
    }
    out.AppendChar(u'\n');

    // This copy still shares the node's bundle body, so printing relies on Set to split off a
    // shared body before writing to it.
    CAssociationBundle attributes = m_attributes;
    if (m_primary >= 0) {
        attributes.Set(PrimaryChildName(), CGenericNumber::ConstructFromDouble(m_primary));
    }
    if (!m_secondary.empty()) {
        CGenericList indexes;
        // Cons adds at the front, so the entries are taken from last to first to keep their order:
        // {2, 0} builds (0), then (2 0).
        for (auto it = m_secondary.rbegin(); it != m_secondary.rend(); ++it) {
            indexes =
                CGenericList::ConstructCons(CGenericNumber::ConstructFromUnsigned(*it), indexes);
        }
        attributes.Set(SecondaryChildrenName(), CGeneric::ConstructFromList(indexes));
    }
    out.Append(IndentGenericText(MTGenericToIndentedText(attributes, options), u"        "));
    out.AppendChar(u'>');

    if (!m_children.empty()) {
        CUniStr block(u"/\n");
        for (const CGeneric& child : m_children) {
            block.Append(MTGenericToIndentedTextOrNull(child, options));
            block.AppendChar(u'\n');
        }
        block.Append(CUniStr(u"\\\n"));
        // Children arrive with their own inner indentation, so indenting the whole block once per
        // level puts a grandchild eight blanks in.
        out.Append(IndentGenericText(block, u"    "));
    }
    return out;
}

bool CTreeNodeRep::IsEqualTo(const CTreeNodeRep& other) const {
    if (!MTGenericIsEqual(m_data.GetRep(), other.m_data.GetRep()) ||
        !MTGenericIsEqual(m_attributes.GetRep(), other.m_attributes.GetRep()) ||
        m_primary != other.m_primary || m_children.size() != other.m_children.size() ||
        m_secondary != other.m_secondary) {
        return false;
    }
    // The sizes were found equal above, so both lists can be indexed by k. Children with the same
    // content but separate bodies count as different.
    for (size_t k = 0; k < m_children.size(); ++k) {
        if (m_children[k].GetRep() != other.m_children[k].GetRep()) return false;
    }
    return true;
}

int CTreeNodeRep::Compare(const CTreeNodeRep& other) const {
    const auto* label = dynamic_cast<const CSymbolRep*>(m_data.GetRep());
    const auto* otherLabel = dynamic_cast<const CSymbolRep*>(other.m_data.GetRep());
    int order = 0;
    if (label != nullptr && otherLabel != nullptr) {
        // Entry indexes follow the order in which names were interned, not the alphabet. If either
        // label is not a symbol, labels are left out of the ordering.
        order = Order(label->GetIndex(), otherLabel->GetIndex());
    }
    if (order == 0) order = Order(m_primary, other.m_primary);
    // Both size comparisons must precede the loops below, which index the other node's lists
    // without a bound check.
    if (order == 0) order = Order(m_children.size(), other.m_children.size());
    if (order == 0) order = Order(m_secondary.size(), other.m_secondary.size());
    if (order == 0) order = OrderDirect(m_attributes, other.m_attributes);
    for (size_t k = 0; order == 0 && k < m_secondary.size(); ++k) {
        order = Order(m_secondary[k], other.m_secondary[k]);
    }
    for (size_t k = 0; order == 0 && k < m_children.size(); ++k) {
        order = OrderDirect(m_children[k], other.m_children[k]);
    }
    return order;
}

// GetPrimaryChild and GetSecondaryChild rely on the range check here: they pass -1 when there is
// no such child and get the null value.
CGeneric CTreeNodeRep::GetChild(int32_t i) const {
    return i >= 0 && i < GetChildCount() ? m_children[i] : CGeneric();
}

void CTreeNodeRep::InsertChild(int32_t i, const CGeneric& value) {
    if (i < 0) return;
    // No valid index can name a position at or past the end, so nothing needs renumbering.
    if (i >= GetChildCount()) {
        SetChild(i, value);
        return;
    }
    m_children.insert(m_children.begin() + i, value);
    // With children a, b, c, primary 1 and secondary {0, 2}, inserting at 1 gives primary 2 and
    // secondary {0, 3}. A primary of -1 is below every i and stays.
    if (m_primary >= i) ++m_primary;
    for (uint32_t& entry : m_secondary) {
        // The signed comparison matters: a gap entry 0xFFFFFFFF becomes -1 and is left alone,
        // whereas an unsigned one would increment it to 0 and make it name child 0.
        if (static_cast<int32_t>(entry) >= i) ++entry;
    }
}

void CTreeNodeRep::SetChild(int32_t i, const CGeneric& value) {
    if (i < 0) return;
    if (i >= GetChildCount()) m_children.resize(static_cast<size_t>(i) + 1);
    m_children[i] = value;
}

void CTreeNodeRep::RemoveChild(int32_t i) {
    if (i < 0 || i >= GetChildCount()) return;
    if (m_primary == i) {
        m_primary = -1;
    } else if (m_primary > i) {
        --m_primary;
    }
    // Removing child 1 of three turns secondary {0, 1, 2} into {0, 1}: the entry for the removed
    // child goes and the one above it drops by one. A gap entry reads as -1 and is kept unchanged.
    std::vector<uint32_t> kept;
    for (uint32_t entry : m_secondary) {
        const auto index = static_cast<int32_t>(entry);
        if (index == i) continue;
        kept.push_back(index > i ? entry - 1 : entry);
    }
    m_secondary.swap(kept);
    m_children.erase(m_children.begin() + i);
}

void CTreeNodeRep::SetPrimaryChild(int32_t i) {
    m_primary = i >= 0 && i < GetChildCount() ? i : -1;
}

CGeneric CTreeNodeRep::GetPrimaryChild() const {
    return GetChild(m_primary);
}

CGeneric CTreeNodeRep::GetSecondaryChild(int32_t k) const {
    return GetChild(GetSecondaryIndex(k));
}

int32_t CTreeNodeRep::GetSecondaryIndex(int32_t k) const {
    // A gap entry 0xFFFFFFFF also comes out as -1, so callers cannot tell it from a k out of
    // range.
    return k >= 0 && k < GetSecondaryCount() ? static_cast<int32_t>(m_secondary[k]) : -1;
}

void CTreeNodeRep::SetSecondaryIndex(int32_t k, int32_t i) {
    if (k < 0 || i < 0 || i >= GetChildCount()) return;
    // Gaps filled with 0 name child 0, which exists because i passed the range check. Setting
    // entry 2 to child 1 in an empty list gives {0, 0, 1}, so child 0 then counts as secondary
    // too.
    if (k >= GetSecondaryCount()) m_secondary.resize(static_cast<size_t>(k) + 1, 0);
    m_secondary[k] = static_cast<uint32_t>(i);
}

void CTreeNodeRep::SetSecondaryChild(int32_t k, const CGeneric& value) {
    if (k < 0) return;
    for (int32_t i = 0; i < GetChildCount(); ++i) {
        // Bodies are compared by address, so an equal value in another body does not match, while
        // a null value matches the first null child.
        if (m_children[i].GetRep() == value.GetRep()) {
            if (k >= GetSecondaryCount())
                m_secondary.resize(static_cast<size_t>(k) + 1, 0xFFFFFFFF);
            m_secondary[k] = static_cast<uint32_t>(i);
            return;
        }
    }
}

bool CTreeNodeRep::IsSecondaryIndex(int32_t i) const {
    for (uint32_t entry : m_secondary) {
        if (static_cast<int32_t>(entry) == i) return true;
    }
    return false;
}

CGeneric CTreeNodeRep::GetAttribute(const CSymbol& name) const {
    const CTreeNodeRep* node = this;
    while (node != nullptr) {
        if (node->m_attributes.Contains(name)) return node->m_attributes.Lookup(name);
        // The returned handle is dropped at once, but the pointer stays valid because the parent's
        // child list still holds the body.
        node = AsTreeNode(node->GetPrimaryChild());
    }
    return CGeneric();
}

CGeneric CTreeNodeRep::LookupAttribute(const CSymbol& name) const {
    return m_attributes.Lookup(name);
}

void CTreeNodeRep::SetAttribute(const CSymbol& name, const CGeneric& value) {
    m_attributes.Set(name, value);
}

template <class Action>
void CTreeNodeRep::WalkChild(int32_t i, const CGenericList& path, Action& action) {
    // Were the slot left filled, MakeUnique would count two holders and clone each node on the
    // path even when nobody else shares it. A null child comes back as a new empty node; a child
    // of another kind is put back unchanged.
    CGeneric child = m_children[i];
    m_children[i] = CGeneric();  // the copy is then the only holder
    CTreeNodeRep* node = MakeUnique(child);
    if (node != nullptr) node->WalkPath(path, action);
    m_children[i] = child;
}

template <class Action>
void CTreeNodeRep::WalkPath(const CGenericList& path, Action& action) {
    CGenericList rest = path;
    while (!rest.IsEmpty() && IsSymbolNamed(rest.GetHead(), u"CurNode")) rest = TailOf(rest);
    if (rest.IsEmpty()) {
        action(*this);
        return;
    }
    const CGeneric& step = rest.GetHead();
    if (IsSymbolNamed(step, u"Primary")) {
        if (m_primary < 0) {
            action(*this);
        } else {
            // Passes the path on with Primary still in front, so the walk runs down the whole
            // chain of primary children. If the primary of S is VP and the primary of VP is V, the
            // path (Primary) acts on V alone.
            WalkChild(m_primary, rest, action);
        }
        return;
    }
    if (IsSymbolNamed(step, u"Referents")) {
        if (m_primary < 0 && m_secondary.empty()) {
            action(*this);
            return;
        }
        if (m_primary >= 0) WalkChild(m_primary, rest, action);
        // Loops over a copy, so the iteration does not depend on m_secondary staying unchanged
        // during the walks. A child listed twice, or also primary, is entered once for each
        // mention: primary 0 with secondary {0, 2} enters 0, 0 and 2.
        for (uint32_t entry : std::vector<uint32_t>(m_secondary)) {
            // Skips gap entries, since 0xFFFFFFFF is never below the child count.
            if (entry < m_children.size()) WalkChild(static_cast<int32_t>(entry), rest, action);
        }
        return;
    }
    // A step that is not a number becomes 0 and enters child 0, unlike in GetAttributeAtPath,
    // where it ends the search with null.
    const double n = step.AsNumber().IsNull() ? 0 : NumberOf(step);
    if (IsIndex(n, GetChildCount())) WalkChild(static_cast<int32_t>(n), TailOf(rest), action);
}

void CTreeNodeRep::SetAttributeAtPath(const CGenericList& path, const CSymbol& name,
                                      const CGeneric& value) {
    auto action = [&](CTreeNodeRep& node) { node.SetAttribute(name, value); };
    // The walk can add nodes even when no attribute is set. With child 2 null, the path (2 0)
    // turns it into an empty node and then stops, as that node has no child 0.
    WalkPath(path, action);
}

void CTreeNodeRep::SetAttributePathAtPath(const CGenericList& path, const CGenericList& names,
                                          const CSymbol& name, const CGeneric& value) {
    auto action = [&](CTreeNodeRep& node) { node.m_attributes.SetPath(names, name, value); };
    WalkPath(path, action);
}

CGeneric CTreeNodeRep::GetAttributeAtPath(const CGenericList& path, const CSymbol& name) const {
    CGenericList rest = path;
    while (!rest.IsEmpty() && IsSymbolNamed(rest.GetHead(), u"CurNode")) rest = TailOf(rest);
    const CTreeNodeRep* node = this;
    for (; !rest.IsEmpty(); rest = TailOf(rest)) {
        const CGenericNumber step = rest.GetHead().AsNumber();
        // CurNode is skipped only at the front here; further along it is not a number and gives
        // null, while WalkPath skips it at every level.
        if (step.IsNull() || !IsIndex(step.GetValue(), node->GetChildCount())) return CGeneric();
        node = AsTreeNode(node->m_children[static_cast<size_t>(step.GetValue())]);
        if (node == nullptr) return CGeneric();
    }
    return node->LookupAttribute(name);
}

void CTreeNodeRep::EraseAttribute(const CSymbol& name) {
    // Erase works on the body itself, and cloned nodes share one bundle body, so without this step
    // the member would vanish from those nodes as well.
    m_attributes.MakeUnique();
    static_cast<CAssociationBundleRep*>(m_attributes.GetRep())->Erase(name);
}

void CTreeNodeRep::ApplyChildIndices() {
    if (m_attributes.Contains(PrimaryChildName())) {
        const double n = NumberOf(m_attributes.Lookup(PrimaryChildName()));
        // Checked against the present child count, so the children must be in place before the
        // call. On a childless node, PrimaryChild 0 becomes -1, and the member is erased all the
        // same.
        m_primary = IsIndex(n, GetChildCount()) ? static_cast<int32_t>(n) : -1;
        EraseAttribute(PrimaryChildName());
    }
    if (m_attributes.Contains(SecondaryChildrenName())) {
        CGenericList list =
            CGenericList::ConstructFromGeneric(m_attributes.Lookup(SecondaryChildrenName()));
        for (; !list.IsEmpty(); list = TailOf(list)) {
            const double n = NumberOf(list.GetHead());
            // Entries are added behind those already held, and bad ones are passed over: with
            // three children, (2 7 0) adds 2 and 0.
            if (IsIndex(n, GetChildCount())) m_secondary.push_back(static_cast<uint32_t>(n));
        }
        EraseAttribute(SecondaryChildrenName());
    }
    for (CGeneric& child : m_children) {
        // The reference is the child's own slot, so a clone lands there directly and needs no
        // storing back. Children of another kind give null and are skipped.
        CTreeNodeRep* node = MakeUnique(child);
        if (node != nullptr) node->ApplyChildIndices();
    }
}

}  // namespace MTBase
