// The records of the Features document and their text form.
//
// The reply is one element whose whole content is character data:
//
//   <Features>ESCAPED</Features>LF
//
// where ESCAPED is, escaped once by XmlEscape (characters from U+00A0 up
// stay as they are), the fragment
//
//   <VendorCode/> <SupportAlternateWord/> <SupportsDictionaryBrowsing/>
//   <IsCompositeEngine/> <SupportCreatingUDs/> <SupportDeletingUDs/>
//   <TopLevelFeatures/>   the named features in options-text form
//   one <FL> per group:   <Name/> <UIName/> <SourceLanguage/> and one <F>
//                         per option
//   option <F>:           <Name/> <UIName/> <Type/> <DefaultValue/> and
//                         one <V> per value: <Name/> <UIName/>
//   one <TD> per technical dictionary: <Name/> <UIName/>
//   one <UD> per user-dictionary entry, escaped by XmlEscapeName
//
// every element ended by LF and its other values inserted raw, so a client
// unescapes the content once and reads the fragment by its tags. Flags are
// "1" or "0"; a level of 0, 1 or 2 is a letter ("N", "S", "I" for alternate
// words, "N", "B", "E" for browsing) and any other level writes no element.
//
// Readers find each element by its exact opening tag and the next closing
// tag of its name; what is missing reads as empty or leaves the field as it
// was. A record written and read back into a fresh one is the same, unless
// one of its strings holds "<" or NUL, or a level lies outside 0 to 2; empty
// user-dictionary entries are not read back. Nothing here reports an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "comserver/common/options/translation_options.h"

namespace comserver {

// One choice of an option.
struct FeatureValue {
    std::u16string name;    // what the client sends back ("Formal Plural")
    std::u16string uiName;  // what it shows ("Formal - Plural")

    bool operator==(const FeatureValue&) const = default;
};

// One option of a group.
struct FeatureOption {
    FeatureOption() = default;
    // `uiName` is narrow text in the ANSI code page.
    FeatureOption(std::u16string_view name, const std::string& uiName, std::u16string_view type,
                  std::u16string_view defaultValue);

    std::u16string name;
    std::u16string uiName;  // may mark its access key with "&"
    std::u16string type;    // kType_Combo, kType_CheckBox or kType_EditField
    std::u16string defaultValue;
    std::vector<FeatureValue> values;  // none for a check box

    bool operator==(const FeatureOption&) const = default;

    // One "F" element.
    std::u16string ToXml() const;
    // Fills the option from the content of one "F" element: the four fields
    // are assigned, and each non-empty "V" appends a value.
    void FromXml(std::u16string_view text);
};

// One group of options.
struct FeatureGroup {
    std::u16string name;
    std::u16string uiName;
    bool sourceLanguage = false;
    std::vector<FeatureOption> options;

    bool operator==(const FeatureGroup&) const = default;

    // One "FL" element.
    std::u16string ToXml() const;
    // Fills the group from the content of one "FL" element: the three
    // fields are assigned, and each non-empty "F" behind "SourceLanguage"
    // appends an option (none when that element is missing).
    void FromXml(std::u16string_view text);
};

// One technical dictionary of the direction.
struct TechnicalDictionaryInfo {
    std::u16string name;  // domain key: "business", "computer", "legal", "medical"
    std::u16string uiName;

    bool operator==(const TechnicalDictionaryInfo&) const = default;

    // One "TD" element.
    std::u16string ToXml() const;
    void FromXml(std::u16string_view text);
};

// What the engine offers: the whole Features document.
struct FeatureSet {
    FeatureSet(std::u16string_view vendorCode, int32_t alternateWordLevel, int32_t browsingLevel);

    std::u16string vendorCode;
    int32_t alternateWordLevel = 0;
    int32_t browsingLevel = 0;
    bool isCompositeEngine = false;
    bool supportCreatingUDs = false;
    bool supportDeletingUDs = false;
    // Ordered by name; emplace keeps a value that is present.
    OptionMap topLevelFeatures;
    std::vector<FeatureGroup> groups;
    std::vector<TechnicalDictionaryInfo> technicalDictionaries;
    std::vector<std::u16string> userDictionaries;

    bool operator==(const FeatureSet&) const = default;

    // The reply: the "Features" element.
    std::u16string ToXml() const;

    // Reads a reply: unescapes it once, assigns the vendor code and the
    // flags, sets each level whose letter it knows, replaces the top-level
    // features, and appends the groups behind "TopLevelFeatures" (none
    // without it), then every non-empty "TD" and "UD".
    void FromXml(std::u16string_view text);
};

}  // namespace comserver
