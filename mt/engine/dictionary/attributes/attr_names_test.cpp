#include "mt/engine/dictionary/attributes/attr_names.h"

#include <gtest/gtest.h>

namespace MTBase {
namespace {

TEST(AttrNamesTest, DescribeAttrMask) {
    const struct {
        uint8_t pos;
        uint32_t mask;
        bool withPlus;
        const char* name;
    } cases[] = {
        {3, 0x00000080, false, "ReflexiveVerb"},  // first of five records
        {3, 0x00000080, true, "+ReflexiveVerb"},
        {3, 0, true, ""},
        {1, 0x00001000, false, "Feminine"},
        {2, 0x00000002, false, "Feminine"},
        {14, 0x00000020, false, "Feminine"},
        {19, 0x00000002, false, "Feminine"},
        {1, 0x04000000, false, "AspiratedH"},  // shares its bit with StressedA
        {1, 0x00100001, false, "Animate"},     // the first record all of whose bits are set
        {1, 0x00100000, false, "Proper"},
        {0, 0x00000001, false, ""},  // record 0 is skipped
        {0, 0xFFFFFFFF, true, ""},   // the closing record (mask 0) is not an attribute
        {6, 0x00000008, false, ""},
        {22, 0xFFFFFFFF, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int{c.pos} << " " << std::hex << c.mask);
        EXPECT_STREQ(DescribeAttrMask(c.pos, c.mask, c.withPlus).GetText(), c.name);
    }
}

TEST(AttrNamesTest, FindAttrMaskByName) {
    const struct {
        const char* name;
        uint8_t pos;
        uint32_t mask;
    } cases[] = {
        {"Proper", 1, 0x00100000},
        {"Proper", 0, 0x00100000},
        {"Feminine", 1, 0x00001000},
        {"Feminine", 2, 0x00000002},
        {"Feminine", 14, 0x00000020},
        {"Feminine", 19, 0x00000002},
        {"Feminine", 0, 0x00001000},  // first record of that name in table order
        {"Masculine", 0, 0x00000800},
        {"ReflexiveVerb", 3, 0x00000080},
        {"Separable", 3, 0x00000040},
        {"SupressGE", 3, 0x00000100},
        {"ForceGE", 3, 0x00000200},
        {"Noun-Neuter", 16, 0x00000004},
        {"Proper", 3, 0},    // wrong part of speech
        {"proper", 1, 0},    // names are exact
        {"<Unused>", 0, 0},  // record 0 is skipped
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << int{c.pos});
        EXPECT_EQ(FindAttrMaskByName(CStrDyn(c.name), c.pos), c.mask);
    }
}

}  // namespace
}  // namespace MTBase
