/*
 * Checks the text form in both directions, mostly by reading a literal, printing the value and
 * comparing texts, so a case fails when either the reader or the writer changes. Parse and Compact
 * carry that round trip; the indented form is called directly, with and without the bundle sorting
 * option. Failing input goes through ExpectSyntaxError, which pins the code and the full message.
 * The last tests push on limits: cut-off input, deep nesting and long lists.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "mt/libraries/mtbase/generic/association.h"
#include "mt/libraries/mtbase/generic/association_bundle.h"
#include "mt/libraries/mtbase/generic/dag.h"
#include "mt/libraries/mtbase/generic/generic_blob.h"
#include "mt/libraries/mtbase/generic/generic_file.h"
#include "mt/libraries/mtbase/generic/generic_list.h"
#include "mt/libraries/mtbase/generic/generic_number.h"
#include "mt/libraries/mtbase/generic/generic_set.h"
#include "mt/libraries/mtbase/generic/generic_string.h"
#include "mt/libraries/mtbase/generic/generic_text_reader.h"
#include "mt/libraries/mtbase/generic/generic_text_writer.h"
#include "mt/libraries/mtbase/generic/symbol.h"
#include "mt/libraries/mtbase/generic/testing/generic_values.h"
#include "mt/libraries/mtbase/generic/tree_node_rep.h"
#include "mt/libraries/mtbase/mt_exception.h"

namespace MTBase {
namespace {

// A null value prints as empty text here, not as "()", because the top-level writer leaves null
// unmarked; tests for null therefore ask IsNull.
std::u16string Compact(const CGeneric& value) {
    return MTGenericToText(value).GetText();
}

CGeneric Parse(const char16_t* text) {
    return MTGenericParse(CUniStr(text));
}

// Parsing then printing compactly gives the expected text.
TEST(GenericTextTest, ParseAndPrintEveryKind) {
    // The printed column differs from the input where the writer normalises: (a .5) reads the dot
    // as the tail mark and prints (a . 5), the second 3 in [3, 1, 3] is dropped, and {a=1 a=2}
    // keeps the later value.
    const struct {
        const char16_t* text;
        const char16_t* printed;
    } cases[] = {
        {u"(a b c)", u"(a b c)"},
        {u"(a . b)", u"(a . b)"},
        {u"(a .5)", u"(a . 5)"},
        {u"( a (b c) () d )", u"(a (b c) () d)"},
        {u"(/* note */ a // line\n b)", u"(a b)"},
        {u"{ a = 1, b = \"x\" }", u"{a=1,b=\"x\"}"},
        {u"{a=,b=2}", u"{a=,b=2}"},
        {u"{a=1 a=2}", u"{a=2}"},
        {u"[3, 1, 3]", u"[1,3]"},
        {u"[b /* c */ \"s\"]", u"[b,\"s\"]"},
        {u"name =5", u"name=5"},
        {u"name= (x)", u"name=(x)"},
        {u"_var1", u"_var1"},
        {u"\"a\\\"b\\\\c\"", u"\"a\\\"b\\\\c\""},
        {u"\u00E9t\u00E9_2~x", u"\u00E9t\u00E9_2~x"},
        {u"/* lead */ sym", u"sym"},
        {u"// lead\n\r\nsym", u"sym"},
        {u"/*** stars ***/ 7", u"7"},
        {u"/* odd **/7", u"7"},
        // A comment before a value is skipped exactly, with nothing after it.
        {u"/*c*/a", u"a"},
        {u"(a /*c*/b)", u"(a b)"},
        {u"{k=/*c*/1}", u"{k=1}"},
        // White space at a value position is skipped, it starts no list.
        {u"a= b", u"a=b"},
        {u"(a= b c)", u"(a=b c)"},
        {u"[{b=(1 2), a=\"t\"}]", u"[{a=\"t\",b=(1 2)}]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Compact(Parse(c.text)), c.printed) << std::string(c.text, c.text + 0);
    }
    EXPECT_TRUE(Parse(u"()").IsNull());
    // The dot comes before any item, so the tail 5 becomes the whole value and no list is left to
    // print.
    EXPECT_EQ(Compact(Parse(u"(.5)")), u"5");
}

