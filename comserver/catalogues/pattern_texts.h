// The display texts of inflection patterns that are not model words:
// "Standard", the text of pattern code 0 of every part of speech, and the
// annotations in parentheses. The inflection-pattern catalogues name their
// patterns with them and the FieldUINames document gives each its display
// names, so both must use these very texts.
//
// Trailing blanks are part of a text and tell twins apart: "(Add -s)" and
// "(Add -s) " are two patterns. Case differs between twins too ("(Add -es)",
// "(add -es)"), and a few keep their historical spelling ("Possesive").
#pragma once

#include <string_view>

namespace comserver {

constexpr std::u16string_view kPattern_Standard = u"Standard";

// Annotations, in the code-unit order of their texts.
constexpr std::u16string_view kPattern_EStrong = u"(-e strong)";
constexpr std::u16string_view kPattern_Est = u"(-est)";
constexpr std::u16string_view kPattern_Est_Blank = u"(-est) ";
constexpr std::u16string_view kPattern_St = u"(-st)";
constexpr std::u16string_view kPattern_AccentPlural = u"(Accent/Plural)";
constexpr std::u16string_view kPattern_AccentPlural_Blank = u"(Accent/Plural) ";
constexpr std::u16string_view kPattern_AddEs = u"(Add -es)";
constexpr std::u16string_view kPattern_AddEs_Blank = u"(Add -es) ";
constexpr std::u16string_view kPattern_AddS = u"(Add -s)";
constexpr std::u16string_view kPattern_AddS_Blank = u"(Add -s) ";
constexpr std::u16string_view kPattern_CompareOnly = u"(Compare Only)";
constexpr std::u16string_view kPattern_FemininePlural = u"(Feminine Plural)";
constexpr std::u16string_view kPattern_FeminineSingular = u"(Feminine Singular)";
constexpr std::u16string_view kPattern_FeminineEqualsMasculineSingularOnly =
    u"(Feminine=Masculine, Singular Only)";
constexpr std::u16string_view kPattern_Invar_Capital = u"(Invar.)";
constexpr std::u16string_view kPattern_MFPlural = u"(M/F Plural)";
constexpr std::u16string_view kPattern_MFSingular = u"(M/F Singular)";
constexpr std::u16string_view kPattern_MasculinePlural = u"(Masculine Plural)";
constexpr std::u16string_view kPattern_MasculineSingular = u"(Masculine Singular)";
constexpr std::u16string_view kPattern_None = u"(None)";
constexpr std::u16string_view kPattern_Normal = u"(Normal)";
constexpr std::u16string_view kPattern_PluralOnlyPluralPossesive =
    u"(Plural Only - Plural Possesive)";
constexpr std::u16string_view kPattern_PluralOnly = u"(Plural Only)";
constexpr std::u16string_view kPattern_PluralOnly_Blank = u"(Plural Only) ";
constexpr std::u16string_view kPattern_Plural = u"(Plural)";
constexpr std::u16string_view kPattern_SingularOnly = u"(Singular Only)";
constexpr std::u16string_view kPattern_SingularOnly_Blank = u"(Singular Only) ";
constexpr std::u16string_view kPattern_SingularAndPlural = u"(Singular and Plural)";
constexpr std::u16string_view kPattern_Singular = u"(Singular)";
constexpr std::u16string_view kPattern_SingularSlashPlural_Blank = u"(Singular/Plural) ";
constexpr std::u16string_view kPattern_SingularSlashPlural_Blank2 = u"(Singular/Plural)  ";
constexpr std::u16string_view kPattern_SingularEqualsPlural = u"(Singular=Plural)";
constexpr std::u16string_view kPattern_SingularEqualsPlural_Blank = u"(Singular=Plural) ";
constexpr std::u16string_view kPattern_SuperlativeOnly = u"(Superlative Only)";
constexpr std::u16string_view kPattern_AddEs_Lower = u"(add -es)";
constexpr std::u16string_view kPattern_ComparativeOnly_Lower = u"(comparative only)";
constexpr std::u16string_view kPattern_EndsInE = u"(ends in e)";
constexpr std::u16string_view kPattern_EndsInEr = u"(ends in er)";
constexpr std::u16string_view kPattern_Invar_Blank = u"(invar.) ";
constexpr std::u16string_view kPattern_NoComparative = u"(no comparative)";
constexpr std::u16string_view kPattern_NoInflect = u"(no inflect)";
constexpr std::u16string_view kPattern_SuperlativeOnly_Lower = u"(superlative only)";
constexpr std::u16string_view kPattern_Uninflected = u"(uninflected)";
constexpr std::u16string_view kPattern_Uninflected_Blank = u"(uninflected) ";

}  // namespace comserver
