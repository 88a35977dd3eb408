/*
 * Sorts source tokens into words, numbers and punctuation by looking up each byte's class in a
 * fixed table, and recognises currency amounts by a separate scan of the raw bytes. The functions
 * keep no state and depend only on their argument. The table assumes Windows-1252 text, one byte
 * per character.
 */
#include "mt/engine/pipeline/builder/token_classes.h"

#include <cstring>

namespace {

// One class byte per Windows-1252 byte (TokenCharClass).
constexpr char kTokenCharClasses[257] =
    "\x05\x04\x04\x04\x04\x04\x04\x04\x04\x08\x04\x04\x04\x04\x04\x04"   // 00-0F
    "\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04"   // 10-1F
    "\x07\x03\x03\x03\x01\x03\x03\x03\x03\x03\x03\x03\x03\x0A\x03\x03"   // 20-2F
    "\x02\x02\x02\x02\x02\x02\x02\x02\x02\x02\x03\x03\x03\x03\x03\x03"   // 30-3F
    "\x03\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"   // 40-4F
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x03\x03\x03\x03\x01"   // 50-5F
    "\x03\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"   // 60-6F
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x03\x03\x03\x03\x03"   // 70-7F
    "\x01\x01\x03\x01\x03\x03\x01\x01\x01\x01\x01\x03\x01\x01\x01\x01"   // 80-8F
    "\x01\x03\x03\x03\x03\x01\x03\x03\x01\x01\x01\x03\x01\x01\x01\x01"   // 90-9F
    "\x01\x03\x01\x01\x01\x01\x01\x01\x01\x01\x01\x03\x01\x01\x01\x01"   // A0-AF
    "\x01\x01\x01\x01\x03\x01\x01\x01\x01\x01\x01\x03\x01\x01\x01\x03"   // B0-BF
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"   // C0-CF
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"   // D0-DF
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"   // E0-EF
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01";  // F0-FF

}  // namespace

// The parameter's type limits the index to 0 to 255, so no bounds check is needed; the table's
// 257th element is the literal's own terminating NUL.
uint8_t GetTokenCharClass(uint8_t byte) {
    return static_cast<uint8_t>(kTokenCharClasses[byte]);
}

// A letter decides at once, while digits and marks are only noted, because a letter may still
// follow: in "12\xE9" the two digits set the flag, then the last byte returns a word.
int32_t ClassifyTokenText(const MTBase::CStrDyn& text) {
    bool digit = false;
    bool punct = false;
    const char* chars = text.GetText();
    for (uint32_t i = 0; i < text.GetLength(); ++i) {
        switch (GetTokenCharClass(static_cast<uint8_t>(chars[i]))) {
            case kCharLetter:
                return kTokenWord;
            case kCharDigit:
                digit = true;
                break;
            case kCharPunct:
            case kCharHyphen:
                punct = true;
                break;
            default:
                break;
        }
    }
    // Digits outrank marks: "3/4" sets both flags and is a number.
    if (digit) return kTokenNumber;
    return punct ? kTokenPunct : kTokenWord;
}

bool IsInvertedMark(const MTBase::CStrDyn& text) {
    return text.EqualsText("\xBF") || text.EqualsText("\xA1");
}

bool ParseAmount(const char* text) {
    if (text == nullptr) return false;
    // The comparison stops at a NUL, so texts shorter than the prefix are fine. A bare "$" needs
    // no case here, since the loop below skips it.
    if (std::strncmp(text, "US$", 3) == 0) {
        text += 3;
    } else if (std::strncmp(text, "CAN$", 4) == 0 || std::strncmp(text, "AUS$", 4) == 0) {
        text += 4;
    }
    // A sign counts only at this place. In "$-5" the '$' is passed over by the loop, which then
    // meets '-' and answers false.
    if (*text == '-' || *text == '+') ++text;
    // The sign cannot make a value zero, and a value is zero exactly while
    // every digit read was 0: no sum is needed, so none can overflow.
    for (;; ++text) {
        const auto c = static_cast<uint8_t>(*text);
        if (c >= '0' && c <= '9') {
            if (c != '0') return true;
        } else if (!((c >= 1 && c <= 32) || c >= 128 || c == '$')) {
            return false;
        }
    }
}