TEST(GenericTextTest, StringEscapesReadAndWriteBack) {
    const CGeneric value = Parse(u"\"a\\\"b\"");
    EXPECT_TRUE(value.AsString().GetText().EqualsText(u"a\"b"));
    EXPECT_EQ(Compact(value), u"\"a\\\"b\"");
    // Longer than the reader's first buffer.
    const std::u16string long_text(5000, u'x');
    const CGeneric longValue = Parse((u"\"" + long_text + u"\"").c_str());
    EXPECT_EQ(longValue.AsString().GetText().GetLength(), 5000);
}

TEST(GenericTextTest, NumbersReadAndWriteBackAlike) {
    // Values are compared exactly, which matters most at the limit: 1.797693135e+308 is slightly
    // above DBL_MAX but must read as DBL_MAX, while one more in the last digit, 1.797693136e+308,
    // is infinite.
    const struct {
        const char16_t* text;
        double value;
    } cases[] = {{u"-.5", -0.5},
                 {u"1.5e2", 150},
                 {u"1.5e+2", 150},
                 {u"2.5e-1", 0.25},
                 {u"+7", 7},
                 {u"1e5", 1e5},
                 {u"0.3", 0.3},
                 {u"1e+15", 1e15},
                 {u"1.5E-07", 1.5e-7},
                 {u"12.", 12},
                 {u"1e999", HUGE_VAL},
                 {u"1e-999", 0},
                 // The largest double printed with ten digits lies just past it.
                 {u"1.797693135e+308", DBL_MAX},
                 {u"-1.797693135e308", -DBL_MAX},
                 {u"1.797693136e+308", HUGE_VAL},
                 {u"1e309", HUGE_VAL},
                 {u"-1e5000", -HUGE_VAL}};
    for (const auto& c : cases) {
        EXPECT_EQ(Parse(c.text).AsNumber().GetValue(), c.value);
    }
    // Every number the writer prints reads back as the value printed.
    for (double value : {0.3, 1e15, 1e16, -2.5e-12, 123456789012.0, 1.0 / 3, 0.0, -7.0, DBL_MAX}) {
        // Ten digits lose precision, so the check compares texts, not doubles: 1.0 / 3 prints as
        // 0.3333333333, which reads back as a different double that prints the same again.
        const CUniStr printed = MTGenericToText(CGenericNumber::ConstructFromDouble(value));
        const CUniStr reprinted = MTGenericToText(MTGenericParse(printed));
        EXPECT_TRUE(reprinted.Equals(printed)) << value;
    }
    EXPECT_EQ(Compact(CGenericNumber::ConstructFromDouble(1e15)), u"1e+15");
    EXPECT_EQ(Compact(CGenericNumber::ConstructFromDouble(0.3)), u"0.3");
    EXPECT_EQ(Compact(CGenericNumber::ConstructFromDouble(-HUGE_VAL)), u"-1e+999");
    EXPECT_EQ(Parse(u"-1e+999").AsNumber().GetValue(), -HUGE_VAL);
}

TEST(GenericTextTest, BothFormsReadBackToAnEqualValue) {
    const CGeneric value = Parse(
        u"{rows=[{n=1.25e-9, s=\"q\\\"\"}, {n=-3, list=(a (b . 2) () _v)}], "
        u"long=\"01234567890123456789012345678901234567890123456789\", "
        u"nested={inner=[x, y, \"z\"], more={deep=(1 2 3)}}, empty={}, none=}");
    for (uint32_t options : {0u, kGenericTextSortBundles}) {
        const CUniStr indented = MTGenericToIndentedText(value, options);
        // Guards the test itself: without a line break, the broken-up layout would not be
        // exercised.
        EXPECT_TRUE(ContainsLineFeed(indented));
        EXPECT_TRUE(MTGenericParse(indented) == value) << std::u16string(indented.GetText()).size();
    }
    EXPECT_TRUE(MTGenericParse(MTGenericToText(value)) == value);
}

TEST(GenericTextTest, LineFeedsInStringsSurviveTheIndentedForm) {
    // A value holding a line feed is indented inside its association; the
    // line feeds of its strings belong to the strings and stay as they are.
    for (const char16_t* text :
         {u"l=\"\n\"", u"{k=[\"a\\\"\nb\", {m=\"x\ny\"}], n=(p \"\n\")}"}) {
        // In the second text a line feed follows an escaped quote, so an indenter that took \" for
        // the end of the string would add four spaces inside it and the values would differ.
        const CGeneric value = Parse(text);
        for (uint32_t options : {0u, kGenericTextSortBundles}) {
            const CUniStr indented = MTGenericToIndentedText(value, options);
            EXPECT_TRUE(MTGenericParse(indented) == value) << testing::Narrow(indented);
        }
    }
    EXPECT_EQ(std::u16string(IndentText(CUniStr(u"\"a\\\"\nb\"\nc")).GetText()),
              u"    \"a\\\"\nb\"\n    c");
}

