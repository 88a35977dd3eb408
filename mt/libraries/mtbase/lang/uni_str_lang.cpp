/*
 * Folds a text for matching, with German letters written out as two. For example, "Größe" becomes
 * "GROESSE", five units growing to seven.
 */
#include "mt/libraries/mtbase/lang/uni_str_lang.h"

#include "mt/libraries/mtbase/strings/char_table.h"
#include "mt/libraries/mtbase/strings/code_page.h"
#include "mt/libraries/mtbase/strings/match_mode.h"

namespace MTBase {
namespace {

// The two letters a German byte is written out as, or null.
const char16_t* GermanDigraph(uint8_t byte) {
    switch (byte) {
        case 0x8C:  // Œ
        case 0x9C:  // œ
        case 0xD6:  // Ö
        case 0xF6:  // ö
            return u"OE";
        case 0xC4:  // Ä
        case 0xC6:  // Æ
        case 0xE4:  // ä
        case 0xE6:  // æ
            return u"AE";
        case 0xDC:  // Ü
        case 0xFC:  // ü
            return u"UE";
        case 0xDF:  // ß
            return u"SS";
        default:
            return nullptr;
    }
}

}  // namespace

void CUniStrLang::FoldForSearch() {
    if (m_language != kMTLangGerman) {
        ToUpperNoAccentsInPlace();
        return;
    }
    if (GetLength() == 0) return;
    CUniStr folded;
    for (int32_t i = 0; i < GetLength(); ++i) {
        const char16_t unit = GetAt(i);
        uint8_t byte = 0;
        // The byte counts only when the conversion succeeds. U+01DC is not in the code page, and
        // its low eight bits, DC, must not be taken for Ü.
        const char16_t* digraph = MTUnicodeToAnsi(unit, &byte) ? GermanDigraph(byte) : nullptr;
        if (digraph != nullptr) {
            folded.AppendChar(digraph[0]);
            folded.AppendChar(digraph[1]);
        } else {
            folded.AppendChar(MTFoldUnit(unit, kMTMatchNoCaseNoAccent));
        }
    }
    // Each unit adds one or two, so a shorter result means that an append failed, and the original
    // text is kept.
    if (folded.GetLength() >= GetLength()) CUniStr::operator=(folded);
}

}  // namespace MTBase
