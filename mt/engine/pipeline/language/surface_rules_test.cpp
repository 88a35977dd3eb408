/*
 * Runs the surface rules on pairs of adjacent output words and compares both words and the changed
 * flag afterwards. Each language has a table of pairs that goes through one shared runner, which
 * copies the words into editable strings, since the rules work in place. The tables set words that
 * trigger a rule beside near misses that must stay as they are, because most rules depend on the
 * first letters of the second word. The flag is part of the contract: some rewrites set it and
 * others leave it clear. The Spanish opening mark is a separate function and is tested by itself
 * at the end.
 */
#include "mt/engine/pipeline/language/surface_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mt/libraries/objectstate/language_codes.h"

using MTBase::CStrDyn;

namespace {

std::string Str(const CStrDyn& s) {
    return std::string(s.GetText(), s.GetLength());
}

// One pair with its expected result. The verb flag matters just to French "ce" and the relative
// flag just to German; the other rules ignore them.
struct PairCase {
    const char* previous;
    const char* word;
    bool isVerb;
    bool isRelative;
    const char* wantPrevious;
    const char* wantWord;
    bool wantChanged;
};

void RunCases(int32_t language, const std::vector<PairCase>& cases) {
    for (const PairCase& c : cases) {
        // Names the pair in a failure message, as the rows carry no number of their own.
        SCOPED_TRACE(std::string(c.previous) + " + " + c.word);
        CStrDyn previous = c.previous;
        CStrDyn word = c.word;
        bool changed = true;  // cleared on entry
        ApplyTargetSurfaceRules(language, previous, word, c.isVerb, c.isRelative, changed);
        EXPECT_EQ(Str(previous), c.wantPrevious);
        EXPECT_EQ(Str(word), c.wantWord);
        EXPECT_EQ(changed, c.wantChanged);
    }
}

// The flag stays false even where "an" is produced. "UFO" is spelled out after a small "a", but
// the name of U does not open with a vowel sound, so "a" stays. "NATO" has a vowel as second
// letter, so it is read as a word and judged by its n. After a capital "A", which may belong to
// text set in capitals, "SMALL" is read as a word too; after "a" it would count as spelled out and
// take "an".
TEST(SurfaceRulesTest, EnglishArticleBeforeVowelsAndHour) {
    // The consonant-sound patterns must stay narrow. "one" matches the whole word and "one-*" the
    // hyphenated forms, so "onerous" matches neither and takes "an". In the same way "unanimous"
    // is caught by "unan*" while "unimportant" and "unhappy" match no pattern, and "urn" and
    // "usher" slip past the longer "ur" and "us" patterns.
    RunCases(MTBase::kEnglish, {
                                   {"a", "hour", false, false, "an", "hour", false},
                                   {"a", "hourly", false, false, "an", "hourly", false},
                                   {"a", "house", false, false, "a", "house", false},
                                   {"a", "honest", false, false, "an", "honest", false},
                                   {"a", "heir", false, false, "an", "heir", false},
                                   {"A", "honour", false, false, "An", "honour", false},
                                   {"a", "Honorable", false, false, "an", "Honorable", false},
                                   {"a", "horse", false, false, "a", "horse", false},
                                   // Words read letter by letter.
                                   {"a", "X-ray", false, false, "an", "X-ray", false},
                                   {"A", "U-turn", false, false, "A", "U-turn", false},
                                   {"a", "T-shirt", false, false, "a", "T-shirt", false},
                                   {"a", "FBI", false, false, "an", "FBI", false},
                                   {"a", "MP", false, false, "an", "MP", false},
                                   {"a", "UFO", false, false, "a", "UFO", false},
                                   {"a", "NATO", false, false, "a", "NATO", false},
                                   {"a", "BBC", false, false, "a", "BBC", false},
                                   {"A", "SMALL", false, false, "A", "SMALL", false},
                                   {"a", "S", false, false, "an", "S", false},
                                   {"a", "\xE9lan", false, false, "an", "\xE9lan", false},
                                   {"A", "apple", false, false, "An", "apple", false},
                                   {"a", "", false, false, "a", "", false},
                                   {"a", "Umbrella", false, false, "an", "Umbrella", false},
                                   {"the", "apple", false, false, "the", "apple", false},
                                   // A vowel letter sounded as a consonant.
                                   {"a", "university", false, false, "a", "university", false},
                                   {"a", "useful", false, false, "a", "useful", false},
                                   {"a", "European", false, false, "a", "European", false},
                                   {"A", "one-way", false, false, "A", "one-way", false},
                                   {"a", "one", false, false, "a", "one", false},
                                   {"a", "onerous", false, false, "an", "onerous", false},
                                   {"a", "unimportant", false, false, "an", "unimportant", false},
                                   {"a", "ukulele", false, false, "a", "ukulele", false},
                                   {"a", "unanimous", false, false, "a", "unanimous", false},
                                   {"a", "urinal", false, false, "a", "urinal", false},
                                   {"a", "urn", false, false, "an", "urn", false},
                                   {"a", "usher", false, false, "an", "usher", false},
                                   {"a", "eulogy", false, false, "a", "eulogy", false},
                                   {"a", "once-famous", false, false, "a", "once-famous", false},
                                   {"a", "unhappy", false, false, "an", "unhappy", false},
                               });
}

// Elision overwrites the last letter with an apostrophe, so "de" becomes "d'". "onze" is exempt,
// and so is "o\xF9", because accents are stripped before the comparison with "OU". The mute-h
// marker counts as a vowel and is removed afterwards, whichever word follows it. "ce" elides
// before a verb only. With an empty previous word the index of its last letter wraps around, but
// the empty key matches no rule, so that index is not used.
TEST(SurfaceRulesTest, FrenchElision) {
    // The key is normally the last three letters. For "pr\xE8s de" that is a space and "DE", and
    // the space is dropped; for "bien que" it is "QUE", kept because a space stands before it. In
    // "lorsque" the letter before "que" is an s, so the key is cleared and restored only for
    // listed next words: "il" is listed, "arrive" is not. "presque" is on no list and never
    // elides, while "jusque" elides before any vowel apart from the exempt words.
    RunCases(MTBase::kFrench, {
                                  {"de", "ami", false, false, "d'", "ami", true},
                                  {"de", "onze", false, false, "de", "onze", false},
                                  {"de", "o\xF9", false, false, "de", "o\xF9", false},
                                  {"le", "`homme", false, false, "l'", "homme", true},
                                  {"le", "`haricot", false, false, "l'", "haricot", true},
                                  {"le", "chat", false, false, "le", "chat", false},
                                  {"ce", "est", true, false, "c'", "est", true},
                                  {"ce", "ami", false, false, "ce", "ami", false},
                                  {"lorsque", "il", false, false, "lorsqu'", "il", true},
                                  {"lorsque", "arrive", false, false, "lorsque", "arrive", false},
                                  {"quelque", "un", false, false, "quelqu'", "un", true},
                                  {"presque", "il", false, false, "presque", "il", false},
                                  {"jusque", "\xE0", false, false, "jusqu'", "\xE0", true},
                                  {"pr\xE8s de", "elle", false, false, "pr\xE8s d'", "elle", true},
                                  {"bien que", "il", false, false, "bien qu'", "il", true},
                                  {"", "ami", false, false, "", "ami", false},
                              });
}

// Only the apostrophe forms set the flag; "lo" and "ed" leave it clear. "studente" has an s before
// a consonant and takes "lo", while "sole" and "s\xE8" have a vowel there and keep "il". The d is
// added before an e, plain or accented, so "e io" and "e altro" stay.
TEST(SurfaceRulesTest, ItalianArticlesAndConjunction) {
    // An i before another vowel counts as a consonant sound: "il iato" gives "lo iato", and "la
    // iena" is not elided. In "isola" the i stands before an s, so "la" becomes "l'". Capitals
    // carry over from the article: "Il" gives "Lo" or "L'", and "IL" gives "LO".
    RunCases(MTBase::kItalian, {
                                   {"il", "studente", false, false, "lo", "studente", false},
                                   {"il", "sole", false, false, "il", "sole", false},
                                   {"il", "s\xE8", false, false, "il", "s\xE8", false},
                                   {"il", "amico", false, false, "l'", "amico", true},
                                   {"Il", "amico", false, false, "L'", "amico", true},
                                   {"La", "amica", false, false, "L'", "amica", true},
                                   {"e", "entra", false, false, "ed", "entra", false},
                                   {"e", "\xE8", false, false, "ed", "\xE8", false},
                                   {"e", "io", false, false, "e", "io", false},
                                   {"e", "altro", false, false, "e", "altro", false},
                                   {"e", "", false, false, "e", "", false},
                                   {"il", "gnomo", false, false, "lo", "gnomo", false},
                                   {"il", "psicologo", false, false, "lo", "psicologo", false},
                                   {"il", "zio", false, false, "lo", "zio", false},
                                   {"Il", "zio", false, false, "Lo", "zio", false},
                                   {"IL", "zio", false, false, "LO", "zio", false},
                                   {"il", "xilofono", false, false, "lo", "xilofono", false},
                                   {"il", "pneumatico", false, false, "lo", "pneumatico", false},
                                   {"il", "yogurt", false, false, "lo", "yogurt", false},
                                   {"il", "iato", false, false, "lo", "iato", false},
                                   {"la", "iena", false, false, "la", "iena", false},
                                   {"la", "isola", false, false, "l'", "isola", true},
                                   {"il", "sbaglio", false, false, "lo", "sbaglio", false},
                                   {"il", "pane", false, false, "il", "pane", false},
                                   {"il", "gatto", false, false, "il", "gatto", false},
                                   {"Il", "studente", false, false, "Lo", "studente", false},
                               });
}

// A fusion moves the article into the preposition and empties the second word, so the caller is
// left with one word and a set flag. Matching is exact in case, which is why "Bei" needs its own
// table entry and "Dem" matches none. A relative pronoun is left alone even when its spelling
// fits. "zu das" and "mit dem" have no entry.
TEST(SurfaceRulesTest, GermanPrepositionArticleFusion) {
    RunCases(MTBase::kGerman, {
                                  {"zu", "dem", false, false, "zum", "", true},
                                  {"zu", "dem", false, true, "zu", "dem", false},
                                  {"an", "Dem", false, false, "an", "Dem", false},
                                  {"Bei", "dem", false, false, "Beim", "", true},
                                  {"in", "das", false, false, "ins", "", true},
                                  {"zu", "das", false, false, "zu", "das", false},
                                  {"Zu", "der", false, false, "Zur", "", true},
                                  {"mit", "dem", false, false, "mit", "dem", false},
                              });
}

// "agua" counts two syllables, because the u joins the a after it, and it ends in a vowel, so the
// stress falls on the first. "aldea" has three, since e and a are both strong vowels and do not
// join; "amiga" has three as well, so both keep "la". The accent in "\xE1guila" settles the stress
// without counting. The plural "las" is not matched at all. The flag stays clear throughout.
TEST(SurfaceRulesTest, SpanishArticleBeforeAStressedA) {
    RunCases(MTBase::kSpanish, {
                                   {"la", "agua", false, false, "el", "agua", false},
                                   {"una", "agua", false, false, "un", "agua", false},
                                   {"La", "agua", false, false, "El", "agua", false},
                                   {"LA", "AGUA", false, false, "EL", "AGUA", false},
                                   {"la", "hambre", false, false, "el", "hambre", false},
                                   {"la", "\xE1guila", false, false, "el", "\xE1guila", false},
                                   {"la", "aldea", false, false, "la", "aldea", false},
                                   {"la", "amiga", false, false, "la", "amiga", false},
                                   {"las", "aguas", false, false, "las", "aguas", false},
                                   {"la", "casa", false, false, "la", "casa", false},
                                   {"la", "", false, false, "la", "", false},
                               });
}

// Pairs that would change under the French, English and German rules must pass through untouched
// here, which shows that the language code alone selects the rules. The runner passes the flag in
// as true, so these rows also prove that it is cleared when no rule exists.
TEST(SurfaceRulesTest, SpanishHasNoOtherPairRulesNorPortuguese) {
    RunCases(MTBase::kSpanish, {{"de", "ami", false, false, "de", "ami", false},
                                {"a", "hour", false, false, "a", "hour", false}});
    RunCases(MTBase::kPortuguese, {{"zu", "dem", false, false, "zu", "dem", false}});
}

// Only the last character of the sentence decides, and the mark goes in front of the text already
// in the output. An empty sentence adds nothing, and the French question shows that the language
// is tested first.
TEST(SurfaceRulesTest, SpanishInvertedMark) {
    struct Case {
        int32_t language;
        const char* sentence;
        const char* want;
    } cases[] = {
        {MTBase::kSpanish, "Hola!", "\xA1x"}, {MTBase::kSpanish, "Qu\xE9?", "\xBFx"},
        {MTBase::kSpanish, "Hola", "x"},      {MTBase::kSpanish, "", "x"},
        {MTBase::kFrench, "Oui?", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentence);
        CStrDyn out = "x";
        AddSpanishInvertedMark(c.language, c.sentence, out);
        EXPECT_EQ(Str(out), c.want);
    }
    // Inserting at position 0 must also work when the output is still empty; the mark is then its
    // whole content.
    CStrDyn empty;
    AddSpanishInvertedMark(MTBase::kSpanish, "?", empty);
    EXPECT_EQ(Str(empty), "\xBF");
}

}  // namespace
