/*
 * Checks the size map through its public functions: which pairs are accepted, how they are ordered
 * and written, and what the reader makes of incomplete items. Expected documents are spelled out
 * in full, line feeds included, so a change in layout fails here.
 */
#include "comserver/catalogues/browsing/dictionary_sizes.h"

#include <gtest/gtest.h>

#include <string>

namespace comserver {
namespace {

TEST(DictionarySizesTest, FirstSizeWinsAndNamesSortByCodeUnits) {
    DictionarySizeMap map;
    EXPECT_TRUE(AddDictionarySize(map, u"business", u"7"));
    EXPECT_TRUE(AddDictionarySize(map, u"System", u"12"));
    EXPECT_FALSE(AddDictionarySize(map, u"System", u"99"));
    // Differs from System only in case and is a key of its own. The order below follows the first
    // code units: S is 0x53, b is 0x62 and s is 0x73.
    EXPECT_TRUE(AddDictionarySize(map, u"system", u"3"));
    EXPECT_EQ(LookupDictionarySize(map, u"System"), u"12");
    EXPECT_EQ(LookupDictionarySize(map, u"never added"), u"");
    EXPECT_EQ(DictionarySizesToXml(map),
              u"<DictionaryInfo><DI><Name>System</Name>\n<Size>12</Size>\n</DI>\n"
              u"<DI><Name>business</Name>\n<Size>7</Size>\n</DI>\n"
              u"<DI><Name>system</Name>\n<Size>3</Size>\n</DI>\n</DictionaryInfo>\n");
}

TEST(DictionarySizesTest, Documents) {
    DictionarySizeMap map;
    EXPECT_EQ(DictionarySizesToXml(map), u"<DictionaryInfo></DictionaryInfo>\n");
    AddDictionarySize(map, u"System", u"12");
    EXPECT_EQ(DictionarySizesToXml(map),
              u"<DictionaryInfo><DI><Name>System</Name>\n<Size>12</Size>\n</DI>\n"
              u"</DictionaryInfo>\n");
}

TEST(DictionarySizesTest, NamesThatWouldWriteMarkupAreRefused) {
    DictionarySizeMap map;
    EXPECT_FALSE(AddDictionarySize(map, u"a<b", u"1"));
    EXPECT_FALSE(AddDictionarySize(map, u"</Name><DI>", u"1"));
    EXPECT_FALSE(AddDictionarySize(map, u"a>b", u"1"));
    // Only angle brackets in the name lead to refusal; an ampersand passes, and the size is not
    // looked at.
    EXPECT_TRUE(AddDictionarySize(map, u"Fish & Chips", u"<2>"));
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(LookupDictionarySize(map, u"Fish & Chips"), u"<2>");
}

TEST(DictionarySizesTest, Reader) {
    DictionarySizeMap map;
    AddDictionarySize(map, u"System", u"1");
    // System keeps 1 because it was there first. The item with size 5 takes the empty name, so the
    // one with 6 is a repeat; the empty item is skipped, user gets an empty size, and "a<b" is
    // refused.
    DictionarySizesFromXml(
        map,
        u"<DI><Name>System</Name><Size>99</Size></DI>"
        u"<DictionaryInfo><DI><Size>5</Size></DI><DI><Size>6</Size></DI><DI></DI>"
        u"<DI><Name>user</Name></DI></DictionaryInfo>"
        u"<DI><Name>a<b</Name><Size>3</Size></DI>");
    EXPECT_EQ(map, (DictionarySizeMap{{u"", u"5"}, {u"System", u"1"}, {u"user", u""}}));

    DictionarySizeMap again;
    // The empty name and the empty size survive too, since their elements are still written and
    // keep the item's content from being empty.
    DictionarySizesFromXml(again, DictionarySizesToXml(map));
    EXPECT_EQ(again, map);
}

}  // namespace
}  // namespace comserver
