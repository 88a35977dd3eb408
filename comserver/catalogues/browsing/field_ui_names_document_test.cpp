/*
 * Checks the field-name document from end to end: option text is parsed, the document is built
 * from the options, and the result is either compared as a whole or read back into a
 * FieldUINameMap for single lookups. The cases cover the gender filter, the fall back to English,
 * the order of the values and the column picked for an interface language. One test also sets the
 * thread's message language first, because the build changes it for its own use and has to put it
 * back. The last test skips the document and checks the text table itself.
 */
#include "comserver/catalogues/browsing/field_ui_names_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comserver/catalogues/browsing/browsing_goldens_testing.h"
#include "comserver/catalogues/browsing/field_ui_name_map.h"
#include "comserver/catalogues/browsing/field_ui_name_texts.h"
#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/names/display_text_testing.h"
#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

// Both codes are pasted in unchanged, so their case and emptiness reach the code under test. An
// empty `ui` gives a UILanguage element without content, not a missing element.
TranslationOptions Options(std::u16string_view source, std::u16string_view ui) {
    std::u16string text = u"<t:Option Name=\"SourceLanguage\">";
    text.append(source).append(u"</t:Option><t:Option Name=\"UILanguage\">");
    text.append(ui).append(u"</t:Option>");
    TranslationOptions options;
    options.Parse(text);
    return options;
}

// Starts from a new map, so whatever a test finds in it came from `document` alone.
FieldUINameMap Read(const std::u16string& document) {
    FieldUINameMap map;
    map.FromXml(document);
    return map;
}

// Compares the whole text, so a change in order, line breaks or a single French text shows up
// here. The German source keeps the gender field in.
TEST(FieldUINamesDocumentTest, FrenchInterfaceGermanSourceGolden) {
    EXPECT_EQ(BuildFieldUINamesXml(Options(u"de", u"fr")),
              testing_support::kFieldUINamesFrenchForGerman);
}

// The filter is a plain comparison with "en": "EN" and an empty source both differ from it, so
// they keep the gender field just as "de" does.
TEST(FieldUINamesDocumentTest, GenderFieldOnlyForASourceOtherThanExactlyEn) {
    const struct {
        std::u16string_view source;
        std::vector<std::u16string> fields;
    } cases[] = {
        {u"en", {u"Inflection_Pattern", u"POS"}},
        {u"EN", {u"Gender", u"Inflection_Pattern", u"POS"}},
        {u"", {u"Gender", u"Inflection_Pattern", u"POS"}},
        {u"de", {u"Gender", u"Inflection_Pattern", u"POS"}},
    };
    for (const auto& c : cases) {
        const std::u16string document = BuildFieldUINamesXml(Options(c.source, u"en"));
        const FieldUINameMap map = Read(document);
        std::vector<std::u16string> fields;
        // Names are collected in the map's own order, so the comparison covers the order of the
        // fields as well as their presence.
        for (const auto& [field, values] : map.Fields()) fields.push_back(field);
        EXPECT_EQ(fields, c.fields) << WideToNarrowAcp(c.source);
        // Reading into a map loses the order in which the fields were written, so the raw text is
        // checked too: it must open with Inflection_Pattern for "en" and with Gender for the other
        // sources.
        EXPECT_TRUE(
            document.starts_with(u"<FieldUINames><Field><Name>" + c.fields[0] + u"</Name>\n"));
    }
}

TEST(FieldUINamesDocumentTest, InterfaceLanguagesWithoutAColumnGetEnglish) {
    const std::u16string english = BuildFieldUINamesXml(Options(u"de", u"en"));
    // "FR" belongs in this list although "fr" has a column, because the codes are matched with
    // their case.
    for (const char16_t* ui : {u"ru", u"sv", u"ja", u"ar", u"", u"FR"}) {
        EXPECT_EQ(BuildFieldUINamesXml(Options(u"de", ui)), english) << WideToNarrowAcp(ui);
    }
    // One set of lookups is enough, since the loop has shown the other documents to be equal to
    // this one.
    const FieldUINameMap map = Read(english);
    EXPECT_EQ(map.Lookup(u"Gender", u"Masculine"), u"Masculine");
    EXPECT_EQ(map.Lookup(u"POS", u"Suffix"), u"Suffix");
    // The key is the stored value, not the shown text, and the two may differ: "(Invar.)" is
    // looked up and "(invar.)" comes back.
    EXPECT_EQ(map.Lookup(u"Inflection_Pattern", u"(Compare Only)"), u"(Comparitive Only)");
    EXPECT_EQ(map.Lookup(u"Inflection_Pattern", u"(Invar.)"), u"(invar.)");
}

