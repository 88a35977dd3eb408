/*
 * Turns literal rows of C strings into the pronoun, elision, contraction and letter-set tables
 * that the lexicon looks words up in. Each accessor converts its rows to CStrDyn entries in a
 * function-local static, so the work is done on the first call, and later calls return a view of
 * the same storage. FindPronounEntry walks a pronoun table from the top and stops at the first
 * fit, which makes row order part of the data: a row that fits more callers has to stand behind
 * the narrower ones. The contraction rows follow the same pattern, with language and kind added
 * while they are converted.
 */
#include "mt/engine/morphology/lexicon/word_tables.h"

#include <vector>

#include "mt/libraries/objectstate/language_codes.h"

namespace MTBase {
namespace {

// A pronoun row as written; "-" stands for an empty subject form.
struct PronounRow {
    // BuildPronouns copies these fields by position. The four numbers share one type, so swapping
    // two of them here still compiles but silently shifts the meaning of each row.
    uint8_t formality, registerKind, gender, personNumber;
    const char* english;
    const char* subject;
    const char* directObject;
    const char* indirectObject;
    const char* reflexive;
    const char* prepositional;
};

// Feminine rows stand before the gender 0 rows of the same person, because gender 0 fits any
// caller. Person 3 with gender 2 stops at "ela", while gender 1 passes that row and stops at
// "ele". The closing "he", "she" and "we" rows lie behind rows that already fit persons 3 and 4;
// moved up, "he" would make FindPronounEntry give "ele" instead of "o" as the direct object.
constexpr PronounRow kPortuguesePronouns[] = {
    {0, 3, 0, 1, "me", "eu", "me", "me", "me", "mim"},
    {1, 2, 0, 2, "you", "tu", "te", "te", "te", "ti"},
    {2, 1, 0, 2, "you", "voc\xEA", "o", "lhe", "se", "voc\xEA"},
    {0, 3, 2, 3, "her", "ela", "a", "lhe", "se", "ela"},
    {0, 3, 0, 3, "him", "ele", "o", "lhe", "se", "ele"},
    {0, 3, 2, 3, "it", "-", "a", "lhe", "se", "ela"},
    {0, 3, 0, 3, "it", "-", "o", "lhe", "se", "ele"},
    {0, 3, 0, 4, "us", "n\xF3s", "nos", "nos", "nos", "n\xF3s"},
    {0, 2, 0, 5, "you", "v\xF3s", "vos", "vos", "vos", "v\xF3s"},
    {2, 3, 0, 5, "you", "voc\xEAs", "os", "lhes", "se", "voc\xEAs"},
    {0, 3, 2, 6, "they", "elas", "as", "lhes", "se", "elas"},
    {0, 3, 0, 6, "they", "eles", "os", "lhes", "se", "eles"},
    {0, 3, 2, 6, "them", "elas", "as", "lhes", "se", "elas"},
    {0, 3, 0, 6, "them", "eles", "os", "lhes", "se", "eles"},
    {0, 3, 0, 3, "he", "ele", "ele", "ele", "ele", "ele"},
    {0, 3, 0, 3, "she", "ela", "ela", "ela", "ela", "ela"},
    {0, 3, 0, 4, "we", "n\xF3s", "n\xF3s", "n\xF3s", "n\xF3s", "n\xF3s"},
};

// Persons 2 and 5 each have a familiar and a polite row with gender 0, so only the register tells
// them apart. With checkRegister set, person 2 gives "tu" for register 2 and "Lei" for register 1;
// without it the earlier "tu" row wins both times.
constexpr PronounRow kItalianPronouns[] = {
    {0, 3, 0, 1, "I", "io", "mi", "mi", "mi", "me"},
    {0, 3, 0, 1, "me", "io", "mi", "mi", "mi", "me"},
    {1, 2, 0, 2, "you", "tu", "ti", "ti", "ti", "te"},
    {1, 1, 0, 2, "you", "Lei", "La", "Le", "si", "Lei"},
    {2, 2, 0, 5, "you", "voi", "vi", "vi", "vi", "ve"},
    {2, 1, 0, 5, "you", "Loro", "Le", "Loro", "si", "Loro"},
    {0, 3, 2, 3, "her", "lei", "la", "le", "si", "lei"},
    {0, 3, 2, 3, "she", "lei", "la", "le", "si", "lei"},
    {0, 3, 0, 3, "he", "lui", "lo", "gli", "si", "lui"},
    {0, 3, 0, 3, "him", "lui", "lo", "gli", "si", "lui"},
    {0, 3, 2, 3, "it", "-", "la", "le", "si", "lei"},
    {0, 3, 0, 3, "it", "-", "lo", "gli", "si", "lui"},
    {0, 3, 0, 4, "we", "noi", "ci", "ci", "ci", "noi"},
    {0, 3, 0, 4, "us", "noi", "ci", "ci", "ci", "noi"},
    {0, 3, 2, 6, "they", "loro", "le", "loro", "si", "loro"},
    {0, 3, 0, 6, "they", "loro", "li", "loro", "si", "loro"},
    {0, 3, 2, 6, "them", "loro", "le", "loro", "si", "loro"},
    {0, 3, 0, 6, "them", "li", "li", "loro", "si", "loro"},
};

// Person 2 has its familiar row near the top and its polite "vous" row near the end. A lookup that
// ignores the register therefore gives "tu", and one that checks for register 1 passes on to
// "vous". Person 5 has a single row, which fits both registers.
constexpr PronounRow kFrenchPronouns[] = {
    {0, 3, 0, 1, "I", "je", "me", "me", "me", "moi"},
    {0, 3, 0, 1, "me", "je", "me", "me", "me", "moi"},
    {1, 2, 0, 2, "you", "tu", "te", "te", "te", "toi"},
    {0, 3, 2, 3, "she", "elle", "la", "lui", "se", "elle"},
    {0, 3, 2, 3, "her", "elle", "la", "lui", "se", "elle"},
    {0, 3, 0, 3, "he", "il", "le", "lui", "se", "lui"},
    {0, 3, 0, 3, "him", "il", "le", "lui", "se", "lui"},
    {0, 3, 2, 3, "it", "elle", "la", "lui", "se", "elle"},
    {0, 3, 0, 3, "it", "il", "le", "lui", "se", "lui"},
    {0, 3, 0, 4, "we", "nous", "nous", "nous", "nous", "nous"},
    {0, 3, 0, 4, "us", "nous", "nous", "nous", "nous", "nous"},
    {2, 3, 0, 5, "you", "vous", "vous", "vous", "vous", "vous"},
    {0, 3, 2, 6, "they", "elles", "les", "leur", "se", "elles"},
    {0, 3, 0, 6, "they", "ils", "les", "leur", "se", "eux"},
    {0, 3, 2, 6, "them", "elles", "les", "leur", "se", "elles"},
    {0, 3, 0, 6, "them", "ils", "les", "leur", "se", "eux"},
    {1, 1, 0, 2, "you", "vous", "vous", "vous", "vous", "vous"},
    {0, 3, 0, 6, "them", "ils", "les", "leur", "se", "eux"},
};

// Accented letters are written as \x escapes of their Windows-1252 byte. Such an escape swallows
// each hex digit that follows it, so a letter from a to f directly after one would need a separate
// string literal; "\xE9l" works because l is no hex digit.
constexpr PronounRow kSpanishPronouns[] = {
    {0, 3, 0, 1, "me", "yo", "me", "me", "me", "m\xED"},
    {1, 2, 0, 2, "you", "t\xFA", "te", "te", "te", "ti"},
    {2, 1, 0, 2, "you", "Uds.", "les", "les", "se", "les"},
    {1, 1, 0, 2, "you", "usted", "le", "le", "se", "usted"},
    {0, 3, 2, 3, "her", "ella", "la", "le", "se", "ella"},
    {0, 3, 0, 3, "him", "\xE9l", "lo", "le", "se", "\xE9l"},
    {0, 3, 2, 3, "it", "-", "la", "la", "sa", "ella"},
    {0, 3, 0, 3, "it", "-", "lo", "lo", "so", "lo"},
    {0, 3, 0, 4, "us", "nosotros", "nos", "nos", "nos", "nosotros"},
    {0, 2, 0, 5, "you", "vosotros", "os", "os", "os", "vosotros"},
    {2, 3, 0, 5, "you", "Uds.", "les", "les", "se", "les"},
    {0, 3, 2, 6, "they", "ellas", "las", "les", "se", "ellas"},
    {0, 3, 0, 6, "they", "ellos", "los", "les", "se", "ellos"},
    {0, 3, 2, 6, "them", "ellas", "las", "les", "se", "ellas"},
    {0, 3, 0, 6, "them", "ellos", "los", "les", "se", "ellos"},
    {0, 3, 0, 3, "he", "\xE9l", "\xE9l", "\xE9l", "\xE9l", "\xE9l"},
    {0, 3, 0, 3, "she", "ella", "ella", "ella", "ella", "ella"},
    {0, 3, 0, 4, "we", "nosotros", "nos", "nos", "nos", "nosotros"},
};

// N is deduced from the array, so the table gets exactly one entry per literal row, in the same
// order, and the vector is allocated once.
template <size_t N>
std::vector<CInflPatternEntry> BuildPronouns(const PronounRow (&rows)[N]) {
    std::vector<CInflPatternEntry> out;
    out.reserve(N);
    for (const PronounRow& r : rows) {
        // Only a subject that is exactly "-" counts as dropped; a longer text that begins with a
        // dash would be kept. The other forms are copied as written, without this test.
        const bool dropped = r.subject[0] == '-' && r.subject[1] == '\0';
        out.push_back({r.formality, r.registerKind, r.gender, r.personNumber, r.english,
                       dropped ? CStrDyn() : CStrDyn(r.subject), r.directObject, r.indirectObject,
                       r.reflexive, r.prepositional});
    }
    return out;
}

// Keeps empty texts as entries of their own, so a leading "" holds index 0 and the first real text
// gets index 1.
std::vector<CStrDyn> BuildTexts(std::initializer_list<const char*> texts) {
    std::vector<CStrDyn> out;
    out.reserve(texts.size());
    for (const char* t : texts) out.emplace_back(t);
    return out;
}

// Portuguese contraction rows: first word (class) + second word (class) =
// contracted form.
struct ContractionRow {
    const char* first;
    uint8_t firstClass;
    const char* second;
    uint8_t secondClass;
    const char* replacement;
};

// Values for firstClass and secondClass in the rows below; a row with 0 there does not restrict
// the word's class.
constexpr uint8_t kPrep = 6;
constexpr uint8_t kArt = 9;
constexpr uint8_t kPPro = 14;

// Rows are grouped by first word. Those of "em" also name the class of the second word where it is
// a pronoun (14) or an article (9), while the rows of "de" leave it at 0: "em" + "o" asks for
// class 9 to give "no", but "de" + "o" gives "do" for any class. The "mais" rows replace both
// words by one comparative, so "bom" and "boa" lead to the same "melhor".
constexpr ContractionRow kPortugueseContractions[] = {
    {"a", kPrep, "o", 0, "ao"},
    {"a", kPrep, "os", 0, "aos"},
    {"a", kPrep, "a", 0, "\xE0"},
    {"a", kPrep, "as", 0, "\xE0s"},
    {"a", kPrep, "onde", 0, "aonde"},
    {"a", kPrep, "aquele", 0, "\xE0quele"},
    {"a", kPrep, "aqueles", 0, "\xE0queles"},
    {"a", kPrep, "aquela", 0, "\xE0quela"},
    {"a", kPrep, "aquelas", 0, "\xE0quelas"},
    {"a", kPrep, "aquilo", 0, "\xE0quilo"},
    {"com", 0, "mim", 0, "comigo"},
    {"com", 0, "n\xF3s", 0, "connosco"},
    {"com", 0, "v\xF3s", 0, "convosco"},
    {"com", 0, "ti", 0, "contigo"},
    {"com", 0, "si", 0, "consigo"},
    {"de", kPrep, "ali", 0, "dali"},
    {"de", kPrep, "a\xED", 0, "da\xED"},
    {"de", kPrep, "aqui", 0, "daqui"},
    {"de", kPrep, "aquele", 0, "daquele"},
    {"de", kPrep, "aqueles", 0, "daqueles"},
    {"de", kPrep, "aquela", 0, "daquela"},
    {"de", kPrep, "aquelas", 0, "daquelas"},
    {"de", kPrep, "aquilo", 0, "daquilo"},
    {"de", kPrep, "ele", 0, "dele"},
    {"de", kPrep, "eles", 0, "deles"},
    {"de", kPrep, "ela", 0, "dela"},
    {"de", kPrep, "elas", 0, "delas"},
    {"de", kPrep, "esse", 0, "desse"},
    {"de", kPrep, "esses", 0, "desses"},
    {"de", kPrep, "essa", 0, "dessa"},
    {"de", kPrep, "essas", 0, "dessas"},
    {"de", kPrep, "este", 0, "deste"},
    {"de", kPrep, "estes", 0, "destes"},
    {"de", kPrep, "esta", 0, "desta"},
    {"de", kPrep, "estas", 0, "destas"},
    {"de", kPrep, "isso", 0, "disso"},
    {"de", kPrep, "isto", 0, "disto"},
    {"de", kPrep, "o", 0, "do"},
    {"de", kPrep, "os", 0, "dos"},
    {"de", kPrep, "a", 0, "da"},
    {"de", kPrep, "as", 0, "das"},
    {"de", kPrep, "onde", 0, "donde"},
    {"em", kPrep, "aquele", 0, "naquele"},
    {"em", kPrep, "aqueles", 0, "naqueles"},
    {"em", kPrep, "aquela", 0, "naquela"},
    {"em", kPrep, "aquelas", 0, "naquelas"},
    {"em", kPrep, "aquilo", 0, "naquilo"},
    {"em", kPrep, "ele", kPPro, "nele"},
    {"em", kPrep, "eles", kPPro, "neles"},
    {"em", kPrep, "ela", kPPro, "nela"},
    {"em", kPrep, "elas", kPPro, "nelas"},
    {"em", kPrep, "esse", 0, "nesse"},
    {"em", kPrep, "esses", 0, "nesses"},
    {"em", kPrep, "essa", 0, "nessa"},
    {"em", kPrep, "essas", 0, "nessas"},
    {"em", kPrep, "este", 0, "neste"},
    {"em", kPrep, "estes", 0, "nestes"},
    {"em", kPrep, "esta", 0, "nesta"},
    {"em", kPrep, "estas", 0, "nestas"},
    {"em", kPrep, "isto", 0, "nisto"},
    {"em", kPrep, "isso", 0, "nisso"},
    {"em", kPrep, "o", kArt, "no"},
    {"em", kPrep, "os", kArt, "nos"},
    {"em", kPrep, "a", kArt, "na"},
    {"em", kPrep, "as", kArt, "nas"},
    {"em", kPrep, "um", kArt, "num"},
    {"em", kPrep, "uma", kArt, "numa"},
    {"em", kPrep, "uns", kArt, "nuns"},
    {"em", kPrep, "umas", kArt, "numas"},
    {"por", kPrep, "o", 0, "pelo"},
    {"por", kPrep, "os", 0, "pelos"},
    {"por", kPrep, "a", 0, "pela"},
    {"por", kPrep, "as", 0, "pelas"},
    {"mais", 0, "bom", 0, "melhor"},
    {"mais", 0, "boa", 0, "melhor"},
    {"mais", 0, "bons", 0, "melhores"},
    {"mais", 0, "boas", 0, "melhores"},
    {"mais", 0, "mau", 0, "pior"},
    {"mais", 0, "m\xE1", 0, "pior"},
    {"mais", 0, "maus", 0, "piores"},
    {"mais", 0, "m\xE1s", 0, "piores"},
    {"mais", 0, "grande", 0, "maior"},
    {"mais", 0, "grandes", 0, "maiores"},
};

}  // namespace

std::span<const CInflPatternEntry> PortuguesePronounTable() {
    // The span returned points into this vector's storage. It has to stay const, as a row added
    // later could move the storage and leave earlier spans dangling.
    static const std::vector<CInflPatternEntry> table = BuildPronouns(kPortuguesePronouns);
    return table;
}

std::span<const CInflPatternEntry> ItalianPronounTable() {
    static const std::vector<CInflPatternEntry> table = BuildPronouns(kItalianPronouns);
    return table;
}

std::span<const CInflPatternEntry> FrenchPronounTable() {
    static const std::vector<CInflPatternEntry> table = BuildPronouns(kFrenchPronouns);
    return table;
}

std::span<const CInflPatternEntry> SpanishPronounTable() {
    static const std::vector<CInflPatternEntry> table = BuildPronouns(kSpanishPronouns);
    return table;
}

// The wildcard works from the row's side only: a row with gender 0 fits any caller, but a caller
// passing gender 0 does not fit a gender 2 row. French person 6 with gender 0 skips "elles" (2 is
// not 0) and returns "ils". The result points into the caller's table and lives as long as its
// storage.
const CInflPatternEntry* FindPronounEntry(std::span<const CInflPatternEntry> table,
                                          uint8_t personNumber, uint8_t gender,
                                          uint8_t registerKind, bool checkRegister) {
    for (const CInflPatternEntry& row : table) {
        if (row.personNumber != personNumber) continue;
        if (row.gender != 0 && row.gender != gender) continue;
        // Without checkRegister the registerKind argument has no effect, so the row order alone
        // decides between polite and familiar forms.
        if (checkRegister && row.registerKind != kPronounEitherRegister &&
            row.registerKind != registerKind) {
            continue;
        }
        return &row;
    }
    return nullptr;
}

// Both first words and final characters recur and the list is not sorted, so a search has to
// compare the whole pair. The last six pairs end in a backtick instead of a letter.
std::span<const CStrDyn> FrenchElisionPairs() {
    static const std::vector<CStrDyn> pairs =
        BuildTexts({"",     "le a", "se a", "me a", "te a", "ne a", "la a", "la e", "me e", "se e",
                    "te e", "le e", "ne e", "me i", "se i", "te i", "le i", "ne i", "e y",  "e o",
                    "le o", "la o", "ne o", "me o", "se o", "te o", "le u", "la u", "ne u", "me u",
                    "se u", "te u", "le `", "la `", "ne `", "me `", "se `", "te `"});
    return pairs;
}

// The blank first entry lets the person-number serve as the index without an offset: 1 gives "am",
// 3 gives "is". The span does not check its index, so callers must stay within 0 to 6.
std::span<const CStrDyn> EnglishBeForms() {
    static const std::vector<CStrDyn> forms =
        BuildTexts({"", "am", "are", "is", "are", "are", "are"});
    return forms;
}

// Counts y as a consonant and holds lower-case letters only.
const CStrDyn& ConsonantLetterSet() {
    static const CStrDyn set("bcdfghjklmnpqrstvwxyz");
    return set;
}

const CStrDyn& VowelLetterSet() {
    static const CStrDyn set("aeiou\xE4\xFC\xF6");
    return set;
}

const CStrDyn& ShapeVowelSet() {
    static const CStrDyn set("aeiou");
    return set;
}

// Besides the vowels this holds w, x and y, so a word ending in one of them has no K at its end:
// "big" fits CVK, "low" and "box" do not.
const CStrDyn& ShapeNonClosingSet() {
    static const CStrDyn set("aeiouwxy");
    return set;
}

const CStrDyn& ShapeOpenVowelSet() {
    static const CStrDyn set("aiu");
    return set;
}

// The closing row has flag 1 like the English rows before it, so only its empty pattern marks the
// end. New rows must go in front of it.
std::span<const CWordShapeRow> WordShapeRows() {
    static const std::vector<CWordShapeRow> rows = {
        {0, "CVCVC"}, {0, "VCCVC"}, {1, "CVK"},    {1, "CCVK"},   {1, "VCLK"},
        {1, "VCCLK"}, {1, "CVCit"}, {1, "VCquVK"}, {1, "CVCCLK"}, {1, CStrDyn()},
    };
    return rows;
}

std::span<const CContractionRule> PortugueseContractionTable() {
    // The lambda, called on the spot, lets the vector be filled row by row and still be const
    // afterwards.
    static const std::vector<CContractionRule> table = [] {
        std::vector<CContractionRule> rows;
        rows.reserve(std::size(kPortugueseContractions));
        for (const ContractionRow& r : kPortugueseContractions) {
            // A fusion yields a single word, so secondReplacement stays empty and the whole result
            // is in replacement.
            rows.push_back({kPortuguese, kContractionFusion, r.first, r.firstClass, r.second,
                            r.secondClass, r.replacement, CStrDyn()});
        }
        return rows;
    }();
    return table;
}

// This is a static of its own, returned as a writable reference. Assigning to it changes what
// later callers read here, but neither the table nor the size of its span.
int32_t& PortugueseContractionCount() {
    static int32_t count = static_cast<int32_t>(std::size(kPortugueseContractions));
    return count;
}

}  // namespace MTBase
