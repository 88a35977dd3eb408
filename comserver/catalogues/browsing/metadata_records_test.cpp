/*
 * Tests the metadata records in both directions: exact text for the writers, member values for the
 * readers, and a round trip joining the two. The reader cases concentrate on what is easy to
 * change by accident, such as missing elements, numbers with extra characters, empty items and a
 * second list with the same tag.
 */
#include "comserver/catalogues/browsing/metadata_records.h"

#include <gtest/gtest.h>

#include <string>

#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

// Leaves SourceText out on purpose of the comparison: reading fills it and writing ignores it, so
// a record that was read back would otherwise never equal the one it came from.
bool operator==(const MetaDataRecord& a, const MetaDataRecord& b) {
    return a.SearchWhere == b.SearchWhere && a.SearchType == b.SearchType &&
           a.PartsOfSpeech == b.PartsOfSpeech && a.Fields == b.Fields;
}

// The expected strings fix the order of the elements and the line break after each end tag. They
// also show that empty members and empty lists are still written as elements.
TEST(MetaDataRecordsTest, Writers) {
    const struct {
        const char* label;
        std::u16string written, expected;
    } cases[] = {
        {"empty record", MetaDataRecord().ToXml(),
         u"<DictionaryMetaData><SearchWhere></SearchWhere>\n<SearchType></SearchType>\n"
         u"<POS></POS>\n<Fields></Fields>\n</DictionaryMetaData>\n"},
        {"choice with one letter", SearchChoice{u"T", "Translation", u"U"}.ToXml(u"SW"),
         u"<SW><Name>T</Name>\n<UIName>Translation</UIName>\n<AllowedFor>U</AllowedFor>\n</SW>\n"},
        {"choice with two letters and a UTF-8 text",
         SearchChoice{u"B", "Beide \u00DC", u"UX"}.ToXml(u"ST"),
         u"<ST><Name>B</Name>\n<UIName>Beide \u00DC</UIName>\n<AllowedFor>U</AllowedFor>\n"
         u"<AllowedFor>X</AllowedFor>\n</ST>\n"},
        {"part of speech", PosAbbreviation{u"Preposition", "pr\u00E4p"}.ToXml(),
         u"<P><Name>Preposition</Name>\n<Abbr>pr\u00E4p</Abbr>\n</P>\n"},
        {"field: Binding before Type, negative Column, Shown 0",
         FieldDescription{u"Headword", "Leitwort", u"String", u"Source", -15, false}.ToXml(),
         u"<F><Name>Headword</Name>\n<UIName>Leitwort</UIName>\n<Binding>Source</Binding>\n"
         u"<Type>String</Type>\n<Column>-15</Column>\n<Shown>0</Shown>\n</F>\n"},
        {"new field", FieldDescription().ToXml(),
         u"<F><Name></Name>\n<UIName></UIName>\n<Binding></Binding>\n<Type></Type>\n"
         u"<Column>0</Column>\n<Shown>0</Shown>\n</F>\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.written, c.expected) << c.label;
}

TEST(MetaDataRecordsTest, ChoiceReader) {
    const struct {
        std::u16string_view content;
        SearchChoice expected;
    } cases[] = {
        {u"<Name>T</Name><UIName>Traducci\u00F3n</UIName><AllowedFor>UV</AllowedFor>"
         u"<AllowedFor></AllowedFor><AllowedFor>W</AllowedFor>",
         {u"T", "Traducción", u"UW"}},
        {u"<UIName>x</UIName>", {u"", "x", u""}},
        {u"no elements", {}},
    };
    for (const auto& c : cases) {
        // Name and UIName start as "old" to prove that a missing element clears them. AllowedFor
        // starts empty because the reader appends to it: "UV", an empty element and "W" give "UW".
        SearchChoice choice{u"old", "old", u""};
        choice.FromXml(c.content);
        EXPECT_EQ(choice, c.expected) << WideToNarrowAcp(c.content);
    }
}

// Column takes the leading number and ignores the rest, so " 12ab" gives 12 and "abc" gives 0.
// Shown accepts nothing but "1".
TEST(MetaDataRecordsTest, FieldColumnAndShownForms) {
    const struct {
        std::u16string_view column;
        int32_t value;
        std::u16string_view shown;
        bool isShown;
    } cases[] = {
        {u"120", 120, u"1", true}, {u"abc", 0, u"true", false}, {u" 12ab", 12, u" 1", false},
        {u"-7", -7, u"01", false}, {u"+3", 3, u"", false},      {u"", 0, u"0", false},
    };
    for (const auto& c : cases) {
        FieldDescription field;
        field.FromXml(u"<Name>N</Name><Column>" + std::u16string(c.column) + u"</Column><Shown>" +
                      std::u16string(c.shown) + u"</Shown>");
        EXPECT_EQ(field.Column, c.value) << WideToNarrowAcp(c.column);
        EXPECT_EQ(field.Shown, c.isShown) << WideToNarrowAcp(c.shown);
        EXPECT_EQ(field.Name, u"N");
    }
}

// Mixes the cases that a round trip could lose: Chinese and accented texts, a choice without
// letters, an empty abbreviation, a negative column and both values of Shown.
MetaDataRecord SampleRecord() {
    MetaDataRecord record;
    record.SearchWhere = {{u"S", "源文件", u""}, {u"T", "Übersetzung", u"U"}};
    record.SearchType = {{u"All", "Toutes les entrées", u"U"}};
    record.PartsOfSpeech = {{u"Noun", "s"}, {u"Prefix", "pré"}, {u"Verb", ""}};
    record.Fields = {{u"Source", "源文件", u"String", u"Source", 120, true},
                     {u"Headword", "mot clé", u"Number", u"Both", -1, false}};
    return record;
}

TEST(MetaDataRecordsTest, RoundTripWithChineseAndAccents) {
    const MetaDataRecord record = SampleRecord();
    MetaDataRecord read;
    read.FromXml(record.ToXml());
    EXPECT_TRUE(read == record);
    // The comparison above skips SourceText, so it is checked separately.
    EXPECT_EQ(read.SourceText, record.ToXml());
    EXPECT_EQ(read.ToXml(), record.ToXml());
}

// Reads into a filled record to show that existing items stay in front and new ones follow.
TEST(MetaDataRecordsTest, ReadingAppendsAndSkipsEmptyItems) {
    MetaDataRecord record = SampleRecord();
    record.FromXml(
        u"<SearchWhere><SW></SW><SW><Name>B</Name></SW></SearchWhere>"
        u"<POS><P><Name>Adverb</Name></P><P></P></POS>"
        u"<SearchWhere><SW><Name>second list</Name></SW></SearchWhere>");
    // Two sample choices plus "B" make three: the empty SW adds nothing, and the second
    // SearchWhere element is not looked at.
    ASSERT_EQ(record.SearchWhere.size(), 3u);
    EXPECT_EQ(record.SearchWhere[2].Name, u"B");
    // The text has no SearchType element, so that list keeps its single item; the same holds for
    // the two items of Fields.
    EXPECT_EQ(record.SearchType.size(), 1u);
    ASSERT_EQ(record.PartsOfSpeech.size(), 4u);
    EXPECT_EQ(record.PartsOfSpeech[3].Name, u"Adverb");
    EXPECT_EQ(record.Fields.size(), 2u);

    MetaDataRecord empty;
    // Text without the expected elements is no error: the lists stay empty and only SourceText
    // changes.
    empty.FromXml(u"no document");
    EXPECT_TRUE(empty == MetaDataRecord());
    EXPECT_EQ(empty.SourceText, u"no document");
}

}  // namespace
}  // namespace comserver
