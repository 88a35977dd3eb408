// The program's constant texts of requests and replies: the delimiters of
// the options text and the names of the options the program reads. They are
// compile-time constants, usable from any thread at any time.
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