// The handle's text operations reach the writer for every kind; the kinds
// with a readable text form read back from both forms to the same text and,
// where equality is by value, to an equal value.
TEST(GenericTextTest, HandleTextIsTheWritersForEveryKind) {
    // How far a case is checked: kNotReadable stops after the printing checks, kSameText reads
    // back and compares texts, kEqualValue also compares the values with ==.
    enum ReadBack { kNotReadable, kSameText, kEqualValue };
    // Long enough for the indented form to break it over lines.
    const CGeneric longBundle =
        Parse((u"{wa=1, wb=[x, \"y\"], " + std::u16string(40, u'n') + u"=(a . b)}").c_str());
    // A null compact means the exact text is not pinned; the case must still agree with the writer
    // and, when readable, survive the round trip.
    const struct {
        const char* what;
        CGeneric value;
        const char16_t* compact;
        ReadBack readBack;
    } cases[] = {
        {"symbol", Parse(u"Wired"), u"Wired", kEqualValue},
        {"string", Parse(u"\"a\\\"b\""), u"\"a\\\"b\"", kEqualValue},
        {"number", Parse(u"-2.5e-3"), u"-0.0025", kEqualValue},
        {"association", Parse(u"k = (1 2)"), u"k=(1 2)", kEqualValue},
        {"bundle", longBundle, nullptr, kEqualValue},
        {"set", Parse(u"[2, \"s\", sym, {k=1}]"), u"[sym,\"s\",2,{k=1}]", kEqualValue},
        {"list", Parse(u"(a (b c) () . 5)"), u"(a (b c) () . 5)", kEqualValue},
        {"variable", Parse(u"_v1"), u"_v1", kEqualValue},
        {"tree node", Parse(u"<S {n=1}>/<NP {}>\\"), nullptr, kSameText},
        {"file", CGenericXFile::Construct(testing::NewMemoryStream(), CUniStr(u"data.txt")),
         u"@data.txt", kNotReadable},
        {"DAG", CGeneric(new CGenericDagRep()), u"    Root\n", kNotReadable},
        {"blob", CGeneric(new CGenericBlobRep()), u"#BLOB#", kNotReadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.value.IsNull());
        const CUniStr compact = c.value.ToText();
        EXPECT_TRUE(compact.Equals(MTGenericToText(c.value)));
        if (c.compact != nullptr) {
            EXPECT_EQ(std::u16string(compact.GetText()), c.compact);
        }
        for (uint32_t options : {0u, kGenericTextSortBundles}) {
            const CUniStr indented = c.value.ToIndentedText(options);
            EXPECT_TRUE(indented.Equals(MTGenericToIndentedText(c.value, options)));
            EXPECT_TRUE(c.value.ToIndentedTextOrNull(options).Equals(indented));
            if (c.readBack == kNotReadable) continue;
            // Starts from a number so that Parse must replace a value already held, not just fill
            // an empty handle.
            CGeneric back = testing::Num(7);
            back.Parse(indented);
            EXPECT_TRUE(back.ToIndentedText(options).Equals(indented));
            if (c.readBack == kEqualValue) {
                EXPECT_TRUE(back == c.value);
            }
        }
        if (c.readBack == kNotReadable) continue;
        const CGeneric back = CGeneric::ConstructFromText(compact);
        EXPECT_TRUE(back.ToText().Equals(compact));
        if (c.readBack == kEqualValue) {
            EXPECT_TRUE(back == c.value);
        }
    }
    EXPECT_TRUE(ContainsLineFeed(longBundle.ToIndentedText(0)));
    EXPECT_EQ(std::u16string(CGeneric(new CGenericBlobRep()).ToIndentedText(0).GetText()),
              u"#BLOB 0 #");
}

