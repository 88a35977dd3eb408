/*
 * Finds a German separable prefix at the start of a word. The first letter, lowered through the
 * character table, picks one list, which is scanned in order for an entry that the word begins
 * with. A caller gets further candidates by passing the last answer back as previous, which
 * resumes the scan just behind that entry; an empty answer ends the walk. Nothing is remembered
 * between calls, so the position lives entirely in previous.
 */
#include "mt/engine/dictionary/attributes/german_prefixes.h"

#include <cstdint>

#include "mt/libraries/objectstate/char_tables.h"

namespace MTBase {
namespace {

// Each list is null-terminated; the order matters: a longer prefix stands
// before a shorter one it begins with. Texts are Windows-1252.
const char* const kA[] = {"ab",       "allein", "anheim",      "an",  "aufeinander",
                          "aufrecht", "auf",    "auseinander", "aus", nullptr};
const char* const kB[] = {"beiseite", "bei", "bekannt", "bereit", "bevor", "brach", nullptr};
// Three levels nest here: for a word that begins with "darauf" the first answer is "darauf", and
// feeding each answer back gives "dar", then "da", then an empty text.
const char* const kD[] = {"dabei",
                          "daher",
                          "dahinter",
                          "dahin",
                          "danieder",
                          "daneben",
                          "daran",
                          "darauf",
                          "darein",
                          "darin",
                          "darnieder",
                          "dar\xFC"
                          "ber",
                          "dar",
                          "davon",
                          "davor",
                          "dazu",
                          "dazwischen",
                          "da",
                          "durcheinander",
                          "durch",
                          nullptr};
const char* const kE[] = {"einher", "einw\xE4rts", "ein", "empor", "entgegen", "entlang", nullptr};
const char* const kF[] = {"fehl", "fern", "fertig", "fest", "fl\xFCssig", "fort", "frei", nullptr};
// The literal is split after \xFC because a hex escape takes in every hex digit that follows it,
// and the b and e of "ber" are hex digits. In "fl\xFCssig" the next letter is s, so no split is
// needed.
const char* const kG[] = {
    "gegen\xFC"
    "ber",
    "gleich", "gut", nullptr};
// The compounds of "her" and "hin" stand before the bare forms. An entry such as "hinab" placed
// behind "hin" would be offered only after the shorter prefix. Likewise "hinterher" has to precede
// "hinter", and both precede "hin".
const char* const kH[] = {"heim",
                          "heiss",
                          "herab",
                          "heran",
                          "heraus",
                          "herauf",
                          "herbei",
                          "herein",
                          "her\xFC"
                          "ber",
                          "herum",
                          "herunter",
                          "hervor",
                          "her",
                          "hieraus",
                          "hierbei",
                          "hierzu",
                          "hinab",
                          "hinaus",
                          "hinauf",
                          "hinan",
                          "hindurch",
                          "hinein",
                          "hinterher",
                          "hinter",
                          "hin\xFC"
                          "ber",
                          "hinunter",
                          "hinweg",
                          "hinzu",
                          "hin",
                          "hoch",
                          nullptr};
const char* const kI[] = {"ineinander", "inne", "instand", "irre", nullptr};
const char* const kK[] = {"kalt", "kennen", "kund", "kurz", nullptr};
const char* const kL[] = {"leer", "lieb", "los", nullptr};
const char* const kM[] = {"mi\xDF", "mit", nullptr};
const char* const kN[] = {"nach", "nebeneinander", "neu", "nieder", "not", nullptr};
const char* const kO[] = {"offen", nullptr};
const char* const kR[] = {"rad",
                          "raus",
                          "richtig",
                          "rollschun",
                          "r\xFC"
                          "ck",
                          nullptr};
const char* const kS[] = {"schi",      "schlaf", "selbst", "sicher", "ski",  "sitzen",
                          "spazieren", "statt",  "stehen", "still",  nullptr};
const char* const kT[] = {"teil", "trocken", nullptr};
// This list holds entries with two different first letters, u and \xFC, and serves both. The three
// entries that begin with \xFC go from longest to shortest, since each later one is the beginning
// of the one before.
const char* const kU[] = {
    "\xFC"
    "bereinander",
    "\xFC"
    "berein",
    "\xFC"
    "ber",
    "umher",
    "um",
    "unter",
    nullptr};
const char* const kV[] = {"verloren",
                          "voll",
                          "vorab",
                          "voran",
                          "voraus",
                          "vorbei",
                          "vorher",
                          "vor\xFC"
                          "ber",
                          "vorw\xE4rts",
                          "vorweg",
                          "vor",
                          nullptr};
// A word that begins with "wiederan" gets "wiederan" first and "wieder" on the next call. It never
// matches "wider", which already differs at the third letter.
const char* const kW[] = {
    "wahr",      "weg",       "weh",       "weis",      "weiter",   "wett",   "wider", "wiederan",
    "wiederauf", "wiederein", "wiedergut", "wiederher", "wiederzu", "wieder", "wohl",  nullptr};
const char* const kZ[] = {"zufrieden",
                          "zugrunde",
                          "zurecht",
                          "zur\xFC"
                          "ck",
                          "zusammen",
                          "zuwider",
                          "zu",
                          "zweck",
                          "zwischen",
                          nullptr};

// The list of a lower-case letter; null for letters without one.
const char* const* ListForLetter(uint8_t c) {
    // The parameter is an unsigned byte so that the label 0xFC can match; a plain char holding
    // that byte would be negative where char is signed. Letters such as c, j, p and q have no
    // list.
    switch (c) {
        case 'a':
            return kA;
        case 'b':
            return kB;
        case 'd':
            return kD;
        case 'e':
            return kE;
        case 'f':
            return kF;
        case 'g':
            return kG;
        case 'h':
            return kH;
        case 'i':
            return kI;
        case 'k':
            return kK;
        case 'l':
            return kL;
        case 'm':
            return kM;
        case 'n':
            return kN;
        case 'o':
            return kO;
        case 'r':
            return kR;
        case 's':
            return kS;
        case 't':
            return kT;
        case 'u':
        case 0xFC:
            return kU;
        case 'v':
            return kV;
        case 'w':
            return kW;
        case 'z':
            return kZ;
        default:
            return nullptr;
    }
}

}  // namespace

// To collect all the prefixes of a word, start with an empty previous and feed each answer back
// with the same word. The walk ends because each call resumes further down the same list.
CStrDyn FindGermanSeparablePrefix(const CStrDyn& word, const CStrDyn& previous) {
    // The cast keeps the table index between 0 and 255. Without it, a first letter above 0x7F
    // would give a negative index where char is signed.
    const char* const* list =
        ListForLetter(DynCharTables::LowerCaseTable[static_cast<uint8_t>(word.GetCharAt(0))]);
    if (list == nullptr) return CStrDyn();
    const char* const* p = list;
    if (previous.GetLength() > 0) {
        while (*p != nullptr && previous.CompareText(*p, kStrDynExact) != kStrDynEqual) ++p;
        // Steps behind the previous answer, but not past the closing null, which would read beyond
        // the array. A previous that is not in this list therefore gives an empty answer and does
        // not restart the scan.
        if (*p != nullptr) ++p;
    }
    for (; *p != nullptr; ++p) {
        CStrDyn prefix(*p);
        // The first hit is the longest of the nested prefixes. For "aufrechterhalten" the entry
        // "aufeinander" fails and "aufrecht" is returned; with that as previous the scan starts at
        // "auf", which matches as well.
        if (word.StartsWith(prefix, kStrDynExact)) return prefix;
    }
    return CStrDyn();
}

}  // namespace MTBase
