/*
 * Checks the two-level name map by direct inserts, by reading hand-written XML and by a round
 * trip. The reader tests compare whole maps, so an extra or missing entry fails as surely as a
 * wrong text.
 */
#include "comserver/catalogues/browsing/field_ui_name_map.h"

#include <gtest/gtest.h>

#include <string>

namespace comserver {
namespace {

TEST(FieldUINameMapTest, InsertLookupAndOrder) {
    FieldUINameMap map;
    map.Insert(u"POS", u"Noun", u"Nom");
    map.Insert(u"POS", u"Noun", u"Substantif");  // the last insert wins
    map.Insert(u"POS", u"Adverb", u"Adverbe");
    map.Insert(u"Gender", u"both", u"x");
    // Both and both are separate values, and Both is written first although it was inserted last,
    // since B (0x42) sorts before b (0x62).
    map.Insert(u"Gender", u"Both", u"Les deux");
    EXPECT_EQ(map.Lookup(u"POS", u"Noun"), u"Substantif");
    EXPECT_EQ(map.Lookup(u"POS", u"noun"), u"");
    EXPECT_EQ(map.Lookup(u"Missing", u"Noun"), u"");
    EXPECT_EQ(map.ToXml(),
              u"<FieldUINames><Field><Name>Gender</Name>\n"
              u"<Value><V>Both</V>\n<U>Les deux</U>\n</Value>\n"
              u"<Value><V>both</V>\n<U>x</U>\n</Value>\n</Field>\n"
              u"<Field><Name>POS</Name>\n"
              u"<Value><V>Adverb</V>\n<U>Adverbe</U>\n</Value>\n"
              u"<Value><V>Noun</V>\n<U>Substantif</U>\n</Value>\n</Field>\n</FieldUINames>\n");
    EXPECT_EQ(FieldUINameMap().ToXml(), u"<FieldUINames></FieldUINames>\n");
}

TEST(FieldUINameMapTest, ReaderKeepsEachFieldsValuesApart) {
    FieldUINameMap map;
    // Already present, so that the document's Verbe must replace it: a later text wins here,
    // whether inserted or read.
    map.Insert(u"POS", u"Verb", u"Verb");
    // The empty Value and the empty Field add nothing, value 2 has no U and gets an empty text,
    // and field B is found although its Name follows its value.
    map.FromXml(
        u"<FieldUINames><Field><Name>A</Name><Value><V>1</V><U>one</U></Value>"
        u"<Value></Value><Value><V>2</V></Value></Field>"
        u"<Field></Field>"
        u"<Field><Value><V>3</V><U>three</U></Value><Name>B</Name></Field>"
        u"<Field><Name>POS</Name><Value><V>Verb</V><U>Verbe</U></Value></Field>"
        u"</FieldUINames>");
    FieldUINameMap expected;
    expected.Insert(u"A", u"1", u"one");
    expected.Insert(u"A", u"2", u"");
    expected.Insert(u"B", u"3", u"three");
    expected.Insert(u"POS", u"Verb", u"Verbe");
    EXPECT_EQ(map, expected);
}

TEST(FieldUINameMapTest, RoundTripWithChineseAndTrailingBlanks) {
    FieldUINameMap map;
    map.Insert(u"Gender", u"Both", u"两者");
    map.Insert(u"Inflection_Pattern", u"(Add -s) ", u"(Aggiungere \u2013s)");
    // A trailing blank is part of the key, so this is a second value. It sorts before the longer
    // one already held, which takes Insert through the search for out-of-order keys.
    map.Insert(u"Inflection_Pattern", u"(Add -s)", u"(Plus -t)");
    // Even with all three texts empty the entry is read back, because the written V and U tags
    // give the Value element content.
    map.Insert(u"", u"", u"");
    FieldUINameMap read;
    read.FromXml(map.ToXml());
    EXPECT_EQ(read, map);
}

}  // namespace
}  // namespace comserver
