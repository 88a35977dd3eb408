// The value names of the translation settings that the Features document
// offers: what a client sends back under kOption_Gender, kOption_Formality
// and kOption_Audience (option_text_constants.h). A value name is not its
// label: "Formal Plural" is shown as "Formal - Plural".
#pragma once

#include <string_view>

namespace comserver {

constexpr std::u16string_view kGender_Male = u"Male";
constexpr std::u16string_view kGender_Female = u"Female";

// The four forms of address.
constexpr std::u16string_view kFormality_Formal = u"Formal";
constexpr std::u16string_view kFormality_Familiar = u"Familiar";
constexpr std::u16string_view kFormality_FormalPlural = u"Formal Plural";
constexpr std::u16string_view kFormality_FamiliarPlural = u"Familiar Plural";

// The six forms of address that tell the addressee's gender.
constexpr std::u16string_view kFormality_Informal = u"Informal";
constexpr std::u16string_view kFormality_FormalMasculine = u"Formal Masculine";
constexpr std::u16string_view kFormality_FormalFeminine = u"Formal Feminine";
constexpr std::u16string_view kFormality_InformalPlural = u"Informal Plural";
constexpr std::u16string_view kFormality_FormalMasculinePlural = u"Formal Masculine Plural";
constexpr std::u16string_view kFormality_FormalFemininePlural = u"Formal Feminine Plural";

constexpr std::u16string_view kAudience_Direct = u"Direct";
constexpr std::u16string_view kAudience_Indirect = u"Indirect";

}  // namespace comserver
