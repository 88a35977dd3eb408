#include "mt/engine/dictionary/attributes/attr_set_pos.h"

#include <gtest/gtest.h>

namespace MTBase {
namespace {

TEST(AttrSetPosTest, FirstMatchingBitDecides) {
    const struct {
        uint32_t bits;
        bool nounDefault;
        uint8_t pos;
        uint32_t attributes;
    } cases[] = {
        {0x01, false, 1, 0x800},  {0x02, false, 1, 0x1000},
        {0x04, false, 1, 0x2000}, {0x08, true, 4, 0},
        {0x10, true, 5, 0},       {0x0A, false, 1, 0x1000},  // Feminine is tested before Adjective
        {0x18, false, 4, 0},      {0x11, false, 1, 0x800},
        {0x00, true, 1, 0x800},   {0x00, false, 4, 0},
        {0x20, true, 1, 0x800},  // bits above 16 take no part
        {0x3800, false, 4, 0},   // nor do gender bits of other parts of speech
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.bits << " " << c.nounDefault);
        uint8_t pos = 99;
        CDictAttrSet set = CDictAttrSet::ConstructFromBits(c.bits);
        const CDictAttrSet before = set;  // a sharer keeps the old bits
        MapAttrSetToPartOfSpeech(c.nounDefault, pos, set);
        EXPECT_EQ(pos, c.pos);
        EXPECT_EQ(set.GetBits32(), c.attributes);
        EXPECT_EQ(before.GetBits32(), c.bits);
    }
}

TEST(AttrSetPosTest, SetWithoutStorageReadsAsNoBits) {
    uint8_t pos = 0;
    CDictAttrSet set;
    MapAttrSetToPartOfSpeech(true, pos, set);
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(set.GetBits32(), 0x800u);
}

}  // namespace
}  // namespace MTBase
