// The browsing readers over damaged and hostile text, and the document
// builders on several threads at once.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "comserver/catalogues/browsing/browse_query.h"
#include "comserver/catalogues/browsing/browsing_goldens_testing.h"
#include "comserver/catalogues/browsing/dictionary_sizes.h"
#include "comserver/catalogues/browsing/field_ui_name_map.h"
#include "comserver/catalogues/browsing/field_ui_names_document.h"
#include "comserver/catalogues/browsing/metadata_document.h"
#include "comserver/catalogues/browsing/metadata_records.h"
#include "comserver/common/exceptions/message_language.h"

namespace comserver {
namespace {

using namespace testing_support;

// The Dictionary list has two items, so the prefix loop can tell a half-read list from a whole
// one: a cut after the first item must give an empty list, not System alone.
constexpr std::u16string_view kRequest =
    u"<SearchParams><SearchWhere>B</SearchWhere>\n<SearchType>Exact</SearchType>\n"
    u"<POS>Noun</POS>\n<Text>Haus</Text>\n<Dictionary><D>System</D>\n<D>user</D>\n"
    u"</Dictionary>\n</SearchParams>\n";

// Has the layout that DictionarySizesToXml writes for System 12 and business 7. The names differ,
// so each item can be looked up by name in the fully read map.
constexpr std::u16string_view kSizes =
    u"<DictionaryInfo><DI><Name>System</Name>\n<Size>12</Size>\n</DI>\n"
    u"<DI><Name>business</Name>\n<Size>7</Size>\n</DI>\n</DictionaryInfo>\n";

// Accepts a value that was not read at all or that equals the one from the full document; anything
// between, such as a shortened text or a list missing its last items, fails. The message gives the
// prefix length, which is enough to rebuild the failing input.
template <typename T>
void ExpectEmptyOrWhole(const T& part, const T& whole, size_t prefix) {
    EXPECT_TRUE(part.empty() || part == whole) << "prefix " << prefix;
}

// A document cut anywhere reads as some of its lists, items and members,
// each of them whole.
TEST(BrowsingRobustnessTest, EveryPrefixOfEachDocumentReadsAsWholeParts) {
    for (const std::u16string_view golden :
         {kMetaDataEnglish, kMetaDataGerman, kMetaDataPortuguese, kMetaDataChinese}) {
        // The reference comes from the same reader, so these loops check that cut input agrees
        // with full input, not that the full reading is right.
        MetaDataRecord whole;
        whole.FromXml(golden);
        for (size_t length = 0; length < golden.size(); ++length) {
            MetaDataRecord part;
            // The cut may fall inside a tag, a name or a list. Length 0 covers empty input, and
            // the longest prefix lacks only the last code unit.
            part.FromXml(golden.substr(0, length));
            ExpectEmptyOrWhole(part.SearchWhere, whole.SearchWhere, length);
            ExpectEmptyOrWhole(part.SearchType, whole.SearchType, length);
            ExpectEmptyOrWhole(part.PartsOfSpeech, whole.PartsOfSpeech, length);
            ExpectEmptyOrWhole(part.Fields, whole.Fields, length);
        }
    }

    FieldUINameMap wholeNames;
    wholeNames.FromXml(kFieldUINamesFrenchForGerman);
    // A field closed in a shorter prefix is still closed in a longer one, so the number of fields
    // may stay or grow but not fall.
    size_t fieldsBefore = 0;
    for (size_t length = 0; length < kFieldUINamesFrenchForGerman.size(); ++length) {
        // FromXml adds to what the map holds, so each length needs a fresh map; a reused one would
        // hide a field that this prefix fails to give.
        FieldUINameMap part;
        part.FromXml(kFieldUINamesFrenchForGerman.substr(0, length));
        for (const auto& [field, values] : part.Fields()) {
            // Compares the field's whole value map, so a field may appear only once all its values
            // are there. A field name cut short would make at() throw, which also fails the test.
            EXPECT_EQ(values, wholeNames.Fields().at(field)) << "prefix " << length;
        }
        EXPECT_GE(part.Fields().size(), fieldsBefore);
        fieldsBefore = part.Fields().size();
    }

    BrowseQuery wholeQuery;
    wholeQuery.ParseXml(kRequest);
    for (size_t length = 0; length < kRequest.size(); ++length) {
        BrowseQuery part;
        part.ParseXml(kRequest.substr(0, length));
        ExpectEmptyOrWhole(part.SearchWhere, wholeQuery.SearchWhere, length);
        ExpectEmptyOrWhole(part.SearchType, wholeQuery.SearchType, length);
        ExpectEmptyOrWhole(part.Pos, wholeQuery.Pos, length);
        ExpectEmptyOrWhole(part.Text, wholeQuery.Text, length);
        ExpectEmptyOrWhole(part.Dictionaries, wholeQuery.Dictionaries, length);
    }

    DictionarySizeMap wholeSizes;
    DictionarySizesFromXml(wholeSizes, kSizes);
    for (size_t length = 0; length < kSizes.size(); ++length) {
        DictionarySizeMap part;
        DictionarySizesFromXml(part, kSizes.substr(0, length));
        for (const auto& [name, size] : part) {
            // The size must come whole with its name. A cut after "<Size>1" in the System item has
            // to leave System out rather than store it with 1 instead of 12.
            EXPECT_EQ(size, wholeSizes.at(name)) << "prefix " << length;
        }
    }
}

// An item runs from its opening tag to the first closing tag of the same name, with no count of
// nesting. The cases below follow from that rule.
TEST(BrowsingRobustnessTest, UnclosedAndNestedItems) {
    MetaDataRecord record;
    record.FromXml(
        u"<SearchWhere><SW><Name>S</Name></SW><SW><Name>T</Name><SW><Name>B</Name>"
        u"</SW></SearchWhere><POS><P><Name>Noun</Name></P><P><Name>Verb</Name>"
        u"</POS><Fields><F><Name>Source</Name><Column>60</Column></F><F><F>"
        u"<Name>x</Name></F></F></Fields>");
    // The sizes are asserted, not just expected, because the lines after them index into the
    // lists.
    ASSERT_EQ(record.SearchWhere.size(), 2u);
    EXPECT_EQ(record.SearchWhere[1].Name, u"T");  // the nested choice is its content
    ASSERT_EQ(record.PartsOfSpeech.size(), 1u);   // the unclosed one ends the list
    ASSERT_EQ(record.Fields.size(), 2u);
    EXPECT_EQ(record.Fields[0].Column, 60);
    // The item's content is the inner opening tag and the Name element, so the first Name in it is
    // x. The second closing tag is left over and adds no item.
    EXPECT_EQ(record.Fields[1].Name, u"x");

    BrowseQuery query;
    // The second item closes at the tag after c, which leaves "b<D>c" as its text. The last one
    // has no closing tag before the list ends, so d is dropped.
    query.ParseXml(u"<Dictionary><D>a</D><D>b<D>c</D><D>d</Dictionary>");
    EXPECT_EQ(query.Dictionaries, (NameList{u"a", u"b<D>c"}));
}

// A mebibyte of markup-like noise: no fault, and every reader returns.
TEST(BrowsingRobustnessTest, NoiseReadsWithoutFault) {
    // Mixes bare brackets with element names the readers look for, so that chance joins such as
    // "<" + "DI" + ">" form real tags among the broken ones.
    const std::u16string_view pieces[] = {
        u"<",           u">",     u"</", u"D",          u"DI",   u"SW",   u"F",
        u"Field",       u"Value", u"V",  u"U",          u"Name", u"Size", u"Dictionary",
        u"SearchWhere", u"POS",   u"P",  u"AllowedFor", u"x",    u"\n",   u"\0"};
    // The fixed seed and the plain remainder, in place of a library distribution, give the same
    // noise on each run, so a failure can be repeated.
    std::mt19937 random(67);
    std::u16string noise;
    // Counts UTF-16 code units: it stops at 1,048,576 or up to 10 beyond, as the longest piece has
    // 11.
    while (noise.size() < (size_t{1} << 20)) {
        noise += pieces[random() % std::size(pieces)];
    }
    MetaDataRecord record;
    record.FromXml(noise);
    FieldUINameMap names;
    names.FromXml(noise);
    BrowseQuery query;
    query.ParseXml(noise);
    DictionarySizeMap sizes;
    DictionarySizesFromXml(sizes, noise);
    // Nothing is compared here. The test fails only if a reader crashes, throws or does not come
    // back.
    SUCCEED();
}

TEST(BrowsingRobustnessTest, ConcurrentBuildsKeepTheirOwnLanguage) {
    // Both option sets translate from German and differ only in the user-interface language, so
    // any difference between their documents comes from that language.
    const auto options = [](std::u16string_view ui) {
        TranslationOptions parsed;
        parsed.Parse(
            u"<t:Option Name=\"SourceLanguage\">de</t:Option>"
            u"<t:Option Name=\"UILanguage\">" +
            std::u16string(ui) + u"</t:Option>");
        return parsed;
    };
    const TranslationOptions german = options(u"de");
    const TranslationOptions french = options(u"fr");
    // Goldens serve for the German metadata and the French field names. The other two references
    // are built here, before any thread starts, so no concurrent build can affect them.
    const std::u16string frenchMetaData = BuildMetaDataXml(french);
    const std::u16string germanNames = BuildFieldUINamesXml(german);
    // If the two languages gave equal documents, a build that picked up the other thread's
    // language would go unnoticed.
    ASSERT_NE(frenchMetaData, kMetaDataGerman);
    ASSERT_NE(germanNames, kFieldUINamesFrenchForGerman);

    constexpr int kBuilds = 1000;
    // Each counter is written by one thread and read only after the joins, so plain integers do. A
    // mismatch adds 1, up to 2000 per thread for two documents in 1000 rounds.
    int germanFaults = 0;
    int frenchFaults = 0;
    MessageLanguage germanAfter = kMessageLanguageNone;
    MessageLanguage frenchAfter = kMessageLanguageNone;
    std::thread germanThread([&] {
        // Italian here and Chinese in the other thread are not the languages the builds ask for,
        // so the value read after the loop shows whether a build left its own language behind.
        SetMessageLanguage(kMessageLanguageItalian);
        for (int i = 0; i < kBuilds; ++i) {
            germanFaults += BuildMetaDataXml(german) != kMetaDataGerman;
            germanFaults += BuildFieldUINamesXml(german) != germanNames;
        }
        germanAfter = GetMessageLanguage();
    });
    std::thread frenchThread([&] {
        SetMessageLanguage(kMessageLanguageChinese);
        for (int i = 0; i < kBuilds; ++i) {
            frenchFaults += BuildMetaDataXml(french) != frenchMetaData;
            frenchFaults += BuildFieldUINamesXml(french) != kFieldUINamesFrenchForGerman;
        }
        frenchAfter = GetMessageLanguage();
    });
    // Both joins must come before the results are read; they also order the threads' writes before
    // those reads.
    germanThread.join();
    frenchThread.join();
    EXPECT_EQ(germanFaults, 0);
    EXPECT_EQ(frenchFaults, 0);
    // These hold when the message language belongs to the thread and each build leaves it as it
    // found it.
    EXPECT_EQ(germanAfter, kMessageLanguageItalian);
    EXPECT_EQ(frenchAfter, kMessageLanguageChinese);
}

}  // namespace
}  // namespace comserver
