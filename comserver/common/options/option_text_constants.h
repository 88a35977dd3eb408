// The program's constant texts of requests and replies: the delimiters of
// the options text, the names and values of the options the program reads,
// the text-format names, the element names of the sentence, translation-result
// and alternatives documents, and the pieces of SOAP envelopes and HTML base
// references. They are compile-time constants, usable from any thread at any
// time, and compare exactly (case-sensitive, unit by unit) unless the reader
// says otherwise. The table of XML entities is XmlEntityTable
// (char_entity.h).
#pragma once

#include <string_view>

namespace comserver {

// An options text is a run of elements, each the open delimiter, a name, the
// name end, a value and the close delimiter, with nothing between them.
constexpr std::u16string_view kOptionTag_Open = u"<t:Option Name=\"";
constexpr std::u16string_view kOptionTag_NameEnd = u"\">";
constexpr std::u16string_view kOptionTag_Close = u"</t:Option>";

// Option names. The three language options hold two-letter codes ("en",
// "fr", ...); the boolean ones are true for "1", "TRUE", "true" and "True".
constexpr std::u16string_view kOption_SourceLanguage = u"SourceLanguage";
constexpr std::u16string_view kOption_TranslationLanguage = u"TranslationLanguage";
constexpr std::u16string_view kOption_UILanguage = u"UILanguage";
constexpr std::u16string_view kOption_CorrespondingWord = u"CorrespondingWord";
constexpr std::u16string_view kOption_HTML = u"HTML";
constexpr std::u16string_view kOption_RTF = u"RTF";
constexpr std::u16string_view kOption_DOC = u"DOC";
constexpr std::u16string_view kOption_PDF = u"PDF";
constexpr std::u16string_view kOption_XML = u"XML";
constexpr std::u16string_view kOption_TranslationFormat = u"TranslationFormat";  // a format name
constexpr std::u16string_view kOption_TransVersion = u"TransVersion";  // a decimal integer
// Spelled with the leading lower-case k.
constexpr std::u16string_view kOption_ExcludeSystemDictionary = u"kExcludeSystemDictionary";
constexpr std::u16string_view kOption_DetectSourceLanguage = u"DetectSourceLanguage";
constexpr std::u16string_view kOption_UseSimplifiedChineseLanguage =
    u"UseSimplifiedChineseLanguage";
constexpr std::u16string_view kOption_ModifyWebPageLinks = u"ModifyWebPageLinks";
constexpr std::u16string_view kOption_BaseRefForWebPage = u"BaseRefForWebPage";
constexpr std::u16string_view kOption_SetCharSetForWebPageToUTF8 = u"SetCharSetForWebPageToUTF8";
// The translation settings a client chooses from the Features document,
// each holding one of its value names, and the check box of e-mail quoting.
constexpr std::u16string_view kOption_Gender = u"Gender";
constexpr std::u16string_view kOption_Formality = u"Formality";
constexpr std::u16string_view kOption_Audience = u"Audience";
constexpr std::u16string_view kOption_HandleInputEMailPrefixes = u"HandleInputEMailPrefixes";
// The prefix of the user-dictionary folders "UDFolders_0", "UDFolders_1", ...
constexpr std::u16string_view kOption_UDFoldersPrefix = u"UDFolders_";

// The value a boolean option takes when the options text does not carry it,
// and its opposite.
constexpr std::u16string_view kOptionValue_False = u"0";
constexpr std::u16string_view kOptionValue_True = u"1";

// Text-format names, 8-bit.
constexpr std::string_view kFormat_rtf = "rtf";
constexpr std::string_view kFormat_html = "html";
constexpr std::string_view kFormat_text = "text";
constexpr std::string_view kFormat_doc = "doc";
constexpr std::string_view kFormat_pdf = "pdf";
constexpr std::string_view kFormat_xml = "xml";
constexpr std::string_view kFormat_unknown = "unknown";

// Element names of the sentence, translation-result and alternatives
// documents, without a namespace prefix. A sentence writes OrigStartWS,
// Start, Length and OrigEndWS, each a decimal integer, in this order inside
// one Sentence element; a sentence's translated text is its TranStartWS,
// Translation and TranEndWS joined; an Errors element comes before the
// Translation element of the same piece.
constexpr std::u16string_view kElement_Start = u"Start";
constexpr std::u16string_view kElement_Length = u"Length";
constexpr std::u16string_view kElement_OrigStartWS = u"OrigStartWS";
constexpr std::u16string_view kElement_OrigEndWS = u"OrigEndWS";
constexpr std::u16string_view kElement_TranStartWS = u"TranStartWS";
constexpr std::u16string_view kElement_TranEndWS = u"TranEndWS";
constexpr std::u16string_view kElement_Sentence = u"Sentence";
constexpr std::u16string_view kElement_Translation = u"Translation";
constexpr std::u16string_view kElement_Dictionary = u"Dictionary";
constexpr std::u16string_view kElement_Errors = u"Errors";
constexpr std::u16string_view kElement_PrivateCommand = u"PrivateCommand";
constexpr std::u16string_view kElement_AlternativesInfo = u"AlternativesInfo";

// Pieces of SOAP, XML and HTML texts. A SOAP envelope begins with the
// declaration, the envelope's start tag with the two namespace attributes
// and the body's start tag, all with the prefix "SOAP".
constexpr std::u16string_view kXml_Declaration = u"<?xml version=\"1.0\"?>\r\n";
constexpr std::u16string_view kSoap_Envelope = u"Envelope";
constexpr std::u16string_view kSoap_Body = u"Body";
constexpr std::u16string_view kSoap_Prefix = u"SOAP";
constexpr std::u16string_view kSoap_EnvelopeAttributes =
    u"xmlns:SOAP=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    u"SOAP:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";
constexpr std::u16string_view kXml_LineBreak = u"\r\n";
constexpr std::u16string_view kHtml_BaseTagStart = u"<base";
constexpr std::u16string_view kHtml_HrefStart = u"href=\"";

}  // namespace comserver
