// The engine's entry texts and list replies, read and built. Every byte is
// one UTF-16 unit, so a seed is readable text. The input is read as an
// entry text and as a list reply from a buffer of its exact size (the
// sanitizer catches any read past it); then its pieces between 0x01 bytes
// become the values of the keys in order, and an entry built from them must
// read back every value, unless a value holds a character the builder
// refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "comserver/common/exceptions/tessaro_exception.h"
#include "comserver/program/entry_fields.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace comserver;
    auto units = std::make_unique<char16_t[]>(size);
    for (size_t i = 0; i < size; ++i) units[i] = data[i];
    const std::u16string_view text(units.get(), size);

    for (std::u16string_view key : kEntryKeys) {
        size_t start = 0;
        size_t length = 0;
        if (FindEntryField(text, key, &start, &length)) {
            Check(start <= text.size() && length <= text.size() - start);
            Check(text.substr(start, length).find(u'\t') == std::u16string_view::npos);
        }
    }
    HexCodeToInt(text);
    for (const std::u16string& item : ReadEntryList(units.get(), size)) {
        Check(!item.empty() && item.size() <= size);
    }

    std::vector<std::u16string> values;
    size_t at = 0;
    while (values.size() < std::size(kEntryKeys)) {
        const size_t end = std::min(text.find(u'\x01', at), text.size());
        values.emplace_back(text.substr(std::min(at, text.size()), end - std::min(at, end)));
        at = end + 1;
    }
    std::vector<EntryField> fields;
    bool refusable = false;
    for (size_t i = 0; i < values.size(); ++i) {
        fields.emplace_back(kEntryKeys[i], values[i]);
        refusable = refusable || values[i].find_first_of(std::u16string_view(u"\t\r\n\0", 4)) !=
                                     std::u16string::npos;
    }
    std::u16string entry;
    try {
        entry = BuildEntryText(fields);
    } catch (const StringException&) {
        Check(refusable);
        return 0;
    }
    Check(!refusable);
    for (size_t i = 0; i < values.size(); ++i) {
        std::u16string expected = values[i];
        if (kEntryKeys[i] == kWordKey && expected.empty()) expected = values[1];
        Check(GetEntryField(entry, kEntryKeys[i]) == expected);
    }
    return 0;
}
