/*
 * Reduces a word to its shape in one pass: a pattern of accent marks, a flag for having an accent,
 * and one of three case classes.
 */
#include "mt/engine/morphology/lexicon/word_shape.h"

#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

// The mark of a character, blank for none (the ordinal indicators carry
// no accent).
char AccentMark(uint8_t c) {
    const uint8_t mark = DynCharTables::CharInfoTable[c].mark;
    return mark == 0x2B ? ' ' : static_cast<char>(mark);
}

}  // namespace

CWordShape CopyWordShape(const CStrDyn& word, int32_t language) {
    CWordShape shape;
    uint32_t capitals = 0;
    bool firstIsCapital = false;
    const uint32_t n = word.GetLength();
    for (uint32_t i = 0; i < n; ++i) {
        const auto c = static_cast<uint8_t>(word.GetCharAt(i));
        const auto& info = DynCharTables::CharInfoTable[c];
        if (info.isUpper) {
            ++capitals;
            if (i == 0) firstIsCapital = true;
        }
        char mark = AccentMark(c);
        if (mark != ' ') shape.hasAccent = true;
        // Comes after the accent flag is set; Italian patterns keep where a mark stands but not
        // which one.
        if (language == kItalian && mark != ' ') mark = '*';
        shape.pattern.AppendChar(mark);
        // These marks are entered twice, so a German pattern can be longer than its word and its
        // positions need not match character indices.
        if (language == kGerman &&
            (mark == '"' || mark == 'e' || mark == 'E' || mark == 's' || mark == 'S')) {
            shape.pattern.AppendChar(mark);
        }
    }
    // An empty word also lands here; "House" is capitalised, while "HOUSE" and "hOuse" fall to the
    // last class.
    if (capitals == 0) {
        shape.caseClass = kCaseLower;
    } else if (capitals == 1 && firstIsCapital) {
        shape.caseClass = kCaseCapitalised;
    } else {
        shape.caseClass = kCaseOther;
    }
    return shape;
}

}  // namespace MTBase
