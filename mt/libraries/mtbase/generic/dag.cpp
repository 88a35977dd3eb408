/*
 * Builds graphs of generic values and turns them into indented text. The representation owns the
 * nodes through one linked list, while the child vectors hold plain pointers for the shape. Node
 * handles keep the representation alive, so they can outlive the graph handle they came from. Both
 * dump styles pass a function for the node text to one recursive walk, and CDagOfGenerics picks
 * the style from the format and the display layout. CGenericDagRep wraps such a graph as a generic
 * value compared by identity.
 */
#include "mt/libraries/mtbase/generic/dag.h"

#include <new>

#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/generic_binary.h"
#include "mt/libraries/mtbase/generic/generic_string.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {
namespace {

CGenericList TailOf(const CGenericList& list) {
    return CGenericList::ConstructFromGeneric(list.GetTail());
}

// "(" the text of each element ")", an element whose text equals the one
// before written " ...".
template <class ElementText>
CUniStr ListPieces(const CGeneric& value, ElementText elementText) {
    CUniStr out(u"(");
    CUniStr previous;
    for (CGenericList list = CGenericList::ConstructFromGeneric(value); !list.IsEmpty();
         list = TailOf(list)) {
        const CUniStr text = elementText(list.GetHead());
        // previous keeps the last text written in full, so a run of equal elements adds one mark
        // per repeat. Texts A, A, B give "(A ... B)".
        if (text.Equals(previous)) {
            out.Append(CUniStr(u" ..."));
            continue;
        }
        if (previous.GetLength() > 0) out.AppendChar(u' ');
        out.Append(text);
        previous = text;
    }
    out.AppendChar(u')');
    return out;
}

// The bundle of `value` reduced to the members named in `names`.
CGeneric Reduced(const CGeneric& value, const CGenericList& names) {
    const CAssociationBundle bundle = value.AsBundle();
    CAssociationBundle reduced;
    // Gives the result a body, so a value with none of the names becomes an empty bundle and not
    // null.
    reduced.MakeUnique();
    // The outer loop runs over the members, so the result depends neither on the order of names
    // nor on a name listed twice.
    for (auto it = bundle.Begin(); it != bundle.End(); ++it) {
        for (CGenericList name = names; !name.IsEmpty(); name = TailOf(name)) {
            if (name.GetHead() == it.GetName()) {
                reduced.Set(it.GetName(), it.GetValue());
                break;
            }
        }
    }
    return reduced;
}

}  // namespace

CDagRep::~CDagRep() {
    // Walks the ownership list and not the children, so a node is deleted once however many
    // parents point to it. The root is a member of the representation and is not in this list.
    while (m_first != nullptr) {
        CDagNodeImpl* node = m_first;
        m_first = node->next;
        delete node;
    }
}

CDagNodeImpl* CDagRep::NewNode(const CGeneric& value) {
    auto* node = new (std::nothrow) CDagNodeImpl();
    if (node == nullptr) throw CMemoryError();
    node->value = value;
    (m_last != nullptr ? m_last->next : m_first) = node;
    m_last = node;
    return node;
}

// Counts from the head of the list on each call. The skip test comes before the comparison, so a
// flagged node takes no number and is itself not found: for A, flagged B, C the results are 0,
// 99999 and 1.
int32_t CDagRep::GetNumber(const CDagNodeImpl* node) const {
    int32_t number = 0;
    for (const CDagNodeImpl* at = m_first; at != nullptr; at = at->next) {
        if (at->skipped != 0) continue;
        if (at == node) return number;
        ++number;
    }
    return kDagNodeNotFound;
}

CDagNode CDagNode::GetChildIdx(int32_t i) const {
    if (!m_rep) {
        throw CMTSimpleException(kMTErrorThreadOrType,
                                 u"GetChildIdx() called on an uninitialized DAG", "mtdag",
                                 __LINE__);
    }
    if (m_node == nullptr || i < 0 || static_cast<size_t>(i) >= m_node->children.size()) {
        // This handle has no graph either, so asking it for a child in turn throws.
        return CDagNode();
    }
    return CDagNode(m_rep.Get(), m_node->children[i]);
}

int32_t CDagNodeGeneric::GetNumber() const {
    return m_rep ? m_rep->GetNumber(m_node) : kDagNodeNotFound;
}

CDagNodeGeneric CDagNodeGeneric::AddChild(const CGeneric& value) {
    if (m_node == nullptr) return CDagNodeGeneric();
    // The node joins the ownership list before the parent points to it, so the representation will
    // delete it even if the next step fails.
    CDagNodeImpl* child = m_rep->NewNode(value);
    m_node->children.push_back(child);
    return CDagNodeGeneric(CDagNode(m_rep.Get(), child));
}

// Writes one line for this node and then recurses into its children, so a node with two parents
// would appear under each with the same number. Depth decides the label: a node dumped at depth 0
// is shown as "Root" and its value is not printed. At depth 1 node 0 gets 4 + 4 blanks, "0", 4
// blanks and its text.
template <class NodeText>
CUniStr CDagNodeGeneric::DumpLines(int32_t depth, NodeText nodeText) const {
    if (m_node == nullptr) return CUniStr(u"Empty DAG\r\n");
    CUniStr out;
    if (depth == 0) {
        out = CUniStr(u"    Root");
    } else {
        out = CUniStr(u' ', 4 * depth);
        out.Append(CUniStr(u"    "));
        out.Append(MTGenericNumberText(GetNumber()));
        out.Append(CUniStr(u"    "));
        out.Append(nodeText(m_node->value));
    }
    out.AppendChar(u'\n');
    for (size_t i = 0; i < m_node->children.size(); ++i) {
        const CDagNodeGeneric child(GetChildIdx(static_cast<int32_t>(i)));
        out.Append(child.DumpLines(depth + 1, nodeText));
    }
    return out;
}