TEST(FieldUINamesDocumentTest, PatternValuesInOrderWithTheirEnglishTexts) {
    // The order is that of UTF-16 units. A blank sorts before ")", so "(Singular and Plural)"
    // precedes "(Singular)"; capitals sort before small letters, so "(Superlative Only)" precedes
    // "(add -es)"; and a value precedes the same value with a trailing blank. Values that differ
    // only in case or trailing blanks are separate keys, even where they share a text.
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"(-e strong)", u"(-e strong)"},
        {u"(-est)", u"(-est)"},
        {u"(-est) ", u"(-est)"},
        {u"(-st)", u"(-st)"},
        {u"(Accent/Plural)", u"(Accent/Plural)"},
        {u"(Accent/Plural) ", u"(Accent/Plural)"},
        {u"(Add -es)", u"(Add -es)"},
        {u"(Add -es) ", u"(Add -es)"},
        {u"(Add -s)", u"(Add -s)"},
        {u"(Add -s) ", u"(Add -s)"},
        {u"(Compare Only)", u"(Comparitive Only)"},
        {u"(Feminine Plural)", u"(Feminine Plural)"},
        {u"(Feminine Singular)", u"(Feminine Singular)"},
        {u"(Feminine=Masculine, Singular Only)", u"(Feminine=Masculine, Singular Only)"},
        {u"(Invar.)", u"(invar.)"},
        {u"(M/F Plural)", u"(M/F Plural)"},
        {u"(M/F Singular)", u"(M/F Singular)"},
        {u"(Masculine Plural)", u"(Masculine Plural)"},
        {u"(Masculine Singular)", u"(Masculine Singular)"},
        {u"(None)", u"(None)"},
        {u"(Normal)", u"(Normal)"},
        {u"(Plural Only - Plural Possesive)", u"(Plural Only - Plural Possesive)"},
        {u"(Plural Only)", u"(Plural Only)"},
        {u"(Plural Only) ", u"(Plural Only)"},
        {u"(Plural)", u"(Plural)"},
        {u"(Singular Only)", u"(Singular Only)"},
        {u"(Singular Only) ", u"(Singular Only)"},
        {u"(Singular and Plural)", u"(Singular and Plural)"},
        {u"(Singular)", u"(Singular)"},
        {u"(Singular/Plural) ", u"(Singular/Plural)"},
        {u"(Singular/Plural)  ", u"(Singular/Plural)"},
        {u"(Singular=Plural)", u"(Singular=Plural)"},
        {u"(Singular=Plural) ", u"(Singular=Plural)"},
        {u"(Superlative Only)", u"(Superlative Only)"},
        {u"(add -es)", u"(Add -es)"},
        {u"(comparative only)", u"(Comparitive Only)"},
        {u"(ends in e)", u"(ends in e)"},
        {u"(ends in er)", u"(ends in er)"},
        {u"(invar.) ", u"(invar.)"},
        {u"(no comparative)", u"(no comparative)"},
        {u"(no inflect)", u"(no inflect)"},
        {u"(superlative only)", u"(Superlative Only)"},
        {u"(uninflected)", u"(uninflected)"},
        {u"(uninflected) ", u"(uninflected)"},
        {u"Standard", u"Standard"},
    };
    const std::u16string document = BuildFieldUINamesXml(Options(u"es", u"en"));
    const FieldUINameMap map = Read(document);
    const auto& patterns = map.Fields().at(u"Inflection_Pattern");
    // The map's pairs have a const key, so the expected pairs are converted to that type to make
    // the two vectors comparable.
    EXPECT_EQ(std::vector(patterns.begin(), patterns.end()),
              (std::vector<std::pair<const std::u16string, std::u16string>>(expected.begin(),
                                                                            expected.end())));
    // Written once each, the trailing blanks inside the value element.
    const auto count = [&document](std::u16string_view piece) {
        size_t n = 0;
        for (size_t at = document.find(piece); at != document.npos;
             at = document.find(piece, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count(u"<V>(Add -es)</V>"), 1u);
    EXPECT_EQ(count(u"<V>(Add -es) </V>"), 1u);
    EXPECT_EQ(count(u"<V>(add -es)</V>"), 1u);
    EXPECT_EQ(count(u"<V>(Singular/Plural)  </V>"), 1u);
    // The text is written again for each value that uses it: "(Add -es)", "(Add -es) " and "(add
    // -es)" make three.
    EXPECT_EQ(count(u"<U>(Add -es)</U>"), 3u);
}

TEST(FieldUINamesDocumentTest, ChineseColumnAndRestoredMessageLanguage) {
    // Spanish differs from the Chinese that the build switches to, so a setting left behind by the
    // build would be noticed.
    SetMessageLanguage(kMessageLanguageSpanish);
    const FieldUINameMap map = Read(BuildFieldUINamesXml(Options(u"it", u"zh")));
    EXPECT_EQ(GetMessageLanguage(), kMessageLanguageSpanish);
    // Clears the setting for the tests that follow on this thread. EXPECT_EQ does not end the
    // test, so this runs even if the check above fails.
    SetMessageLanguage(kMessageLanguageNone);
    EXPECT_EQ(map.Lookup(u"Gender", u"Both"), u"两者");
    EXPECT_EQ(map.Lookup(u"POS", u"Interjection"), u"感叹词");
    EXPECT_EQ(map.Lookup(u"Inflection_Pattern", u"(Compare Only)"), u"(仅Comparitive)");
    EXPECT_EQ(map.Lookup(u"Inflection_Pattern", u"(M/F Singular)"), u"(男/女 单数)");
}

// Pins these texts exactly as the table spells them. In the Italian rows the value has a plain
// hyphen while the text has the dash U+2013, so the two must not be unified.
TEST(FieldUINamesDocumentTest, TypingSlipsAndTheItalianDashStay) {
    const struct {
        std::u16string_view ui, field, value, text;
    } cases[] = {
        {u"es", u"POS", u"Suffix", u"Sufijo."},
        {u"fr", u"Inflection_Pattern", u"(Plural)", u"(Pluriell)"},
        {u"nl", u"Inflection_Pattern", u"(Singular Only) ", u"(Aleen enkelvoud)"},
        {u"it", u"Inflection_Pattern", u"(Add -es) ", u"(Aggiungere \u2013es)"},
        {u"it", u"Inflection_Pattern", u"(Add -s)", u"(Aggiungere \u2013s)"},
        {u"pt", u"Inflection_Pattern", u"(Singular/Plural)  ", u"(Singular/ Plural)"},
        {u"de", u"POS", u"Preposition", u"Pr\u00E4position"},
    };
    // Trailing blanks in a value are part of the key: "(Singular/Plural)  " is found only with
    // both of its blanks.
    for (const auto& c : cases) {
        EXPECT_EQ(Read(BuildFieldUINamesXml(Options(u"de", c.ui))).Lookup(c.field, c.value), c.text)
            << WideToNarrowAcp(c.ui) << " " << WideToNarrowAcp(c.value);
    }
}

TEST(FieldUINameTextsTest, EveryTextFitsItsColumnsCodePage) {
    for (const FieldUINameRow& row : FieldUINameRows()) {
        for (int column = 0; column < kNameColumnCount; ++column) {
            const int32_t page = column == static_cast<int>(NameColumn::kChinese) ? 936 : 1252;
            // The values of a row share its texts, so the first value is enough to name the row in
            // a failure message.
            EXPECT_TRUE(testing_support::FitsCodePage(row.texts[column], page))
                << WideToNarrowAcp(row.values[0]) << " column " << column << ": "
                << row.texts[column];
        }
    }
}

}  // namespace
}  // namespace comserver
