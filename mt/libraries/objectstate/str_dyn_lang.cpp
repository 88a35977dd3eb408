/*
 * Joins, cuts, copies and folds strings that carry a language code. Joining and cutting pass the
 * code on to the result, while folding uses it to choose between German spelling and plain accent
 * stripping. The folded text is built apart and assigned at the end.
 */
#include "mt/libraries/objectstate/str_dyn_lang.h"

#include <string>

#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

// The German spelling of a byte without its mark; null for a plain base
// letter.
const char* GermanSpelling(uint8_t c) {
    switch (c) {
        case 0x8C:
        case 0xD6:
            return "OE";
        case 0x9C:
        case 0xF6:
            return "oe";
        case 0xC4:
        case 0xC6:
            return "AE";
        case 0xDC:
            return "UE";
        case 0xDF:
            return "ss";
        case 0xE4:
        case 0xE6:
            return "ae";
        case 0xFC:
            return "ue";
        default:
            return nullptr;
    }
}

}  // namespace

CStrDynLang CStrDynLang::ConstructConcat(const CStrDynLang& a, const CStrDyn& b) {
    return CStrDynLang(a.language_, StrDynConcat(a, b));
}

CStrDynLang CStrDynLang::Mid(uint32_t start, uint32_t count) const {
    return CStrDynLang(language_, CStrDyn::Mid(start, count));
}

// Building from pointer and length makes a new body, where copying the string object would share
// the old one.
CStrDyn CStrDynLang::CopyText() const {
    return CStrDyn(GetText(), GetLength());
}

void CStrDynLang::Fold() {
    if (language_ != kGerman) {
        StripAccents();
        return;
    }
    const char* text = GetText();
    uint32_t length = GetLength();
    std::string folded;
    // A byte becomes at most two characters, so this reservation is enough for the whole loop.
    folded.reserve(2 * size_t{length});
    for (uint32_t i = 0; i < length; ++i) {
        uint8_t c = static_cast<uint8_t>(text[i]);
        if (const char* spelled = GermanSpelling(c)) {
            // The spellings in the table are all two characters long, which this fixed count
            // relies on.
            folded.append(spelled, 2);
        } else {
            folded.push_back(static_cast<char>(DynCharTables::BaseLetterTable[c]));
        }
    }
    Assign(CStrDyn(folded.data(), static_cast<uint32_t>(folded.size())));
}

}  // namespace MTBase
