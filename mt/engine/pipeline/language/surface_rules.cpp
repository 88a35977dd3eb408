#include "mt/engine/pipeline/language/surface_rules.h"

#include <cstring>
#include <initializer_list>
#include <string>

#include "mt/libraries/objectstate/char_tables.h"
#include "mt/libraries/objectstate/language_codes.h"

using MTBase::CStrDyn;

namespace {

bool IsOneOf(const CStrDyn& text, std::initializer_list<const char*> candidates) {
    for (const char* candidate : candidates) {
        if (text.EqualsText(candidate)) return true;
    }
    return false;
}

bool InEnglishItalianVowels(char c) {
    return c != 0 && std::memchr(EnglishItalianVowels, c, sizeof EnglishItalianVowels - 1);
}

bool HasVowelFlag(char c) {
    return MTBase::DynCharTables::CharInfoTable[static_cast<uint8_t>(c)].isVowel != 0;
}

// The last n characters of an upper-cased word of length `length` >= n.
CStrDyn Tail(const CStrDyn& upper, uint32_t length, uint32_t n) {
    return upper.Mid(length - n, n);
}

bool FitsOneOf(const CStrDyn& lower, std::span<const char* const> patterns) {
    for (const char* pattern : patterns) {
        size_t n = std::strlen(pattern);
        const bool beginning = pattern[n - 1] == '*';
        if (beginning) --n;
        if (lower.GetLength() < n || (!beginning && lower.GetLength() != n)) continue;
        if (std::memcmp(lower.GetText(), pattern, n) == 0) return true;
    }
    return false;
}

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

// Whether `word` is read letter by letter: a capital letter alone or before
// a hyphen ("X-ray", "U-turn"), or, after a small "a", a word of capitals
// whose second letter is no vowel ("FBI", "MP"; "NATO" is read as a word).
bool IsReadAsLetters(const CStrDyn& word, bool smallArticle) {
    const uint32_t length = word.GetLength();
    if (length == 0 || !IsCapital(word.GetCharAt(0))) return false;
    if (length == 1 || word.GetCharAt(1) == '-') return true;
    if (!smallArticle || std::strchr("AEIOU", word.GetCharAt(1)) != nullptr) return false;
    for (uint32_t i = 1; i < length; ++i) {
        if (!IsCapital(word.GetCharAt(i))) return false;
    }
    return true;
}

// English words whose h is silent ("an hour", "an honest man").
constexpr const char* kSilentHWords[] = {"heir*", "honest*", "honor*", "honour*", "hour*"};

void ApplyEnglishArticle(CStrDyn& previousWord, const CStrDyn& word) {
    const bool smallArticle = previousWord.EqualsText("a");
    if (!smallArticle && !previousWord.EqualsText("A")) return;
    bool vowelSound = false;
    if (IsReadAsLetters(word, smallArticle)) {
        // The names of these letters open with a vowel sound.
        vowelSound = std::strchr("AEFHILMNORSX", word.GetCharAt(0)) != nullptr;
    } else {
        const CStrDyn lower = word.ToLower();
        vowelSound = FitsOneOf(lower, kSilentHWords) ||
                     (InEnglishItalianVowels(lower.GetCharAt(0)) &&
                      !FitsOneOf(lower, EnglishConsonantSoundWords()));
    }
    if (vowelSound) previousWord.AppendChar('n');
}

// Whether a Spanish word opens with a stressed "a" or "ha" ("agua",
// "hambre", "\xE1guila"): a written accent on that first vowel, or, with no
// written accent, the first of two syllables in a word that ends in a
// vowel, "n" or "s" (stress on the second-last), or the only syllable.
bool OpensWithStressedA(const CStrDyn& word) {
    using MTBase::DynCharTables::LowerCaseTable;
    std::string w;
    for (uint32_t i = 0; i < word.GetLength(); ++i) {
        w += static_cast<char>(LowerCaseTable[static_cast<uint8_t>(word.GetCharAt(i))]);
    }
    const size_t first = !w.empty() && w[0] == 'h' ? 1 : 0;
    if (first >= w.size()) return false;
    if (w[first] == '\xE1') return true;
    if (w[first] != 'a') return false;
    if (w.find_first_of("\xE1\xE9\xED\xF3\xFA") != std::string::npos) return false;
    const auto strong = [](char c) { return c == 'a' || c == 'e' || c == 'o'; };
    const auto vowel = [&](char c) { return strong(c) || c == 'i' || c == 'u' || c == '\xFC'; };
    int syllables = 0;
    for (size_t i = first; i < w.size(); ++i) {
        if (!vowel(w[i])) continue;
        // A vowel opens a syllable unless it joins the vowel before it
        // (two strong vowels stand in two syllables).
        if (i == first || !vowel(w[i - 1]) || (strong(w[i]) && strong(w[i - 1]))) ++syllables;
    }
    const char last = w.back();
    const bool secondLast = vowel(last) || last == 'n' || last == 's';
    return syllables == 1 || (secondLast && syllables == 2);
}

// Spanish "la" and "una" become "el" and "un" before a feminine noun that
// opens with a stressed "a" ("el agua").
void ApplySpanishArticle(CStrDyn& previousWord, const CStrDyn& word) {
    const CStrDyn upper = previousWord.ToUpper();
    if (!upper.EqualsText("LA") && !upper.EqualsText("UNA")) return;
    if (!OpensWithStressedA(word)) return;
    const bool allCaps =
        previousWord.GetLength() > 1 && previousWord.GetCharAt(1) == upper.GetCharAt(1);
    const bool capital = previousWord.GetCharAt(0) == upper.GetCharAt(0);
    CStrDyn replaced(upper.EqualsText("LA") ? "el" : "un");
    if (allCaps) {
        replaced.MakeUpper();
    } else if (capital) {
        replaced.CapitalizeFirst();
    }
    previousWord = replaced;
}

// The elision key of a French word: its last three letters upper-cased
// ("que" only after a space), or the whole word when shorter, widened to
// "QUE" for the conjunctions ending in -que that elide before certain
// words; a leading space dropped.
CStrDyn FrenchElisionKey(const CStrDyn& previousWord, const CStrDyn& word) {
    const uint32_t length = previousWord.GetLength();
    const CStrDyn upper = previousWord.ToUpper();
    CStrDyn key = length >= 4 ? Tail(upper, length, 3) : upper;
    if (length >= 5 && key.EqualsText("QUE") && previousWord.GetCharAt(length - 4) != ' ') {
        key.Release();
    }
    const CStrDyn next = word.ToUpper();
    if (length >= 7) {
        const CStrDyn last7 = Tail(upper, length, 7);
        if (last7.EqualsText("QUELQUE") && IsOneOf(next, {"UN", "UNE"})) key = "QUE";
        if (IsOneOf(last7, {"QUOIQUE", "LORSQUE", "PUISQUE"}) &&
            IsOneOf(next, {"IL", "ILS", "ELLE", "ELLES", "UN", "UNE", "EN", "ON", "AINSI"})) {
            key = "QUE";
        }
    }
    if (length >= 6 && Tail(upper, length, 6).EqualsText("JUSQUE")) key = "QUE";
    if (key.GetCharAt(0) == ' ') key.Delete(0, 1);
    return key;
}

void ApplyFrenchElision(CStrDyn& previousWord, CStrDyn& word, bool wordIsVerb, bool& changed) {
    const CStrDyn key = FrenchElisionKey(previousWord, word);
    const char first = word.GetCharAt(0);
    const bool opensWithVowel = HasVowelFlag(first) || first == '`';
    const uint32_t last = previousWord.GetLength() - 1;
    if (IsOneOf(key, {"JE", "LE", "LA", "ME", "TE", "SE", "DE", "QUE", "NE"})) {
        CStrDyn folded = word;
        folded.StripAccents();
        folded.MakeUpper();
        if (!IsOneOf(folded, {"ONZE", "ONZIEME", "OU"}) && opensWithVowel) {
            previousWord.SetCharAt(last, '\'');
            changed = true;
        }
    }
    if (key.EqualsText("CE") && wordIsVerb && opensWithVowel) {
        previousWord.SetCharAt(last, '\'');
        changed = true;
    }
    if (first == '`') word.Delete(0, 1);
}

// Whether an Italian word opens with a sound that takes the long article
// forms ("lo", "uno", "gli"): an s before a consonant, z, x, y, gn, pn, ps,
// or an i sounded as a semivowel before another vowel ("lo iato").
bool TakesItalianLongForm(const CStrDyn& word) {
    const char first = word.GetCharAt(0);
    // Compared as signed bytes: no byte from 0x80 up lies in 'b'..'z'.
    const auto second = static_cast<signed char>(word.GetCharAt(1));
    if (first == 's') return !InEnglishItalianVowels(second) && second >= 'b' && second <= 'z';
    if (first == 'i') return second != 0 && InEnglishItalianVowels(second);
    const CStrDyn head = word.Mid(0, 2);
    return first == 'z' || first == 'x' || first == 'y' ||
           IsOneOf(head, {"gn", "pn", "ps"});
}

void ApplyItalianForms(CStrDyn& previousWord, const CStrDyn& word, bool& changed) {
    const uint32_t length = previousWord.GetLength();
    const CStrDyn upper = previousWord.ToUpper();
    const CStrDyn key = length >= 4 ? Tail(upper, length, 3) : upper;
    const char first = word.GetCharAt(0);
    // The euphonic d only before the same vowel ("ed entra", "e io").
    if (previousWord.EqualsText("e") && first != 0 && std::memchr("eE\xE8\xE9\xC8\xC9", first, 6)) {
        previousWord.AppendChar('d');
    }
    const bool longForm = TakesItalianLongForm(word);
    if (IsOneOf(key, {"IL", "LA"}) && InEnglishItalianVowels(first) && !longForm) {
        if (key.GetCharAt(0) == 'L') {
            previousWord.SetCharAt(1, '\'');
        } else {
            previousWord = previousWord.GetCharAt(0) == 'I' ? "L'" : "l'";
        }
        changed = true;
    }
    if (key.EqualsText("IL") && longForm) {
        // "il" is the whole word here; its capitals carry over ("Lo", "LO").
        const bool capital = previousWord.GetCharAt(0) == 'I';
        const bool allCaps = capital && previousWord.GetCharAt(1) == 'L';
        previousWord = allCaps ? "LO" : capital ? "Lo" : "lo";
    }
}

struct GermanFusion {
    const char* article;
    const char* preposition;
    const char* fused;
};

constexpr GermanFusion kGermanFusions[] = {
    {"dem", "an", "am"},   {"dem", "zu", "zum"},  {"dem", "bei", "beim"}, {"dem", "in", "im"},
    {"dem", "von", "vom"}, {"dem", "An", "Am"},   {"dem", "Zu", "Zum"},   {"dem", "Bei", "Beim"},
    {"dem", "In", "Im"},   {"dem", "Von", "Vom"}, {"das", "an", "ans"},   {"das", "in", "ins"},
    {"das", "An", "Ans"},  {"das", "In", "Ins"},  {"der", "zu", "zur"},   {"der", "Zu", "Zur"},
};

void ApplyGermanFusion(CStrDyn& previousWord, CStrDyn& word, bool wordIsRelative, bool& changed) {
    if (wordIsRelative) return;
    for (const GermanFusion& fusion : kGermanFusions) {
        if (word.EqualsText(fusion.article) && previousWord.EqualsText(fusion.preposition)) {
            previousWord = fusion.fused;
            word.Release();
            changed = true;
            return;
        }
    }
}

constexpr const char* kConsonantSoundWords[] = {
    "eu*",   "ewe*",  "one",   "one-*", "once*", "ubiq*", "uk*",   "unan*", "unic*",
    "unid*", "unif*", "unil*", "unio*", "uniq*", "unis*", "unit*", "univ*", "ura*",
    "ure*",  "uri*",  "uro*",  "uru*",  "usa*",  "use*",  "usi*",  "usu*",  "uten*",
    "uter*", "uti*",  "uto*",  "uv*",
};

}  // namespace

