/*
 * Checks that all 256 bytes survive the round trip, and that single codes and missing units
 * convert as the code page has them.
 */
#include "mt/libraries/mtbase/strings/code_page.h"

#include <gtest/gtest.h>

namespace MTBase {
namespace {

TEST(CodePage, EveryByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        uint8_t back = 0;
        ASSERT_TRUE(MTUnicodeToAnsi(MTAnsiToUnicode(static_cast<uint8_t>(b)), &back)) << b;
        EXPECT_EQ(back, b);
    }
}

TEST(CodePage, UsesTheRealTableForTheHighControls) {
    EXPECT_EQ(MTAnsiToUnicode(0x80), u'\u20AC');
    EXPECT_EQ(MTAnsiToUnicode(0x8A), u'\u0160');
    EXPECT_EQ(MTAnsiToUnicode(0x9F), u'\u0178');
    EXPECT_EQ(MTAnsiToUnicode(0x81), u'\u0081');  // unassigned: kept
    EXPECT_EQ(MTAnsiToUnicode(0xE9), u'\u00E9');

    uint8_t byte = 0;
    EXPECT_FALSE(MTUnicodeToAnsi(u'\u0080', &byte));  // a control, not the euro sign
    EXPECT_FALSE(MTUnicodeToAnsi(u'\u0141', &byte));
    // Cut to eight bits this unit would be 0, and U+0141 would be A, so a plain cast fails here.
    EXPECT_FALSE(MTUnicodeToAnsi(u'\u0100', &byte));
}

}  // namespace
}  // namespace MTBase
