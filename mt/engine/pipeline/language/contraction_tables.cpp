/*
 * Holds the rows that join or adjust neighbouring output words, and hands them out by language and
 * index. English, Spanish, German and French rows come from constant arrays, Italian ones are
 * generated from lists of word beginnings, and Portuguese ones come from the base library.
 * LanguageRules picks the table and builds it on the first request; the public getters read
 * through it, while the punctuation rows have their own accessor. Row order is part of the data,
 * because some rows match what earlier rows produce.
 */
#include "mt/engine/pipeline/language/contraction_tables.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "mt/engine/pipeline/language/surface_rules.h"
#include "mt/libraries/objectstate/language_codes.h"

using MTBase::CContractionRule;
using MTBase::CStrDyn;
using MTBase::kContractionFusion;

namespace {

// A fusion puts the whole result into the first replacement and leaves the second one empty.
constexpr int32_t kPair = kContractionFusion;
// A rewrite keeps two words, so both replacements are filled, even when only the first word
// changes: "y" + "i*" gives "e" + "i*".
constexpr int32_t kRewrite = kContractionRewrite;

// Part-of-speech classes of the rows.
constexpr uint8_t kNoun = 1;
// The French "%" rows come in pairs, one for nouns and one for adjectives, which keeps other words
// that begin with a vowel out: "beau" changes before "homme" or "ancien", but not before "et".
constexpr uint8_t kAdjective = 4;
constexpr uint8_t kPreposition = 6;
// Limits "si" + "il" to the conjunction, so the adverb "si" does not give "s'il".
constexpr uint8_t kConjunction = 7;
// Tells the French article from the pronoun of the same form: "de" + "le" gives "du" before a
// noun, while "de le voir" stays as it is.
constexpr uint8_t kArticle = 9;
constexpr uint8_t kInterrogative = 13;
constexpr uint8_t kPersonalPronoun = 14;

// One table row without its language, which BuildRules adds. The fields stand in the order in
// which MakeRule passes them on.
struct Row {
    int32_t kind;
    // Accented letters are Windows-1252 bytes written as hex escapes. A literal is split where the
    // next letter is itself a hex digit, as in "\xFC" "ber": unsplit, the escape would swallow the
    // "be".
    const char* first;
    // 0 sets no condition on the part of speech.
    uint8_t firstClass;
    const char* second;
    uint8_t secondClass;
    const char* replacement;
    const char* secondReplacement;  // null: empty
};

// "a" + "other" has to stand before "a" + "o*". Once the vowel row has turned "a" into "an", the
// pair no longer matches and the result would be "an other" in place of "another". The vowel rows
// go by spelling alone, so they also give "an university", which EnglishRules puts right with
// further rows.
constexpr Row kEnglishRows[] = {
    {kPair, "to", 0, "to", 0, "to", nullptr}, {kPair, "a", 0, "other", 0, "another", nullptr},
    {kRewrite, "a", 0, "a*", 0, "an", "a*"},  {kRewrite, "a", 0, "e*", 0, "an", "e*"},
    {kRewrite, "a", 0, "i*", 0, "an", "i*"},  {kRewrite, "a", 0, "o*", 0, "an", "o*"},
    {kRewrite, "a", 0, "u*", 0, "an", "u*"},  {kPair, "can", 0, "not", 0, "cannot", nullptr},
};

// Patterns without a '*' match whole words, so "de" + "el" leaves "de ella" alone. The "hi" rows
// list the consonants one by one because a pattern cannot exclude letters: "y historia" meets
// "his*" and becomes "e historia", while "y hielo" meets "hie*" and keeps its "y".
constexpr Row kSpanishRows[] = {
    {kPair, "de", 0, "el", 0, "del", nullptr},
    {kPair, "a", 0, "el", 0, "al", nullptr},
    {kRewrite, "le", 0, "lo", 0, "se", "lo"},
    {kRewrite, "les", 0, "lo", 0, "se", "lo"},
    {kRewrite, "le", 0, "la", 0, "se", "la"},
    {kRewrite, "les", 0, "la", 0, "se", "la"},
    {kRewrite, "le", 0, "los", 0, "se", "los"},
    {kRewrite, "les", 0, "los", 0, "se", "los"},
    {kRewrite, "le", 0, "las", 0, "se", "las"},
    {kRewrite, "les", 0, "las", 0, "se", "las"},
    {kPair, "con", 0, "m\xED", 0, "conmigo", nullptr},
    {kPair, "con", 0, "ti", 0, "contigo", nullptr},
    {kPair, "con", 0, "s\xED", 0, "consigo", nullptr},
    {kPair, "m\xE1s", 0, "mejor", 0, "mejor", nullptr},
    {kPair, "m\xE1s", 0, "bueno", 0, "mejor", nullptr},
    {kPair, "m\xE1s", 0, "buena", 0, "mejor", nullptr},
    {kPair, "m\xE1s", 0, "malo", 0, "peor", nullptr},
    {kPair, "m\xE1s", 0, "mala", 0, "peor", nullptr},
    {kPair, "m\xE1s", 0, "buenos", 0, "mejores", nullptr},
    {kPair, "m\xE1s", 0, "buenas", 0, "mejores", nullptr},
    {kPair, "m\xE1s", 0, "malos", 0, "peores", nullptr},
    {kPair, "m\xE1s", 0, "malas", 0, "peores", nullptr},
    {kRewrite, "y", 0, "hie*", 0, "y", "hie*"},
    {kRewrite, "y", 0, "i*", 0, "e", "i*"},
    // "hi" before a vowel is a diphthong ("y hielo", "y hierba"): only "hi"
    // before a consonant sounds as "i".
    {kRewrite, "y", 0, "hib*", 0, "e", "hib*"},
    {kRewrite, "y", 0, "hic*", 0, "e", "hic*"},
    {kRewrite, "y", 0, "hid*", 0, "e", "hid*"},
    {kRewrite, "y", 0, "hif*", 0, "e", "hif*"},
    {kRewrite, "y", 0, "hig*", 0, "e", "hig*"},
    {kRewrite, "y", 0, "hih*", 0, "e", "hih*"},
    {kRewrite, "y", 0, "hij*", 0, "e", "hij*"},
    {kRewrite, "y", 0, "hik*", 0, "e", "hik*"},
    {kRewrite, "y", 0, "hil*", 0, "e", "hil*"},
    {kRewrite, "y", 0, "him*", 0, "e", "him*"},
    {kRewrite, "y", 0, "hin*", 0, "e", "hin*"},
    {kRewrite, "y", 0, "hip*", 0, "e", "hip*"},
    {kRewrite, "y", 0, "hiq*", 0, "e", "hiq*"},
    {kRewrite, "y", 0, "hir*", 0, "e", "hir*"},
    {kRewrite, "y", 0, "his*", 0, "e", "his*"},
    {kRewrite, "y", 0, "hit*", 0, "e", "hit*"},
    {kRewrite, "y", 0, "hiv*", 0, "e", "hiv*"},
    {kRewrite, "y", 0, "hix*", 0, "e", "hix*"},
    {kRewrite, "y", 0, "hiz*", 0, "e", "hiz*"},
    {kRewrite, "o", 0, "o*", 0, "u", "o*"},
    {kRewrite, "o", 0, "ho*", 0, "u", "ho*"},
};

// German: preposition + "es" gives da(r)-, + "was" gives wo(r)-, the first
// word a preposition ("um es zu sehen" stays); the first row is there twice.
constexpr Row kGermanRows[] = {
    {kPair, "bei", kPreposition, "es", 0, "dabei", nullptr},
    {kPair, "bei", kPreposition, "es", 0, "dabei", nullptr},
    {kPair, "durch", kPreposition, "es", 0, "dadurch", nullptr},
    {kPair, "f\xFCr", kPreposition, "es", 0, "daf\xFCr", nullptr},
    {kPair, "gegen", kPreposition, "es", 0, "dagegen", nullptr},
    {kPair, "hinter", kPreposition, "es", 0, "dahinter", nullptr},
    {kPair, "mit", kPreposition, "es", 0, "damit", nullptr},
    {kPair, "nach", kPreposition, "es", 0, "danach", nullptr},
    {kPair, "neben", kPreposition, "es", 0, "daneben", nullptr},
    {kPair,
     "\xFC"
     "ber",
     kPreposition, "es", 0,
     "dar\xFC"
     "ber",
     nullptr},
    {kPair, "an", kPreposition, "es", 0, "daran", nullptr},
    {kPair, "auf", kPreposition, "es", 0, "darauf", nullptr},
    {kPair, "aus", kPreposition, "es", 0, "daraus", nullptr},
    {kPair, "in", kPreposition, "es", 0, "darin", nullptr},
    {kPair, "nach", kPreposition, "es", 0, "darnach", nullptr},
    {kPair, "neben", kPreposition, "es", 0, "darneben", nullptr},
    {kPair, "um", kPreposition, "es", 0, "darum", nullptr},
    {kPair, "unter", kPreposition, "es", 0, "darunter", nullptr},
    {kPair, "von", kPreposition, "es", 0, "davon", nullptr},
    {kPair, "vor", kPreposition, "es", 0, "davor", nullptr},
    {kPair, "zu", kPreposition, "es", 0, "dazu", nullptr},
    {kPair, "zwischen", kPreposition, "es", 0, "dazwischen", nullptr},
    {kPair, "bei", kPreposition, "was", 0, "wobei", nullptr},
    {kPair, "durch", kPreposition, "was", 0, "wodurch", nullptr},
    {kPair, "f\xFCr", kPreposition, "was", 0, "wof\xFCr", nullptr},
    {kPair, "gegen", kPreposition, "was", 0, "wogegen", nullptr},
    {kPair, "hinter", kPreposition, "was", 0, "wohinter", nullptr},
    {kPair, "mit", kPreposition, "was", 0, "womit", nullptr},
    {kPair, "nach", kPreposition, "was", 0, "wonach", nullptr},
    {kPair, "neben", kPreposition, "was", 0, "woneben", nullptr},
    {kPair,
     "\xFC"
     "ber",
     kPreposition, "was", 0,
     "wor\xFC"
     "ber",
     nullptr},
    {kPair, "an", kPreposition, "was", 0, "woran", nullptr},
    {kPair, "auf", kPreposition, "was", 0, "worauf", nullptr},
    {kPair, "aus", kPreposition, "was", 0, "woraus", nullptr},
    {kPair, "in", kPreposition, "was", 0, "worin", nullptr},
    {kPair, "um", kPreposition, "was", 0, "worum", nullptr},
    {kPair, "unter", kPreposition, "was", 0, "worunter", nullptr},
    {kPair, "von", kPreposition, "was", 0, "wovon", nullptr},
    {kPair, "vor", kPreposition, "was", 0, "wovor", nullptr},
    {kPair, "zu", kPreposition, "was", 0, "wozu", nullptr},
    {kPair, "zwischen", kPreposition, "was", 0, "wozwischen", nullptr},
};

// French: fusions with class conditions, the masculine forms before a
// noun or adjective that begins with a vowel or a mute h (the rows with
// second "`h*" drop the marker), "plus bon" and the marker on its own.
constexpr Row kFrenchRows[] = {
    {kPair, "de", kPreposition, "de", kPreposition, "de", nullptr},
    {kPair, "que", kInterrogative, "est-ce", 0, "qu'est-ce", nullptr},
    {kPair, "de", kPreposition, "le", kArticle, "du", nullptr},
    {kPair, "de", kPreposition, "\xEA", 0, "d'\xEA", nullptr},
    {kPair, "de", kPreposition, "\xEA", 0, "d'\xEA", nullptr},
    {kPair, "de", kPreposition, "les", kArticle, "des", nullptr},
    {kPair, "\xE0", kPreposition, "le", kArticle, "au", nullptr},
    {kPair, "A", kPreposition, "le", kArticle, "Au", nullptr},
    {kPair, "\xE0", kPreposition, "les", kArticle, "aux", nullptr},
    {kPair, "A", kPreposition, "les", kArticle, "Aux", nullptr},
    {kPair, "si", kConjunction, "il", kPersonalPronoun, "s'il", nullptr},
    {kPair, "si", kConjunction, "ils", kPersonalPronoun, "s'ils", nullptr},
    {kRewrite, "ce", 0, "%", kNoun, "cet", "%"},
    {kRewrite, "ce", 0, "%", kAdjective, "cet", "%"},
    {kRewrite, "ce", 0, "autre", 0, "cet", "autre"},
    {kRewrite, "beau", 0, "%", kNoun, "bel", "%"},
    {kRewrite, "beau", 0, "%", kAdjective, "bel", "%"},
    {kRewrite, "vieux", 0, "%", kNoun, "vieil", "%"},
    {kRewrite, "vieux", 0, "%", kAdjective, "vieil", "%"},
    {kRewrite, "nouveau", 0, "%", kNoun, "nouvel", "%"},
    {kRewrite, "nouveau", 0, "%", kAdjective, "nouvel", "%"},
    {kRewrite, "ma", 0, "%", kNoun, "mon", "%"},
    {kRewrite, "ma", 0, "%", kAdjective, "mon", "%"},
    {kRewrite, "ma", 0, "autre", 0, "mon", "autre"},
    {kRewrite, "ta", 0, "%", kNoun, "ton", "%"},
    {kRewrite, "ta", 0, "%", kAdjective, "ton", "%"},
    {kRewrite, "ta", 0, "autre", 0, "ton", "autre"},
    {kRewrite, "sa", 0, "%", kNoun, "son", "%"},
    {kRewrite, "sa", 0, "%", kAdjective, "son", "%"},
    {kRewrite, "sa", 0, "autre", 0, "son", "autre"},
    {kRewrite, "fou", 0, "%", kNoun, "fol", "%"},
    {kRewrite, "fou", 0, "%", kAdjective, "fol", "%"},
    {kRewrite, "mou", 0, "%", kNoun, "mol", "%"},
    {kRewrite, "mou", 0, "%", kAdjective, "mol", "%"},
    {kRewrite, "ce", 0, "`h*", kNoun, "cet", "h*"},
    {kRewrite, "ce", 0, "`h*", kAdjective, "cet", "h*"},
    {kRewrite, "beau", 0, "`h*", kNoun, "bel", "h*"},
    {kRewrite, "beau", 0, "`h*", kAdjective, "bel", "h*"},
    {kRewrite, "vieux", 0, "`h*", kNoun, "vieil", "h*"},
    {kRewrite, "vieux", 0, "`h*", kAdjective, "vieil", "h*"},
    {kRewrite, "nouveau", 0, "`h*", kNoun, "nouvel", "h*"},
    {kRewrite, "nouveau", 0, "`h*", kAdjective, "nouvel", "h*"},
    {kRewrite, "ma", 0, "`h*", kNoun, "mon", "h*"},
    {kRewrite, "ma", 0, "`h*", kAdjective, "mon", "h*"},
    {kRewrite, "ta", 0, "`h*", kNoun, "ton", "h*"},
    {kRewrite, "ta", 0, "`h*", kAdjective, "ton", "h*"},
    {kRewrite, "sa", 0, "`h*", kNoun, "son", "h*"},
    {kRewrite, "sa", 0, "`h*", kAdjective, "son", "h*"},
    {kRewrite, "fou", 0, "`h*", kNoun, "fol", "h*"},
    {kRewrite, "fou", 0, "`h*", kAdjective, "fol", "h*"},
    {kRewrite, "mou", 0, "`h*", kNoun, "mol", "h*"},
    {kRewrite, "mou", 0, "`h*", kAdjective, "mol", "h*"},
    {kPair, "plus", 0, "bon", 0, "meilleur", nullptr},
    {kPair, "plus", 0, "bonne", 0, "meilleure", nullptr},
    {kPair, "plus", 0, "bons", 0, "meilleurs", nullptr},
    {kPair, "plus", 0, "bonnes", 0, "meilleures", nullptr},
    {kContractionWord, "`h*", 0, "h", 0, nullptr, nullptr},
    {kPair, "ne", 0, "y", 0, "n'y", nullptr},
};

// In each row the second mark survives, so a comma gives way to the mark after it. Pairs not
// listed, such as a comma before an opening bracket, stay as they are.
constexpr Row kPunctuationRows[] = {
    {kPair, ".", 0, ".", 0, ".", nullptr}, {kPair, ",", 0, ".", 0, ".", nullptr},
    {kPair, ",", 0, ",", 0, ",", nullptr}, {kPair, ",", 0, "?", 0, "?", nullptr},
    {kPair, ",", 0, "!", 0, "!", nullptr}, {kPair, ",", 0, ";", 0, ";", nullptr},
    {kPair, ",", 0, ":", 0, ":", nullptr}, {kPair, ".", 0, ".", 0, ".", nullptr},
    {kPair, ",", 0, ")", 0, ")", nullptr},
};

// The values are matched to the rule's fields by position. Several neighbours share a type, so two
// texts in the wrong order would still compile and only show up as wrong output.
CContractionRule MakeRule(int32_t language, const Row& row) {
    return {language,   row.kind,        row.first,       row.firstClass,
            row.second, row.secondClass, row.replacement, row.secondReplacement};
}

// Takes the row count from the array type, so a row can be added without touching a number. Order
// and duplicates are kept, as callers address rows by index.
template <size_t N>
std::vector<CContractionRule> BuildRules(int32_t language, const Row (&rows)[N]) {
    std::vector<CContractionRule> rules;
    rules.reserve(N);
    for (const Row& row : rows) rules.push_back(MakeRule(language, row));
    return rules;
}

// The English rows, then "a" again before the words whose vowel letter
// sounds as a consonant ("a university", "a one-way").
std::vector<CContractionRule> EnglishRules() {
    // These go first because the rows added below match "an", the form that the vowel rows
    // produce.
    std::vector<CContractionRule> rules = BuildRules(MTBase::kEnglish, kEnglishRows);
    for (const char* word : EnglishConsonantSoundWords()) {
        // For "a university" the "u*" row gives "an university", and this row turns "an" back into
        // "a". The same text serves as second pattern and second result, which leaves the second
        // word unchanged.
        rules.push_back({MTBase::kEnglish, kRewrite, "an", 0, word, 0, "a", word});
    }
    return rules;
}

// The Italian rows, built group by group in table order.
class ItalianRows {
  public:
    std::vector<CContractionRule> Build();