std::span<const char* const> EnglishConsonantSoundWords() {
    return kConsonantSoundWords;
}

void ApplyTargetSurfaceRules(int32_t targetLanguage, CStrDyn& previousWord, CStrDyn& word,
                             bool wordIsVerb, bool wordIsRelative, bool& changed) {
    changed = false;
    switch (targetLanguage) {
        case MTBase::kEnglish:
            ApplyEnglishArticle(previousWord, word);
            break;
        case MTBase::kSpanish:
            ApplySpanishArticle(previousWord, word);
            break;
        case MTBase::kFrench:
            ApplyFrenchElision(previousWord, word, wordIsVerb, changed);
            break;
        case MTBase::kItalian:
            ApplyItalianForms(previousWord, word, changed);
            break;
        case MTBase::kGerman:
            ApplyGermanFusion(previousWord, word, wordIsRelative, changed);
            break;
        default:
            break;
    }
}

void AddSpanishInvertedMark(int32_t targetLanguage, const CStrDyn& sentenceText,
                            CStrDyn& outputText) {
    if (targetLanguage != MTBase::kSpanish) return;
    const char last = sentenceText.CharFromEnd(0);
    if (last == '!') outputText.InsertChar(0, '\xA1');
    if (last == '?') outputText.InsertChar(0, '\xBF');
}
