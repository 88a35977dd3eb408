/*
 * Reduces an attribute set to one part of speech and at most one gender bit by walking a small
 * priority table. The bits are read before anything is written, because attributes is both input
 * and output.
 */
#include "mt/engine/dictionary/attributes/attr_set_pos.h"

#include "mt/engine/dictionary/attributes/name_tables.h"

namespace MTBase {
namespace {

constexpr uint32_t kMasculine = 0x800;
constexpr uint32_t kFeminine = 0x1000;
constexpr uint32_t kNeuter = 0x2000;

struct CAttrPosRule {
    uint32_t mask;
    uint8_t pos;
    uint32_t attributes;
};

// The order is the priority: 0x0A holds both 0x02 and 0x08, and the feminine noun wins because its
// rule stands first.
constexpr CAttrPosRule kRules[] = {
    {0x01, kPosNoun, kMasculine}, {0x02, kPosNoun, kFeminine}, {0x04, kPosNoun, kNeuter},
    {0x08, kPosAdjective, 0},     {0x10, kPosAdverb, 0},
};

}  // namespace

void MapAttrSetToPartOfSpeech(bool nounDefault, uint8_t& pos, CDictAttrSet& attributes) {
    const uint32_t bits = attributes.GetBits32();
    CAttrPosRule chosen =
        nounDefault ? CAttrPosRule{0, kPosNoun, kMasculine} : CAttrPosRule{0, kPosAdjective, 0};
    for (const CAttrPosRule& rule : kRules) {
        if ((bits & rule.mask) != 0) {
            chosen = rule;
            break;
        }
    }
    pos = chosen.pos;
    attributes = CDictAttrSet::ConstructFromBits(chosen.attributes);
}

}  // namespace MTBase
