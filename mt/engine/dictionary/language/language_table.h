// The process-wide language table: the six engine languages and the
// identifiers that name them (engine code 1000-1005, Windows primary
// language id, one-letter code, four-letter file code, file base name),
// their names in the six interface languages, their accent-variant cycles,
// the pair class identifiers of the engine's registration, the engine name
// and its notice text.
//
// The table is built on first use and never changed afterwards; every
// lookup is a linear scan in table order and any thread may call it. An
// identifier outside the table gives the documented fallback (0, 999, a
// blank, an empty text); nothing fails. Text results share the table's
// string bodies.
#pragma once

#include <cstdint>

#include "mt/libraries/objectstate/str_dyn.h"

namespace MTBase {

struct CLanguageInfo {
    int32_t code;           // engine language code
    int32_t langId;         // Windows primary language id
    CStrDyn displayName;    // English display name
    CStrDyn fileName;       // base name of the per-language data files
    CStrDyn fileCode;       // lower-case four-letter code
    char letter;            // one-letter code
    CStrDyn vowelOrder;     // accent-variant cycle string (Windows-1252)
    uint8_t attributeFlag;  // 0 for English, 1 for the other languages
};

inline constexpr uint32_t kLanguageCount = 6;
inline constexpr int32_t kNoLanguageCode = 999;

// The six records in table order: English, Spanish, French, Italian,
// German, Portuguese.
const CLanguageInfo* GetLanguageTable();
// "ENGL", "FREN", "GERM", "ITAL", "PORT", "SPAN" (Windows ids 9, 12, 7,
// 16, 22, 10 in that order).
const CStrDyn* GetUpperLanguageCodes();

int32_t LanguageCodeToLangId(int32_t code);
// The id is masked with 0x3FF (the primary language) before the match.
int32_t LangIdToLanguageCode(int32_t langId);
CStrDyn GetLanguageVowelOrder(int32_t code);
CStrDyn GetLanguageFileName(int32_t code);
CStrDyn GetLanguageFileCode(int32_t code);
char GetLanguageLetter(int32_t code);
// The character is upper-cased through the engine's Windows-1252 table first.
int32_t LanguageLetterToCode(char c);
int32_t LanguageLetterToLangId(char c);
uint8_t GetLanguageAttributeFlag(int32_t langId);
bool IsGermanNoun(int32_t code, uint8_t partOfSpeech);
bool IsGermanLanguage(int32_t code);

// The name of language `named` written in the interface language `in`
// (both Windows ids, masked with 0x3FF); English for an unknown interface
// language, empty for an unknown named language.
CStrDyn GetLanguageNameIn(int32_t named, int32_t in);
// The brace-enclosed class identifier of an ordered pair of two different
// languages (Windows ids, not masked); empty for any other pair.
CStrDyn GetPairClsidText(int32_t source, int32_t target);
CStrDyn GetEngineNameText(int32_t uiLanguage);
CStrDyn GetNoticeText(int32_t uiLanguage);

// The successor of c in a cycle string: the character after its first
// occurrence; 0 when c does not occur.
char GetAccentSuccessor(const CStrDyn& cycle, char c);

}  // namespace MTBase
