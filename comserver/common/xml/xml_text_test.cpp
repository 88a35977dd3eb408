/*
 * Pins the exact behaviour of the XML text functions, mostly with tables of input and expected
 * output. The reading tests cover what is found and also where the position stands afterwards,
 * since callers loop on it. The escaping tests check each direction alone and then both together
 * as a round trip. Malformed input has its own rows, because it must come through unchanged or end
 * a search rather than fail.
 */
#include "comserver/common/xml/xml_text.h"

#include "comserver/common/exceptions/tessaro_exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace comserver {
namespace {

using namespace std::string_view_literals;
using Strings = std::vector<std::u16string>;

TEST(XmlWriteElementTest, PlainAndPrefixedElements) {
    EXPECT_EQ(XmlWriteElement(u"a", u"x"), u"<a>x</a>\n");
    EXPECT_EQ(XmlWriteElement(u"a", u"x", u"t"), u"<t:a>x</t:a>\n");
    EXPECT_EQ(XmlWriteElement(u"a", u""), u"<a></a>\n");
    EXPECT_EQ(XmlWriteElement(u"a", u"x<y"), u"<a>x<y</a>\n");
    // The line feed of the inner element becomes part of the outer value.
    EXPECT_EQ(XmlWriteElement(u"b", XmlWriteElement(u"a", u"1")), u"<b><a>1</a>\n</b>\n");
}

TEST(XmlReadTest, ElementsByExactTag) {
    // `first` is what XmlGetElement returns and `all` what XmlGetAllElements returns. They differ
    // for '<a></a><a>2</a>': the first element is empty, but the list leaves empty contents out
    // and holds only "2".
    struct Case {
        std::u16string_view text;
        std::u16string_view tag;
        std::u16string_view first;
        Strings all;
    };
    const Case cases[] = {
        {u"<a>1</a><a>2</a>", u"a", u"1", {u"1", u"2"}},
        {u"<a></a><a>2</a>", u"a", u"", {u"2"}},
        {u"<a><a>x</a></a>", u"a", u"<a>x", {u"<a>x", u"x"}},
        {u"<ab></ab>", u"ab", u"", {}},
        {u"<ab>v</ab>", u"a", u"", {}},
        {u"<a x=\"1\">v</a>", u"a", u"", {}},
        {u"<A>v</A>", u"a", u"", {}},
        {u"<t:a>v</t:a>", u"a", u"", {}},
        {u"<t:a>v</t:a>", u"t:a", u"v", {u"v"}},
        {u"<a>1</a><a>no end", u"a", u"1", {u"1"}},
        {u"<a>x<b>y</b>", u"b", u"y", {u"y"}},
        {u"<a>\n line \n</a>", u"a", u"\n line \n", {u"\n line \n"}},
    };
    for (const Case& c : cases) {
        const std::string label(c.text.begin(), c.text.end());
        EXPECT_EQ(XmlGetElement(c.text, c.tag), c.first) << label;
        EXPECT_EQ(XmlGetAllElements(c.text, c.tag), c.all) << label;
    }
}

TEST(XmlReadTest, PositionAfterEachSearch) {
    struct Case {
        std::u16string_view text;
        int32_t start;
        std::u16string_view content;
        int32_t after;
    };
    // The first three rows form a chain, each starting where the one before left the position: "1"
    // starts at 3 and "2" at 11, and from 11 no opening tag follows.
    const Case cases[] = {
        {u"<a>1</a><a>2</a>", 0, u"1", 3},
        {u"<a>1</a><a>2</a>", 3, u"2", 11},
        {u"<a>1</a><a>2</a>", 11, u"", -1},
        {u"<a></a>", 0, u"", 3},         // exactly an empty element: searched
        {u"<a></a", 0, u"", -1},         // shorter than an empty element
        {u"<a>x<b>y</b>", 0, u"", 3},    // no closing tag: stays at the content
        {u"xx<a>1</a>", -7, u"1", 5},    // a negative position searches from the start
        {u"<a>1</a>", 8, u"", -1},       // at the end
        {u"<a>1</a>", 9, u"", -1},       // past the end
        {u"x\0<a>1</a>"sv, 0, u"", -1},  // a NUL ends the search for the opening tag
    };
    for (const Case& c : cases) {
        int32_t position = c.start;
        EXPECT_EQ(XmlFindElement(c.text, u"a", position), c.content)
            << std::string(c.text.begin(), c.text.end()) << " from " << c.start;
        EXPECT_EQ(position, c.after) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(XmlReadTest, ReaderGoesOnAfterEachClosingTag) {
    struct Case {
        std::u16string_view text;
        Strings contents;     // what a loop reads, in order
        XmlElementRead last;  // what ends the loop
    };
    // The text with a NUL needs the "sv" suffix, which keeps the literal's full length; a view
    // made from the bare pointer would end at the NUL.
    const Case cases[] = {
        {u"<a>1</a><a></a><a>3</a>", {u"1", u"", u"3"}, XmlElementRead::kNone},
        {u"<a><a>x</a></a><a>y</a>", {u"<a>x", u"y"}, XmlElementRead::kNone},
        {u"<a>1</a><a>2<a>3", {u"1"}, XmlElementRead::kUnclosed},
        {u"<a>1</a>x\0<a>2</a>"sv, {u"1"}, XmlElementRead::kNone},
        {u"<a></a", {}, XmlElementRead::kNone},
    };
    for (const Case& c : cases) {
        const std::string label(c.text.begin(), c.text.end());
        Strings contents;
        const XmlElementReader reader(u"a");
        // Starts with a leftover value to show that Read clears the content even when its first
        // call finds nothing, as for "<a></a".
        std::u16string_view content = u"stale";
        int32_t position = 0;
        XmlElementRead read;
        while ((read = reader.Read(c.text, position, &content)) == XmlElementRead::kFound) {
            contents.emplace_back(content);
            // A found element moves the position on by at least the 7 units of "<a></a>". If it
            // stayed at 0 the loop would read the same element for ever, so the test stops here.
            ASSERT_GT(position, 0) << label;
        }
        EXPECT_EQ(contents, c.contents) << label;
        EXPECT_EQ(read, c.last) << label;
        EXPECT_EQ(position, -1) << label;
        EXPECT_EQ(content, u"") << label;
        // One more call after the end must find nothing, also after kUnclosed, instead of starting
        // again at the beginning.
        EXPECT_EQ(reader.Read(c.text, position, &content), XmlElementRead::kNone);
    }
    int32_t position = 3;  // starts inside the first element
    std::u16string_view content;
    EXPECT_EQ(XmlElementReader(u"a").Read(u"<a>1</a><a>2</a>", position, &content),
              XmlElementRead::kFound);
    EXPECT_EQ(content, u"2");
    // 16 is the text's length: the position may stand at the very end after a found element, and
    // only the next Read turns it into -1.
    EXPECT_EQ(position, 16);
}

TEST(XmlReadTest, AllElementsRefusesDeepNestingOfOneTag) {
    // n like-named elements nested give contents of about n * n / 2 units.
    auto nested = [](int depth) {
        std::u16string text;
        for (int i = 0; i < depth; ++i) text += u"<a>";
        text += u"x";
        for (int i = 0; i < depth; ++i) text += u"</a>";
        return text;
    };
    // The text has 36 units, so the limit is 144; the five contents have 13, 10, 7, 4 and 1 units,
    // 35 in all.
    EXPECT_EQ(XmlGetAllElements(nested(5), u"a").size(), 5u);
    // 14001 units of text allow 56004. The contents shrink by 3 units from 5998, so the tenth
    // brings the sum to 59845 and the call throws long before all 2000 are copied.
    EXPECT_THROW(XmlGetAllElements(nested(2000), u"a"), StringException);
    // Many elements side by side are never refused.
    std::u16string flat;
    // Each element has 10 units and a content of 3, so the sum is 6000 against a limit of 80000.
    for (int i = 0; i < 2000; ++i) flat += u"<a>abc</a>";
    EXPECT_EQ(XmlGetAllElements(flat, u"a").size(), 2000u);
}

TEST(XmlEscapeTest, MarkupAndControlCharacters) {
    EXPECT_EQ(XmlEscape(u"a<b & c>d"), u"a&lt;b &amp; c&gt;d");
    EXPECT_EQ(XmlEscape(u"x\u0001y\u007F\u0085\u009F"), u"x&#1;y&#127;&#133;&#159;");
    // The length is given because a view made from the literal alone would stop at the NUL and be
    // empty.
    EXPECT_EQ(XmlEscape(std::u16string_view(u"\0", 1)), u"&#0;");
    // U+00A0 is the first unit above the control range, so it stays, while U+009F just below it is
    // escaped above.
    const std::u16string_view unchanged = u"tab\t lf\n cr\r \"q\" 'a' \u00E9\u20AC\u00A0";
    EXPECT_EQ(XmlEscape(unchanged), unchanged);
}

TEST(XmlEscapeTest, NamesEscapeQuotesAndControlCharactersAreFound) {
    const std::u16string_view name = u"R&D <\"Tom's\"> caf\u00E9";
    EXPECT_EQ(XmlEscapeName(name), u"R&amp;D &lt;&quot;Tom&apos;s&quot;&gt; caf\u00E9");
    EXPECT_EQ(XmlUnescape(XmlEscapeName(name)), name);
    EXPECT_FALSE(XmlHasControlCharacter(name));
    // Takes the ends of both control ranges. TAB and LF count here although XmlEscape lets them
    // stand.
    for (const char16_t c : {u'\0', u'\t', u'\n', u'\x1F', u'\x7F', u'\x85', u'\x9F'}) {
        EXPECT_TRUE(XmlHasControlCharacter(u"a" + std::u16string(1, c))) << int(c);
    }
}

TEST(XmlEscapeTest, NonAsciiByNameOrNumber) {
    // U+0152 and U+02C6 have HTML names, but the table leaves them out, so they come out as
    // numbers.
    EXPECT_EQ(XmlEscape(u"caf\u00E9 \u2013 \u0152\u02C6", true),
              u"caf&eacute; &ndash; &#338;&#710;");
    EXPECT_EQ(XmlEscape(u"caf\u00E9<", true, false), u"caf&#233;&lt;");
    // A control character takes the number even though names are allowed.
    EXPECT_EQ(XmlEscape(u"\u0085", true), u"&#133;");
}

TEST(XmlUnescapeTest, References) {
    // Among the accepted rows, "&#xD83D;&#xDE00;" gives the two halves of a pair one by one, which
    // together make the same character as "&#x1F600;". Among the refused ones, "&#000065;" fails
    // for its six digits although its value is small, and "&nbsp" fails because the ";" is part of
    // the name.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {u"&lt;&Gt;&amp;&apos;&QUOT;", u"<>&'\""},
        {u"&#65;&#x42;", u"AB"},
        {u"&#65 b", u"Ab"},   // the unit after the digits ends the reference
        {u"&#00065;", u"A"},  // five digits
        {u"&#xe9;&#xE9;", u"\u00E9\u00E9"},
        {u"&#x1F600;", u"\U0001F600"},
        {u"&#xD83D;&#xDE00;", u"\U0001F600"},
        {u"&eacute;", u"\u00E9"},
        {u"&EACUTE;", u"\u00C9"},
        {u"&AElig;&aelig;&AELIG;", u"\u00C6\u00E6\u00C6"},
        {u"&PRIME;&Prime;&LARR;", u"\u2032\u2033\u2190"},
        {u"&lang;&rang;", u"\u2329\u232A"},
        {u"a&amp;lt;b", u"a&lt;b"},
        // Not references: they stay as written.
        {u"&#X41;", u"&#X41;"},
        {u"&#0;", u"&#0;"},
        {u"&#123456;", u"&#123456;"},
        {u"&#000065;", u"&#000065;"},
        {u"&#;", u"&#;"},
        {u"&nbsp", u"&nbsp"},
        {u"&OElig;&circ;&tilde;", u"&OElig;&circ;&tilde;"},
        {u"&unknown; & x", u"&unknown; & x"},
        {u"x&", u"x&"},
        {u"&#", u"&#"},
        {u"&#x", u"&#x"},
        {u"no references", u"no references"},
        {u"", u""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(XmlUnescape(text), expected) << std::string(text.begin(), text.end());
    }
}

TEST(XmlUnescapeTest, UndoesTheEscaperExceptForNul) {
    // The "&amp;" in the text must come back as those five characters: it is escaped to
    // "&amp;amp;" and only one level is undone.
    std::u16string text = u"<a href=\"x\">&amp; caf\u00E9 \u2014 \u0152 \U0001F600</a>";
    // Adds the ASCII characters and both control ranges. It starts at 1 because NUL is written as
    // "&#0;", which the unescaper leaves as text.
    for (char16_t c = 1; c < 0xA0; ++c) text.push_back(c);
    for (bool nonAscii : {false, true}) {
        for (bool names : {false, true}) {
            // The expected text is the same for the four settings: they change how a character is
            // written, not what is read back.
            EXPECT_EQ(XmlUnescape(XmlEscape(text, nonAscii, names)), text) << nonAscii << names;
        }
    }
}

}  // namespace
}  // namespace comserver
