// The browsing documents a client may send back: browsing metadata, field
// display names and dictionary sizes, each read from the same input
// (fuzz::FuzzUnits: one unit per byte, or UTF-16LE after a first byte
// 0xFF). Checks that reading ends and that writing what was read and
// reading it again gives the same record, unless a string holds "<" or
// NUL, which the text form cannot carry.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "comserver/catalogues/browsing/dictionary_sizes.h"
#include "comserver/catalogues/browsing/field_ui_name_map.h"
#include "comserver/catalogues/browsing/metadata_records.h"
#include "fuzz/support/fuzz_support.h"

namespace {

using comserver::FieldDescription;
using comserver::PosAbbreviation;
using comserver::SearchChoice;

bool Writable(std::u16string_view text) {
    return text.find_first_of(std::u16string_view(u"<\0", 2)) == std::u16string_view::npos;
}

bool Writable(std::string_view text) {
    return text.find_first_of(std::string_view("<\0", 2)) == std::string_view::npos;
}

bool Writable(const SearchChoice& c) {
    return Writable(c.Name) && Writable(c.UIName) && Writable(c.AllowedFor);
}
bool Writable(const PosAbbreviation& p) {
    return Writable(p.Name) && Writable(p.Abbr);
}
bool Writable(const FieldDescription& f) {
    return Writable(f.Name) && Writable(f.UIName) && Writable(f.Type) && Writable(f.Binding);
}

template <typename Item>
bool AllWritable(const std::vector<Item>& items) {
    for (const Item& item : items) {
        if (!Writable(item)) return false;
    }
    return true;
}

void CheckMetaData(std::u16string_view text) {
    comserver::MetaDataRecord record;
    record.FromXml(text);
    if (!AllWritable(record.SearchWhere) || !AllWritable(record.SearchType) ||
        !AllWritable(record.PartsOfSpeech) || !AllWritable(record.Fields)) {
        return;
    }
    comserver::MetaDataRecord again;
    again.FromXml(record.ToXml());
    fuzz::FuzzCheck(
        again.SearchWhere == record.SearchWhere && again.SearchType == record.SearchType &&
            again.PartsOfSpeech == record.PartsOfSpeech && again.Fields == record.Fields,
        "metadata written and read back differs");
}

void CheckFieldUINames(std::u16string_view text) {
    comserver::FieldUINameMap map;
    map.FromXml(text);
    for (const auto& [field, values] : map.Fields()) {
        if (!Writable(field)) return;
        for (const auto& [value, display] : values) {
            if (!Writable(value) || !Writable(display)) return;
        }
    }
    comserver::FieldUINameMap again;
    again.FromXml(map.ToXml());
    fuzz::FuzzCheck(again == map, "field names written and read back differ");
}

void CheckDictionarySizes(std::u16string_view text) {
    comserver::DictionarySizeMap map;
    comserver::DictionarySizesFromXml(map, text);
    for (const auto& [name, size] : map) {
        fuzz::FuzzCheck(name.find_first_of(u"<>") == std::u16string::npos,
                        "a dictionary name holds markup");
        if (!Writable(name) || !Writable(size)) return;
    }
    comserver::DictionarySizeMap again;
    comserver::DictionarySizesFromXml(again, comserver::DictionarySizesToXml(map));
    fuzz::FuzzCheck(again == map, "dictionary sizes written and read back differ");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = fuzz::FuzzUnits(data, size);
    CheckMetaData(text);
    CheckFieldUINames(text);
    CheckDictionarySizes(text);
    return 0;
}
