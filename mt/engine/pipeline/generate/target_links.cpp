#include "mt/engine/pipeline/generate/target_links.h"

#include "mt/engine/core/attr_ref.h"
#include "mt/engine/core/node_address.h"
#include "mt/engine/core/rule_keywords.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/engine/dictionary/wordinfo/word_info.h"

using MTBase::CStrDyn;
using MTBase::CWordLink;
namespace RuleAttr = MTBase::RuleAttr;

namespace {

// One side's compound text: "#", "<letter><headword>--" for each part but
// the last, then the last part's headword.
CStrDyn CompoundText(const MTBase::CTranslationSlot& slot, int32_t parts, int32_t side) {
    CStrDyn text("#");
    for (int32_t part = 1; part <= parts; ++part) {
        MTBase::CAttrRef ref;
        ref.side = side;
        ref.partSelector = part;
        const MTBase::CWordInfo info = slot.GetWordInfo(ref);
        if (part < parts) text.AppendChar(static_cast<char>('A' + info.GetPartOfSpeech()));
        text.Append(info.GetHeadword());
        if (part < parts) text.Append("--");
    }
    return text;
}

}  // namespace

bool GetCompoundTexts(const CTreeNode& node, CStrDyn& text2, CStrDyn& text3) {
    MTBase::CTranslationSlot slot;
    node.GetTranslationUnit(slot);
    const MTBase::CTranslationSlotRep* rep = slot.GetRep();
    if (rep == nullptr || rep->GetCount() == 0) return false;
    const MTBase::CTranslationUnit& first = rep->alternatives.GetAt(0);
    if (!first.IsCompound()) return false;
    const int32_t parts = first.GetPartCount();
    text2 = CompoundText(slot, parts, 0);
    text3 = CompoundText(slot, parts, 1);
    return true;
}

void WriteAttributeSlots(const CTreeNode& node, CWordLink& link) {
    MTBase::CNodeAddress source;
    MTBase::CNodeAddress target;
    target.side = 1;
    const struct {
        int32_t slot;
        const MTBase::CNodeAddress& side;
        int32_t attr;
    } slots[] = {
        {0, source, RuleAttr::Tense},   {1, source, RuleAttr::Number},
        {2, source, RuleAttr::Person},  {3, source, RuleAttr::Case},
        {4, target, RuleAttr::Tense},   {5, target, RuleAttr::Number},
        {6, target, RuleAttr::Person},  {7, target, RuleAttr::Case},
        {9, target, RuleAttr::Perfect}, {10, target, RuleAttr::Mood},
        {11, target, RuleAttr::Voice},
    };
    for (const auto& s : slots) {
        if (link.IsAttrFixed(s.slot)) continue;
        const int32_t value = node.GetAttrValue(s.side, s.attr).ToInt();
        link.SetAttr(s.slot, value & MTBase::kWordLinkValueMask, false);
    }
}
