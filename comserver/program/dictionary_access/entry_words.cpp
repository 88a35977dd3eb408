/*
 * Turns phrases, digits and ids into the texts used for dictionary entries, and back. Marking and
 * unmarking a head word both split the phrase at blanks, edit single words and rejoin them with
 * JoinWords, so the original spacing is lost once there are two words. Both id formats share
 * HexText, which pads but does not cut. No state is kept between calls.
 */
#include "comserver/program/dictionary_access/entry_words.h"

#include <vector>

#include "comserver/common/text/text_utilities.h"

namespace comserver {

namespace {

// `words` joined by single blanks.
std::u16string JoinWords(const std::vector<std::u16string>& words) {
    std::u16string joined;
    for (const std::u16string& word : words) {
        if (!joined.empty()) joined.push_back(u' ');
        joined += word;
    }
    return joined;
}

// The lower-case hexadecimal digits of `value`, at least `width` of them.
std::u16string HexText(uint32_t value, size_t width) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string digits;
    do {
        // Digits come out lowest first, so each goes to the front: 26 gives "a", then "1a". The
        // loop body runs before the test, so 0 still yields one digit.
        digits.insert(digits.begin(), kDigits[value & 15]);
        value >>= 4;
    } while (value != 0);
    if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
    return digits;
}

}  // namespace

int HexDigitValue(char16_t c) {
    // Going through int8_t makes low bytes from 0x80 up negative: U+00E9 has low byte 0xE9, which
    // is -23, and -23 - 48 gives -71.
    const int b = static_cast<int8_t>(static_cast<uint8_t>(c & 0xFF));
    if (c >= u'a' && c <= u'z') return b - 87;
    if (c >= u'A' && c <= u'Z') return b - 55;
    return b - 48;
}

int32_t HexDigitsToInt(std::u16string_view text) {
    // The sum is unsigned because unsigned overflow wraps by definition, where signed overflow
    // would be undefined. Eight "f" digits reach 0xFFFFFFFF, which is returned as -1.
    uint32_t value = 0;
    for (char16_t c : text) value = value * 16 + static_cast<uint32_t>(HexDigitValue(c));
    return static_cast<int32_t>(value);
}

bool IsHexDigits(std::u16string_view text) {
    if (text.empty()) return false;
    for (char16_t c : text) {
        const bool digit =
            (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!digit) return false;
    }
    return true;
}

std::u16string MarkHeadwordInPhrase(std::u16string_view phrase, std::u16string_view headword) {
    std::vector<std::u16string> words = SplitWide(phrase, u' ');
    if (words.size() < 2) return std::u16string(phrase);
    for (std::u16string& word : words) {
        if (word == headword) word.push_back(u'*');
    }
    return JoinWords(words);
}

std::u16string StripAsterisks(std::u16string_view text) {
    std::u16string stripped;
    for (char16_t c : text) {
        if (c != u'*') stripped.push_back(c);
    }
    return stripped;
}

std::u16string StripHeadMarker(std::u16string_view text, std::u16string* headWord) {
    // Cleared before the early return, so a caller's old value does not survive a text without
    // marks.
    headWord->clear();
    std::vector<std::u16string> words = SplitWide(text, u' ');
    if (words.size() < 2) return std::u16string(text);
    for (std::u16string& word : words) {
        // The length test keeps a lone "*" as a word; without it the word would become empty.
        if (word.size() >= 2 && word.back() == u'*') {
            word.pop_back();
            *headWord = word;
        }
    }
    return JoinWords(words);
}

std::u16string GenderAttributeWord(std::u16string_view gender) {
    return gender == u"Both" ? u"BothGenders" : std::u16string(gender);
}

std::u16string FormatDomainId(int32_t id) {
    // "%#08x": the width of 8 counts the "0x" prefix, which 0 goes without.
    const uint32_t value = static_cast<uint32_t>(id);
    return value == 0 ? HexText(0, 8) : u"0x" + HexText(value, 6);
}

std::u16string FormatPatternCode(int32_t value) {
    return u"0x" + HexText(static_cast<uint32_t>(value), 8);
}

}  // namespace comserver
