#include "platform/utf8.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Utf8, WellFormedTextGoesBothWaysUnchanged) {
    const std::string utf8 = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD";
    const std::u16string utf16 = u"a\u00e4\u20ac\U0001F600\uFFFD";
    EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
}

TEST(Utf8, UnpairedSurrogatesBecomeReplacementCharacter) {
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00};
    EXPECT_EQ(Utf16ToUtf8(std::u16string_view(lone, 4)), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

// Each maximal ill-formed part is one U+FFFD, and the byte that broke a
// sequence starts the next character, so no text after damage is lost.
TEST(Utf8, IllFormedBytesBecomeOneReplacementEachAndLoseNothingAfter) {
    const struct {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"\xFF The", u"\uFFFD The"},                   // never a lead byte
        {"\xFF\xFE\xFD ab", u"\uFFFD\uFFFD\uFFFD ab"},  // each its own
        {"a\x80" "b", u"a\uFFFD" "b"},                 // stray continuation
        {"\xC3 x", u"\uFFFD x"},                       // lead without continuation
        {"\xE2\x82 x", u"\uFFFD x"},                   // sequence cut short
        {"\xF0\x9F\x98", u"\uFFFD"},                   // cut short by the end
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                 // over-long '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},       // over-long '/'
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},       // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace platform
