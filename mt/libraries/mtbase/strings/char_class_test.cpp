#include "mt/libraries/mtbase/strings/char_class.h"

#include <gtest/gtest.h>

namespace MTBase {
namespace {

TEST(CharClassTest, LettersComeFromTheCodePageTable) {
    for (char16_t unit :
         {u'a', u'Z', u'\u00E4', u'\u00DF', u'\u0152', u'\u0161', u'\u017D', u'\u0178'}) {
        EXPECT_TRUE(MTIsLetterUnit(unit)) << static_cast<int>(unit);
    }
    // Signs, digits, C1 controls and units the code page lacks are no
    // letters, whatever a locale would say.
    for (char16_t unit : {u'1', u'_', u'\u00D7', u'\u00F7', u'\u0080', u'\u03B1', u'\u0416'}) {
        EXPECT_FALSE(MTIsLetterUnit(unit)) << static_cast<int>(unit);
    }
}

TEST(CharClassTest, DigitsAndWhiteSpace) {
    EXPECT_TRUE(MTIsDigitUnit(u'0'));
    EXPECT_FALSE(MTIsDigitUnit(u'\u00B2'));
    EXPECT_TRUE(MTIsLetterOrDigitUnit(u'9'));
    EXPECT_TRUE(MTIsLetterOrDigitUnit(u'\u00E9'));
    for (char16_t unit : {u' ', u'\t', u'\n', u'\r', u'\v', u'\f'})
        EXPECT_TRUE(MTIsSpaceUnit(unit));
    EXPECT_FALSE(MTIsSpaceUnit(u'\u00A0'));
    EXPECT_FALSE(MTIsSpaceUnit(u'a'));
}

}  // namespace
}  // namespace MTBase