  private:
    // A pair of texts for the short lists in Build. In the pronoun list there, `second` holds the
    // first word of the row instead.
    struct Form {
        const char* second;
        const char* replacement;
    };

    // Both classes are 0, so the words match whatever their part of speech, and the empty last
    // text belongs to the fusion kind.
    void Pair(const char* first, const CStrDyn& second, const CStrDyn& replacement) {
        rules_.push_back({MTBase::kItalian, kPair, first, 0, second, 0, replacement, CStrDyn()});
    }
    // The order of the list becomes the order in the table.
    void Pairs(const char* first, std::initializer_list<Form> forms) {
        for (const Form& form : forms) Pair(first, form.second, form.replacement);
    }
    // first + second gives `prefix` followed by the second pattern.
    void PrefixedPairs(const char* first, const std::vector<CStrDyn>& seconds,
                       const char* prefix) {
        // The '*' of the pattern is carried into the result, where it stands for the same rest:
        // "c'" and "e*" make "c'e*", so "ci" + "entra" gives "c'entra".
        for (const CStrDyn& second : seconds)
            Pair(first, second, MTBase::StrDynConcat(CStrDyn(prefix), second));
    }
    // first becomes `replacement` before each second of part of speech
    // `secondClass` (0 any), which stays.
    void Rewrites(const char* first, const std::vector<CStrDyn>& seconds, const char* replacement,
                  uint8_t secondClass = 0) {
        // With the second text as both pattern and result, "il" + "sb*" gives "lo" + "sb*", and
        // "il sbaglio" becomes "lo sbaglio".
        for (const CStrDyn& second : seconds) {
            rules_.push_back(
                {MTBase::kItalian, kRewrite, first, 0, second, secondClass, replacement, second});
        }
    }

