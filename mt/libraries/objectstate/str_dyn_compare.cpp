// Comparison and search of counted strings.
//
// Modes 1 and 2 compare upper-cased or accent-stripped copies in mode 0;
// the copies are never built: each byte goes through the mode's byte map on
// the fly, which gives the same result.
#include <cstring>

#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {
namespace {

using DynCharTables::ByteTable;

// Borrows its bytes, so the source must stay unchanged while a view is in use. A null view is kept
// apart from one of length 0: the first is ordered without looking at the mode, the second still
// needs a known mode.
struct View {
    const uint8_t* bytes;
    uint32_t length;
    bool null;
};

// Only a handle without body has capacity 0.
View ViewOf(const CStrDyn& s) {
    return {reinterpret_cast<const uint8_t*>(s.GetText()), s.GetLength(), s.GetCapacity() == 0};
}

// Lets exact mode run through the same mapped loops as the other modes.
constexpr ByteTable kIdentity = [] {
    ByteTable t{};
    for (int c = 0; c < 256; ++c) t[c] = static_cast<uint8_t>(c);
    return t;
}();

// The byte map of a mode, or null for an unknown mode.
const uint8_t* ModeMap(int mode) {
    switch (mode) {
        case kStrDynExact:
            return kIdentity.data();
        case kStrDynIgnoreCase:
            return DynCharTables::UpperCaseTable.data();
        case kStrDynIgnoreAccents:
            return DynCharTables::BaseLetterTable.data();
        default:
            return nullptr;
    }
}

// Callers pass two different keys; equal ones would come out as kStrDynGreater.
int32_t Order(uint8_t a, uint8_t b) {
    return a < b ? kStrDynLess : kStrDynGreater;
}

int32_t CompareViews(View a, View b, int mode) {
    // Null sides are settled before the mode is looked up, so they get a real order even in an
    // unknown mode, and their bytes pointer is not read.
    if (a.null) return b.length == 0 ? kStrDynEqual : kStrDynLess;
    if (b.null) return a.length != 0 ? kStrDynGreater : kStrDynEqual;
    const uint8_t* map = ModeMap(mode);
    if (map == nullptr) return kStrDynBadMode;
    const ByteTable& primary = DynCharTables::PrimaryKey;
    // Different lengths are ordered by base letters and then by length; ranks play no part. "áb"
    // against "aab" ties on the first letter, then b follows a, so the result is kStrDynGreater.
    if (a.length != b.length) {
        if (a.length == 0) return kStrDynLess;
        if (b.length == 0) return kStrDynGreater;
        uint32_t common = a.length < b.length ? a.length : b.length;
        for (uint32_t i = 0; i < common; ++i) {
            uint8_t ka = primary[map[a.bytes[i]]];
            uint8_t kb = primary[map[b.bytes[i]]];
            if (ka != kb) return Order(ka, kb);
        }
        return a.length < b.length ? kStrDynLess : kStrDynGreater;
    }
    // The whole text is compared by base letter before any rank counts, so a later letter
    // outweighs an earlier accent: "áa" comes before "ab", although á ranks after a.
    for (uint32_t i = 0; i < a.length; ++i) {
        uint8_t ka = primary[map[a.bytes[i]]];
        uint8_t kb = primary[map[b.bytes[i]]];
        if (ka != kb) return Order(ka, kb);
    }
    const ByteTable& rank = DynCharTables::CollationRank;
    for (uint32_t i = 0; i < a.length; ++i) {
        uint8_t ra = rank[map[a.bytes[i]]];
        uint8_t rb = rank[map[b.bytes[i]]];
        if (ra != rb) return Order(ra, rb);
    }
    return kStrDynEqual;
}

// Whether n bytes at text match the pattern through map; a NUL in both at
// the same place ends the comparison as a match.
bool MatchesAt(const uint8_t* text, const uint8_t* pattern, uint32_t n, const uint8_t* map) {
    for (uint32_t i = 0; i < n; ++i) {
        // Tests the raw bytes, not the mapped ones. What follows the shared NUL is ignored: the
        // pattern a, NUL, x matches the text a, NUL, y.
        if (text[i] == 0 && pattern[i] == 0) return true;
        if (map[text[i]] != map[pattern[i]]) return false;
    }
    return true;
}

}  // namespace

int32_t CStrDyn::Compare(const CStrDyn& other, int mode) const {
    return CompareViews(ViewOf(*this), ViewOf(other), mode);
}

int32_t CStrDyn::CompareText(const char* text, int mode) const {
    View other{reinterpret_cast<const uint8_t*>(text),
               text != nullptr ? static_cast<uint32_t>(std::strlen(text)) : 0, text == nullptr};
    return CompareViews(ViewOf(*this), other, mode);
}

int32_t CStrDyn::CompareCounted(const unsigned char* bytes, int mode) const {
    // The view starts after the count byte and so holds 0 to 255 bytes. A count of 0 gives an
    // empty view that is not null.
    View other{bytes != nullptr ? bytes + 1 : nullptr, bytes != nullptr ? bytes[0] : 0u,
               bytes == nullptr};
    return CompareViews(ViewOf(*this), other, mode);
}

bool CStrDyn::Equals(const CStrDyn& other) const {
    uint32_t length = GetLength();
    // Equal lengths keep memcmp inside both texts, and bytes after an embedded NUL still count.
    return length == other.GetLength() && std::memcmp(GetText(), other.GetText(), length) == 0;
}