CUniStr CDagNodeGeneric::Dump(const CUniStr& format, int32_t depth) const {
    return DumpLines(depth, [&](const CGeneric& value) {
        if (format.GetAt(0) == u'@') {
            const CUniStr member = format.Mid(1, format.GetLength() - 1);
            auto memberText = [&](const CGeneric& element) {
                // LookupName interns the text after the "@", so a name that is not a valid symbol
                // raises 10001 during the dump.
                return MTGenericToText(element.AsBundle().LookupName(member));
            };
            if (CGenericListRep::AsCell(value) != nullptr) return ListPieces(value, memberText);
            if (!value.AsBundle().IsNull()) return memberText(value);
            return MTGenericToText(value);
        }
        const CUniStr text = MTGenericToIndentedText(value, 0);
        // Tested before the framing below, which needs a first and a last unit.
        if (text.GetLength() == 0) return CUniStr(u"Null");
        if (format.GetLength() == 0) return text;
        // The format replaces all between the outer units: text "[abc]" with format "x" gives
        // "[x]".
        CUniStr framed(text.GetAt(0), 1);
        framed.Append(format);
        framed.AppendChar(text.GetAtFromEnd(0));
        return framed;
    });
}

// Works like the "@" format but prints a bundle holding the named members instead of one bare
// value. For a list each element is reduced on its own, so neighbours that differ just in other
// members count as repeats.
CUniStr CDagNodeGeneric::DumpColumns(const CGenericList& names, int32_t depth) const {
    return DumpLines(depth, [&](const CGeneric& value) {
        auto reducedText = [&](const CGeneric& element) {
            return MTGenericToText(Reduced(element, names));
        };
        if (CGenericListRep::AsCell(value) != nullptr) return ListPieces(value, reducedText);
        if (!value.AsBundle().IsNull()) return reducedText(value);
        return MTGenericToText(value);
    });
}

CDag::CDag() : m_rep(new (std::nothrow) CDagRep()) {
    if (!m_rep) {
        throw CMTSimpleException(kMTErrorThreadOrType, u"Could not create representative for a DAG",
                                 "mtdag", __LINE__);
    }
}

CDagNodeGeneric CDag::GetRoot() const {
    if (!m_rep) return CDagNodeGeneric();
    return CDagNodeGeneric(CDagNode(m_rep.Get(), m_rep->GetRoot()));
}

CUniStr CDagOfGenerics::Dump(const CUniStr& format) const {
    // An explicit format overrides the layout. With an empty one, a non-empty list layout is tried
    // first, then a string, which may itself be an "@" format. Any other layout leaves the format
    // empty and the values' indented text is used.
    CUniStr effective = format;
    if (format.GetLength() == 0) {
        const CGenericList columns = CGenericList::ConstructFromGeneric(m_displayLayout);
        if (!columns.IsEmpty()) return GetRoot().DumpColumns(columns, 0);
        const CGenericString text = m_displayLayout.AsString();
        if (!text.IsNull()) effective = text.GetText();
    }
    return GetRoot().Dump(effective, 0);
}

// The new body copies the graph handle and the display layout. Nodes added through one clone show
// up in the other, while a later change of layout does not.
CGenericBodyBase* CGenericDagRep::Clone() const {
    return new (std::nothrow) CGenericDagRep(m_dag);
}

bool CGenericDagRep::IsEqual(const CGenericBodyBase& other) const {
    const auto* dag = dynamic_cast<const CGenericDagRep*>(&other);
    // Compares the representations by address, so two graphs with the same nodes and values but
    // built separately are unequal. The display layout plays no part.
    return dag != nullptr && dag->m_dag.GetRep() == m_dag.GetRep();
}

bool CGenericDagRep::IsLess(const CGenericBodyBase&) const {
    return false;
}
// False even for a DAG against itself, although IsEqual is then true, so equality cannot be
// derived from the ordering tests.
bool CGenericDagRep::IsLessOrEqual(const CGenericBodyBase&) const {
    return false;
}
bool CGenericDagRep::IsGreater(const CGenericBodyBase&) const {
    return false;
}
bool CGenericDagRep::IsGreaterOrEqual(const CGenericBodyBase&) const {
    return false;
}

// Takes nothing from the stream, since no nodes are ever written. The body keeps the graph it
// already has.
void CGenericDagRep::ReadBinary(CXFile&) {}

void CGenericDagRep::WriteBinary(CXFile& stream) const {
    MTGenericWriteInt32(stream, kGenericDag);
}

CUniStr CGenericDagRep::ToText() const {
    return m_dag.Dump(CUniStr());
}

// The dump has its own indentation, so the options have no effect.
CUniStr CGenericDagRep::ToIndentedText(uint32_t) const {
    return ToText();
}

}  // namespace MTBase
