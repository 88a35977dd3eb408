// Test support: word nodes over hand-built translation slots.
#pragma once

#include <cstdint>
#include <string>

#include "mt/engine/dictionary/units/translation_pair.h"
#include "mt/engine/dictionary/units/translation_slot.h"
#include "mt/engine/dictionary/units/translation_unit.h"
#include "mt/engine/rules/tree/tree_make.h"

namespace testing {

inline constexpr uint8_t kNounPos = 1;
inline constexpr uint8_t kVerbPos = 3;

// A slot of one pair, source `source` of part of speech `pos` translated
// as `target`, English to German by default.
inline MTBase::CTranslationSlot TextSlot(const char* source, uint8_t pos, const char* target,
                                         int32_t from = 1000, int32_t to = 1002) {
    MTBase::CTranslationSlot slot;
    slot.InitFromText(source, pos, 0, target, from, to);
    return slot;
}

// A word node over TextSlot.
inline CTreeNode TextWord(const char* source, uint8_t pos = kNounPos, const char* target = "") {
    return TreeMakeWordNode(TextSlot(source, pos, target));
}

// A word node over one pair, `source` translated as `target` (languages
// `from` and `to`), whose target word has the morphology code `targetCode`.
inline CTreeNode PairWord(const char* source, uint8_t pos, const char* target, uint8_t targetCode,
                          int32_t from, int32_t to) {
    MTBase::CTranslationUnit unit;
    unit.InitFromText(source, pos, 0, target, from, to);
    if (auto* pair = dynamic_cast<MTBase::CTranslationPair*>(unit.GetBody())) {
        pair->target.RefMorphCode() = targetCode;
    }
    MTBase::CTranslationSlot slot;
    slot.AddAlternative(unit);
    return TreeMakeWordNode(slot);
}

inline std::string Str(const MTBase::CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

}  // namespace testing
