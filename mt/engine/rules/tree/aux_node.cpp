/*
 * Produces the text of an auxiliary or subject pronoun from another node's attributes. The
 * constructor registers that node in the root's list and keeps only its index; each later read
 * climbs from this node's parent to the topmost node and looks the index up there. The node must
 * therefore hang in the tree whose root gave out the index before its text can be resolved.
 */
#include "mt/engine/rules/tree/aux_node.h"

#include "mt/engine/core/antecedent_table.h"
#include "mt/engine/core/rule_keywords.h"

using MTBase::CNodeAddress;
using MTBase::CStrDyn;
using MTBase::CVarDyn;
namespace Attr = MTBase::RuleAttr;

namespace {

constexpr int32_t kCaseNominative = 1034;

bool IsTrue(const CVarDyn& value) {
    return value.Equals(CVarDyn::ConstructInt(MTBase::RuleValue::True));
}

// The pronouns a verb's conjugation attributes name, joined by "/".
CStrDyn ConjugationPronouns(const CTreeNode& verb) {
    CNodeAddress primary;
    primary.part = MTBase::kNodeAddressPrimary;
    const auto has = [&](int32_t attr) { return IsTrue(verb.GetAttrValue(primary, attr)); };
    CStrDyn text;
    if (has(Attr::CWFirstSingular)) text.Append("/I");
    // "you" is added once for either second person and also for the third persons. A verb with
    // only CWThirdSingular collects "/you/he/she", and the trim at the end leaves "you/he/she".
    if (has(Attr::CWSecondSingular) || has(Attr::CWSecondPlural) || has(Attr::CWThirdSingular) ||
        has(Attr::CWThirdPlural)) {
        text.Append("/you");
    }
    if (has(Attr::CWThirdSingular)) text.Append("/he/she");
    if (has(Attr::CWFirstPlural)) text.Append("/we");
    if (has(Attr::CWThirdPlural)) text.Append("/they");
    text.TrimLeadingChar('/');
    return text;
}

}  // namespace

CAuxNode::CAuxNode(const CTreeNode& root, const CTreeNode& referenced, int32_t type)
    : itemIndex(root.IsEmpty() ? 0 : root.AddRootItem(referenced)), auxType(type) {}

int32_t CAuxNode::GetNodeType() const {
    return MTBase::RuleNodeType::AuxNode;
}

CTreeNode CAuxNode::Referenced() const {
    if (parent.IsEmpty()) return CTreeNode();
    return parent.GetTopmost().GetRootItem(itemIndex);
}

CTreeNode CAuxNode::GetAuxReference() {
    if (parent.IsEmpty()) return CTreeNode();
    const CTreeNode top = parent.GetTopmost();
    // Unlike Referenced, this lookup insists on a real root node, so a detached subtree answers
    // empty here.
    if (top.GetNodeType() != MTBase::RuleNodeType::Root) return CTreeNode();
    return top.GetRootItem(itemIndex);
}

CStrDyn CAuxNode::GetText() const {
    const CTreeNode referenced = Referenced();
    CNodeAddress target;
    target.side = 1;
    // Every type but the pronoun comes this way, and an unknown one reads Aux. A value that is not
    // a string gives empty text rather than a converted number.
    if (auxType != kAuxSubjectPronoun) {
        const int32_t attr = auxType == kAuxSecond  ? Attr::Aux2
                             : auxType == kAuxThird ? Attr::Aux3
                                                    : Attr::Aux;
        const CVarDyn value = referenced.GetAttrValue(target, attr);
        return value.type == MTBase::kVarDynStr ? value.ToStrDyn() : CStrDyn();
    }
    MTBase::CPronounFeatures features;
    features.person = referenced.GetAttrValue(target, Attr::AntecedentPerson).ToInt();
    features.number = referenced.GetAttrValue(target, Attr::AntecedentNumber).ToInt();
    features.gender = referenced.GetAttrValue(target, Attr::AntecedentGender).ToInt();
    features.human = referenced.GetAttrValue(target, Attr::AntecedentHuman).ToInt();
    const CStrDyn pronouns = features.FormatEnglishPronouns(kCaseNominative);
    // The antecedent's features come first; the verb's own conjugation decides only when they
    // yield no pronoun.
    return pronouns.GetLength() != 0 ? pronouns : ConjugationPronouns(referenced);
}

CStrDyn CAuxNode::GetDebugText(int32_t) {
    static const char* const kNames[] = {"Auxiliary(", "Auxiliary2(", "Auxiliary3(",
                                         "SubjectPPro("};
    CStrDyn debug;
    // The range check keeps the index auxType - 1 within the four names, so type 4 picks
    // "SubjectPPro(".
    if (auxType >= kAuxFirst && auxType <= kAuxSubjectPronoun) {
        debug.Append(kNames[auxType - 1]);
        debug.AppendChar('"');
    }
    debug.Append(GetText());
    debug.Append("\")");
    return debug;
}
