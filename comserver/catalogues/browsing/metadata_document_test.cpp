/*
 * Compares whole metadata documents with stored ones for several interface languages, then checks
 * that the language pair has no influence and that the thread's message language survives the
 * call. A separate test checks each text of the source tables against the code page of its column.
 */
#include "comserver/catalogues/browsing/metadata_document.h"

#include <gtest/gtest.h>

#include <string>

#include "comserver/catalogues/browsing/browsing_goldens_testing.h"
#include "comserver/catalogues/browsing/metadata_texts.h"
#include "comserver/common/exceptions/message_language.h"
#include "comserver/common/names/display_text_testing.h"
#include "comserver/common/text/text_conversion.h"

namespace comserver {
namespace {

using testing_support::kMetaDataChinese;
using testing_support::kMetaDataEnglish;
using testing_support::kMetaDataGerman;
using testing_support::kMetaDataPortuguese;

// Options naming `ui` as the interface language (none when null) and the
// pair English into Spanish.
TranslationOptions Options(const char16_t* ui, std::u16string_view pair = u"en-es") {
    std::u16string text = u"<t:Option Name=\"SourceLanguage\">";
    // `pair` is two letters, any separator and two letters: "de-en" gives "de" from position 0 and
    // "en" from position 3. A pair shorter than three units would make substr throw.
    text.append(pair.substr(0, 2)).append(u"</t:Option>");
    text.append(u"<t:Option Name=\"TranslationLanguage\">")
        .append(pair.substr(3, 2))
        .append(u"</t:Option>");
    // Null leaves the option out altogether, while an empty string writes it with no content; the
    // golden test covers both.
    if (ui != nullptr)
        text.append(u"<t:Option Name=\"UILanguage\">").append(ui).append(u"</t:Option>");
    TranslationOptions options;
    options.Parse(text);
    return options;
}

TEST(MetaDataDocumentTest, GoldenPerInterfaceLanguage) {
    // Codes without a column, a code in capitals, an empty code and a missing option all end at
    // the English document.
    const struct {
        const char16_t* ui;
        std::u16string_view expected;
    } cases[] = {
        {u"de", kMetaDataGerman},  {u"pt", kMetaDataPortuguese}, {u"zh", kMetaDataChinese},
        {u"en", kMetaDataEnglish}, {u"ja", kMetaDataEnglish},    {u"xx", kMetaDataEnglish},
        {u"DE", kMetaDataEnglish}, {u"", kMetaDataEnglish},      {nullptr, kMetaDataEnglish},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BuildMetaDataXml(Options(c.ui)), c.expected)
            << (c.ui ? WideToNarrowAcp(c.ui) : "no UILanguage");
    }
}

TEST(MetaDataDocumentTest, SameDocumentForEveryPair) {
    for (const char16_t* pair : {u"en-es", u"de-en", u"fr-it", u"xx-yy"}) {
        EXPECT_EQ(BuildMetaDataXml(Options(u"pt", pair)), kMetaDataPortuguese)
            << WideToNarrowAcp(pair);
    }
}

TEST(MetaDataDocumentTest, RestoresTheThreadsMessageLanguage) {
    // French differs from the requested German, so a language left behind by the build would fail
    // the check below.
    SetMessageLanguage(kMessageLanguageFrench);
    EXPECT_EQ(BuildMetaDataXml(Options(u"de")), kMetaDataGerman);
    EXPECT_EQ(GetMessageLanguage(), kMessageLanguageFrench);
    SetMessageLanguage(kMessageLanguageNone);
}

// The Chinese texts were written for code page 936, the others for 1252.
TEST(MetaDataTextsTest, EveryTextFitsItsColumnsCodePage) {
    // Taking the array by reference keeps its length in the type, so a row with another number of
    // columns would not compile.
    const auto check = [](const char* const(&texts)[kNameColumnCount], std::u16string_view row) {
        for (int column = 0; column < kNameColumnCount; ++column) {
            const int32_t page = column == static_cast<int>(NameColumn::kChinese) ? 936 : 1252;
            EXPECT_TRUE(testing_support::FitsCodePage(texts[column], page))
                << WideToNarrowAcp(row) << " column " << column << ": " << texts[column];
        }
    };
    for (const auto& row : SearchWhereChoiceRows()) check(row.texts, row.name);
    for (const auto& row : SearchTypeChoiceRows()) check(row.texts, row.name);
    for (const auto& row : PosAbbreviationRows()) check(row.abbreviations, row.name);
    for (const auto& row : MetaDataFieldRows()) check(row.texts, row.name);
}

}  // namespace
}  // namespace comserver