bool CStrDyn::EqualsText(const char* text) const {
    return CompareText(text, kStrDynExact) == kStrDynEqual;
}

bool StrDynIsGreater(const CStrDyn& a, const CStrDyn& b) {
    return a.Compare(b, kStrDynExact) == kStrDynGreater;
}

bool CStrDyn::FindStr(const CStrDyn& pattern, uint32_t& pos, int mode, uint32_t start, int64_t end,
                      bool forward) const {
    // Signed 64-bit, so that an empty text gives last = -1, which is below every start and is
    // refused before pos is written.
    int64_t length = GetLength();
    int64_t last = end == -1 || end >= length ? length - 1 : end;
    uint32_t patternLength = pattern.GetLength();
    // A start equal to the length is refused here too, because last is at most length - 1.
    if (last < start || length < start || patternLength == 0) return false;
    const uint8_t* map = ModeMap(mode);
    if (map == nullptr) {
        pos = static_cast<uint32_t>(length);
        return false;
    }
    int64_t window = last - start + 1;
    if (window < patternLength) return false;
    const uint8_t* text = reinterpret_cast<const uint8_t*>(GetText()) + start;
    const uint8_t* wanted = reinterpret_cast<const uint8_t*>(pattern.GetText());
    // At least 1 after the window check. In "abcabc" with start 2 the window is 4, so "bc" has 3
    // candidates, offsets 0 to 2, and matches at 2.
    uint32_t candidates = static_cast<uint32_t>(window - patternLength + 1);
    for (uint32_t i = 0; i < candidates; ++i) {
        uint32_t offset = forward ? i : candidates - 1 - i;
        if (MatchesAt(text + offset, wanted, patternLength, map)) {
            pos = offset;
            return true;
        }
    }
    pos = static_cast<uint32_t>(length);
    return false;
}

bool CStrDyn::FindChar(char c, uint32_t& pos, int mode, uint32_t start) const {
    uint32_t length = GetLength();
    // Unlike in FindStr, a start equal to the length passes; the search then misses and sets pos
    // to the length.
    if (start > length) return false;
    const uint8_t* map = ModeMap(mode);
    if (map != nullptr) {
        const uint8_t* text = reinterpret_cast<const uint8_t*>(GetText());
        uint8_t wanted = map[static_cast<uint8_t>(c)];
        for (uint32_t i = start; i < length; ++i) {
            if (map[text[i]] == wanted) {
                pos = i - start;
                return true;
            }
        }
    }
    pos = length;
    return false;
}

bool CStrDyn::FindCharPos(char c, int32_t& pos, int mode, uint32_t start) const {
    // Seeded with the caller's value, because FindChar can return without writing and pos is
    // stored back either way.
    uint32_t found = static_cast<uint32_t>(pos);
    bool result = FindChar(c, found, mode, start);
    pos = static_cast<int32_t>(found);
    return result;
}

bool CStrDyn::FindStrPos(const CStrDyn& pattern, int32_t& pos, int mode, uint32_t start,
                         int64_t end, bool forward) const {
    uint32_t found = static_cast<uint32_t>(pos);
    bool result = FindStr(pattern, found, mode, start, end, forward);
    pos = static_cast<int32_t>(found);
    return result;
}

bool CStrDyn::Contains(const CStrDyn& pattern, int mode, uint32_t start) const {
    uint32_t pos;
    return FindStr(pattern, pos, mode, start);
}

bool CStrDyn::ContainsChar(char c, int mode, uint32_t start) const {
    uint32_t pos;
    return FindChar(c, pos, mode, start);
}

bool CStrDyn::StartsWith(const CStrDyn& pattern, int mode) const {
    uint32_t patternLength = pattern.GetLength();
    const uint8_t* map = ModeMap(mode);
    return map != nullptr && patternLength > 0 && patternLength <= GetLength() &&
           MatchesAt(reinterpret_cast<const uint8_t*>(GetText()),
                     reinterpret_cast<const uint8_t*>(pattern.GetText()), patternLength, map);
}

bool CStrDyn::EndsWith(const CStrDyn& pattern, int mode) const {
    uint32_t length = GetLength();
    uint32_t patternLength = pattern.GetLength();
    const uint8_t* map = ModeMap(mode);
    // The length check has to come before the call, whose text pointer steps back patternLength
    // bytes from the end.
    return map != nullptr && patternLength > 0 && patternLength <= length &&
           MatchesAt(reinterpret_cast<const uint8_t*>(GetText()) + length - patternLength,
                     reinterpret_cast<const uint8_t*>(pattern.GetText()), patternLength, map);
}

bool CStrDyn::ReplaceAll(const CStrDyn& old, const CStrDyn& replacement, int mode, uint32_t start) {
    // Copies share the bodies, so that changing this string cannot change them.
    CStrDyn pattern(old);
    CStrDyn insert(replacement);
    bool replaced = false;
    uint32_t at = start;
    uint32_t offset;
    while (FindStr(pattern, offset, mode, at)) {
        Splice(at + offset, pattern.GetLength(), insert.GetText(), insert.GetLength());
        // Steps over the inserted text, so a replacement that contains the pattern is not matched
        // again. Replacing "a" by "aa" in "aba" gives "aaba" with at = 2, then "aabaa" with at =
        // 5, the length, where FindStr refuses and the loop ends.
        at += offset + insert.GetLength();
        replaced = true;
    }
    return replaced;
}

}  // namespace MTBase
