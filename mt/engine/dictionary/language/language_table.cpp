/*
 * Answers questions about the six engine languages from constant tables: conversions between
 * codes, ids and letters, language names, accent cycles and pair identifiers. The public functions
 * share a few finders that scan one static table and return a pointer into it, or null, which each
 * caller turns into its own fallback value. The table is built by the first call that needs it and
 * lives until the process ends, so these pointers stay valid. Language names and pair identifiers
 * follow separate paths, with a name table of their own and a formatted text.
 */
#include "mt/engine/dictionary/language/language_table.h"

#include <cstdio>

#include "mt/libraries/objectstate/char_tables.h"

namespace MTBase {
namespace {

// Each cycle: the five lower-case vowel groups, the five upper-case ones,
// then the groups every language shares (c, C, n, N, s/sharp s, the
// question and exclamation marks, the currency signs, the apostrophes and
// the double quotes). 109 bytes each.
#define VANTREL_SHARED_GROUPS \
    "c\xE7"                   \
    "cC\xC7"                  \
    "Cn\xF1nN\xD1Ns\xDFs?\xBF?!\xA1!$\xA3\x83\xA5$'\x91`'\x22\x93\x94\xAB\xBB\x84\x22"

// Each group starts and ends with its base character, so stepping from character to character runs
// in a circle: a, \xE1, \xE0 and so on to \xE5, then a again. Literals are split where the next
// letter is a hex digit, since "\xE5a" would be read as one escape. This cycle serves English and
// Spanish.
constexpr char kCycleA[] =
    "a\xE1\xE0\xE2\xE3\xE4\xE6\xE5"
    "a"
    "e\xE9\xE8\xEA\xEB"
    "e"
    "i\xED\xEC\xEE\xEFi"
    "o\xF3\xF2\xF4\x9C\xF5\xF6\xF8o"
    "u\xFA\xF9\xFB\xFCu"
    "A\xC1\xC0\xC2\xC3\xC4\xC6\xC5"
    "A"
    "E\xC9\xC8\xCA\xCB"
    "E"
    "I\xCD\xCC\xCE\xCFI"
    "O\xD3\xD2\xD4\x8C\xD5\xD6\xD8O"
    "U\xDA\xD9\xDB\xDCU" VANTREL_SHARED_GROUPS;
// For French and Italian: the grave accent comes before the acute, so e leads to \xE8 first.
constexpr char kCycleB[] =
    "a\xE0\xE1\xE2\xE3\xE4\xE6\xE5"
    "a"
    "e\xE8\xE9\xEA\xEB"
    "e"
    "i\xEC\xED\xEE\xEFi"
    "o\xF2\xF3\xF4\x9C\xF5\xF6\xF8o"
    "u\xF9\xFA\xFB\xFCu"
    "A\xC0\xC1\xC2\xC3\xC4\xC6\xC5"
    "A"
    "E\xC8\xC9\xCA\xCB"
    "E"
    "I\xCC\xCD\xCE\xCFI"
    "O\xD2\xD3\xD4\x8C\xD5\xD6\xD8O"
    "U\xD9\xDA\xDB\xDCU" VANTREL_SHARED_GROUPS;
// For German: the umlauts of a, o and u come directly after the base letter, so one step from u
// gives \xFC.
constexpr char kCycleC[] =
    "a\xE4\xE1\xE0\xE2\xE3\xE6\xE5"
    "a"
    "e\xE8\xE9\xEA\xEB"
    "e"
    "i\xEC\xED\xEE\xEFi"
    "o\xF6\xF2\xF3\x9C\xF4\xF5\xF8o"
    "u\xFC\xF9\xFA\xFBu"
    "A\xC4\xC0\xC1\xC2\xC3\xC6\xC5"
    "A"
    "E\xCB\xC8\xC9\xCA"
    "E"
    "I\xCC\xCD\xCE\xCFI"
    "O\xD6\xD2\xD3\xD4\x8C\xD5\xD8O"
    "U\xDC\xD9\xDA\xDBU" VANTREL_SHARED_GROUPS;
// For Portuguese: a leads to \xE3 first, and \xF5 is the second variant of o. The upper-case
// groups have an order of their own; A leads to \xC1.
constexpr char kCycleD[] =
    "a\xE3\xE1\xE0\xE2\xE4\xE6\xE5"
    "a"
    "e\xE9\xEA\xE8\xEB"
    "e"
    "i\xED\xEC\xEE\xEFi"
    "o\xF3\xF5\xF4\xF2\xF6\x9C\xF8o"
    "u\xFA\xFC\xF9\xFBu"
    "A\xC1\xC0\xC2\xC3\xC4\xC6\xC5"
    "A"
    "E\xC9\xC8\xCA\xCB"
    "E"
    "I\xCD\xCC\xCE\xCFI"
    "O\xD3\xD2\xD4\x8C\xD5\xD6\xD8O"
    "U\xDA\xD9\xDB\xDCU" VANTREL_SHARED_GROUPS;
#undef VANTREL_SHARED_GROUPS

// 110 is the 109 bytes of the cycle plus the terminating zero. The table passes the length 109
// explicitly, so a cycle of another length must not compile.
static_assert(sizeof(kCycleA) == 110 && sizeof(kCycleB) == 110 && sizeof(kCycleC) == 110 &&
              sizeof(kCycleD) == 110);

struct LanguageNames {
    int32_t named;
    // In German, Spanish, French, Italian, Portuguese, English.
    const char* in[6];
};

constexpr LanguageNames kNames[] = {
    {7, {"Deutsch", "alem\xE1n", "allemand", "tedesco", "alem\xE3o", "German"}},
    {9, {"Englisch", "ingl\xE9s", "anglais", "inglese", "ingl\xEAs", "English"}},
    {10, {"Spanisch", "espa\xF1ol", "espagnol", "spagnolo", "espanhol", "Spanish"}},
    {12,
     {"Franz\xF6sisch", "franc\xE9s",
      "fran\xE7"
      "ais",
      "francese", "franc\xEAs", "French"}},
    {16, {"Italienisch", "italiano", "italien", "italiano", "italiano", "Italian"}},
    {22,
     {"Portugiesisch", "portugu\xE9s", "portugais", "portoghese", "portugu\xEAs", "Portuguese"}},
};

// The position of an id here is its column in LanguageNames::in, so both orders must change
// together. English has no entry because its column, 5, is the default.
constexpr int32_t kInterfaceColumns[] = {7, 10, 12, 16, 22};

struct Statics {
    CLanguageInfo table[kLanguageCount];
    CStrDyn upperCodes[kLanguageCount];
    CStrDyn engineName;
    CStrDyn notice;
};

// A function-local static is initialised once, on the first call, even when several threads arrive
// together. The rows are not in code order (1002 comes fifth), so code minus 1000 is no index. The
// upper-case codes are sorted alphabetically and do not line up with the rows either: index 1 is
// Spanish in one and FREN in the other.
const Statics& GetStatics() {
    static const Statics statics = {
        {
            {1000, 9, "English", "English", "engl", 'E', CStrDyn(kCycleA, 109), 0},
            {1001, 10, "Spanish", "Spanish", "span", 'S', CStrDyn(kCycleA, 109), 1},
            {1003, 12, "French", "French", "fren", 'F', CStrDyn(kCycleB, 109), 1},
            {1004, 16, "Italian", "Italian", "ital", 'I', CStrDyn(kCycleB, 109), 1},
            {1002, 7, "German", "German", "germ", 'G', CStrDyn(kCycleC, 109), 1},
            {1005, 22, "Portuguese", "Portug", "port", 'P', CStrDyn(kCycleD, 109), 1},
        },
        {"ENGL", "FREN", "GERM", "ITAL", "PORT", "SPAN"},
        "Vantrel",
        "Vantrel machine translation engine. All rights reserved.",
    };
    return statics;
}

const CLanguageInfo* FindByCode(int32_t code) {
    for (const CLanguageInfo& info : GetStatics().table) {
        if (info.code == code) return &info;
    }
    return nullptr;
}

const CLanguageInfo* FindByLangId(int32_t langId) {
    // Drops the sublanguage bits, so a full id matches as well: 0x0C0A & 0x3FF is 0x00A, which is
    // 10, Spanish.
    const int32_t primary = langId & 0x3FF;
    for (const CLanguageInfo& info : GetStatics().table) {
        if (info.langId == primary) return &info;
    }
    return nullptr;
}

const CLanguageInfo* FindByLetter(char c) {
    // The cast to an unsigned byte comes before the indexing, because a plain char above 0x7F may
    // be negative.
    const uint8_t folded = DynCharTables::UpperCaseTable[static_cast<uint8_t>(c)];
    for (const CLanguageInfo& info : GetStatics().table) {
        if (static_cast<uint8_t>(info.letter) == folded) return &info;
    }
    return nullptr;
}

// Compares the whole id without masking, unlike FindByLangId: 0x409 is not accepted for English.
bool IsTableLangId(int32_t id) {
    for (const CLanguageInfo& info : GetStatics().table) {
        if (info.langId == id) return true;
    }
    return false;
}

}  // namespace

const CLanguageInfo* GetLanguageTable() {
    return GetStatics().table;
}
const CStrDyn* GetUpperLanguageCodes() {
    return GetStatics().upperCodes;
}

int32_t LanguageCodeToLangId(int32_t code) {
    const CLanguageInfo* info = FindByCode(code);
    return info ? info->langId : 0;
}

int32_t LangIdToLanguageCode(int32_t langId) {
    const CLanguageInfo* info = FindByLangId(langId);
    return info ? info->code : kNoLanguageCode;
}

CStrDyn GetLanguageVowelOrder(int32_t code) {
    const CLanguageInfo* info = FindByCode(code);
    return info ? info->vowelOrder : CStrDyn();
}

CStrDyn GetLanguageFileName(int32_t code) {
    const CLanguageInfo* info = FindByCode(code);
    return info ? info->fileName : CStrDyn();
}

CStrDyn GetLanguageFileCode(int32_t code) {
    const CLanguageInfo* info = FindByCode(code);
    return info ? info->fileCode : CStrDyn();
}

char GetLanguageLetter(int32_t code) {
    const CLanguageInfo* info = FindByCode(code);
    return info ? info->letter : ' ';
}

int32_t LanguageLetterToCode(char c) {
    const CLanguageInfo* info = FindByLetter(c);
    return info ? info->code : kNoLanguageCode;
}

int32_t LanguageLetterToLangId(char c) {
    const CLanguageInfo* info = FindByLetter(c);
    return info ? info->langId : 0;
}

// An unknown id gives 0, the same value as English, so the result cannot tell the two apart.
uint8_t GetLanguageAttributeFlag(int32_t langId) {
    const CLanguageInfo* info = FindByLangId(langId);
    return info ? info->attributeFlag : 0;
}

bool IsGermanNoun(int32_t code, uint8_t partOfSpeech) {
    return code == 1002 && partOfSpeech == 1;
}
bool IsGermanLanguage(int32_t code) {
    return code == 1002;
}

CStrDyn GetLanguageNameIn(int32_t named, int32_t in) {
    named &= 0x3FF;
    in &= 0x3FF;
    for (const LanguageNames& row : kNames) {
        if (row.named != named) continue;
        // Stays at the English column unless one of the five ids matches. With in = 0x0C0C, masked
        // to 12, column becomes 2, and English is named "anglais".
        uint32_t column = 5;
        for (uint32_t i = 0; i < 5; ++i) {
            if (kInterfaceColumns[i] == in) column = i;
        }
        return CStrDyn(row.in[column]);
    }
    return CStrDyn();
}

CStrDyn GetPairClsidText(int32_t source, int32_t target) {
    if (source == target || !IsTableLangId(source) || !IsTableLangId(target)) return CStrDyn();
    // One fixed identifier per ordered pair: the pair's two ids end it.
    char text[40];
    // The result is 38 characters plus the zero, which fits the 40 bytes. Table ids are at most
    // 22, so each fills exactly two hex digits: the pair 9, 10 ends in 090A03, and 10, 9 in
    // 0A0903. Letting larger ids through the check above would lengthen the text.
    std::snprintf(text, sizeof text, "{6E2A41C7-93B5-4D08-A1F6-7C0D5E%02X%02X%02X}",
                  static_cast<unsigned>(source), static_cast<unsigned>(target),
                  static_cast<unsigned>(source ^ target));
    return CStrDyn(text);
}

CStrDyn GetEngineNameText(int32_t) {
    return GetStatics().engineName;
}
CStrDyn GetNoticeText(int32_t) {
    return GetStatics().notice;
}

char GetAccentSuccessor(const CStrDyn& cycle, char c) {
    uint32_t pos = 0;
    // FindChar gives the first occurrence. For a base character that is the opening of its group,
    // so its successor is the first variant and not the start of the next group.
    if (!cycle.FindChar(c, pos) || pos + 1 >= cycle.GetLength()) return 0;
    return cycle.GetCharAt(pos + 1);
}

}  // namespace MTBase
