/*
 * Derives word-link data from a tree node in two independent steps. One takes the first
 * alternative of the node's translation slot and, for a compound, assembles a text per side by
 * walking its parts. The other copies grammatical values from the node into numbered link slots,
 * passing over fixed ones.
 */
#include "mt/engine/pipeline/generate/target_links.h"

#include <iterator>
#include <span>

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
    // With two parts, the first having part of speech 1 and headword x, the second headword y, the
    // result is #Bx--y, since 'A' + 1 is 'B'.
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
    // The count is checked before GetAt(0) is reached; on either false return text2 and text3 are
    // left untouched.
    if (rep == nullptr || rep->GetCount() == 0) return false;
    const MTBase::CTranslationUnit& first = rep->alternatives.GetAt(0);
    if (!first.IsCompound()) return false;
    const int32_t parts = first.GetPartCount();
    text2 = CompoundText(slot, parts, 0);
    text3 = CompoundText(slot, parts, 1);
    return true;
}

void WriteAttributeSlots(const CTreeNode& node, CWordLink& link) {
    // Each side's values are read together: a word node finds them in one
    // place.
    constexpr int32_t kSourceAttrs[] = {RuleAttr::Tense, RuleAttr::Number, RuleAttr::Person,
                                        RuleAttr::Case};
    constexpr int32_t kSourceSlots[] = {0, 1, 2, 3};
    constexpr int32_t kTargetAttrs[] = {RuleAttr::Tense,   RuleAttr::Number, RuleAttr::Person,
                                        RuleAttr::Case,    RuleAttr::Perfect, RuleAttr::Mood,
                                        RuleAttr::Voice};
    // Paired by index with kTargetAttrs, so both lists must keep the same length and order;
    // Perfect, at index 4, goes to slot 9.
    constexpr int32_t kTargetSlots[] = {4, 5, 6, 7, 9, 10, 11};
    const auto write = [&](int32_t side, std::span<const int32_t> attrs,
                           std::span<const int32_t> slots) {
        // Sized for the longer target list; the source call uses the first four elements. For an
        // empty node they stay default-constructed and are still written.
        MTBase::CVarDyn values[std::size(kTargetAttrs)];
        if (!node.IsEmpty()) {
            MTBase::CNodeAddress address;
            address.side = side;
            node.GetRep()->GetAttrValues(address, attrs, std::span(values, attrs.size()));
        }
        for (size_t i = 0; i < attrs.size(); ++i) {
            if (link.IsAttrFixed(slots[i])) continue;
            link.SetAttr(slots[i], values[i].ToInt() & MTBase::kWordLinkValueMask, false);
        }
    };
    write(0, kSourceAttrs, kSourceSlots);
    write(1, kTargetAttrs, kTargetSlots);
}
