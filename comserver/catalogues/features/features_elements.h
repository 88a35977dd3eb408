// The element names of the Features document, the engine's vendor code and
// the control types of its options. Compile-time constants, usable from any
// thread at any time; they compare exactly.
//
// "Name" and "UIName" have one constant per record that holds them ("TD",
// "FL", "F"); a "V" uses those of "F". The element of a user-dictionary
// entry, "UD", is the writer's and reader's own.
#pragma once

#include <string_view>

namespace comserver {

constexpr std::u16string_view kFeatures = u"Features";
constexpr std::u16string_view kFeatures_SupportAlternateWord = u"SupportAlternateWord";
constexpr std::u16string_view kFeatures_SupportsDictionaryBrowsing = u"SupportsDictionaryBrowsing";
constexpr std::u16string_view kFeatures_IsCompositeEngine = u"IsCompositeEngine";
constexpr std::u16string_view kFeatures_MaximumDictionaries = u"MaximumDictionaries";
constexpr std::u16string_view kFeatures_MaximumUserDictionaries = u"MaximumUserDictionaries";
constexpr std::u16string_view kFeatures_VendorCode = u"VendorCode";
constexpr std::u16string_view kFeatures_SupportCreatingUDs = u"SupportCreatingUDs";
constexpr std::u16string_view kFeatures_SupportDeletingUDs = u"SupportDeletingUDs";
constexpr std::u16string_view kVendorCode_Harlan = u"Harlan";
constexpr std::u16string_view kFeatures_TopLevelFeatures = u"TopLevelFeatures";

constexpr std::u16string_view kTD = u"TD";
constexpr std::u16string_view kTD_Name = u"Name";
constexpr std::u16string_view kTD_UIName = u"UIName";

constexpr std::u16string_view kFL = u"FL";
constexpr std::u16string_view kFL_Name = u"Name";
constexpr std::u16string_view kFL_UIName = u"UIName";
constexpr std::u16string_view kFL_SourceLanguage = u"SourceLanguage";

constexpr std::u16string_view kF = u"F";
constexpr std::u16string_view kF_Name = u"Name";
constexpr std::u16string_view kF_UIName = u"UIName";
constexpr std::u16string_view kF_DefaultValue = u"DefaultValue";
constexpr std::u16string_view kV = u"V";
constexpr std::u16string_view kF_Type = u"Type";

constexpr std::u16string_view kType_Combo = u"Combo";          // a list of choices
constexpr std::u16string_view kType_CheckBox = u"CheckBox";    // "1" on, "0" off
constexpr std::u16string_view kType_EditField = u"EditField";  // free text

}  // namespace comserver
