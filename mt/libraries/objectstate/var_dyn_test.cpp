/*
 * Checks the tagged value: its one-line text form in both directions, its conversions to text and
 * integer, equality for each type, and the sharing of text between copies. A table pairs values
 * with their encoded form, and helpers build typed values directly and make strings comparable.
 */
#include "mt/libraries/objectstate/var_dyn.h"

#include <gtest/gtest.h>

#include <string>

namespace MTBase {
namespace {

std::string S(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// Sets the three fields directly, which gives flags and markers, and mixtures such as a marker
// with a number, that the Construct functions do not make.
CVarDyn Typed(int32_t type, int32_t value, const char* text) {
    CVarDyn var;
    var.type = type;
    var.value = value;
    var.text = text;
    return var;
}

TEST(VarDyn, EncodeDecodeRoundTrip) {
    const struct {
        CVarDyn var;
        const char* encoded;
    } cases[] = {
        {CVarDyn::ConstructInt(-42), "i-42"},
        {CVarDyn::ConstructInt(0), "i0"},
        {CVarDyn::ConstructStr("Haus"), "sHaus"},
        {CVarDyn::ConstructStr(""), "s"},
        {CVarDyn(), "@"},
        {Typed(kVarDynIntFlag, 1, ""), "@"},
        {Typed(kVarDynStrMarker, 0, "x"), "@"},
    };
    for (const auto& c : cases) {
        CStrDyn encoded = c.var.Encode();
        EXPECT_EQ(S(encoded), c.encoded);
        // Starts from a non-empty string, so a field that Decode failed to replace would show up
        // in the checks below.
        CVarDyn back = CVarDyn::ConstructStr("old");
        back.Decode(encoded);
        if (c.var.type == kVarDynInt || c.var.type == kVarDynStr) {
            EXPECT_TRUE(back.Equals(c.var)) << c.encoded;
        } else {
            // "@" does not say which type was written, so these cases are checked for emptiness
            // instead of equality with the original.
            EXPECT_EQ(back.type, kVarDynEmpty) << c.encoded;
            EXPECT_EQ(back.text.GetLength(), 0u);
        }
    }
}

TEST(VarDyn, DecodeOfOtherTexts) {
    // The old 5 makes the decoded 0 distinguishable from a value left in place.
    CVarDyn var = CVarDyn::ConstructInt(5);
    var.Decode("i0");
    EXPECT_EQ(var.type, kVarDynInt);
    EXPECT_EQ(var.ToInt(), 0);
    // The type letter is case-sensitive, so "I12" is as unknown as "x12", and its digits are
    // ignored.
    for (const char* text : {"", "x12", "I12", "@"}) {
        var = CVarDyn::ConstructInt(5);
        var.Decode(text);
        EXPECT_EQ(var.type, kVarDynEmpty) << text;
        EXPECT_EQ(var.value, 0) << text;
    }
}

TEST(VarDyn, Conversions) {
    EXPECT_EQ(S(CVarDyn::ConstructInt(-7).ToStrDyn()), "-7");
    EXPECT_EQ(S(Typed(kVarDynIntFlag, 3, "").ToStrDyn()), "3");
    EXPECT_EQ(S(Typed(kVarDynStrMarker, 3, "m").ToStrDyn()), "m");
    EXPECT_EQ(S(CVarDyn().ToStrDyn()), "");
    EXPECT_EQ(CVarDyn::ConstructStr("12").ToInt(), 12);
    EXPECT_EQ(CVarDyn::ConstructStr("abc").ToInt(), 0);
    // A marker gives 0 although both its number and its text could supply an integer.
    EXPECT_EQ(Typed(kVarDynStrMarker, 3, "12").ToInt(), 0);
}

TEST(VarDyn, Equality) {
    EXPECT_TRUE(CVarDyn().Equals(CVarDyn()));
    EXPECT_TRUE(CVarDyn::ConstructInt(3).Equals(CVarDyn::ConstructInt(3)));
    EXPECT_FALSE(CVarDyn::ConstructInt(3).Equals(CVarDyn::ConstructInt(4)));
    EXPECT_FALSE(CVarDyn::ConstructInt(3).Equals(Typed(kVarDynIntFlag, 3, "")));
    EXPECT_TRUE(CVarDyn::ConstructStr("a").Equals(CVarDyn::ConstructStr("a")));
    EXPECT_FALSE(CVarDyn::ConstructStr("a").Equals(CVarDyn::ConstructStr("A")));
    EXPECT_TRUE(Typed(kVarDynIntFlag, 1, "").Equals(Typed(kVarDynIntFlag, 9, "")));
    EXPECT_FALSE(Typed(kVarDynIntFlag, 1, "").Equals(Typed(kVarDynIntFlag, 0, "")));
    EXPECT_TRUE(Typed(kVarDynStrMarker, 1, "a").Equals(Typed(kVarDynStrMarker, 2, "b")));
}

TEST(VarDyn, CopiesShareTheText) {
    CVarDyn a = CVarDyn::ConstructStr("wort");
    CVarDyn b = a;
    // Equal pointers show that the copy shares one buffer instead of duplicating the characters.
    EXPECT_EQ(a.text.GetText(), b.text.GetText());
    // Self-assignment must not lose the shared text. The Destroy that follows gives up only b's
    // hold on it.
    b = b;
    b.Destroy();
    EXPECT_EQ(S(a.text), "wort");
    EXPECT_EQ(b.text.GetLength(), 0u);
}

}  // namespace
}  // namespace MTBase
