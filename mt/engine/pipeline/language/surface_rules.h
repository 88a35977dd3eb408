// Target-language surface fixes of generated words, written in code: the
// pairwise fix of two adjacent output words (English "a" before a vowel,
// Spanish "el" and "un" before a stressed "a", French elision, Italian article and conjunction forms, German
// preposition-article fusion) and the Spanish inverted opening mark.
//
// Words are Windows-1252. Both operations are stateless and reentrant;
// neither reports failure (an empty word simply matches no rule).
#pragma once

#include <cstdint>
#include <span>

#include "mt/libraries/objectstate/str_dyn.h"

// The vowels the English and Italian fixes test a first character against,
// by exact byte: "AEIOUaeiou" and 13 accented small vowels (0xE9 and 0xE8
// twice), 23 characters in all.
inline constexpr char EnglishItalianVowels[] =
    "AEIOUaeiou\xE9\xE8\xE0\xE2\xE9\xE8\xEA\xEC\xEF\xF2\xF6\xF9\xFC";

// The English words that open with a vowel letter sounded as a consonant
// ("a university", "a European", "a one-way"), before which "a" stays, as
// lower-case patterns: a trailing '*' stands for any rest, else the whole
// word.
std::span<const char* const> EnglishConsonantSoundWords();

// The pairwise fix of `previousWord` and the following `word` for the
// target language (1000-1005), editing both in place. `wordIsVerb` and
// `wordIsRelative` say whether the tree node of `word` has part of speech
// 3 (verb) and 10 (relative). `changed` is cleared on entry and set by the
// French elisions, the Italian "l'" and the German fusions (which empty
// `word`); the English "an", the Spanish "el" and "un", the Italian "ed"
// and "lo" leave it clear. Portuguese and other codes have no rules here;
// Spanish has only the article. A French word
// that begins with the mute-h marker '`' loses the marker.
void ApplyTargetSurfaceRules(int32_t targetLanguage, MTBase::CStrDyn& previousWord,
                             MTBase::CStrDyn& word, bool wordIsVerb, bool wordIsRelative,
                             bool& changed);

// For Spanish (1001) only: when the last character of `sentenceText` is '!'
// or '?', inserts the inverted mark 0xA1 or 0xBF at the front of
// `outputText`; otherwise nothing.
void AddSpanishInvertedMark(int32_t targetLanguage, const MTBase::CStrDyn& sentenceText,
                            MTBase::CStrDyn& outputText);