TEST(GenericTextTest, ParseReplacesTheValueOrKeepsItOnError) {
    CGeneric value = Parse(u"old");
    // Reading ends with the closing parenthesis of (new); the rest, even a stray ")", is no error.
    value.Parse(CUniStr(u"(new) trailing )"));
    EXPECT_EQ(Compact(value), u"(new)");
    // The failed parse must leave the handle alone, so the next check still sees (new).
    EXPECT_THROW(value.Parse(CUniStr(u"(unclosed")), CMTSimpleException);
    EXPECT_EQ(Compact(value), u"(new)");
    value.Parse(CUniStr(u"()"));
    EXPECT_TRUE(value.IsNull());
}

TEST(GenericTextTest, NullMembersReadBackAsNull) {
    CGenericSet set;
    set.Insert(CGeneric());
    set.Insert(Parse(u"x"));
    EXPECT_EQ(Compact(set), u"[(),x]");
    EXPECT_TRUE(Parse(Compact(set).c_str()) == set);

    // In a list the null must be written as (): "k= b" would take b as the value, just as (a= b c)
    // reads as (a=b c).
    const CGeneric list = Parse(u"(k=() b)");
    EXPECT_EQ(Compact(list), u"(k=() b)");
    const auto* association = dynamic_cast<const CAssociationRep*>(
        CGenericList::ConstructFromGeneric(list).GetHead().GetRep());
    ASSERT_NE(association, nullptr);
    EXPECT_TRUE(association->GetValue().IsNull());
    EXPECT_TRUE(Parse(Compact(list).c_str()) == list);
}

TEST(GenericTextTest, IndentedFormBreaksLongBundlesAndSets) {
    // 43 digits, two quotes, a= and two braces make 49 units, the longest bundle that stays on one
    // line.
    const CGeneric shortBundle = Parse(u"{a=\"0123456789012345678901234567890123456789012\"}");
    EXPECT_EQ(MTGenericToIndentedText(shortBundle, 0).GetLength(), 49);
    EXPECT_FALSE(ContainsLineFeed(MTGenericToIndentedText(shortBundle, 0)));

    // 41 digits here, but the second member brings the line to 52 units, so each member goes on
    // its own line. The association a="..." alone has 45 units and is not indented.
    const CGeneric longBundle = Parse(u"{a=\"01234567890123456789012345678901234567890\", b=1}");
    EXPECT_EQ(std::u16string(MTGenericToIndentedText(longBundle, 0).GetText()),
              u"{\na=\"01234567890123456789012345678901234567890\", \nb=1\n}\n");

    // An association over 50 units gets its value indented.
    const CGeneric association = Parse(u"name=\"0123456789012345678901234567890123456789012345\"");
    // name= and a 48-unit string make 53 units. The indent goes straight after the equals sign,
    // without a line feed, and the reader skips it as white space.
    EXPECT_EQ(std::u16string(MTGenericToIndentedText(association, 0).GetText()),
              u"name=    \"0123456789012345678901234567890123456789012345\"");

    // Lists break after every item whatever their length, with one space instead of four, and the
    // dot stays on the line of the item before it.
    EXPECT_EQ(std::u16string(MTGenericToIndentedText(Parse(u"(a (b) . c)"), 0).GetText()),
              u"(a\n (b) .\n c)");
    EXPECT_EQ(std::u16string(IndentText(CUniStr(u"a\nb\n")).GetText()), u"    a\n    b\n");
}

TEST(GenericTextTest, SortOptionOrdersBundleMembersByName) {
    // Interned in the order zulu, alpha: the bundle's own order.
    const CGeneric bundle = Parse(u"{zulu_sort=1, alpha_sort=2}");
    EXPECT_EQ(std::u16string(MTGenericToIndentedText(bundle, 0).GetText()),
              u"{zulu_sort=1, alpha_sort=2}");
    EXPECT_EQ(std::u16string(MTGenericToIndentedText(bundle, kGenericTextSortBundles).GetText()),
              u"{alpha_sort=2, zulu_sort=1}");
}

// Fails when nothing is thrown as well as on a wrong code or message. The context ends at the
// error position, so the expected message also fixes where the reader must stop.
void ExpectSyntaxError(const char16_t* text, const char16_t* message) {
    try {
        Parse(text);
        ADD_FAILURE() << "no error";
    } catch (const CMTSimpleException& e) {
        EXPECT_EQ(e.GetCode(), 10003);
        EXPECT_EQ(std::u16string(e.GetMessage().GetText()), message);
    }
}

