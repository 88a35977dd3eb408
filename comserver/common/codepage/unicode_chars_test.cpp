/*
 * Pins down the character classes and the mirror images by sweeping all 65536 code units and by
 * checking chosen ones. The sweeps catch changes in class size, in the relations between classes
 * and in the symmetry of mirroring, but cannot tell which unit is wrong when two errors cancel
 * out. The tables of single characters and pairs fix particular members and the edges of ranges.
 */
#include "comserver/common/codepage/unicode_chars.h"

#include <gtest/gtest.h>

#include <functional>

namespace comserver {
namespace {

// Works for any predicate over a code unit, so the class functions can be passed directly.
int CountUnits(const std::function<bool(char16_t)>& inClass) {
    int count = 0;
    // The counter is wider than char16_t, which would wrap from 0xFFFF to 0 and never end the
    // loop.
    for (uint32_t c = 0; c <= 0xFFFF; ++c) count += inClass(static_cast<char16_t>(c)) ? 1 : 0;
    return count;
}

// A unit added to or lost from one of these four classes changes its count, but swapping one unit
// for another does not. Letters are not counted here.
TEST(UnicodeChars, ClassSizes) {
    EXPECT_EQ(CountUnits(IsUnicodeSpace), 24);
    EXPECT_EQ(CountUnits(IsUnicodeControl), 89);
    EXPECT_EQ(CountUnits(IsUnicodeDigit), 201);
    EXPECT_EQ(CountUnits(IsUnicodePunctuation), 334);
}

// Letter-or-digit is exactly the union, and letters belong to no other
// class. (The listed classes meet in places: the line breaks U+0009-U+000D
// are spaces and controls, U+00B2, U+00B3 and U+00B9 digits and Latin-1
// punctuation.)
TEST(UnicodeChars, LetterOrDigitIsTheUnionAndLettersStandApart) {
    // The assertions stop at the first bad unit, so a shifted range does not print thousands of
    // failures.
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto c = static_cast<char16_t>(unit);
        ASSERT_EQ(IsUnicodeLetterOrDigit(c), IsUnicodeLetter(c) || IsUnicodeDigit(c)) << unit;
        if (IsUnicodeLetter(c)) {
            ASSERT_FALSE(IsUnicodeDigit(c) || IsUnicodePunctuation(c) || IsUnicodeSpace(c) ||
                         IsUnicodeControl(c))
                << unit;
        }
    }
}

TEST(UnicodeChars, SpotChecks) {
    const struct {
        // Used only in the failure message; the predicate beside it does the work.
        const char* name;
        // A plain function pointer lets one table mix rows for different classes.
        bool (*inClass)(char16_t);
        char16_t c;
        bool expected;
    } cases[] = {
        {"space", IsUnicodeSpace, 0x200B, true},
        {"space", IsUnicodeSpace, 0x0085, false},
        {"space", IsUnicodeSpace, 0x3000, true},
        {"control", IsUnicodeControl, 0x0085, true},
        {"control", IsUnicodeControl, 0xFEFF, true},
        {"digit", IsUnicodeDigit, 0x00B2, true},
        {"digit", IsUnicodeDigit, 0x1369, true},
        {"digit", IsUnicodeDigit, 0x0BE6, false},
        {"punctuation", IsUnicodePunctuation, 0x0024, true},
        {"punctuation", IsUnicodePunctuation, 0x002B, true},
        {"punctuation", IsUnicodePunctuation, 0x00D7, true},
        {"punctuation", IsUnicodePunctuation, 0x00AA, true},
        {"punctuation", IsUnicodePunctuation, 0x005F, true},
        {"letter", IsUnicodeLetter, 0x0041, true},
        {"letter", IsUnicodeLetter, 0x00AA, false},
        {"letter", IsUnicodeLetter, 0x00DF, true},
        {"letter", IsUnicodeLetter, 0x00D7, false},
        {"letter", IsUnicodeLetter, 0x021F, true},
        {"letter", IsUnicodeLetter, 0x093E, true},  // an Indic vowel sign
        {"letter", IsUnicodeLetter, 0x094D, false},
        {"letter", IsUnicodeLetter, 0x3400, true},
        {"letter", IsUnicodeLetter, 0x4DB5, true},
        {"letter", IsUnicodeLetter, 0x9FA5, true},
        {"letter", IsUnicodeLetter, 0xAC00, true},
        {"letter", IsUnicodeLetter, 0xD7A3, true},
        {"letter", IsUnicodeLetter, 0xFA2D, true},
        {"letter", IsUnicodeLetter, 0xFA30, false},  // later than the table
        {"letter", IsUnicodeLetter, 0xFFDC, true},
        {"letter", IsUnicodeLetter, 0xD800, false},
        {"letter or digit", IsUnicodeLetterOrDigit, 0x0669, true},
        {"letter or digit", IsUnicodeLetterOrDigit, 0x00E9, true},
        {"letter or digit", IsUnicodeLetterOrDigit, 0x002D, false},
    };
    for (const auto& c : cases) {
        // Here c is the row and c.c its code unit; int{} makes the unit print as a number, in hex.
        EXPECT_EQ(c.inClass(c.c), c.expected) << c.name << " U+" << std::hex << int{c.c};
    }
}

TEST(UnicodeChars, MirroredChars) {
    const std::pair<char16_t, char16_t> pairs[] = {
        {0x0028, 0x0029}, {0x003C, 0x003E}, {0x005B, 0x005D}, {0x007B, 0x007D}, {0x00AB, 0x00BB},
        {0x2039, 0x203A}, {0x2208, 0x220B}, {0x2215, 0x29F5}, {0x2243, 0x22CD}, {0x3008, 0x3009},
        {0x3010, 0x3011}, {0xFF08, 0xFF09}, {0xFF62, 0xFF63},
    };
    // Each pair is checked in both directions, so a table entry present only one way fails.
    for (const auto& [a, b] : pairs) {
        char16_t mirror = 0;
        EXPECT_TRUE(GetMirroredChar(a, &mirror)) << std::hex << int{a};
        EXPECT_EQ(mirror, b) << std::hex << int{a};
        EXPECT_TRUE(GetMirroredChar(b, &mirror)) << std::hex << int{b};
        EXPECT_EQ(mirror, a) << std::hex << int{b};
    }
    // Every image's image is the character itself.
    for (uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        // Zeroed for each unit, so no image is carried over from the one before.
        char16_t mirror = 0;
        // Units without an image are skipped; the sweep proves symmetry, not which units have
        // images.
        if (!GetMirroredChar(static_cast<char16_t>(unit), &mirror)) continue;
        char16_t back = 0;
        // The order matters: the first call only asks whether the image has an image itself, the
        // second fetches it, and back is compared last, once written. For 0x0028 the image is
        // 0x0029 and back is 0x0028 again.
        EXPECT_TRUE(GetMirroredChar(mirror) && GetMirroredChar(mirror, &back) && back == unit)
            << std::hex << unit;
    }
    // A nonzero marker shows that a failed lookup does not write to the output, not even a 0.
    char16_t untouched = u'#';
    EXPECT_FALSE(GetMirroredChar(u'A', &untouched));
    EXPECT_EQ(untouched, u'#');
    // Without a second argument the call only answers whether an image exists.
    EXPECT_TRUE(GetMirroredChar(u'('));
}

}  // namespace
}  // namespace comserver
