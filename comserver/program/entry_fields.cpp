/*
 * Writes and reads TAB-ended key and value text, and decodes the hexadecimal codes and
 * NUL-separated lists that go with it. BuildEntryText checks each field, files it under its key's
 * index and then writes in index order, so the caller's order does not matter. Lookups go through
 * FindExactField, which yields a position and length that GetEntryField copies out.
 */
#include "comserver/program/entry_fields.h"

#include <array>
#include <stdexcept>

#include "comserver/common/exceptions/tessaro_exception.h"

namespace comserver {

namespace {

constexpr char16_t kFieldEnd = u'\t';

size_t KeyIndex(std::u16string_view key) {
    for (size_t i = 0; i < std::size(kEntryKeys); ++i) {
        if (kEntryKeys[i] == key) return i;
    }
    throw std::invalid_argument("not an entry-text key");
}

// The field of `key` that starts at the text's start or after a TAB.
bool FindExactField(std::u16string_view entry, std::u16string_view key, size_t* start,
                    size_t* length) {
    for (size_t at = entry.find(key); at != std::u16string_view::npos;
         at = entry.find(key, at + 1)) {
        // In "headword=tree" the search for "word=" hits at 4, right after a "d", so that hit is
        // passed over.
        if (at != 0 && entry[at - 1] != kFieldEnd) continue;
        const size_t value = at + key.size();
        const size_t end = entry.find(kFieldEnd, value);
        *start = value;
        *length = (end == std::u16string_view::npos ? entry.size() : end) - value;
        return true;
    }
    return false;
}

}  // namespace

void CheckEntryValue(std::u16string_view value) {
    // The length is given because a view made from the bare literal would stop at the NUL.
    if (value.find_first_of(std::u16string_view(u"\t\r\n\0", 4)) != std::u16string_view::npos) {
        throw StringException("Invalid character in dictionary entry.");
    }
}

std::u16string BuildEntryText(const std::vector<EntryField>& fields) {
    std::array<const std::u16string_view*, std::size(kEntryKeys)> values{};
    for (const EntryField& field : fields) {
        const size_t index = KeyIndex(field.first);
        // An empty value is also stored as a non-null pointer, so a repeated key is refused even
        // when its first value was empty.
        if (values[index]) throw std::invalid_argument("entry-text key given twice");
        CheckEntryValue(field.second);
        values[index] = &field.second;
    }
    std::u16string entry;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!values[i] || values[i]->empty()) continue;
        entry.append(kEntryKeys[i]).append(*values[i]).push_back(kFieldEnd);
    }
    return entry;
}

bool FindEntryField(std::u16string_view entry, std::u16string_view key, size_t* start,
                    size_t* length) {
    if (FindExactField(entry, key, start, length)) return true;
    // A "word=" field with an empty value counts as found, so the headword does not stand in for
    // it.
    return key == kWordKey && FindExactField(entry, kHeadwordKey, start, length);
}

std::u16string GetEntryField(std::u16string_view entry, std::u16string_view key) {
    size_t start = 0;
    size_t length = 0;
    if (!FindEntryField(entry, key, &start, &length)) return {};
    return std::u16string(entry.substr(start, length));
}

int32_t HexCodeToInt(std::u16string_view code) {
    uint32_t value = 0;
    uint32_t weight = 1;
    // Works back from the last digit: "0x1a" gives 10 * 1, then 1 * 16, so 26. The sum is unsigned
    // and eight f digits come out as -1.
    for (size_t i = code.size(); i > 2; --i, weight *= 16) {
        const char16_t c = code[i - 1];
        uint32_t digit;
        if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            digit = static_cast<uint32_t>(c) - u'0';
        }
        value += digit * weight;
    }
    return static_cast<int32_t>(value);
}

std::vector<std::u16string> ReadEntryList(const char16_t* buffer, size_t length) {
    std::vector<std::u16string> items;
    const std::u16string_view all(buffer, length);
    size_t at = 0;
    while (at < all.size()) {
        size_t end = all.find(u'\0', at);
        if (end == std::u16string_view::npos) end = all.size();
        if (end == at) break;
        items.emplace_back(all.substr(at, end - at));
        // Steps over the NUL pair. After an item cut off by the length this lands beyond the end,
        // which stops the loop.
        at = end + 2;
    }
    return items;
}

}  // namespace comserver