TEST(GenericTextTest, SyntaxErrorsCarryTheirContext) {
    // Each context ends just before the offending unit: the second dot is refused after "(a . ",
    // and in the next case one value after the dot leaves only ")" as valid.
    ExpectSyntaxError(u"(a . . b)", u"Error in generic stream : \"(a . \"");
    ExpectSyntaxError(u"(a . b c)", u"Error in generic stream : \"(a . b \"");
    ExpectSyntaxError(u"(a b", u"Unexpected end of generic stream : \"(a b\"");
    ExpectSyntaxError(u"\"abc", u"Unexpected end of generic stream : \"\"abc\"");
    ExpectSyntaxError(u"1.5e", u"Invalid numeric argument : \"1.5e\"");
    ExpectSyntaxError(u"1.5e+x", u"Invalid numeric argument : \"1.5e+\"");
    ExpectSyntaxError(u"(a / b)", u"Error in generic stream : \"(a /\"");
    ExpectSyntaxError(u"(a /* open", u"Unexpected end of generic stream : \"(a /* open\"");
    ExpectSyntaxError(u"#", u"Unrecognized character in Generic stream : \"\"");
    ExpectSyntaxError(u"", u"Unrecognized character in Generic stream : \"\"");
    ExpectSyntaxError(u"{a=1, 5}",
                      u"Error in generic stream: expected chars: white space, }, or /\n{a=1, \n");
    ExpectSyntaxError(u"{a 1}", u"Error in generic stream: expected char: =\n{a \n");
    ExpectSyntaxError(u"<S (a)>", u"Error in generic stream: expected char: {\n<S \n");
    ExpectSyntaxError(u"<S {}>/ x", u"Error in generic stream : \"<S {}>/ \"");
    // Once / opens the children, the node needs the closing backslash; the end of the text does
    // not close it.
    ExpectSyntaxError(u"<S {}>/<A {}>", u"Unexpected end of generic stream : \"<S {}>/<A {}>\"");

    // The context is at most the last 100 units before the error.
    const std::u16string padding(150, u'a');
    // The # stands at index 152. The last 100 units before it are 99 letters and the space, hence
    // padding.substr(51): 150 - 51 = 99.
    const std::u16string text = u"(" + padding + u" #)";
    try {
        Parse(text.c_str());
        ADD_FAILURE();
    } catch (const CMTSimpleException& e) {
        const std::u16string message = e.GetMessage().GetText();
        EXPECT_EQ(message,
                  u"Unrecognized character in Generic stream : \"" + padding.substr(51) + u" \"");
    }
}

TEST(GenericTextTest, EveryPrefixOfAValueParsesOrFailsCleanly) {
    const std::u16string text =
        u"{a=(1 -2.5e+3 . x), b=[\"s\\\"\", _v, k=/* c */7], "
        u"t=<S {PrimaryChild=0}>/<N {}>\\ , // end\n z=}";
    // Runs from the empty text to the whole one inclusive. Parsing and a 10003 are both accepted;
    // an exception of another type escapes the catch and fails the test.
    for (size_t length = 0; length <= text.size(); ++length) {
        try {
            MTGenericParse(CUniStr(text.data(), static_cast<int32_t>(length), true));
        } catch (const CMTSimpleException& e) {
            EXPECT_EQ(e.GetCode(), 10003) << length;
        }
    }
    // Makes sure the loop cut up valid text; a mistake in the literal would otherwise pass as a
    // row of errors.
    EXPECT_FALSE(Parse(text.c_str()).AsBundle().IsNull());
}

TEST(GenericTextTest, DeepNestingIsRefused) {
    // The two depths bracket the limit: 1000 levels must be refused and 100 accepted, so
    // kGenericMaxNesting can move between them without touching this test.
    const std::u16string deep = std::u16string(1000, u'(') + std::u16string(1000, u')');
    EXPECT_THROW(Parse(deep.c_str()), CMTSimpleException);
    const std::u16string fine = std::u16string(100, u'(') + u"a" + std::u16string(100, u')');
    EXPECT_FALSE(Parse(fine.c_str()).IsNull());
}

TEST(GenericTextTest, LongListsAreReadWithoutRecursion) {
    // Twenty thousand siblings sit at one nesting level, far more than the depth refused above, so
    // list length must not count as nesting.
    std::u16string text = u"(";
    for (int i = 0; i < 20000; ++i) text += u"x ";
    text += u")";
    EXPECT_EQ(CGenericList::ConstructFromGeneric(Parse(text.c_str())).GetCount(), 20000);
}

}  // namespace
}  // namespace MTBase
