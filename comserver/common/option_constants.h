// Constant texts of the requests' options texts.
#pragma once

#include <string_view>

namespace comserver {

// An options text is a run of elements, each the open delimiter, a name, the
// name end, a value and the close delimiter, with nothing between them.
constexpr std::u16string_view kOptionTag_Open = u"<t:Option Name=\"";
constexpr std::u16string_view kOptionTag_NameEnd = u"\">";
constexpr std::u16string_view kOptionTag_Close = u"</t:Option>";

// Two-letter language codes ("en", "fr", ...).
constexpr std::u16string_view kOption_SourceLanguage = u"SourceLanguage";
constexpr std::u16string_view kOption_TranslationLanguage = u"TranslationLanguage";
constexpr std::u16string_view kOption_UILanguage = u"UILanguage";

}  // namespace comserver