    // Each helper appends here, so the sequence of calls in Build is the table order.
    std::vector<CContractionRule> rules_;
};

// Generates the table from lists of word beginnings that several words share. Moving a block moves
// its rows, and with them both their indexes and the order in which they are applied.
std::vector<CContractionRule> ItalianRows::Build() {
    // Only a starting capacity to save reallocations; the vector grows past it if more rows are
    // added.
    rules_.reserve(480);
    // Both pronouns give the same joined form: "gli" + "lo" and "le" + "lo" are "glielo". With
    // "l'*" the rest of the word follows, so "gli" + "l'ho" gives "gliel'ho".
    for (const char* first : {"gli", "le"}) {
        Pairs(first, {{"lo", "glielo"},
                      {"la", "gliela"},
                      {"l'*", "gliel'*"},
                      {"li", "glieli"},
                      {"ne", "gliene"}});
    }
    // The capital sits in the result text itself, so "Le" + "lo" gives "Glielo" at the start of a
    // sentence.
    Pairs("Le", {{"lo", "Glielo"},
                 {"la", "Gliela"},
                 {"l'*", "Gliel'*"},
                 {"li", "Glieli"},
                 {"ne", "Gliene"}});
    // "ci" elides before e and i only ("c'\xE8", but "ci andiamo").
    PrefixedPairs("ci", {"\xE8*", "e*", "i*"}, "c'");

    // "s" followed by a consonant: the impure s.
    std::vector<CStrDyn> impureS;
    // Makes one pattern for each consonant, "sb*" to "sz*". An s before a vowel matches none of
    // them, so "il sole" keeps "il".
    for (const char* c = "bcdfghjklmnpqrstvwxz"; *c != 0; ++c) {
        const char pattern[] = {'s', *c, '*', 0};
        impureS.emplace_back(pattern);
    }
    // The beginnings that take the long forms: z, impure s, gn, pn, ps, x,
    // y, and i sounded as a semivowel before a vowel ("lo iato").
    std::vector<CStrDyn> longFormSeconds = {"z*"};
    longFormSeconds.insert(longFormSeconds.end(), impureS.begin(), impureS.end());
    longFormSeconds.insert(longFormSeconds.end(),
                           {"y*", "gn*", "pn*", "ps*", "x*", "ia*", "ie*", "io*", "iu*"});
    // The plural article has its long form before plain vowels too, so these come on top of the
    // shared beginnings: "i amici" and "i studenti" take "gli", while "i libri" matches nothing
    // and stays.
    std::vector<CStrDyn> iSeconds = {"a*", "e*", "i*", "o*", "u*"};
    iSeconds.insert(iSeconds.end(), longFormSeconds.begin(), longFormSeconds.end());
    Rewrites("i", iSeconds, "gli");
    // "lo iato" stays in this form later on, because the elision rows below take an i only before
    // a consonant.
    Rewrites("il", longFormSeconds, "lo");
    Rewrites("un", longFormSeconds, "uno");
    Rewrites("quei", iSeconds, "quegli");
    Rewrites("bei", iSeconds, "begli");

    // The article rewrites stand above the preposition rows. With "i" already turned into "gli"
    // before "amici", "a" + "gli" gives "agli", where "a" + "i" would have given "ai".
    Pairs("a", {{"il", "al"},
                {"lo", "allo"},
                {"l'*", "all'*"},
                {"i", "ai"},
                {"gli", "agli"},
                {"gli'*", "agli'*"},
                {"la", "alla"},
                {"l'", "all'*"},
                {"le", "alle"}});
    Pairs("da", {{"il", "dal"},
                 {"lo", "dallo"},
                 {"l'*", "dall'*"},
                 {"i", "dai"},
                 {"gli", "dagli"},
                 {"gli'*", "dagli'*"},
                 {"la", "dalla"},
                 {"le", "dalle"}});
    Pairs("su", {{"il", "sul"},
                 {"lo", "sullo"},
                 {"l'*", "sull'*"},
                 {"i", "sui"},
                 {"gli", "sugli"},
                 {"gli'*", "sugli'*"},
                 {"la", "sulla"},
                 {"l'", "sull'*"},
                 {"le", "sulle"}});
    // The stem changes here, "di" + "il" gives "del", so the results are spelled out and not built
    // from a prefix.
    Pairs("di", {{"il", "del"},
                 {"lo", "dello"},
                 {"l'*", "dell'*"},
                 {"i", "dei"},
                 {"gli", "degli"},
                 {"gli'*", "degli'*"},
                 {"la", "della"},
                 {"l'", "dell'*"},
                 {"le", "delle"}});
    Pairs("in", {{"il", "nel"},
                 {"lo", "nello"},
                 {"i", "nei"},
                 {"gli", "negli"},
                 {"gli'*", "negli'*"},
                 {"la", "nella"},
                 {"l'*", "nell'*"},
                 {"le", "nelle"}});
    // Only these two fuse; "con la" and "con lo" stay two words.
    Pairs("con", {{"il", "col"}, {"i", "coi"}});
    // Replaces "pi\xF9" and the adjective by the irregular comparative. "minore" is a comparative
    // already, so there only the "pi\xF9" is dropped.
    Pairs("pi\xF9", {{"buono", "migliore"},
                     {"buona", "migliore"},
                     {"buoni", "migliori"},
                     {"buone", "migliori"},
                     {"cattivo", "peggiore"},
                     {"cattiva", "peggiore"},
                     {"cattive", "peggiori"},
                     {"cattivi", "peggiori"},
                     {"minore", "minore"},
                     {"minore", "minore"},
                     {"minori", "minori"},
                     {"minori", "minori"}});

    // Elision before a vowel, an i only where it is no semivowel ("l'isola",
    // but "la iena").
    std::vector<CStrDyn> vowels = {"a*", "e*", "o*", "u*"};
    // Makes "ib*" to "iz*" from the listed consonants. "isola" matches "is*" and elides, while
    // "iena" has a vowel after its i and matches nothing.
    for (const char* c = "bcdfglmnprstvz"; *c != 0; ++c) {
        const char pattern[] = {'i', *c, '*', 0};
        vowels.emplace_back(pattern);
    }
    // A separate copy, because "una" below takes the list without the h beginnings. The h ones
    // serve the forms of "avere", as in "lo" + "ho" giving "l'ho".
    std::vector<CStrDyn> vowelOrH = vowels;
    vowelOrH.insert(vowelOrH.end(), {"ha*", "he*", "hi*", "ho*", "hu*"});
    // For "la" + "isola" the result pattern is "l'is*", which gives "l'isola".
    for (const char* first : {"lo", "la"}) PrefixedPairs(first, vowelOrH, "l'");
    for (const char* first : {"quello", "quella"}) PrefixedPairs(first, vowelOrH, "quell'");

    // The full forms get the same results as "quei" and "bei" above, so "quelli amici" also
    // becomes "quegli amici".
    Rewrites("quelli", iSeconds, "quegli");
    Rewrites("belli", iSeconds, "begli");
    // "una amica" becomes "un'amica", but a word that begins with h keeps the full "una".
    PrefixedPairs("una", vowels, "un'");
    // The euphonic d only before the same vowel ("ed entra", "e andiamo").
    Rewrites("a", {"a*"}, "ad");
    // "\xE8" needs a pattern of its own, as "e*" compares the plain letter: "e \xE8" becomes "ed
    // \xE8".
    Rewrites("e", {"e*", "\xE8*"}, "ed");
    Rewrites("o", {"o*"}, "od");
    // Before "ne" these pronouns change their vowel but remain separate words: "mi ne" becomes "me
    // ne". "gli" and "le" are not in the list because they fuse with "ne" in the first rows.
    const Form pronouns[] = {{"mi", "me"}, {"ti", "te"}, {"si", "se"}, {"ci", "ce"}, {"vi", "ve"}};
    for (const Form& pronoun : pronouns) {
        rules_.push_back(
            {MTBase::kItalian, kRewrite, pronoun.second, 0, "ne", 0, pronoun.replacement, "ne"});
    }
    // "buono" before a noun is "buon" where "uno" would be "un": before a
    // vowel and every beginning but z, impure s, gn, pn, ps and y ("un buon
    // libro", "un buon amico", "un buono studente").
    std::vector<CStrDyn> shortFormSeconds;
    // Single letters that settle the matter alone. The letters g, p and s are left out since they
    // depend on the next letter, and y and z because "buono" stays before them.
    for (const char* c = "abcdefhijklmnoqrtuvwx"; *c != 0; ++c) {
        const char pattern[] = {*c, '*', 0};
        shortFormSeconds.emplace_back(pattern);
    }
    // For s, g and p the second letter decides. "signore" matches "si*" and gives "buon signore",
    // while "studente", "gnomo" and "psicologo" match nothing here and keep "buono".
    const struct {
        char head;
        const char* nexts;
    } twoLetters[] = {{'s', "aeiou"}, {'g', "aeiouhlr"}, {'p', "aeiouhlr"}};
    for (const auto& two : twoLetters) {
        for (const char* c = two.nexts; *c != 0; ++c) {
            const char pattern[] = {two.head, *c, '*', 0};
            shortFormSeconds.emplace_back(pattern);
        }
    }
    // The noun condition keeps "buono" whole before other parts of speech, as in "buono e bello".
    Rewrites("buono", shortFormSeconds, "buon", kNoun);
    // A question word before "\xE8" elides ("dov'\xE8", "com'\xE8", "che
    // cos'\xE8"); "quale" drops its e before a vowel of "essere" ("qual \xE8",
    // "qual era").
    for (const char* first : {"dove", "Dove", "come", "Come", "cosa"}) {
        // Cuts off the last vowel: "dove" has four letters, so the stem is "dov" and the result
        // "dov'\xE8". A capital is part of the stem and so carries over, "Dove" giving "Dov'\xE8".
        const CStrDyn stem(first, static_cast<uint32_t>(std::strlen(first) - 1));
        Pair(first, "\xE8", MTBase::StrDynConcat(stem, CStrDyn("'\xE8")));
    }
    // Both seconds are whole words without a '*', so "quale" keeps its e before other words that
    // merely begin with e.
    Rewrites("quale", {"\xE8", "era"}, "qual");
    Rewrites("Quale", {"\xE8", "era"}, "Qual");
    // A member is not moved on return by itself, hence the explicit move. It takes the rows out of
    // the object, so Build is meant for one call on a temporary.
    return std::move(rules_);
}

// Each table is a static of its own case block, built when its language is first asked for and not
// changed afterwards. The language runs the initialiser once even with several threads, and the
// returned span stays usable because the vector outlives the call.
std::span<const CContractionRule> LanguageRules(int32_t language) {
    switch (language) {
        case MTBase::kEnglish: {
            static const std::vector<CContractionRule> rules = EnglishRules();
            return rules;
        }
        case MTBase::kSpanish: {
            static const std::vector<CContractionRule> rules = BuildRules(language, kSpanishRows);
            return rules;
        }
        case MTBase::kGerman: {
            static const std::vector<CContractionRule> rules = BuildRules(language, kGermanRows);
            return rules;
        }
        case MTBase::kFrench: {
            static const std::vector<CContractionRule> rules = BuildRules(language, kFrenchRows);
            return rules;
        }
        case MTBase::kItalian: {
            static const std::vector<CContractionRule> rules = ItalianRows().Build();
            return rules;
        }
        // This table is kept by the base library, so nothing is built here.
        case MTBase::kPortuguese:
            return MTBase::PortugueseContractionTable();
        default:
            // An unknown code gives an empty span, which the getters turn into a count of 0 and
            // the default record.
            return {};
    }
}

// Works on a copy, so the caller's word keeps its accents and case.
CStrDyn FoldedUpper(const CStrDyn& word) {
    CStrDyn folded = word;
    folded.StripAccents();
    folded.MakeUpper();
    return folded;
}

}  // namespace

