/*
 * Compares the option, element, format and markup constants with literals typed out a second time,
 * so that a changed constant fails here until its literal is changed as well. One test walks two
 * tables of pairs, UTF-16 first and 8-bit after it, and checks two delimiter lengths in between.
 */
#include "comserver/common/options/option_text_constants.h"

#include <gtest/gtest.h>

#include <string_view>

namespace comserver {
namespace {

TEST(OptionTextConstantsTest, EveryConstantSpellsItsText) {
    // Views of char16_t and of char do not convert to each other, so the 8-bit format names need a
    // table of their own further down.
    const struct {
        std::u16string_view constant, text;
    } wide[] = {
        {kOptionTag_Open, u"<t:Option Name=\""},
        {kOptionTag_NameEnd, u"\">"},
        {kOptionTag_Close, u"</t:Option>"},
        {kOption_SourceLanguage, u"SourceLanguage"},
        {kOption_TranslationLanguage, u"TranslationLanguage"},
        {kOption_UILanguage, u"UILanguage"},
        {kOption_CorrespondingWord, u"CorrespondingWord"},
        {kOption_HTML, u"HTML"},
        {kOption_RTF, u"RTF"},
        {kOption_DOC, u"DOC"},
        {kOption_PDF, u"PDF"},
        {kOption_XML, u"XML"},
        {kOption_TranslationFormat, u"TranslationFormat"},
        {kOption_TransVersion, u"TransVersion"},
        {kOption_ExcludeSystemDictionary, u"kExcludeSystemDictionary"},
        {kOption_DetectSourceLanguage, u"DetectSourceLanguage"},
        {kOption_UseSimplifiedChineseLanguage, u"UseSimplifiedChineseLanguage"},
        {kOption_ModifyWebPageLinks, u"ModifyWebPageLinks"},
        {kOption_BaseRefForWebPage, u"BaseRefForWebPage"},
        {kOption_SetCharSetForWebPageToUTF8, u"SetCharSetForWebPageToUTF8"},
        {kOptionValue_False, u"0"},
        {kOptionValue_True, u"1"},
        {kElement_Start, u"Start"},
        {kElement_Length, u"Length"},
        {kElement_OrigStartWS, u"OrigStartWS"},
        {kElement_OrigEndWS, u"OrigEndWS"},
        {kElement_TranStartWS, u"TranStartWS"},
        {kElement_TranEndWS, u"TranEndWS"},
        {kElement_Sentence, u"Sentence"},
        {kElement_Translation, u"Translation"},
        {kElement_Dictionary, u"Dictionary"},
        {kElement_Errors, u"Errors"},
        {kElement_PrivateCommand, u"PrivateCommand"},
        {kElement_AlternativesInfo, u"AlternativesInfo"},
        {kXml_Declaration, u"<?xml version=\"1.0\"?>\r\n"},
        {kSoap_Envelope, u"Envelope"},
        {kSoap_Body, u"Body"},
        {kSoap_Prefix, u"SOAP"},
        {kSoap_EnvelopeAttributes,
         u"xmlns:SOAP=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         u"SOAP:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\""},
        {kXml_LineBreak, u"\r\n"},
        {kHtml_BaseTagStart, u"<base"},
        {kHtml_HrefStart, u"href=\""},
    };
    // A UTF-16 view cannot be streamed into a narrow message, so a failure shows the length of the
    // expected text instead. The length narrows the search but need not settle it: 3 may mean RTF,
    // DOC, PDF or XML.
    for (const auto& c : wide) EXPECT_TRUE(c.constant == c.text) << c.text.size();
    // An escaped quote counts as one unit: 9 for "<t:Option", 1 for the blank, 5 for "Name=" and 1
    // for the quote make 16. NextOptionPair adds this size to find where a name starts.
    EXPECT_EQ(kOptionTag_Open.size(), 16u);
    EXPECT_EQ(kHtml_HrefStart.size(), 6u);

    const struct {
        std::string_view constant, text;
    } narrow[] = {
        {kFormat_rtf, "rtf"},         {kFormat_html, "html"}, {kFormat_text, "text"},
        {kFormat_doc, "doc"},         {kFormat_pdf, "pdf"},   {kFormat_xml, "xml"},
        {kFormat_unknown, "unknown"},
    };
    for (const auto& c : narrow) EXPECT_EQ(c.constant, c.text);
}

}  // namespace
}  // namespace comserver
