// Features replies a client may hand back: read from any text (fuzz::FuzzUnits:
// one unit per byte, or UTF-16LE after a first byte 0xFF). Checks that
// reading ends and that writing what was read and reading it again gives
// the same record, unless a string holds "<" or NUL, which the text form
// cannot carry.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "comserver/catalogues/features/feature_records.h"
#include "fuzz/support/fuzz_support.h"

namespace {

using namespace comserver;

bool Writable(std::u16string_view text) {
    return text.find_first_of(std::u16string_view(u"<\0", 2)) == std::u16string_view::npos;
}

bool Writable(const FeatureOption& option) {
    if (!Writable(option.name) || !Writable(option.uiName) || !Writable(option.type) ||
        !Writable(option.defaultValue)) {
        return false;
    }
    for (const FeatureValue& value : option.values) {
        if (!Writable(value.name) || !Writable(value.uiName)) return false;
    }
    return true;
}

bool Writable(const FeatureSet& set) {
    if (!Writable(set.vendorCode)) return false;
    for (const auto& [name, value] : set.topLevelFeatures) {
        if (!Writable(name) || !Writable(value)) return false;
    }
    for (const FeatureGroup& group : set.groups) {
        if (!Writable(group.name) || !Writable(group.uiName)) return false;
        for (const FeatureOption& option : group.options) {
            if (!Writable(option)) return false;
        }
    }
    for (const TechnicalDictionaryInfo& dictionary : set.technicalDictionaries) {
        if (!Writable(dictionary.name) || !Writable(dictionary.uiName)) return false;
    }
    for (const std::u16string& entry : set.userDictionaries) {
        if (!Writable(entry)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FeatureSet read(u"", 0, 0);
    read.FromXml(fuzz::FuzzUnits(data, size));
    if (!Writable(read)) return 0;
    FeatureSet again(u"", 0, 0);
    again.FromXml(read.ToXml());
    fuzz::FuzzCheck(again == read, "a Features reply reads back as written");
    return 0;
}