int32_t GetContractionCount(int32_t language) {
    // Portuguese reports the count stored beside its table; the other languages report the size of
    // the rows built here.
    if (language == MTBase::kPortuguese) return MTBase::PortugueseContractionCount();
    return static_cast<int32_t>(LanguageRules(language).size());
}

const CContractionRule& GetContractionRule(int32_t language, int32_t index) {
    const std::span<const CContractionRule> rules = LanguageRules(language);
    // A bad index is answered with the default record and not treated as an error, so the returned
    // reference is valid for any input.
    if (index < 0 || static_cast<size_t>(index) >= rules.size()) return DefaultContractionRule();
    return rules[static_cast<size_t>(index)];
}

// A static, as GetContractionRule returns a reference to it that must outlive the call.
const CContractionRule& DefaultContractionRule() {
    static const CContractionRule rule{};
    return rule;
}

// Kept apart from LanguageRules, which has no case for their language number: asking
// GetContractionRule for it gives the default record, not these rows.
std::span<const CContractionRule> PunctuationContractionRules() {
    static const std::vector<CContractionRule> rules =
        BuildRules(kContractionNoLanguage, kPunctuationRows);
    return rules;
}

bool CheckFrenchVieux(int32_t language, const CStrDyn& first, const CStrDyn& second) {
    // Folding keeps the length: only a five-letter word can fold to VIEUX.
    if (language != MTBase::kFrench || first.GetLength() != 5) return false;
    // Folding makes the test blind to case, so "Vieux" at the start of a sentence passes as well.
    if (!FoldedUpper(first).EqualsText("VIEUX")) return false;
    const CStrDyn next = FoldedUpper(second);
    // The plural is judged by the last letter alone: "amis" folds to "AMIS" and gives true, "ami"
    // gives false. "et" is compared as a whole word, so "\xE9tat" does not count as "et".
    return next.CharFromEnd(0) == 'S' || next.EqualsText("ET");
}
