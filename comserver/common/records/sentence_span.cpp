/*
 * Converts a sentence's position to XML and back, one decimal element per field. Both directions
 * use the same element name constants, so a written span reads back equal.
 */
#include "comserver/common/records/sentence_span.h"

#include "comserver/common/options/option_text_constants.h"
#include "comserver/common/options/translation_options.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {

std::u16string SentenceSpan::ToXml() const {
    std::u16string fields = XmlWriteElement(kElement_OrigStartWS, IntToWide(OrigStartWS));
    fields += XmlWriteElement(kElement_Start, IntToWide(Start));
    fields += XmlWriteElement(kElement_Length, IntToWide(Length));
    fields += XmlWriteElement(kElement_OrigEndWS, IntToWide(OrigEndWS));
    return XmlWriteElement(kElement_Sentence, fields);
}

// The four searches are independent, so element order does not matter. Given several sentences, a
// field absent from the first is taken from a later one.
void SentenceSpan::FromXml(std::u16string_view text) {
    OrigStartWS = WideToInt(XmlGetElement(text, kElement_OrigStartWS));
    Start = WideToInt(XmlGetElement(text, kElement_Start));
    Length = WideToInt(XmlGetElement(text, kElement_Length));
    OrigEndWS = WideToInt(XmlGetElement(text, kElement_OrigEndWS));
}

}  // namespace comserver
