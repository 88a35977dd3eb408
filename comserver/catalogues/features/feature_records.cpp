/*
 * Writes the Features records as nested elements and reads them back. Writing goes from the inside
 * out: values, options and groups return raw fragments, and FeatureSet::ToXml joins them and
 * escapes the whole once. Reading reverses this: FeatureSet::FromXml unescapes once, then hands
 * the content of each group and dictionary to that record's own FromXml. Lists are appended to, so
 * a record should be fresh if it is to equal the one written.
 */
#include "comserver/catalogues/features/feature_records.h"

#include "comserver/catalogues/browsing/xml_items.h"
#include "comserver/catalogues/features/features_elements.h"
#include "comserver/common/text/text_conversion.h"
#include "comserver/common/xml/xml_text.h"

namespace comserver {
namespace {

constexpr std::u16string_view kUD = u"UD";
// A starting capacity in code units, not a limit; longer texts make the string grow.
constexpr size_t kReserve = 1000;

// The letters of levels 0, 1 and 2.
constexpr std::u16string_view kAlternateWordLetters = u"NSI";
// The index of a letter is its level, so the order of the letters is part of the format. Writing
// and reading use the same string.
constexpr std::u16string_view kBrowsingLetters = u"NBE";

std::u16string_view FlagText(bool flag) {
    return flag ? u"1" : u"0";
}

void AppendLevel(std::u16string& fragment, std::u16string_view tag, int32_t level,
                 std::u16string_view letters) {
    // The lower bound is tested too because a negative level would become a huge position in
    // substr, which throws. Level 2 with "NBE" writes "E"; level 3 writes no element.
    if (level >= 0 && level < static_cast<int32_t>(letters.size())) {
        fragment += XmlWriteElement(tag, letters.substr(level, 1));
    }
}

// `level` changes only when the element holds exactly one known letter. A missing element, "EE",
// or a "B" read against "NSI" keeps the caller's value.
void ReadLevel(std::u16string_view fragment, std::u16string_view tag, std::u16string_view letters,
               int32_t& level) {
    const std::u16string letter = XmlGetElement(fragment, tag);
    if (letter.size() != 1) return;
    const size_t found = letters.find(letter[0]);
    if (found != std::u16string_view::npos) level = static_cast<int32_t>(found);
}

// Calls `visit` for each non-empty `tag` item of `text` from `position` on;
// none when the position is -1.
template <typename Visit>
void ForEachItemFrom(std::u16string_view text, int32_t position, std::u16string_view tag,
                     Visit&& visit) {
    // Without this test, -1 would turn into the largest size_t and substr would throw.
    if (position < 0) return;
    ForEachXmlItem(text.substr(static_cast<size_t>(position)), tag, visit);
}

}  // namespace

// The parameters hide the members of the same names inside the initializers, so the conversion
// reads the narrow argument, not the member being built.
FeatureOption::FeatureOption(std::u16string_view name, const std::string& uiName,
                             std::u16string_view type, std::u16string_view defaultValue)
    : name(name), uiName(NarrowToWideAcp(uiName)), type(type), defaultValue(defaultValue) {}

// Strings go in unescaped, because FeatureSet::ToXml escapes the finished fragment; escaping here
// as well would leave one layer in place after reading.
std::u16string FeatureOption::ToXml() const {
    std::u16string content;
    content.reserve(kReserve);
    content += XmlWriteElement(kF_Name, name);
    content += XmlWriteElement(kF_UIName, uiName);
    content += XmlWriteElement(kF_Type, type);
    content += XmlWriteElement(kF_DefaultValue, defaultValue);
    for (const FeatureValue& value : values) {
        // A value with an empty display name still writes both elements, so its "V" has content
        // and is not skipped on reading.
        content += XmlWriteElement(
            kV, XmlWriteElement(kF_Name, value.name) + XmlWriteElement(kF_UIName, value.uiName));
    }
    return XmlWriteElement(kF, content);
}

// The fields are read in the order ToXml writes them, with one position carried along. The
// option's own "Name" must be taken before the values, which hold elements of the same name.
void FeatureOption::FromXml(std::u16string_view text) {
    int32_t position = 0;
    name = XmlFindElement(text, kF_Name, position);
    uiName = XmlFindElement(text, kF_UIName, position);
    type = XmlFindElement(text, kF_Type, position);
    defaultValue = XmlFindElement(text, kF_DefaultValue, position);
    // The search for values starts from where "DefaultValue" was found. If that search failed, the
    // position is negative and no value is read.
    ForEachItemFrom(text, position, kV, [this](const std::u16string& value) {
        values.push_back({XmlGetElement(value, kF_Name), XmlGetElement(value, kF_UIName)});
    });
}

// Even a default group writes its three fixed elements, so its "FL" is never empty and the group
// survives a round trip.
std::u16string FeatureGroup::ToXml() const {
    std::u16string content;
    content.reserve(kReserve);
    content += XmlWriteElement(kFL_Name, name);
    content += XmlWriteElement(kFL_UIName, uiName);
    content += XmlWriteElement(kFL_SourceLanguage, FlagText(sourceLanguage));
    for (const FeatureOption& option : options) content += option.ToXml();
    return XmlWriteElement(kFL, content);
}

void FeatureGroup::FromXml(std::u16string_view text) {
    int32_t position = 0;
    name = XmlFindElement(text, kFL_Name, position);
    uiName = XmlFindElement(text, kFL_UIName, position);
    // Any content other than "1", as well as a missing element, clears the flag.
    sourceLanguage = XmlFindElement(text, kFL_SourceLanguage, position) == u"1";
    ForEachItemFrom(text, position, kF, [this](const std::u16string& option) {
        // The option is created in place and then filled, so what its FromXml leaves unset keeps
        // its default.
        options.emplace_back().FromXml(option);
    });
}

std::u16string TechnicalDictionaryInfo::ToXml() const {
    return XmlWriteElement(kTD,
                           XmlWriteElement(kTD_Name, name) + XmlWriteElement(kTD_UIName, uiName));
}

void TechnicalDictionaryInfo::FromXml(std::u16string_view text) {
    int32_t position = 0;
    name = XmlFindElement(text, kTD_Name, position);
    uiName = XmlFindElement(text, kTD_UIName, position);
}

// Levels are stored unchecked; one outside 0 to 2 stays in the record and shows up only as an
// absent element in ToXml.
FeatureSet::FeatureSet(std::u16string_view vendorCode, int32_t alternateWordLevel,
                       int32_t browsingLevel)
    : vendorCode(vendorCode),
      alternateWordLevel(alternateWordLevel),
      browsingLevel(browsingLevel) {}

// "TopLevelFeatures" has to come before the groups, because FromXml looks for groups from that
// element on.
std::u16string FeatureSet::ToXml() const {
    std::u16string fragment;
    fragment.reserve(kReserve * 4);
    fragment += XmlWriteElement(kFeatures_VendorCode, vendorCode);
    AppendLevel(fragment, kFeatures_SupportAlternateWord, alternateWordLevel,
                kAlternateWordLetters);
    AppendLevel(fragment, kFeatures_SupportsDictionaryBrowsing, browsingLevel, kBrowsingLetters);
    fragment += XmlWriteElement(kFeatures_IsCompositeEngine, FlagText(isCompositeEngine));
    fragment += XmlWriteElement(kFeatures_SupportCreatingUDs, FlagText(supportCreatingUDs));
    fragment += XmlWriteElement(kFeatures_SupportDeletingUDs, FlagText(supportDeletingUDs));
    fragment += XmlWriteElement(kFeatures_TopLevelFeatures, FormatOptionPairs(topLevelFeatures));
    for (const FeatureGroup& group : groups) fragment += group.ToXml();
    for (const TechnicalDictionaryInfo& dictionary : technicalDictionaries) {
        fragment += dictionary.ToXml();
    }
    for (const std::u16string& entry : userDictionaries) {
        // Entries are escaped here and again with the whole fragment, two layers in all; FromXml
        // removes one from the text and the other from each entry.
        fragment += XmlWriteElement(kUD, XmlEscapeName(entry));
    }
    return XmlWriteElement(kFeatures, XmlEscape(fragment));
}

void FeatureSet::FromXml(std::u16string_view text) {
    // This must come first: until the outer layer is gone, the inner tags are "&lt;...&gt;" and no
    // search would find them. The "Features" tag itself is not required, so a bare fragment reads
    // too.
    const std::u16string fragment = XmlUnescape(text);
    vendorCode = XmlGetElement(fragment, kFeatures_VendorCode);
    ReadLevel(fragment, kFeatures_SupportAlternateWord, kAlternateWordLetters, alternateWordLevel);
    ReadLevel(fragment, kFeatures_SupportsDictionaryBrowsing, kBrowsingLetters, browsingLevel);
    isCompositeEngine = XmlGetElement(fragment, kFeatures_IsCompositeEngine) == u"1";
    supportCreatingUDs = XmlGetElement(fragment, kFeatures_SupportCreatingUDs) == u"1";
    supportDeletingUDs = XmlGetElement(fragment, kFeatures_SupportDeletingUDs) == u"1";

    // The single fields above are looked up by tag from the whole fragment; this position serves
    // the top-level features and the groups behind them.
    int32_t position = 0;
    topLevelFeatures =
        ParseOptionPairs(XmlFindElement(fragment, kFeatures_TopLevelFeatures, position));
    ForEachItemFrom(fragment, position, kFL,
                    [this](const std::u16string& group) { groups.emplace_back().FromXml(group); });
    // Dictionaries and user entries are searched from the start of the fragment, so they are read
    // even when "TopLevelFeatures" is missing.
    ForEachXmlItem(fragment, kTD, [this](const std::u16string& dictionary) {
        technicalDictionaries.emplace_back().FromXml(dictionary);
    });
    ForEachXmlItem(fragment, kUD, [this](const std::u16string& entry) {
        userDictionaries.push_back(XmlUnescape(entry));
    });
}

}  // namespace comserver
