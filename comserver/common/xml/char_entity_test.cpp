/*
 * Checks the two entity tables and the lookups over them. The HTML rows are compared with libxml2
 * in both directions, so that neither a wrong code nor a lost name goes unseen. The other tests
 * pin the row order, because a lookup that fits several rows returns the first.
 */
#include "comserver/common/xml/char_entity.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>

#include <set>
#include <string>

namespace comserver {
namespace {

// Narrows unit by unit, which keeps the text intact only for ASCII, as the entity names are.
std::string Ascii(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

// libxml2's HTML 4 entities are the reference for names and codes.
TEST(CharEntityTest, HtmlRowsAreHtml4EntitiesLessElevenWithTheirCodes) {
    const auto table = HtmlEntityTable();
    ASSERT_EQ(table.size(), 243u);
    std::set<std::string> names;
    for (const CharEntity& row : table) {
        // Must stop the test first: back() on an empty view is undefined.
        ASSERT_FALSE(row.name.empty());
        ASSERT_EQ(row.name.back(), u';') << Ascii(row.name);
        // libxml2 lists its names without the ";", so the last unit is cut off.
        const std::string name = Ascii(row.name.substr(0, row.name.size() - 1));
        const htmlEntityDesc* known =
            htmlEntityLookup(reinterpret_cast<const xmlChar*>(name.c_str()));
        ASSERT_NE(known, nullptr) << name;
        EXPECT_EQ(row.code, known->value) << name;
        names.insert(name);
    }

    // libxml2 knows every HTML 4 entity, each with its own code, and "apos".
    std::set<std::string> expected;
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        if (const htmlEntityDesc* known = htmlEntityValueLookup(code)) expected.insert(known->name);
    }
    ASSERT_EQ(expected.size(), 253u);
    for (const char* left : {"apos", "quot", "amp", "lt", "gt", "OElig", "oelig", "Scaron",
                             "scaron", "Yuml", "circ", "tilde"}) {
        EXPECT_EQ(expected.erase(left), 1u) << left;
    }
    // 253 names less these 12 leave 241, while the table has 243 rows: the set folds the second
    // "ndash;" and "mdash;" into the first.
    EXPECT_EQ(names, expected);
}

TEST(CharEntityTest, RowOrderDecidesLookups) {
    const auto table = HtmlEntityTable();
    // Row i holds code 160 + i, so these rows run from U+00A0 to U+00FF.
    for (unsigned i = 0; i < 96; ++i) EXPECT_EQ(table[i].code, 160 + i) << i;
    EXPECT_EQ(table[96].name, u"fnof;");
    EXPECT_EQ(table[242].name, u"diams;");

    EXPECT_EQ(FindEntityName(table, 0xE9), u"eacute;");
    EXPECT_EQ(FindEntityName(table, 0x2013), u"ndash;");
    EXPECT_TRUE(FindEntityName(table, 0x152).empty());
    EXPECT_TRUE(FindEntityName(table, 0x2C6).empty());

    // "ndash;" and "mdash;" stand twice; the first rows are found.
    const CharEntity* ndash = FindEntity(table, u"ndash;x", false);
    ASSERT_NE(ndash, nullptr);
    // Both "ndash;" rows have the same name and code, so only the distance from the table's start
    // tells which one was found.
    EXPECT_LT(ndash - table.data(), 140);
    EXPECT_EQ(FindEntity(table, u"ndash", false), nullptr);  // the ";" belongs to the name

    // Ignoring case, the row with the lower code comes first.
    EXPECT_EQ(FindEntity(table, u"DAGGER;", true)->code, 0x2020);
    EXPECT_EQ(FindEntity(table, u"Dagger;", false)->code, 0x2021);
}

TEST(CharEntityTest, XmlTableHoldsTheFivePredefinedEntities) {
    const auto table = XmlEntityTable();
    ASSERT_EQ(table.size(), 5u);
    const std::pair<char16_t, std::u16string_view> rows[] = {
        {u'<', u"lt;"}, {u'>', u"gt;"}, {u'&', u"amp;"}, {u'\'', u"apos;"}, {u'"', u"quot;"}};
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i].code, rows[i].first);
        EXPECT_EQ(table[i].name, rows[i].second);
    }
    EXPECT_EQ(FindEntity(table, u"QuOt;", true)->code, u'"');
}

}  // namespace
}  // namespace comserver
