/*
 * Tests a word against a fixed list for its language. IsRunOnWord lower-cases a copy of the word
 * with Small, gets the list from WordsOf and searches it from front to back for an exact match.
 * The lists are constant and nothing is kept between calls.
 */
#include "mt/engine/component/run_on_words.h"

#include <algorithm>
#include <span>
#include <string>

namespace Vantrel {

namespace {

using Words = std::span<const std::u16string_view>;

// The entries of all these lists must be in small letters, because only the asked word is folded:
// an entry "Der" would never match. Titles such as "dr" stand without their period, since the word
// is expected to hold letters only.
constexpr std::u16string_view kGerman[] = {
    u"der",      u"die",   u"des",   u"dem",  u"den",  u"ein",  u"eine",    u"einen",
    u"einem",    u"einer", u"eines", u"und",  u"oder", u"aber", u"sondern", u"denn",
    u"dass",     u"weil",  u"ob",    u"wenn", u"als",  u"wie",  u"von",     u"vom",
    u"zu",       u"zum",   u"zur",   u"im",   u"am",   u"beim", u"ins",     u"mit",
    u"f\u00FCr", u"gegen", u"ohne",  u"bei",  u"seit", u"nach", u"dr"};

// Only whole words match, so each form needs its own entry, as "a" and "an" or "in" and "into"
// have.
constexpr std::u16string_view kEnglish[] = {
    u"a",    u"an",    u"the",  u"and",   u"or", u"but",     u"nor",      u"of",      u"to",
    u"with", u"for",   u"from", u"by",    u"at", u"in",      u"on",       u"into",    u"onto",
    u"upon", u"about", u"than", u"as",    u"if", u"because", u"although", u"whether", u"my",
    u"your", u"its",   u"our",  u"their", u"mr", u"mrs",     u"ms",       u"dr"};

// Accented letters are written as escapes and compared unit by unit: the word with U+00F1 matches,
// while "dona" does not.
constexpr std::u16string_view kSpanish[] = {
    u"el",      u"la",       u"los",      u"las",   u"un",    u"una",    u"unos",     u"unas",
    u"y",       u"e",        u"o",        u"u",     u"ni",    u"pero",   u"sino",     u"de",
    u"del",     u"a",        u"al",       u"con",   u"sin",   u"en",     u"por",      u"para",
    u"desde",   u"hasta",    u"hacia",    u"sobre", u"entre", u"contra", u"que",      u"porque",
    u"aunque",  u"mi",       u"mis",      u"tu",    u"tus",   u"su",     u"sus",      u"nuestro",
    u"nuestra", u"nuestros", u"nuestras", u"sr",    u"sra",   u"don",    u"do\u00F1a"};

constexpr std::u16string_view kFrench[] = {
    u"le",    u"la",  u"les",   u"un",   u"une",   u"des",    u"du",   u"de",    u"au",
    u"aux",   u"et",  u"ou",    u"mais", u"ni",    u"\u00E0", u"avec", u"sans",  u"dans",
    u"en",    u"par", u"pour",  u"sur",  u"sous",  u"chez",   u"vers", u"entre", u"que",
    u"mon",   u"ma",  u"mes",   u"ton",  u"ta",    u"tes",    u"son",  u"sa",    u"ses",
    u"notre", u"nos", u"votre", u"vos",  u"leurs", u"mme",    u"mlle"};

constexpr std::u16string_view kItalian[] = {
    u"il",    u"lo",    u"la",    u"i",     u"gli",   u"le",      u"un",    u"uno",
    u"una",   u"e",     u"ed",    u"o",     u"ma",    u"n\u00E9", u"di",    u"da",
    u"in",    u"con",   u"su",    u"per",   u"tra",   u"fra",     u"a",     u"al",
    u"allo",  u"alla",  u"ai",    u"agli",  u"alle",  u"del",     u"dello", u"della",
    u"dei",   u"degli", u"delle", u"dal",   u"dalla", u"dai",     u"nel",   u"nello",
    u"nella", u"nei",   u"negli", u"nelle", u"sul",   u"sulla",   u"sui",   u"che"};

constexpr std::u16string_view kPortuguese[] = {
    u"o",     u"a",     u"os",  u"as",     u"um",  u"uma",     u"uns",   u"umas",  u"e",    u"ou",
    u"mas",   u"nem",   u"de",  u"do",     u"da",  u"dos",     u"das",   u"em",    u"no",   u"na",
    u"nos",   u"nas",   u"num", u"numa",   u"com", u"sem",     u"por",   u"para",  u"pelo", u"pela",
    u"pelos", u"pelas", u"ao",  u"\u00E0", u"aos", u"\u00E0s", u"sobre", u"entre", u"que"};

// The span points into one of the constant arrays, so it stays valid after the return. Only the
// bare primary number is recognised: 1033, which is 9 + 1024, falls to the default and gets an
// empty span, in which the search finds nothing.
Words WordsOf(int32_t language) {
    switch (language) {
        case 7:
            return kGerman;
        case 9:
            return kEnglish;
        case 10:
            return kSpanish;
        case 12:
            return kFrench;
        case 16:
            return kItalian;
        case 22:
            return kPortuguese;
        default:
            return {};
    }
}

// Small letters of ASCII and Latin-1 for capitals; other units as they are.
char16_t Small(char16_t c) {
    // Capitals and small letters lie 0x20 apart in both ranges: U+00C0 becomes U+00E0. U+00D7 is
    // the multiplication sign, and without the exception it would turn into U+00F7, the division
    // sign. U+00DF lies past the range because it is already a small letter.
    const bool capital =
        (c >= u'A' && c <= u'Z') || (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7');
    return capital ? static_cast<char16_t>(c + 0x20) : c;
}

}  // namespace

// "The" is folded to "the" and found for 9, but not for 7. An empty word is in no list and gives
// false.
bool IsRunOnWord(std::u16string_view word, int32_t language) {
    std::u16string small(word);
    std::transform(small.begin(), small.end(), small.begin(), Small);
    const Words words = WordsOf(language);
    return std::find(words.begin(), words.end(), std::u16string_view(small)) != words.end();
}

}  // namespace Vantrel
