// Element names and fixed values of the dictionary-browsing documents: the
// browsing metadata ("DictionaryMetaData"), the search options of a browse
// request ("SearchParams"), the dictionary sizes ("DictionaryInfo") and the
// display names of field values ("FieldUINames").
//
// Compile-time constants, usable from any thread at any time, compared
// exactly. The list and value elements of the metadata ("SearchWhere",
// "SearchType", "POS") are also the elements of the search options. The
// three "Name" elements are distinct constants of one text. None of these
// stands for a dictionary field or gender of the entry vocabulary
// (field_vocabulary.h), even where the texts agree ("POS", "Both").
//
// The documents' text form: UTF-16, no declaration, attributes or
// indentation; each element is its start tag, its content and its end tag
// followed by one line feed; contents are written as they stand.
#pragma once

#include <string_view>

namespace comserver {

// The browsing metadata.
constexpr std::u16string_view kMeta_DictionaryMetaData = u"DictionaryMetaData";
constexpr std::u16string_view kMeta_SearchWhere = u"SearchWhere";
constexpr std::u16string_view kMeta_SW = u"SW";
constexpr std::u16string_view kMeta_SearchType = u"SearchType";
constexpr std::u16string_view kMeta_ST = u"ST";
constexpr std::u16string_view kMeta_POS = u"POS";
constexpr std::u16string_view kMeta_P = u"P";
constexpr std::u16string_view kMeta_Fields = u"Fields";
constexpr std::u16string_view kMeta_F = u"F";
constexpr std::u16string_view kMeta_Name = u"Name";
constexpr std::u16string_view kMeta_UIName = u"UIName";
constexpr std::u16string_view kMeta_AllowedFor = u"AllowedFor";
constexpr std::u16string_view kMeta_Abbr = u"Abbr";
constexpr std::u16string_view kMeta_Type = u"Type";
constexpr std::u16string_view kMeta_Binding = u"Binding";
constexpr std::u16string_view kMeta_Column = u"Column";
constexpr std::u16string_view kMeta_Shown = u"Shown";
// Value types of a field.
constexpr std::u16string_view kMeta_Boolean = u"Boolean";
constexpr std::u16string_view kMeta_Number = u"Number";
constexpr std::u16string_view kMeta_String = u"String";
// Sides of the entry a field belongs to.
constexpr std::u16string_view kMeta_Source = u"Source";
constexpr std::u16string_view kMeta_Translation = u"Translation";
constexpr std::u16string_view kMeta_Both = u"Both";

// The search options of a browse request. Where to search:
constexpr std::u16string_view kSearch_S = u"S";
constexpr std::u16string_view kSearch_T = u"T";
constexpr std::u16string_view kSearch_B = u"B";
// How to compare; "FindUndefinedWords" is resolved by the browse operation
// before any matching.
constexpr std::u16string_view kSearch_Exact = u"Exact";
constexpr std::u16string_view kSearch_Start = u"Start";
constexpr std::u16string_view kSearch_End = u"End";
constexpr std::u16string_view kSearch_Rough = u"Rough";
constexpr std::u16string_view kSearch_All = u"All";
constexpr std::u16string_view kSearch_FindUndefinedWords = u"FindUndefinedWords";
constexpr std::u16string_view kSearch_SearchParams = u"SearchParams";
constexpr std::u16string_view kSearch_Text = u"Text";
constexpr std::u16string_view kSearch_Dictionary = u"Dictionary";
constexpr std::u16string_view kSearch_D = u"D";

// The dictionary sizes.
constexpr std::u16string_view kDictInfo_DictionaryInfo = u"DictionaryInfo";
constexpr std::u16string_view kDictInfo_DI = u"DI";
constexpr std::u16string_view kDictInfo_Name = u"Name";
constexpr std::u16string_view kDictInfo_Size = u"Size";

// The display names of field values.
constexpr std::u16string_view kFieldUI_FieldUINames = u"FieldUINames";
constexpr std::u16string_view kFieldUI_Field = u"Field";
constexpr std::u16string_view kFieldUI_Name = u"Name";
constexpr std::u16string_view kFieldUI_Value = u"Value";
constexpr std::u16string_view kFieldUI_V = u"V";
constexpr std::u16string_view kFieldUI_U = u"U";

}  // namespace comserver
